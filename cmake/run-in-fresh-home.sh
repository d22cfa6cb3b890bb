#!/bin/sh
# run-in-fresh-home.sh PROGRAM [ARGUMENT...]
#
# Runs one test program in a home of its own that exists only for this run: HOME and the XDG
# folders lie in one new folder, which goes away with everything in it when the program ends.
# No run sees what an earlier one left (file dialog history, settings, caches), and none writes
# into the home of the user who runs the suite.
#
# TMPDIR stays as it is: the tests' temporary folders clean up after themselves, and some tests
# are sized to the length of temporary paths (a command line near the kernel's limit, messages
# that shorten long lines).
set -u

root=$(mktemp -d "${TMPDIR:-/tmp}/vx-test.XXXXXX") || exit 1
cleanup() {
    rm -rf "$root"
}
trap cleanup EXIT
# A signal ends the shell only after the program (which gets it too, as one of the group).
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

mkdir -m 0700 "$root/home" "$root/run" "$root/cwd" || exit 1

HOME=$root/home
XDG_CONFIG_HOME=$HOME/.config
XDG_DATA_HOME=$HOME/.local/share
XDG_CACHE_HOME=$HOME/.cache
XDG_RUNTIME_DIR=$root/run
export HOME XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_RUNTIME_DIR
# A relative path a test writes lands in the run's folder too; a folder of its own, not the
# home, so that code which falls back on the current folder is not taken for using the home.
cd "$root/cwd" || exit 1

"$@"
status=$?
exit "$status"
