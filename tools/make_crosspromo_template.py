#!/usr/bin/env python3
"""Writes content/templates/crosspromo/cross_promotion.json: the cross-promotion manager with
its interstitial panel and banner, the same objects the main scene carries
(tools/scene_parts/crosspromo.py), for tests and for scenes of other set-ups.

    python3 tools/make_crosspromo_template.py [--root REPO] [--check]

--check writes nothing and exits 1 when the committed file differs. Standard library only.
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from scene_parts import crosspromo  # noqa: E402
from scene_parts.scene import Scene  # noqa: E402


def make_template():
    scene = Scene()
    crosspromo.build_tree(scene)
    return scene.to_json()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(__file__), ".."))
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()
    path = os.path.join(args.root, "content", "templates", "crosspromo", "cross_promotion.json")
    text = make_template()
    if args.check:
        try:
            with open(path, encoding="utf-8") as f:
                same = f.read() == text
        except OSError:
            same = False
        if not same:
            print("%s is not what tools/make_crosspromo_template.py makes" % path,
                  file=sys.stderr)
        return 0 if same else 1
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
