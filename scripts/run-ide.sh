#!/usr/bin/env bash
# Starts the IDE from the build tree. With HEADLESS=1 it runs under xvfb-run.
set -euo pipefail
build_dir=${1:-build}
ide="$build_dir/bin/veltranix"
shift || true
if [[ "${HEADLESS:-0}" == "1" ]]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$ide" "$@"
fi
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    echo "veltranix: no display found (DISPLAY is not set); run 'HEADLESS=1 make run' to start it under Xvfb" >&2
    exit 1
fi
exec "$ide" "$@"
