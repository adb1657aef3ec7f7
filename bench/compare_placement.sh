#!/bin/sh
# Runs BM_PlacementBesideSteady (a frame with one placement, then a steady frame, on the
# same board) on the 64 x 64 and 128 x 128 boards several times and prints the medians,
# over the runs, of each run's median main-thread CPU per placement frame and per steady
# frame, and their ratio.
#
#   bench/compare_placement.sh [BUILD_DIR] [RUNS]     (defaults: build, 5)
#
# Run it on cores of its own: taskset -c 0-1 bench/compare_placement.sh.
set -eu
# shellcheck source=bench/bench_frame_run.sh
. "$(dirname "$0")/bench_frame_run.sh"
"$program" --benchmark_filter='BM_PlacementBesideSteady/WithCubeMeshes:0/' \
  --benchmark_repetitions="$runs" --benchmark_format=json --benchmark_out="$out" \
  --benchmark_out_format=json >/dev/null
python3 - "$out" "$runs" <<'PY'
import json, statistics, sys
runs = json.load(open(sys.argv[1]))["benchmarks"]
placed, steady, ratio = {}, {}, {}
for r in runs:
    if r.get("run_type") != "iteration":
        continue
    grid = [p for p in r["run_name"].split("/") if p.startswith("Grid:")][0][5:]
    placed.setdefault(grid, []).append(r["placement_ms"])
    steady.setdefault(grid, []).append(r["steady_ms"])
    ratio.setdefault(grid, []).append(r["ratio"])
print(f"{'board':>9} {'placement':>10} {'steady':>8} {'ratio':>6}   ({sys.argv[2]} runs, medians, main-thread CPU ms)")
for grid in ("64", "128"):
    p, s, q = (statistics.median(v[grid]) for v in (placed, steady, ratio))
    print(f"{grid + ' x ' + grid:>9} {p:10.2f} {s:8.2f} {q:6.2f}")
PY
