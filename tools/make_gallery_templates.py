#!/usr/bin/env python3
"""Writes the gallery's frame template, content/templates/gallery/frame.json.

    python3 tools/make_gallery_templates.py [--root REPO] [--check]

One frame of the gallery: a card that fills one cell of the gallery's grid, with the
picture's image at child 0 of child 0 (the gallery puts each saved picture there at its
native size; the child between scales a 1080 x 1920 screen photograph into the card, and
the gallery scales a photograph of another size to the same room). The card's
GalleryFrame opens the picture large when the card is tapped.
--check writes nothing and exits 1 when the committed file differs. Standard library only.
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from scene_parts import ui  # noqa: E402
from scene_parts.scene import Scene, comp  # noqa: E402

# One cell of the gallery's grid (tools/scene_parts/gallery.py), in canvas units.
CELL = (280, 470)
# A 1080 x 1920 photograph shown 237.6 x 422.4 inside the card.
PHOTO_SCALE = 0.22
CARD_TINT = (0.93, 0.9, 0.99, 1)


def make_frame():
    scene = Scene()
    card = ui.image(scene, "GalleryFrame", None, scene.sprite("sprites/ui/panel.png"), CELL,
                    color=CARD_TINT)
    card.add(comp("GalleryFrame"))
    fit = ui.rect(scene, "Fit", card, size=(0, 0))
    fit.scale = (PHOTO_SCALE, PHOTO_SCALE, 1)
    ui.image(scene, "Picture", fit, None, (1080, 1920))
    return scene.to_json()


FILES = {"frame.json": make_frame}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(__file__), ".."))
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()
    folder = os.path.join(args.root, "content", "templates", "gallery")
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
                print("%s is not what tools/make_gallery_templates.py makes" % path,
                      file=sys.stderr)
                same = False
            continue
        os.makedirs(folder, exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
    return 0 if same else 1


if __name__ == "__main__":
    sys.exit(main())
