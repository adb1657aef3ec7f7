#!/usr/bin/env bash
# The committed icons are what tools/make_icons.py draws.
# Usage: icons.sh SOURCE_DIR
set -euo pipefail
source=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
/usr/bin/python3 "$source/tools/make_icons.py" --root "$scratch"
diff -r "$scratch/packaging/icons" "$source/packaging/icons" ||
  { echo "FAIL: the icons differ from the committed ones; run tools/make_icons.py"; exit 1; }
echo "icons: passed"
