#!/usr/bin/env bash
# For developers: starts the IDE under Xvfb with throw-away settings, waits, and saves a picture
# of the screen. Needs xvfb-run and ImageMagick's `import` (scripts/install-deps.sh, run by
# `make run`, installs both). Files after the first three arguments are opened in the IDE;
# VX_EXTRA_PLUGIN_PATHS is passed on, so the build's test editor can show them.
#   scripts/screenshot.sh [build-dir] [out.png] [seconds] [file...]
set -euo pipefail
build_dir=${1:-build}
out=${2:-veltranix.png}
delay=${3:-4}
shift $(( $# < 3 ? $# : 3 ))
command -v xvfb-run >/dev/null || { echo "screenshot: needs xvfb-run (apt-get install xvfb xauth)" >&2; exit 1; }
command -v import >/dev/null || { echo "screenshot: needs ImageMagick's import (apt-get install imagemagick)" >&2; exit 1; }
[[ -x "$build_dir/bin/veltranix" ]] || { echo "screenshot: no $build_dir/bin/veltranix; build first (make)" >&2; exit 1; }
settings=$(mktemp -d)
trap 'rm -rf "$settings"' EXIT
out=$(realpath -m "$out")
xvfb-run -a -s "-screen 0 1280x900x24" bash -c '
    build_dir=$1 settings=$2 delay=$3 out=$4
    shift 4
    "$build_dir/bin/veltranix" -settingspath "$settings" "$@" & pid=$!
    sleep "$delay"
    import -window root "$out"
    kill $pid; wait $pid || true' _ "$build_dir" "$settings" "$delay" "$out" "$@"
echo "saved $out"
