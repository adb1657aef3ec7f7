"""The scene's managers: game state, level controller, sound, settings and vibration."""
from scene_parts import catalogue, gameplay, finish
from scene_parts.scene import comp, ref, template

CLIPS = ["confetti", "CloseButton", "PlayButton", "GalleryButton", "SettingsPanelButtons",
         "NumSelectionButton", "StickSelection", "DiamondsComplete", "FinishPanelOpen",
         "GemArtPlaced", "ProductMoveIn", "Capture"]


def clip(scene, name):
    return scene.asset("AudioClip", name, file="sounds/%s.wav" % name)


def build(scene):
    scene.obj("GameController", components=[comp("GameController")])
    scene.obj("UIManager", components=[comp(
        "UIManager", gameController=ref("GameController", "GameController"),
        MainMenuPanel=ref("MainMenuPanel"), GamePlayPanel=ref("GamePlayPanel"),
        ImageBtn=template("palette/button"), PlayBtn=ref("PlayBtn"), DoneBtn=ref("DoneBtn"),
        ImageBtnSpawnPoint=ref("ImageBtnSpawnPoint"), FinishPanel=ref("FinishPanel"),
        Gallery=ref("Gallery"), MenuItems=ref("MenuItems"), Loading=ref("Loading"),
        Indication=ref("Indication"), InGameAdLoader=ref("InGameAdLoader"),
        ReflectionProbe=ref("ReflectionProbe"),
        ActiveStick=gameplay.stick_sprites(scene)[0],
        InActiveStick=gameplay.stick_sprites(scene)[1],
        SticksImages=[ref("StickBtn%d" % (i + 1), "Image") for i in range(2)],
        SticksAttributions=[ref("SticksAttribution")],
        FirstLight=ref("FirstLight"), SecondLight=ref("SecondLight"),
        FinalTextImage=ref("FinalTextImage", "Image"), FinalSprites=finish.final_sprites(scene))])
    scene.obj("PlayerController", components=[
        comp("PlayerController", MainCamera=ref("Main Camera"), OrthographicSize=170,
             Player=ref("Player"), PlayerCameraSpace=ref("PlayerCameraSpace"), Bg=ref("Bg"),
             _GemArtTemplates=[template("gemarts/" + board) for board, _ in catalogue.GEM_ARTS],
             _EndProducts=[template("products/" + kind) for kind in catalogue.KINDS],
             PlayerHintText=ref("PlayerHintText", "Text"), PlayerHint=ref("PlayerHint"),
             Stars=template("effects/stars"), StarsForMobile=template("effects/stars_mobile"),
             Impact=template("effects/impact"), EndSparkle=template("effects/end_sparkle"),
             Confetti=template("effects/confetti"), BlockEndParticles=ref("BlockEndParticles"),
             HandRef=ref("Hand"),
             StaticHintObj=[template("hints/" + kind) for kind in catalogue.KINDS]),
        comp("PaintManager", DoneBtn=ref("DoneBtn"))])
    scene.obj("BlockEndParticles", position=(0, 30, 0), components=[comp(
        "ParticleBurst", count=60, lifetime=1.2, speed=60, spreadAngle=60,
        colors=[[1, 0.9, 0.35, 1], [1, 0.4, 0.5, 1], [0.4, 0.8, 1, 1]], gravity=[0, -40, 0],
        size=3)])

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
    scene.obj("BoardProgress", components=[comp("BoardProgress", saveIntervalSeconds=1)])
    scene.obj("SettingController", components=[comp(
        "SettingController", soundon=ref("Sound On"), soundoff=ref("Sound Off"),
        musicon=ref("Music On"), musicoff=ref("Music Off"), vibrationon=ref("Vibration On"),
        vibrationoff=ref("Vibration Off"), audioMixer=mixer)])
