#!/usr/bin/env bash
# An installed game runs from its prefix alone: cmake --install into a temporary prefix,
# move the prefix elsewhere, and start both executables from there, with the content found
# beside them (not the source tree's), then check the desktop entry and the icons.
# Usage: installed_game.sh BUILD_DIR
set -euo pipefail
build=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cmake --install "$build" --prefix "$scratch/staged" >"$scratch/install.log" ||
  { cat "$scratch/install.log"; fail "cmake --install"; }
mv "$scratch/staged" "$scratch/moved"
prefix=$scratch/moved
app_id=com.brightpebble.gempaint
for file in bin/gempaint bin/gempaint-board share/gempaint/scenes/build.json \
    share/applications/$app_id.desktop share/icons/hicolor/48x48/apps/$app_id.png \
    share/icons/hicolor/512x512/apps/$app_id.png share/man/man6/gempaint.6.gz \
    share/man/man1/gempaint-board.1.gz; do
  [ -f "$prefix/$file" ] || fail "$file is not installed"
done

# Started from another folder, with nothing pointing at the source tree.
mkdir "$scratch/elsewhere"
cd "$scratch/elsewhere"
unset GEMPAINT_CONTENT
env -u DISPLAY -u WAYLAND_DISPLAY ALSOFT_DRIVERS=null "$prefix/bin/gempaint" --headless \
  --frames 400 --seed 1 --size 270x480 --screenshot x.png --data-dir "$scratch/data" \
  --log info >"$scratch/game.log" 2>&1 || { cat "$scratch/game.log"; fail "gempaint"; }
grep -qF "content folder: $prefix/share/gempaint" "$scratch/game.log" ||
  { cat "$scratch/game.log"; fail "the game did not use the installed content"; }
[ -s x.png ] || fail "no screenshot"
[ "$(head -c 8 x.png | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "x.png is not a PNG"

board=$(find "$prefix/share/gempaint/boards" -maxdepth 1 -type f | sort | head -1)
[ -n "$board" ] || fail "no installed board"
"$prefix/bin/gempaint-board" info "$board" >"$scratch/info.json" 2>"$scratch/info.err" ||
  { cat "$scratch/info.err"; fail "gempaint-board info $board"; }
grep -q '"cubes"' "$scratch/info.json" || fail "gempaint-board info printed no board"

command -v desktop-file-validate >/dev/null || fail "desktop-file-validate is missing (scripts/deps)"
desktop-file-validate "$prefix/share/applications/$app_id.desktop"
grep -qx "Icon=$app_id" "$prefix/share/applications/$app_id.desktop" || fail "the entry names another icon"
grep -qx "Exec=gempaint" "$prefix/share/applications/$app_id.desktop" || fail "the entry starts another program"
echo "installed game: passed"
