#!/bin/sh
# Times whole processes: the EGL floor (bench/egl_clear: open EGL, clear one 1080 x 1920
# frame) against the game's start-up to the first drawn frame of the splash scene and of
# the main scene (gempaint --headless --first-frame SCENE: the virtual clock skips the
# splash's 6 s, so what is timed is work, not the wait). Runs are interleaved at random;
# medians of wall time and of CPU time (user + system, every thread), and the game's
# own reading at the frame (from the program's start, before its exit).
#
#   bench/start_figures.sh [BUILD_DIR] [RUNS]     (defaults: build, 9)
#   GAME=OTHER/gempaint bench/start_figures.sh    (another build of the game, e.g. an
#                                                  older one, against the same floor)
#
# "warm" runs share one data folder (shader programs kept by an earlier run); "cold"
# runs get a fresh one each (every program compiled). Mesa's own shader cache
# (~/.cache/mesa_shader_cache) is whatever it is on the machine; MESA_SHADER_CACHE_DISABLE
# passed in the environment turns it off for every case.
set -eu
build=${1:-build}
runs=${2:-9}
game=${GAME:-$build/gempaint}
for program in "$build/bench/egl_clear" "$game"; do
  [ -x "$program" ] || { echo "no $program: build with -DGEMPAINT_BENCH=ON" >&2; exit 1; }
done
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
python3 - "$build" "$runs" "$game" <<'PY'
import os, random, re, statistics, subprocess, sys, tempfile, time

build, runs, game = sys.argv[1], int(sys.argv[2]), sys.argv[3]
work = tempfile.mkdtemp(prefix="start-figures-")
warm = os.path.join(work, "warm")

def game_case(scene, cold):
    def argv(run):
        data = os.path.join(work, f"cold-{scene}-{run}") if cold else warm
        return [game, "--headless", "--seed", "1", "--first-frame", scene, "--data-dir", data]
    return argv

cases = {
    "EGL clear (floor)": lambda run: [os.path.join(build, "bench", "egl_clear")],
    "splash, warm": game_case("Splash", False),
    "main, warm": game_case("Main", False),
    "splash, cold": game_case("Splash", True),
    "main, cold": game_case("Main", True),
}
subprocess.run(game_case("Main", False)(0), stdout=subprocess.DEVNULL, check=True)  # warms
order = [name for name in cases for _ in range(runs)]
random.shuffle(order)
wall, cpu, own_wall, own_cpu = ({n: [] for n in cases} for _ in range(4))
seen = {n: 0 for n in cases}
for name in order:
    seen[name] += 1
    start = time.perf_counter()
    child = subprocess.Popen(cases[name](seen[name]), stdout=subprocess.PIPE,
                             stderr=subprocess.DEVNULL, text=True)
    out = child.stdout.read()
    _, status, usage = os.wait4(child.pid, 0)
    wall[name].append((time.perf_counter() - start) * 1e3)
    if status != 0:
        sys.exit(f"{name}: exit status {status}")
    cpu[name].append((usage.ru_utime + usage.ru_stime) * 1e3)
    m = re.search(r"drawn: frame \d+, ([0-9.]+) ms since start, ([0-9.]+) ms of CPU", out)
    if m:
        own_wall[name].append(float(m.group(1)))
        own_cpu[name].append(float(m.group(2)))
med = lambda values: statistics.median(values) if values else float("nan")
floor_wall, floor_cpu = med(wall["EGL clear (floor)"]), med(cpu["EGL clear (floor)"])
print(f"{'case':<18} {'wall':>7} {'x floor':>7} {'CPU':>7} {'x floor':>7} {'at frame: wall':>15} {'CPU':>7}"
      f"   (medians of {runs}, ms)")
for name in cases:
    w, c = med(wall[name]), med(cpu[name])
    print(f"{name:<18} {w:7.1f} {w / floor_wall:7.2f} {c:7.1f} {c / floor_cpu:7.2f}"
          f" {med(own_wall[name]):15.1f} {med(own_cpu[name]):7.1f}")
subprocess.run(["rm", "-rf", work])
PY
