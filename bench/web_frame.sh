#!/usr/bin/env bash
# Frame times of the browser build (build-web/, made by scripts/web) on one board in
# Debian's headless Chromium, with the browser test's launch (SwiftShader WebGL 2, a 360 x
# 640 touch viewport): RUNS runs of bench/web_frame.mjs at each device scale (1.5: a
# 540 x 960 canvas as the browser test's; 3: 1080 x 1920, the desktop benchmarks' screen),
# one JSON line a run, then the medians over the runs.
#
#   bench/web_frame.sh [BOARD [RUNS [SECONDS [SCALES]]]]
#
# Defaults: badge64 (the 64 x 64 board), 3 runs, 10 s of each phase, scales "1.5 3".
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
board=${1:-badge64}
runs=${2:-3}
seconds=${3:-10}
scales=${4:-1.5 3}
[ -f "$root/build-web/gempaint.wasm" ] || { echo "no build-web/: run scripts/web first" >&2; exit 1; }
[ -f "$root/tests/web/node_modules/playwright-core/package.json" ] ||
  (cd "$root/tests/web" && npm ci --no-audit --no-fund --loglevel=error)

ready=$(mktemp)
results=$(mktemp)
python3 "$root/tools/web_server.py" "$root/build-web" --port 0 --quiet >"$ready" &
server=$!
trap 'kill "$server" 2>/dev/null; rm -f "$ready" "$results"' EXIT
for _ in $(seq 100); do
  grep -q serving "$ready" && break
  sleep 0.1
done
url=$(grep -o "http://[^/ ]*" "$ready")
[ -n "$url" ] || { echo "the web server did not start" >&2; exit 1; }
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
for scale in $scales; do
  for _ in $(seq "$runs"); do
    node "$root/bench/web_frame.mjs" "$url" "$board" "$scale" "$seconds" | tee -a "$results"
  done
done
# The medians of every figure over the runs, per canvas size.
python3 - "$results" <<'PY'
import json, statistics, sys
runs = [json.loads(line) for line in open(sys.argv[1]) if line.startswith("{")]
for canvas in sorted({r["canvas"] for r in runs}):
    of = [r for r in runs if r["canvas"] == canvas]
    def med(get):
        values = [get(r) for r in of if get(r) is not None]
        return round(statistics.median(values), 2) if values else None
    print(f"{of[0]['board']} at {canvas}, medians of {len(of)} runs:")
    print(f"  first frame {med(lambda r: r['first_frame_ms'])} ms after navigation, "
          f"Play's frame {med(lambda r: r['play_frame_ms'])} ms of work")
    for phase in ("still", "stroke"):
        line = (f"  {phase}: interval {med(lambda r: r[phase]['interval_median_ms'])} ms "
                f"(p90 {med(lambda r: r[phase]['interval_p90_ms'])}), work "
                f"{med(lambda r: r[phase]['work_median_ms'])} ms "
                f"(p90 {med(lambda r: r[phase]['work_p90_ms'])}), "
                f"{med(lambda r: r[phase]['frames'])} frames")
        if phase == "stroke":
            line += f", {med(lambda r: r['stroke']['gems_placed'])} gems placed"
        print(line)
PY
