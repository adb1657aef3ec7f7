#!/bin/sh
# Runs the game's whole frame (BM_WholeFrame) and the minimal reference renderer
# (BM_ReferenceFrame) on the same 64 x 64 and 128 x 128 boards, several times each,
# and prints the median main-thread CPU time per frame of each and their ratio.
#
#   bench/compare_frame.sh [BUILD_DIR] [RUNS]     (defaults: build, 5)
#
# Run it on timing cores of its own: taskset -c 0-1 bench/compare_frame.sh. The runs of
# the two are interleaved at random, so a machine whose load drifts slows both alike.
set -eu
# shellcheck source=bench/bench_frame_run.sh
. "$(dirname "$0")/bench_frame_run.sh"
"$program" --benchmark_filter='BM_(WholeFrame|ReferenceFrame)/WithCubeMeshes:0/' \
  --benchmark_repetitions="$runs" --benchmark_enable_random_interleaving=true \
  --benchmark_format=json --benchmark_out="$out" --benchmark_out_format=json >/dev/null
python3 - "$out" "$runs" <<'PY'
import json, statistics, sys
runs = json.load(open(sys.argv[1]))["benchmarks"]
cpu, wall = {}, {}
for r in runs:
    if r.get("run_type") != "iteration":
        continue
    name = r["run_name"].split("/")
    kind = name[0].replace("BM_", "")
    grid = [p for p in name if p.startswith("Grid:")][0][5:]
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0}[r["time_unit"]]
    cpu.setdefault((kind, grid), []).append(r["cpu_time"] * scale)
    wall.setdefault((kind, grid), []).append(r["real_time"] * scale)
print(f"{'board':>9} {'frame CPU':>11} {'reference CPU':>14} {'ratio':>6} {'frame wall':>11} {'reference wall':>15}   ({sys.argv[2]} runs, medians, ms)")
for grid in ("64", "128"):
    f, r = statistics.median(cpu[("WholeFrame", grid)]), statistics.median(cpu[("ReferenceFrame", grid)])
    fw, rw = statistics.median(wall[("WholeFrame", grid)]), statistics.median(wall[("ReferenceFrame", grid)])
    print(f"{grid + ' x ' + grid:>9} {f:11.2f} {r:14.2f} {f / r:6.2f} {fw:11.2f} {rw:15.2f}")
PY
