#!/usr/bin/env python3
"""Writes the game's main scene, content/scenes/main.json, from its parts.

    python3 tools/make_main_scene.py [--root REPO] [--check]

Each part is a module of tools/scene_parts/ with a build(scene) function that adds its
objects; they name each other's objects by key, resolved to the file's ids once every part
has run. To add a part, write its module and add its name to PARTS. --check writes nothing
and exits 1 when the committed file differs from what the parts make. Standard library only.
"""
import argparse
import importlib
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from scene_parts.scene import Scene  # noqa: E402

# In building order; the canvas comes before the panels that hang under it, and the
# last panels draw on top.
PARTS = [
    "managers",
    "cameras_lights",
    "background",
    "customer",
    "placing",
    "panels",
    "main_menu",
    "gameplay",
    "board_status",
    "board_hint",
    "finish",
    "gallery",
    "settings",
    "my_pictures",
    "loading",
    "crosspromo",
    "ads",
]


# Component types that parts name but the game does not have yet.
UNBUILT = set()


def make_scene():
    scene = Scene(UNBUILT)
    for name in PARTS:
        importlib.import_module("scene_parts." + name).build(scene)
    return scene.to_json()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(__file__), ".."))
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()
    path = os.path.join(args.root, "content", "scenes", "main.json")
    text = make_scene()
    if args.check:
        with open(path, encoding="utf-8") as f:
            same = f.read() == text
        if not same:
            print("%s is not what tools/make_main_scene.py makes" % path, file=sys.stderr)
        return 0 if same else 1
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
