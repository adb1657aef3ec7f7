#!/usr/bin/env python3
"""Writes the finish effects, content/templates/effects/end_sparkle.json and confetti.json.

    python3 tools/make_finish_effects.py [--root REPO] [--check]

The finish sequence copies the sparkle under the product's part that holds the gem art and
the confetti under the product, each at its template's local pose. Both are particle
bursts sized for the finish view (the camera sees 360 units from top to bottom): the
sparkle a quick ring of white and gold stars that removes itself after a second
(DestroyParticles), the confetti a fountain of coloured paper that falls for three
seconds. --check writes nothing and exits 1 when the committed files differ. Standard
library only.
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from scene_parts.scene import Scene, comp  # noqa: E402

CONFETTI_COLOURS = [(1, 0.3, 0.45, 1), (1, 0.82, 0.2, 1), (0.35, 0.75, 1, 1),
                    (0.5, 0.95, 0.45, 1), (0.8, 0.45, 1, 1), (1, 1, 1, 1)]
SPARKLE_COLOURS = [(1, 1, 1, 1), (1, 0.92, 0.55, 1), (1, 0.8, 0.3, 1)]


def make_end_sparkle():
    scene = Scene()
    scene.obj("EndSparkle", position=(0, 0, -20), components=[
        comp("ParticleBurst", count=60, lifetime=0.9, speed=140, speedVariation=0.6,
             direction=[0, 1, 0], spreadAngle=180, colors=[list(c) for c in SPARKLE_COLOURS],
             gravity=[0, -40, 0], size=5, playOnStart=True, randomSeed=0),
        comp("DestroyParticles")])
    return scene.to_json()


def make_confetti():
    scene = Scene()
    scene.obj("Confetti", position=(0, -60, -40), components=[
        comp("ParticleBurst", count=160, lifetime=3, speed=260, speedVariation=0.5,
             direction=[0, 1, 0], spreadAngle=50, colors=[list(c) for c in CONFETTI_COLOURS],
             gravity=[0, -150, 0], size=7, playOnStart=True, randomSeed=0)])
    return scene.to_json()


FILES = {"end_sparkle.json": make_end_sparkle, "confetti.json": make_confetti}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(__file__), ".."))
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()
    folder = os.path.join(args.root, "content", "templates", "effects")
    same = True
    for name, make in FILES.items():
        path = os.path.join(folder, name)
        text = make()
        if args.check:
            try:
                with open(path, encoding="utf-8") as f:
                    ok = f.read() == text
            except OSError:
                ok = False
            if not ok:
                print("%s is not what tools/make_finish_effects.py makes" % path, file=sys.stderr)
                same = False
            continue
        os.makedirs(folder, exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
    return 0 if same else 1


if __name__ == "__main__":
    sys.exit(main())
