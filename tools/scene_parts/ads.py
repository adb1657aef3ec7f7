"""The ads package's objects: the splash scene with the ads manager, the age consent dialog,
the in-game countdown panel and the rewarded button over a locked item.

As a part of the main scene, build() fills the gameplay panel's "InGameAdLoader" object with
the countdown and covers the triple stick's button with a rewarded button: the triple stick
is locked until a rewarded ad has been watched once. A tap on it while no rewarded ad is
ready shows "Ad not ready, try again in a moment" above the stick buttons for two seconds.
"""
from scene_parts import ui
from scene_parts.scene import comp, ref, template

# The network's published sample ad unit ids (they always serve test ads).
SAMPLE_IDS = {
    "admobBannerID": "ca-app-pub-3940256099942544/6300978111",
    "admobRectBannerID": "ca-app-pub-3940256099942544/6300978111",
    "admobInterstitialID": "ca-app-pub-3940256099942544/1033173712",
    "admobRewardedID": "ca-app-pub-3940256099942544/5224354917",
    "admobNativeID": "ca-app-pub-3940256099942544/2247696110",
}
SAMPLE_APP_OPEN_IDS = ["ca-app-pub-3940256099942544/9257395921"]

PRIVACY_POLICY = "https://brightpebble.games/privacy"
TERMS_OF_USE = "https://brightpebble.games/terms"

# AdsManager enumerations.
ACCOUNT_GOOGLE_PLAY = 0
PLACEMENT_ALL = 2
BANNER_AUTO = 1
BANNER_BOTTOM = 1
SWITCH_ENABLE = 0
CONSENT_NONE = 1

EVENT_VALUE = 5  # a persistent call handed the slider's value
TRIPLE_STICK_KEY = "TripleStickUnlocked"

DARK = (0.09, 0.07, 0.16, 0.85)
NOTICE_TINT = (0.12, 0.08, 0.22, 0.9)
NOT_READY = "Ad not ready, try again in a moment"
PURPLE = (0.45, 0.27, 0.72, 1)


def sprite(scene, name):
    return scene.sprite("sprites/ui/%s.png" % name)


def call(target_key, component, operation, **extra):
    entry = {"target": ref(target_key, component), "operation": operation}
    entry.update(extra)
    return entry


# ---- the splash scene -------------------------------------------------------------------

def build_splash(scene):
    scene.obj("Splash Camera", tag="MainCamera", position=(0, 0, -10), components=[
        comp("Camera", orthographic=True, orthographicSize=5, nearClipPlane=1, farClipPlane=100,
             backgroundColor=[0.16, 0.1, 0.28, 1])])
    canvas = scene.obj("Splash Canvas", layer=5, components=[comp("Canvas", sortingOrder=0)])
    ui.image(scene, "Splash Logo", canvas, sprite(scene, "loading_backdrop"), (0, 0),
             anchor=(0, 0), anchor_max=(1, 1), raycast=False)
    ui.text(scene, "Splash Title", canvas, "Gem Paint", (1000, 220), position=(0, 180),
            font_size=150, color=ui.WHITE)
    ui.text(scene, "Splash Subtitle", canvas, "paint with gems", (1000, 100),
            position=(0, 20), font_size=60, color=ui.WHITE, bold=False)
    fields = dict(SAMPLE_IDS)
    fields.update({
        "admobAppOpenID": list(SAMPLE_APP_OPEN_IDS),
        "admobAdPlacement": PLACEMENT_ALL,
        "accountName": ACCOUNT_GOOGLE_PLAY,
        "gameBanner": BANNER_AUTO,
        "bannerPlacement": BANNER_BOTTOM,
        "splashSceneSwitch": SWITCH_ENABLE,
        "splashSceneSwitchTime": 6,
        "userConsent": CONSENT_NONE,
        "isSceneSwitchedForAppOpen": False,
        "consentDialogue": template("ads/consent_dialog"),
        "privacyPolicyLink": PRIVACY_POLICY,
        "termOfUseLink": TERMS_OF_USE,
    })
    scene.obj("AdsManager", components=[comp("AdsManager", **fields)])


# ---- the age consent dialog -------------------------------------------------------------

def build_consent_dialog(scene):
    root = scene.obj("ConsentDialog", layer=5, components=[comp("Canvas", sortingOrder=100)])
    ui.image(scene, "Consent Shade", root, None, (0, 0), anchor=(0, 0), anchor_max=(1, 1),
             color=DARK)
    card = ui.image(scene, "Consent Panel", root, sprite(scene, "panel"), (900, 1000))
    ui.text(scene, "Consent Title", card, "How old are you?", (800, 120), position=(0, 360),
            font_size=72)
    ui.text(scene, "Consent Note", card, "We show ads that suit your age.", (800, 90),
            position=(0, 260), font_size=44, bold=False)
    ui.text(scene, "Age Counter", card, "0 Year(s) old", (800, 110), position=(0, 130),
            font_size=64, color=PURPLE)
    slider = ui.image(scene, "Age Slider", card, sprite(scene, "loading_bar_back"), (720, 60),
                      position=(0, 10))
    area = ui.rect(scene, "Fill Area", slider, size=(-20, -20), anchor=(0, 0),
                   anchor_max=(1, 1))
    ui.image(scene, "Fill", area, sprite(scene, "loading_bar_fill"), (0, 0), anchor=(0, 0),
             anchor_max=(0, 1), raycast=False)
    handle_area = ui.rect(scene, "Handle Slide Area", slider, size=(-40, 0), anchor=(0, 0),
                          anchor_max=(1, 1))
    ui.image(scene, "Handle", handle_area, sprite(scene, "toggle_on"), (90, 90), raycast=False)
    slider.add(comp("Slider", targetGraphic=ref("Age Slider", "Image"),
                    fillRect=ref("Fill", "RectTransform"),
                    handleRect=ref("Handle", "RectTransform"), minValue=0, maxValue=100,
                    wholeNumbers=True, value=0, onValueChanged={"persistentCalls": [
                        call("ConsentDialog", "ConsentManager", "OnSliderValueChange",
                             argument=EVENT_VALUE)]}))
    cont = ui.button(scene, "Continue Button", card, sprite(scene, "wide_button"), (520, 150),
                     [], position=(0, -170), label="Continue", font_size=60)
    button = cont.components[-1]
    button.fields["interactable"] = False
    button.fields["onClick"] = {"persistentCalls": [
        call("ConsentDialog", "ConsentManager", "OnConsentButtonPressed")]}
    for name, words, x, operation in (
            ("Privacy Policy Button", "Privacy Policy", -200, "OnPrivacyPolicyButtonClicked"),
            ("Terms Of Use Button", "Terms of Use", 200, "OnTermsOfUserButtonClicked")):
        link = ui.rect(scene, name, card, size=(360, 90), position=(x, -380),
                       components=[comp("Image", sprite=None, color=[1, 1, 1, 0])])
        link.add(comp("Button", targetGraphic=ref(name, "Image"), onClick={"persistentCalls": [
            call("ConsentDialog", "ConsentManager", operation)]}))
        ui.text(scene, name + " Label", link, words, (360, 90), font_size=42, color=PURPLE,
                bold=False)
    root.add(comp("ConsentManager", ageCounter=ref("Age Counter", "Text"),
                  continueButton=ref("Continue Button", "Button"),
                  consentDialogue=ref("ConsentDialog")))


# ---- the in-game countdown --------------------------------------------------------------

def build_countdown(scene, holder):
    """Fills the countdown's object (stretched over its panel): a shade, a card, the label."""
    ui.image(scene, "Ad Countdown Shade", holder, None, (0, 0), anchor=(0, 0),
             anchor_max=(1, 1), color=DARK)
    card = ui.image(scene, "Ad Countdown Card", holder, sprite(scene, "panel"), (700, 520))
    ui.text(scene, "Ad Countdown Title", card, "An ad starts in", (640, 100),
            position=(0, 140), font_size=56)
    ui.text(scene, "Ad Countdown Count", card, "3", (300, 240), position=(0, -40),
            font_size=200, color=PURPLE)
    holder.add(comp("InGameAdCaller", Count=ref("Ad Countdown Count", "Text")))


def build_countdown_template(scene):
    root = scene.obj("InGameAdLoader", layer=5, active=False,
                     components=[comp("Canvas", sortingOrder=50)])
    build_countdown(scene, root)


# ---- the rewarded button ----------------------------------------------------------------

def build_not_ready_notice(scene, parent, name, position=(0, 0), anchor=(0.5, 0.5)):
    """The notice a rewarded button shows when its ad is not ready: hidden until then."""
    o = ui.image(scene, name, parent, sprite(scene, "panel"), (860, 120), position=position,
                 anchor=anchor, color=NOTICE_TINT, raycast=False, active=False)
    o.add(comp("FadingNotice", holdSeconds=1.5, fadeSeconds=0.5))
    ui.text(scene, name + " Text", o, NOT_READY, (820, 100), font_size=44, color=ui.WHITE)
    return o


def build_rewarded_button(scene, parent, key_name, notice, size=(200, 200), position=(0, 0),
                          anchor=(0.5, 0.5), name="Rewarded Button"):
    """A button covering a locked item: a shade with a play sign and "Watch ad"; notice is
    the key of its not-ready notice."""
    o = ui.image(scene, name, parent, None, size, position=position, anchor=anchor,
                 color=(0.1, 0.08, 0.18, 0.72))
    o.add(comp("Button", targetGraphic=ref(name, "Image")))
    o.add(comp("RewardedButton", prefName=key_name,
               notReadyNotice=ref(notice, "FadingNotice")))
    ui.image(scene, name + " Icon", o, sprite(scene, "play_icon"), (90, 90), position=(0, 25),
             raycast=False)
    ui.text(scene, name + " Label", o, "Watch ad", (size[0], 60), position=(0, -60),
            font_size=38, color=ui.WHITE)
    return o


def build_rewarded_button_template(scene):
    root = scene.obj("RewardedButtonCanvas", layer=5, components=[comp("Canvas")])
    build_rewarded_button(scene, root, "RewardedItem", "Rewarded Not Ready Notice")
    build_not_ready_notice(scene, root, "Rewarded Not Ready Notice", position=(0, 200))


# ---- the main scene's part --------------------------------------------------------------

def build(scene):
    build_countdown(scene, scene.find("InGameAdLoader"))
    stick = scene.find("StickBtn2")
    # Over the triple stick's button, the same size, on top of it.
    build_rewarded_button(scene, stick, TRIPLE_STICK_KEY, "Triple Stick Not Ready Notice",
                          name="Triple Stick Rewarded Button")
    # Across the gameplay panel above the stick buttons (whose tops are 970 units up).
    build_not_ready_notice(scene, scene.find("GamePlayPanel"), "Triple Stick Not Ready Notice",
                           position=(0, 1070), anchor=(0.5, 0))
