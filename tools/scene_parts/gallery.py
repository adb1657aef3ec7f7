"""The gallery panel: open at its local origin, closed 3254 units below it (hidden).

Its content is a view that scrolls vertically over the frame holder, a grid of cells the
size of the frame template (content/templates/gallery/frame.json), and the text shown while
the gallery is empty; the gallery controller sits on an object of its own, always active,
so that it lists the saved pictures when the scene starts.

A tapped frame shows its picture large in the picture viewer, which covers the screen
above the panel; a tap anywhere on it closes it."""
from scene_parts import ui
from scene_parts.panels import sprite
from scene_parts.scene import comp, ref, template

CLOSED_Y = -3254
# One cell per frame: the frame template's size, three to a row of the 900-wide content.
CELL = (280, 470)
SPACING = (20, 20)
VIEWER_SHADE = (0.06, 0.04, 0.12, 0.92)
# The large picture's room: the screen less 40 units at the sides and 150 at the top and
# bottom (the banner ad's strip), the picture keeping its shape inside it.
VIEWER_MARGINS = (-80, -300)


def build(scene):
    canvas = scene.find("Canvas")
    panel = ui.image(scene, "Gallery", canvas, sprite(scene, "gallery_panel"), (1000, 1500),
                     position=(0, CLOSED_Y), active=False)
    ui.text(scene, "Gallery Title", panel, "My Gallery", (800, 120), position=(0, 640),
            font_size=84)
    content = ui.rect(scene, "Gallery Content", panel, size=(900, 1200), position=(0, -40))
    view = ui.image(scene, "Gallery View", content, None, (0, 0), anchor=(0, 0),
                    anchor_max=(1, 1), color=(1, 1, 1, 0))
    view.add(comp("RectMask2D"))
    view.add(comp("ScrollRect", content=ref("Gallery Frames", "RectTransform")))
    ui.rect(scene, "Gallery Frames", view, size=(0, 0), anchor=(0, 1), anchor_max=(1, 1),
            pivot=(0.5, 1), components=[comp(
                "GridLayoutGroup", padding=[0, 0, 10, 10], cellSize=list(CELL),
                spacing=list(SPACING))])
    ui.text(scene, "Gallery Empty Text", content,
            "No pictures yet.\nFinish a gem art and it will be kept here.", (800, 300),
            font_size=56)
    ui.button(scene, "Gallery Close", panel, sprite(scene, "close_button"), (130, 130),
              [("UIManager", "UIManager", "GalleryEnableDisable")], position=(440, 700))
    build_viewer(scene, canvas)
    scene.obj("GalleryController", components=[comp(
        "GalleryController", frame=template("gallery/frame"), frameHolder=ref("Gallery Frames"),
        DisplayText=ref("Gallery Empty Text"), pictureViewer=ref("Gallery Picture Viewer"),
        pictureViewerImage=ref("Gallery Picture Large", "Image"))])


def build_viewer(scene, canvas):
    viewer = ui.image(scene, "Gallery Picture Viewer", canvas, None, (0, 0), anchor=(0, 0),
                      anchor_max=(1, 1), color=VIEWER_SHADE, active=False)
    viewer.add(comp("Button", targetGraphic=ref("Gallery Picture Viewer", "Image"),
                    onClick={"persistentCalls": [{
                        "target": ref("GalleryController", "GalleryController"),
                        "operation": "ClosePicture"}]}))
    ui.image(scene, "Gallery Picture Large", viewer, None, VIEWER_MARGINS, anchor=(0, 0),
             anchor_max=(1, 1), raycast=False, preserveAspect=True)
    ui.text(scene, "Gallery Picture Hint", viewer, "Tap to close", (800, 100),
            position=(0, -75), anchor=(0.5, 1), font_size=48, color=ui.WHITE, bold=False)
