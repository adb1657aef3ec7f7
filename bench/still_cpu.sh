#!/usr/bin/env bash
# CPU of the game's window, under Xvfb, on three screens with no input: the main menu at
# rest (the app-open ad closed, the customer standing), the board with no finger down
# (Play, the loading screen over, the first colour selected by the game; nothing moves),
# and the board once a colour has been picked on the palette (its markers pulse: not a
# still screen, for comparison). Each run starts the game on a display of its own and
# reads utime + stime of the game's process (/proc/PID/stat, every thread) over SECONDS
# on each screen.
#
#   bench/still_cpu.sh [GEMPAINT [RUNS [SECONDS]]]   defaults: build/gempaint 5 20
#
# Prints one line per run and the medians, in % of one core. Needs Xvfb and xdotool.
set -euo pipefail
game=${1:-build/gempaint}
runs=${2:-5}
seconds=${3:-20}
tick=$(getconf CLK_TCK)
work=$(mktemp -d /tmp/still-cpu.XXXXXX)
xvfb=
pid=

stop() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null || true
  pid=
  xvfb=
}
trap 'stop; rm -rf "$work"' EXIT

# utime + stime of the game, in clock ticks.
ticks() { cut -d')' -f2 "/proc/$pid/stat" | awk '{ print $12 + $13 }'; }

# % of one core over the next $seconds.
measure() {
  local before after
  before=$(ticks)
  sleep "$seconds"
  after=$(ticks)
  awk -v t="$((after - before))" -v hz="$tick" -v s="$seconds" 'BEGIN { printf "%.1f", 100 * t / hz / s }'
}

click() {
  local w
  w=$(xdotool search --pid "$pid" 2>/dev/null | tail -1)
  xdotool mousemove --window "$w" "$1" "$2" click 1
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

menus=()
boards=()
pulses=()
for run in $(seq "$runs"); do
  display=":$((140 + RANDOM % 50))"
  while [ -e "/tmp/.X${display#:}-lock" ]; do display=":$((140 + RANDOM % 50))"; done
  Xvfb "$display" -screen 0 1200x2000x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb=$!
  sleep 1
  export DISPLAY=$display
  rm -rf "$work/data"
  "$game" --size 540x960 --seed 1 --data-dir "$work/data" >"$work/game.log" 2>&1 &
  pid=$!
  for _ in $(seq 50); do [ -n "$(xdotool search --pid "$pid" 2>/dev/null)" ] && break; sleep 0.2; done
  sleep 3
  click 514 48  # the app-open ad's close button
  sleep 8       # the splash's 6 s, the main scene up, the customer in place
  menu=$(measure)
  click 270 832  # Play
  sleep 10       # the loading screen and the zoom
  board=$(measure)
  click 204 778  # colour 2 on the palette: its markers pulse
  sleep 2
  pulse=$(measure)
  stop
  echo "run $run: menu at rest $menu %, board with no finger down $board %," \
    "board with a colour picked (pulsing markers) $pulse %"
  menus+=("$menu")
  boards+=("$board")
  pulses+=("$pulse")
done
echo "median of $runs runs over $seconds s, % of one core: menu $(printf '%s\n' "${menus[@]}" | median)," \
  "board $(printf '%s\n' "${boards[@]}" | median)," \
  "board with pulsing markers $(printf '%s\n' "${pulses[@]}" | median)"
