#!/usr/bin/env python3
"""Writes the game's low-poly models and the templates built on them.

    python3 tools/make_models.py [--root REPO]

content/models/*.glb        glTF 2.0 binaries: the customer, phone, bag, book, keychain and
                            the two sticks (their templates are the board tool's)
content/templates/products/ the six end products (kinds 0 to 5), on the models' meshes
content/templates/hints/    what the customer holds for each kind
content/templates/placing/  where the gem art goes on each kind (pose only)
content/templates/gemarts/  the gem art catalogue: variants of the prepared boards at the
                            size the work view paints them

Deterministic; standard library only.
"""
import argparse
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from model_parts import customer, glb, products, sticks  # noqa: E402
from scene_parts import catalogue  # noqa: E402
from scene_parts.scene import Scene  # noqa: E402


def write_templates(root):
    for folder, builders in catalogue.TEMPLATE_FOLDERS.items():
        for name, build in builders.items():
            scene = Scene(catalogue.UNBUILT)
            build(scene)
            path = os.path.join(root, "content", "templates", folder, name + ".json")
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(scene.to_json())


def write_gemarts(root):
    folder = os.path.join(root, "content", "templates", "gemarts")
    os.makedirs(folder, exist_ok=True)
    for board, name in catalogue.GEM_ARTS:
        variant = {"format": "gempaint-objects", "version": 1, "variantOf": "boards/" + board,
                   "name": name, "scale": [catalogue.GEM_ART_SCALE] * 3}
        with open(os.path.join(folder, board + ".json"), "w", encoding="utf-8") as f:
            f.write(json.dumps(variant) + "\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(__file__), ".."))
    args = parser.parse_args()
    models = os.path.join(args.root, "content", "models")
    os.makedirs(models, exist_ok=True)
    for name, build in (("customer", customer.build), ("phone", products.phone),
                        ("bag", products.bag), ("book", products.book),
                        ("keychain", products.keychain), ("stick_single", sticks.single),
                        ("stick_triple", sticks.triple)):
        with open(os.path.join(models, name + ".glb"), "wb") as f:
            f.write(glb.write(build()))
    write_templates(args.root)
    write_gemarts(args.root)
    return 0


if __name__ == "__main__":
    sys.exit(main())
