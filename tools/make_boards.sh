#!/usr/bin/env bash
# Regenerates the board content with the built board tool: the gem, block marker and
# stick templates with the marker sprite (the sticks' pens are drawn from
# content/models/stick_*.glb, which tools/make_models.py makes; the tool copies them into
# a CONTENT_DIR that lacks them), one prepared board per picture of
# content/pictures/ (content/boards/<name>.board) and the phone-case boards
# (content/boards/phone/<name>.board), and the boards of the smooth pictures of
# content/pictures/smooth/, downscaled and reduced to a few colours first, among them
# badge64, a 64 x 64 board of quarter-size cubes (as wide as a 16 x 16 gem art; for
# `gempaint --board badge64` and the frame figures of bench/README.md). The boards are
# stored in the compact form; `gempaint-board convert BOARD.board -o BOARD.json` gives the
# JSON text of one. The output is deterministic.
#
#   tools/make_boards.sh [TOOL [CONTENT_DIR]]
#
# TOOL is the gempaint-board executable (default: build/gempaint-board). CONTENT_DIR is
# where everything is written (default: this repository's content/); the pictures are
# always read from this repository's content/pictures/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
tool=${1:-$root/build/gempaint-board}
content=${2:-$root/content}
pictures=$root/content/pictures
phone_cases=(heart star flower)
# Smooth pictures: name, board size, colours.
smooth=("landscape 48x30 10" "badge 32x32 6")

if [ ! -x "$tool" ]; then
  echo "make_boards.sh: no board tool at $tool (build the gempaint-board target first)" >&2
  exit 1
fi

"$tool" make-templates --content "$content"
mkdir -p "$content/boards/phone"
for picture in "$pictures"/*.png; do
  name=$(basename "$picture" .png)
  "$tool" prepare "$picture" -o "$content/boards/$name.board" --name "${name^}" --content "$content"
done
for name in "${phone_cases[@]}"; do
  "$tool" prepare "$pictures/$name.png" --phone-case -o "$content/boards/phone/$name.board" \
    --name "${name^}" --content "$content"
done
for entry in "${smooth[@]}"; do
  read -r name size colours <<<"$entry"
  "$tool" prepare "$pictures/smooth/$name.png" -o "$content/boards/$name.board" --size "$size" \
    --colours "$colours" --name "${name^}" --content "$content"
done
"$tool" prepare "$pictures/smooth/badge.png" -o "$content/boards/badge64.board" --size 64x64 \
  --colours 6 --cube-size 0.25 --name "Badge 64" --content "$content"
