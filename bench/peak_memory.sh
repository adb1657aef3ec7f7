#!/bin/sh
# Peak resident memory (max RSS, from /usr/bin/time -v) of whole headless runs, median of
# RUNS runs of each case:
#   drawn, first run   --frames 600 --screenshot, a fresh data folder each run (every
#                      shader program compiled)
#   drawn, second run  the same, in a data folder an earlier run filled (programs from
#                      its shader cache)
#   not drawn          --frames 600 without a screenshot (no GL context)
#
#   bench/peak_memory.sh [BUILD_DIR] [RUNS]     (defaults: build, 3)
#   GAME=OTHER/gempaint bench/peak_memory.sh    (another build of the game)
set -eu
build=${1:-build}
runs=${2:-3}
game=${GAME:-$build/gempaint}
[ -x "$game" ] || { echo "no $game" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (GNU time)" >&2; exit 1; }
python3 - "$game" "$runs" <<'PY'
import os, re, statistics, subprocess, sys, tempfile

game, runs = sys.argv[1], int(sys.argv[2])
work = tempfile.mkdtemp(prefix="peak-memory-")
warm = os.path.join(work, "warm")

def peak_mb(argv):
    env = dict(os.environ, ALSOFT_DRIVERS=os.environ.get("ALSOFT_DRIVERS", "null"))
    done = subprocess.run(["/usr/bin/time", "-v"] + argv, env=env, stdout=subprocess.DEVNULL,
                          stderr=subprocess.PIPE, text=True)
    if done.returncode != 0:
        sys.exit(f"failed ({done.returncode}): {' '.join(argv)}\n{done.stderr[-2000:]}")
    kb = re.search(r"Maximum resident set size \(kbytes\): (\d+)", done.stderr)
    return int(kb.group(1)) / 1024

def drawn(data, run):
    shot = os.path.join(work, f"shot-{run}.png")
    return [game, "--headless", "--seed", "1", "--frames", "600", "--screenshot", shot,
            "--data-dir", data]

# The warm folder gets its shader programs from one run before any is measured.
peak_mb(drawn(warm, "fill"))
cases = {
    "drawn, first run": lambda run: drawn(os.path.join(work, f"cold-{run}"), run),
    "drawn, second run": lambda run: drawn(warm, run),
    "not drawn": lambda run: [game, "--headless", "--seed", "1", "--frames", "600",
                              "--data-dir", os.path.join(work, f"plain-{run}")],
}
for name, argv in cases.items():
    peaks = [peak_mb(argv(run)) for run in range(runs)]
    print(f"{name:20s} median {statistics.median(peaks):6.1f} MB   runs: " +
          " ".join(f"{p:.1f}" for p in peaks))
PY
