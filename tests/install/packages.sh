#!/usr/bin/env bash
# The packages hold the installed tree: cpack makes the .deb and the tarball; the .deb lists
# the executables, the content, the desktop entry, the icons and the man pages under /usr,
# and its Depends name the runtime libraries the executables link and the drivers and font
# they open.
# Usage: packages.sh BUILD_DIR
set -euo pipefail
build=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

(cd "$scratch" && cpack --config "$build/CPackConfig.cmake" -G "DEB;TGZ" -B "$scratch/out") \
  >"$scratch/cpack.log" 2>&1 || { cat "$scratch/cpack.log"; fail "cpack"; }
deb=$(find "$scratch/out" -maxdepth 1 -name 'gempaint_*.deb' | head -1)
tgz=$(find "$scratch/out" -maxdepth 1 -name 'gempaint-*.tar.gz' | head -1)
[ -n "$deb" ] || { cat "$scratch/cpack.log"; fail "no .deb"; }
[ -n "$tgz" ] || { cat "$scratch/cpack.log"; fail "no tarball"; }

dpkg-deb --contents "$deb" | awk '{print $NF}' >"$scratch/files"
app_id=com.brightpebble.gempaint
for file in ./usr/bin/gempaint ./usr/bin/gempaint-board ./usr/share/gempaint/scenes/build.json \
    ./usr/share/applications/$app_id.desktop ./usr/share/icons/hicolor/256x256/apps/$app_id.png \
    ./usr/share/man/man6/gempaint.6.gz ./usr/share/man/man1/gempaint-board.1.gz; do
  grep -qxF "$file" "$scratch/files" || { grep -F "$(dirname "$file")" "$scratch/files" | head; fail "$file is not in the .deb"; }
done
if grep -v '^\./usr/' "$scratch/files" | grep -qvx '\./'; then
  fail "the .deb puts files outside /usr: $(grep -v '^\./usr/' "$scratch/files" | head -3)"
fi

depends=$(dpkg-deb --field "$deb" Depends)
echo "Depends: $depends"
names=$(tr ',|' '\n\n' <<<"$depends" | sed 's/(.*//; s/ //g')
for package in 'libsdl2-2\.0-0' libopenal1 'libbullet3\.[0-9]+' libpng16-16 libjpeg62-turbo \
    libfreetype6 libcurl4 libepoxy0 'libtinygltf[0-9a-z.]*' libegl1 libegl-mesa0 libgl1 \
    libgl1-mesa-dri fonts-dejavu-core; do
  grep -Eqx "$package" <<<"$names" || fail ".deb Depends lacks $package"
done
[ "$(dpkg-deb --field "$deb" Package)" = gempaint ] || fail "package name"

tar -tzf "$tgz" >"$scratch/tarball"
grep -q '/bin/gempaint$' "$scratch/tarball" || fail "the tarball lacks bin/gempaint"
grep -q '/share/gempaint/scenes/build.json$' "$scratch/tarball" || fail "the tarball lacks the content"
echo "packages: passed"
