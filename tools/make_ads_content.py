#!/usr/bin/env python3
"""Writes the ads package's content: the splash scene (content/scenes/splash.json) with the ads
manager, and the ads templates under content/templates/ads/ (the age consent dialog, the
in-game countdown panel and the rewarded button).

    python3 tools/make_ads_content.py [--root REPO] [--check]

The main scene's countdown panel and rewarded button come from tools/scene_parts/ads.py,
which builds them with the same functions. --check writes nothing and exits 1 when a
committed file differs from what this script makes. Standard library only.
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from scene_parts import ads  # noqa: E402
from scene_parts.scene import Scene  # noqa: E402


def one(build):
    scene = Scene()
    build(scene)
    return scene.to_json()


FILES = {
    "scenes/splash.json": lambda: one(ads.build_splash),
    "templates/ads/consent_dialog.json": lambda: one(ads.build_consent_dialog),
    "templates/ads/in_game_ad_loader.json": lambda: one(ads.build_countdown_template),
    "templates/ads/rewarded_button.json": lambda: one(ads.build_rewarded_button_template),
}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(__file__), ".."))
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()
    differs = []
    for rel, make in FILES.items():
        path = os.path.join(args.root, "content", rel)
        text = make()
        if args.check:
            try:
                with open(path, encoding="utf-8") as f:
                    same = f.read() == text
            except OSError:
                same = False
            if not same:
                differs.append(path)
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
    for path in differs:
        print("%s is not what tools/make_ads_content.py makes" % path, file=sys.stderr)
    return 1 if differs else 0


if __name__ == "__main__":
    sys.exit(main())
