#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build folder for a while and summarises the runs.
#   run-fuzz.sh BUILD_DIR [SECONDS] [JOBS]
# Each target works on its own corpus in BUILD_DIR/fuzz/corpus/<name> (started from the seeds
# in the repository, grown by the runs) and writes what breaks it to BUILD_DIR/fuzz/artifacts/
# <name>/; copy such a file into the target's seeds/ with a regression test once it is fixed.
set -uo pipefail
build_dir=${1:?usage: run-fuzz.sh BUILD_DIR [SECONDS] [JOBS]}
seconds=${2:-60}
jobs=${3:-1}
list="$build_dir/fuzz_targets.txt"
[[ -f "$list" ]] || { echo "no fuzz targets in $build_dir (configure with -DVX_FUZZ=ON)" >&2; exit 1; }

export QT_QPA_PLATFORM=offscreen
# Leaks are checked by the sanitizer run of the test suite; here they would stop each run at
# the first allocation Qt keeps for the process.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

run_one() {
    local name=$1 binary=$2 seeds=$3 dict=$4
    local corpus="$build_dir/fuzz/corpus/$name" artifacts="$build_dir/fuzz/artifacts/$name/"
    local log="$build_dir/fuzz/logs/$name.log"
    mkdir -p "$corpus" "$artifacts" "$(dirname "$log")"
    local args=(-max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$artifacts"
        -timeout=10 -rss_limit_mb=4096)
    [[ -n "$dict" ]] && args+=(-dict="$dict")
    "$binary" "${args[@]}" "$corpus" "$seeds" >"$log" 2>&1
    echo $? >"$log.rc"
}

# Read once: a configure run during the fuzzing rewrites the list.
mapfile -t targets <"$list"

running=0
for target in "${targets[@]}"; do
    IFS=$'\t' read -r name binary seeds dict <<<"$target"
    [[ -n "$name" ]] || continue
    echo "fuzzing $name for ${seconds}s"
    run_one "$name" "$binary" "$seeds" "$dict" &
    running=$((running + 1))
    if (( running >= jobs )); then
        wait -n
        running=$((running - 1))
    fi
done
wait

status=0
printf '%-20s %14s %10s %8s  %s\n' target executions exec/s corpus result
for target in "${targets[@]}"; do
    IFS=$'\t' read -r name binary seeds dict <<<"$target"
    [[ -n "$name" ]] || continue
    log="$build_dir/fuzz/logs/$name.log"
    rc=$(cat "$log.rc" 2>/dev/null || echo 1)
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
    corpus=$(ls "$build_dir/fuzz/corpus/$name" | wc -l)
    if [[ "$rc" == 0 ]]; then
        result=ok
    else
        result="FAILED (see $log)"
        status=1
    fi
    printf '%-20s %14s %10s %8s  %s\n' "$name" "${runs:-?}" "${speed:-?}" "$corpus" "$result"
done
exit $status
