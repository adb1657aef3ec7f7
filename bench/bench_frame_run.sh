# Sourced by the bench_frame comparisons, with their own arguments: reads
# [BUILD_DIR] [RUNS] into build and runs (defaults: build, 5), checks that
# program ($build/bench/bench_frame) is there, makes a temporary file out for the
# results (removed on exit) and prints the load average.
# shellcheck disable=SC2034  # runs is used by the scripts that source this
build=${1:-build}
runs=${2:-5}
program="$build/bench/bench_frame"
[ -x "$program" ] || { echo "no $program: build with -DGEMPAINT_BENCH=ON" >&2; exit 1; }
out=$(mktemp)
trap 'rm -f "$out"' EXIT
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
