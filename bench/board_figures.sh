#!/usr/bin/env bash
# The board figures side by side: the colour pass against the packing-pixels reference
# at 64 / 128 / 256, the board file load, the first and later copies into a scene, the
# Play press to the board on screen, `gempaint-board prepare` as a whole process, and the
# peak memory of `gempaint --headless` with a 128 x 128 board. Prints medians of several
# runs and the ratios.
#
#   bench/board_figures.sh [BUILD_DIR [RUNS]]
#
# BUILD_DIR holds gempaint, gempaint-board and bench/bench_board (default: build); RUNS is
# the number of repetitions whose median is printed (default 5). Run it on a few cores
# of their own, e.g. `taskset -c 2-14 bench/board_figures.sh`.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
runs=${2:-5}
bench=$build/bench/bench_board
tool=$build/gempaint-board
game=$build/gempaint
for program in "$bench" "$tool" "$game"; do
  if [ ! -x "$program" ]; then
    echo "board_figures.sh: $program is missing (build it first)" >&2
    exit 1
  fi
done
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print "nan"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

echo "== in-process (Google Benchmark, median of $runs)"
"$bench" --benchmark_filter='BM_ColourPass|BM_PackPixelsReference|BM_LoadBoardFile|BM_FirstCopyIntoScene|BM_CopyBoardIntoScene|BM_PlayToBoard|BM_PrepareCommand/128' \
  --benchmark_repetitions="$runs" --benchmark_report_aggregates_only=true \
  --benchmark_format=json --benchmark_out="$scratch/bench.json" --benchmark_out_format=json >/dev/null
"$bench" --benchmark_filter='BM_CopyCycles' --benchmark_format=json \
  --benchmark_out="$scratch/cycles.json" --benchmark_out_format=json >/dev/null
python3 - "$scratch/bench.json" "$scratch/cycles.json" <<'EOF'
import json, sys
rows = {}
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b.get("aggregate_name") == "median":
        rows[b["run_name"]] = b
scale = {"ms": 1, "us": 1e-3, "ns": 1e-6, "s": 1e3}
def ms(name, kind="real_time"):
    b = rows.get(name)
    return None if b is None else b[kind] * scale[b["time_unit"]]
def show(label, name, extra=""):
    wall, cpu = ms(name), ms(name, "cpu_time")
    figure = "-" if wall is None else f"{wall:9.2f} ms wall, {cpu:9.2f} ms CPU"
    print(f"  {label:<46} {figure} {extra}")
print("colour pass against packing the pixels (CPU time):")
for side in (64, 128, 256):
    c, r = ms(f"BM_ColourPass/{side}", "cpu_time"), ms(f"BM_PackPixelsReference/{side}", "cpu_time")
    if c is None or r is None:
        continue
    print(f"  {f'{side} x {side}':<46} {c:9.2f} ms / {r:.3f} ms, ratio {c / r:6.0f}, "
          f"{c * 1e6 / (side * side):7.0f} ns a cube")
print("board file and play:")
for side in (64, 128):
    for compact, form in ((0, "JSON"), (1, "compact")):
        show(f"load the {side} x {side} board file ({form})",
             f"BM_LoadBoardFile/side:{side}/compact:{compact}")
show("first copy of a 64 x 64 board into a scene", "BM_FirstCopyIntoScene/64", "(target 20 ms)")
show("later copies (copy and destroy)", "BM_CopyBoardIntoScene")
show("Play press to board on screen, file read", "BM_PlayToBoard/0", "(target 100 ms)")
show("Play press to board on screen, template kept", "BM_PlayToBoard/1", "(target 100 ms)")
show("prepare 128 x 128 in-process", "BM_PrepareCommand/128")
for b in json.load(open(sys.argv[2]))["benchmarks"]:
    if b["name"].startswith("BM_CopyCycles"):
        print(f"  {'120 copy cycles: first 10 / last 10 (wall)':<46} {b['first10_ms']:9.2f} ms / "
              f"{b['last10_ms']:.2f} ms")
EOF

echo "== whole processes (median of $runs)"
"$tool" make-templates --content "$scratch/content" >/dev/null
python3 - "$scratch" <<'EOF'
import struct, sys, zlib
def png(path, side):
    rows = b""
    for y in range(side):
        row = b"\0"
        for x in range(side):
            band = lambda v: (v * 8 // side) * 32
            row += bytes([band(x), band(y), ((x + y) % 2) * 200, 255])
        rows += row
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", side, side, 8, 6, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))
for side in (64, 128):
    png(f"{sys.argv[1]}/picture{side}.png", side)
EOF
measure() {  # measure OUT COMMAND...: appends "wall_s max_rss_kb" to OUT
  local out=$1
  shift
  /usr/bin/time -f "%e %M" -o "$scratch/time" "$@" >/dev/null 2>"$scratch/stderr" || {
    cat "$scratch/stderr" >&2
    return 1
  }
  cat "$scratch/time" >>"$out"
}
for side in 64 128; do
  : >"$scratch/prepare$side"
  for _ in $(seq "$runs"); do
    measure "$scratch/prepare$side" "$tool" prepare "$scratch/picture$side.png" \
      -o "$scratch/board$side.json" --content "$scratch/content"
  done
  wall=$(cut -d' ' -f1 "$scratch/prepare$side" | median)
  rss=$(cut -d' ' -f2 "$scratch/prepare$side" | median)
  printf '  %-44s %9.2f s, %6.0f MB max RSS%s\n' "gempaint-board prepare $side x $side" "$wall" \
    "$(echo "$rss / 1024" | bc -l)" "$([ "$side" = 128 ] && echo ' (target 1 s)')"
done

# The game with a 128 x 128 board: the content folder with the first level's gem art
# (heart) prepared from a 128 x 128 picture, Play pressed, the board on screen.
cp -r "$root/content" "$scratch/game"
"$tool" prepare "$scratch/picture128.png" -o "$scratch/game/boards/heart.board" --name Heart \
  --content "$scratch/game" >/dev/null
for shot in no yes; do
  : >"$scratch/game$shot"
  for _ in $(seq "$runs"); do
    args=(--headless --content "$scratch/game" --data-dir "$scratch/data" --press-play --frames 900 --seed 1)
    [ "$shot" = yes ] && args+=(--screenshot "$scratch/shot.png")
    ALSOFT_DRIVERS=null measure "$scratch/game$shot" "$game" "${args[@]}"
  done
  rss=$(cut -d' ' -f2 "$scratch/game$shot" | median)
  printf '  %-44s %9.0f MB max RSS (target 200 MB)\n' \
    "gempaint --headless, 128 x 128 board$([ "$shot" = yes ] && echo ', screenshot')" \
    "$(echo "$rss / 1024" | bc -l)"
done
