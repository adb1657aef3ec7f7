"""The scene's managers: game state, level controller, sound, settings and vibration."""
from scene_parts.scene import comp, ref, template

CLIPS = ["confetti", "CloseButton", "PlayButton", "GalleryButton", "SettingsPanelButtons",
         "NumSelectionButton", "StickSelection", "DiamondsComplete", "FinishPanelOpen",
         "GemArtPlaced", "ProductMoveIn", "Capture"]


def clip(scene, name):
    return scene.asset("AudioClip", name, file="sounds/%s.wav" % name)


def build(scene):
    scene.obj("GameController", components=[comp("GameController")])
    scene.obj("PlayerController", components=[comp(
        "PlayerController", EndSparkle=template("effects/end_sparkle"),
        Confetti=template("effects/confetti"))])

    mixer = scene.asset("AudioMixer", "StandardMixer", fields={"groups": [
        {"name": "Master", "parent": "", "volume": 0},
        {"name": "Sound", "parent": "Master", "volume": 0},
        {"name": "SeparateSource", "parent": "Master", "volume": 0},
        {"name": "Music", "parent": "Master", "volume": 0}]})
    sound = scene.obj("SoundManager")
    for name, group, extra in (
            ("EfxSource", "Sound", {}),
            ("BackgroundMusic", "Music", {"clip": clip(scene, "BackgroundMusic"), "loop": True,
                                          "volume": 0.5, "playOnAwake": True}),
            ("SeparateSource", "SeparateSource", {}),
            ("MultiSource", "Sound", {})):
        fields = {"playOnAwake": False, "mixer": mixer, "outputGroup": group}
        fields.update(extra)
        scene.obj(name, parent=sound, components=[comp("AudioSourceComponent", **fields)])
    fields = {"efxSource": ref("EfxSource", "AudioSourceComponent"),
              "BackgroundmusicSource": ref("BackgroundMusic", "AudioSourceComponent"),
              "SeparateSource": ref("SeparateSource", "AudioSourceComponent"),
              "multiSource": ref("MultiSource", "AudioSourceComponent"),
              "audioMixer": mixer,
              "DiamongPlacing": [clip(scene, "DiamongPlacing_%d" % i) for i in (1, 2, 3)]}
    for name in CLIPS:
        fields[name] = clip(scene, name)
    sound.add(comp("SoundManager", **fields))

    scene.obj("VibrationManager", components=[comp("VibrationManager")])
    scene.obj("SettingController", components=[comp(
        "SettingController", soundon=ref("Sound On"), soundoff=ref("Sound Off"),
        musicon=ref("Music On"), musicoff=ref("Music Off"), vibrationon=ref("Vibration On"),
        vibrationoff=ref("Vibration Off"), audioMixer=mixer)])
