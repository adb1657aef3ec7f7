"""Cross-promotion: the manager and, on a canvas of its own above the game, the interstitial
panel (a backdrop, the creative's picture and a close control) and the banner at the bottom
edge, each wired to the manager's handlers. The catalogue address is left empty, so the
game's own start-up fetches nothing."""
from scene_parts import ui
from scene_parts.panels import sprite
from scene_parts.scene import comp, ref

MANAGER = "CrossPromotionManager"
ACCOUNT = "BrightPebble"


def _handler(scene, obj, operation):
    obj.add(comp("Button", targetGraphic=ref(obj.key, "Image"), onClick={"persistentCalls": [
        {"target": ref(MANAGER, MANAGER), "operation": operation}]}))


def build_tree(scene, plist_link=""):
    root = scene.obj(MANAGER, components=[comp(
        MANAGER, interstitialADPanel=ref("CrossPromotionInterstitial"),
        interstitialADImage=ref("CrossPromotionPicture", "Image"),
        _bannerADImage=ref("CrossPromotionBanner", "Image"), _plistLink=plist_link,
        _accountName=ACCOUNT)])
    canvas = scene.obj("CrossPromotionCanvas", parent=root, layer=5,
                       components=[comp("Canvas", sortingOrder=50)])
    panel = ui.image(scene, "CrossPromotionInterstitial", canvas, None, (0, 0), anchor=(0, 0),
                     anchor_max=(1, 1), color=(0.06, 0.04, 0.12, 0.8), active=False)
    picture = ui.image(scene, "CrossPromotionPicture", panel, None, (0, 0), anchor=(0.04, 0.08),
                       anchor_max=(0.96, 0.9), preserveAspect=True)
    _handler(scene, picture, "OnCrossPromotionInterstitialADClicked")
    close = ui.image(scene, "CrossPromotionClose", panel, sprite(scene, "close_button"),
                     (130, 130), position=(-95, -95), anchor=(1, 1))
    _handler(scene, close, "OnCrossPromotionInterstitialADClosed")
    banner = ui.rect(scene, "CrossPromotionBanner", canvas, (0, 170), anchor=(0, 0),
                     anchor_max=(1, 0), pivot=(0.5, 0), active=False,
                     components=[comp("Image", sprite=None, color=[1, 1, 1, 1],
                                      preserveAspect=True)])
    _handler(scene, banner, "OnCrossPromotionBannerClicked")
    return root


def build(scene):
    build_tree(scene)
