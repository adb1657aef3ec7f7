"""Pictures of one's own: the "My pictures" button of the menu items and its page.

The page (hidden when the scene opens, shown by the button) holds a grid of picture
buttons that the MyPictures component copies from a hidden prototype, one per picture of
the data folder's MyPictures folder, a progress bar shown while pictures are prepared and
the text shown while there is no picture."""
from scene_parts import ui
from scene_parts.panels import sprite
from scene_parts.scene import comp, ref

BOX = (900, 1300)
# Three picture buttons to a row of the 780-wide grid.
CELL = (240, 300)
SPACING = (30, 30)
PICTURE = (220, 220)


def build(scene):
    ui.button(scene, "MyPicturesBtn", scene.find("MenuItems"), sprite(scene, "wide_button"),
              (460, 120), [("MyPicturesPanel", "ObjectToggle", "Show")], position=(0, 480),
              anchor=(0.5, 0.0), label="My pictures", font_size=50)
    shade = ui.image(scene, "MyPicturesPanel", scene.find("Canvas"), None, (0, 0),
                     anchor=(0, 0), anchor_max=(1, 1), color=(0.1, 0.05, 0.2, 0.55),
                     active=False)
    shade.add(comp("ObjectToggle", target=ref("MyPicturesPanel")))
    box = ui.image(scene, "MyPictures Box", shade, sprite(scene, "panel"), BOX)
    ui.text(scene, "MyPictures Title", box, "My pictures", (800, 120), position=(0, 520),
            font_size=84)
    ui.rect(scene, "MyPictures Grid", box, size=(780, 900), position=(0, -200), anchor=(0.5, 1),
            pivot=(0.5, 1),
            components=[comp("GridLayoutGroup", padding=[0, 0, 0, 0], cellSize=list(CELL),
                             spacing=list(SPACING))])
    ui.text(scene, "MyPictures Empty Text", box,
            "Put PNG or JPEG pictures in the MyPictures folder of the game's data folder, "
            "and they become gem arts here.", (760, 400), font_size=50, bold=False)
    bar = ui.image(scene, "MyPictures Progress", box, sprite(scene, "loading_bar_back"),
                   (700, 60), position=(0, -540), raycast=False, active=False)
    ui.image(scene, "MyPictures Progress Fill", bar, sprite(scene, "loading_bar_fill"),
             (686, 46), raycast=False, type=1, fillMethod=0, fillOrigin=0, fillAmount=0)
    build_prototype(scene, box)
    ui.button(scene, "MyPictures Close", box, sprite(scene, "close_button"), (130, 130),
              [("MyPicturesPanel", "ObjectToggle", "Hide")],
              position=(BOX[0] // 2 - 50, BOX[1] // 2 - 50))
    scene.obj("MyPictures", components=[comp(
        "MyPictures", PictureButton=ref("MyPicture Button"), ButtonHolder=ref("MyPictures Grid"),
        ProgressBar=ref("MyPictures Progress"),
        ProgressFill=ref("MyPictures Progress Fill", "Image"),
        EmptyText=ref("MyPictures Empty Text"), Panel=ref("MyPicturesPanel"))])


def build_prototype(scene, box):
    """One picture button, hidden: the picture, its name below it."""
    button = ui.button(scene, "MyPicture Button", box, None, PICTURE, [], active=False)
    ui.text(scene, "MyPicture Name", button, "", (CELL[0], 60), position=(0, -145),
            font_size=40, bold=False)
    return button
