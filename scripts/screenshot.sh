#!/usr/bin/env bash
# For developers: starts the IDE under Xvfb with throw-away settings, waits, and saves a picture
# of the screen. Needs ImageMagick's `import` (apt-get install imagemagick).
#   scripts/screenshot.sh [build-dir] [out.png] [seconds]
set -euo pipefail
build_dir=${1:-build}
out=${2:-veltranix.png}
delay=${3:-4}
command -v import >/dev/null || { echo "screenshot: needs ImageMagick's import" >&2; exit 1; }
settings=$(mktemp -d)
trap 'rm -rf "$settings"' EXIT
out=$(realpath -m "$out")
xvfb-run -a -s "-screen 0 1280x900x24" bash -c '
    "$1/bin/veltranix" -settingspath "$2" & pid=$!
    sleep "$3"
    import -window root "$4"
    kill $pid; wait $pid || true' _ "$build_dir" "$settings" "$delay" "$out"
echo "saved $out"
