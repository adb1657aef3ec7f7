// The screen flow on the authored main scene: Play, the stick buttons, the gallery button
// and the restart.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "audio/sound_manager.h"
#include "audio/vibration_manager.h"
#include "flow/loading_canvas.h"
#include "flow/player_controller.h"
#include "flow/ui_manager.h"
#include "painting/dimond_btn_controller.h"
#include "painting/game_controller.h"
#include "painting/image_manager.h"
#include "painting/per_block_data.h"
#include "platform/engine.h"
#include "platform/gestures.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/settings.h"
#include "platform/ui.h"
#include "support/engine_fixture.h"
#include "support/main_scene.h"

namespace gp::testing {
namespace {

// One frame at 60 per second. The timed checks below look a few frames before or after the
// expected moment, so that the order of updates within a frame does not matter.
constexpr double kFrame = 1.0 / 60;

float DegreesBetween(const Quat& a, const Quat& b) {
  // q and -q are the same rotation, hence the absolute value. The cap at 1 keeps rounding from
  // giving acos an argument it answers with NaN. A dot of 1 gives 0 degrees, one of 0.7071 gives
  // 90.
  const float dot = std::min(1.0f, std::fabs(glm::dot(a, b)));
  return glm::degrees(2 * std::acos(dot));
}

// Registers the authored scene under a name, so that Open and the restart button load it the same
// way. A test calls Open first, since ui and player are null until then.
class ScreenFlowTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The count is static and outlives the engine, so one left by an earlier test in the same
    // process would spoil the checks on it.
    LoadingCanvas::j = 0;
    engine().AddScene("Main", [](Engine& e) {
      ObjectFileResult loaded = LoadObjectFile(e, MainScenePath(), false);
      // A scene that fails to load only leaves an error line here; the null checks in Open then
      // end up reporting it.
      if (!loaded.Ok()) Log::Error("Cannot load scene: " + loaded.error);
    });
  }

  // Loads the main scene with this stored level and runs its first frame.
  void Open(int level = 0) {
    // The level has to be stored before the load, because the scene's start hooks read it.
    engine().settings().SetInt("Level", level);
    ASSERT_TRUE(engine().LoadScene("Main"));
    engine().Step();  // the load, at the end of the frame
    engine().Step();  // the scene's first frame: every start hook
    ui = UIManager::Instance.Get();
    player = PlayerController::Instance.Get();
    ASSERT_NE(ui, nullptr);
    ASSERT_NE(player, nullptr);
  }

  GameObject& Named(std::string_view name) {
    if (GameObject* found = FindInScene(engine(), name)) return *found;
    // Ends the test with a failure (GoogleTest reports the exception).
    throw std::runtime_error("the main scene has no object " + std::string(name));
  }
  // Calls the handlers directly, without pointer input, so what they do at once can be checked on
  // the next line without stepping a frame.
  void Press(std::string_view button) { Named(button).GetComponent<Button>()->onClick.Invoke(); }
  void RunUntil(double from, double seconds) {
    // The small slack absorbs the rounding of summed frame times: 0.25 s is 15 frames, and a sum
    // just below it would otherwise cost a sixteenth.
    while (engine().time() - from < seconds - 1e-9)
      engine().Step();
  }
  Camera& MainCamera() { return *player->MainCamera->GetComponent<Camera>(); }

  UIManager* ui = nullptr;
  PlayerController* player = nullptr;
};

TEST_F(ScreenFlowTest, PlayRunsItsStepsInOrder) {
  Open(0);
  GameObject& camera = *player->MainCamera;
  EXPECT_TRUE(Named("MainMenuPanel").activeSelf());
  EXPECT_TRUE(Named("Player").activeSelf());
  EXPECT_TRUE(Named("FirstLight").activeSelf());
  EXPECT_EQ(ImageManager::Instance.Get(), nullptr);

  // Taken before the press, so that the times below count from Play.
  const double play = engine().time();
  Press("PlayBtn");
  // The camera: the work size at once, its position constraint on, the pose tweened.
  EXPECT_EQ(ui->mainCam.Get(), &camera);
  EXPECT_FLOAT_EQ(MainCamera().orthographicSize, 200);
  EXPECT_TRUE(camera.GetComponent<CameraConstraint>()->enabled());
  EXPECT_FALSE(camera.GetComponent<CameraPan>()->enabled());
  EXPECT_FALSE(Named("FirstLight").activeSelf());
  EXPECT_TRUE(Named("SecondLight").activeSelf());
  EXPECT_TRUE(Named("Loading").activeSelf());
  // The board came first: the palette has one button per colour group, in group order.
  ImageManager* board = ImageManager::Instance.Get();
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(&board->gameObject(), player->CurrentGemArt.Get());
  ASSERT_NE(player->CurrentProduct.Get(), nullptr) << "level 0 asks for a phone";
  Transform& holder = Named("ImageBtnSpawnPoint").transform();
  ASSERT_GT(board->blockData.size(), 1u);
  ASSERT_EQ(holder.childCount(), static_cast<int>(board->blockData.size()));
  ASSERT_EQ(ui->SelectionBtns.size(), board->blockData.size());
  // Index k ties three things together: the child under the holder, the entry in SelectionBtns and
  // the colour group. A palette built in another order would select the wrong colour.
  for (std::size_t k = 0; k < board->blockData.size(); ++k) {
    GameObject& button = holder.GetChild(static_cast<int>(k)).gameObject();
    EXPECT_EQ(ui->SelectionBtns[k].Get(), &button);
    auto* controller = button.GetComponent<DimondBtnController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->colorNumberVal, static_cast<int>(k));
    EXPECT_EQ(controller->ColorCountVal, static_cast<int>(board->blockData[k].Block.size()));
    // Only the first button's frame is on.
    EXPECT_EQ(button.GetComponent<Image>()->enabled(), k == 0) << k;
  }
  EXPECT_FALSE(Named("Player").activeSelf());
  EXPECT_FALSE(Named("PlayerCameraSpace").activeSelf());
  EXPECT_FALSE(Named("MainMenuPanel").activeSelf());
  EXPECT_TRUE(Named("GamePlayPanel").activeSelf());
  EXPECT_TRUE(Named("ReflectionProbe").activeSelf());
  EXPECT_TRUE(ui->IsSceneStart);
  // No colour group is selected yet: every block is still inert.
  for (const auto& cube : board->AllCubes)
    EXPECT_FALSE(cube->GetComponent<BoxCollider>()->enabled());

  // The camera needs half a second to reach its pose; two more frames allow for the frame in which
  // it lands.
  RunUntil(play, 0.5 + 2 * kFrame);
  EXPECT_NEAR(glm::distance(camera.transform().localPosition(), Vec3(0, 79.4f, 200)), 0, 1e-3f);
  EXPECT_LT(DegreesBetween(camera.transform().localRotation(), EulerToQuat(Vec3(152.071f, 0, 180))),
            0.01f);
  // The loading bar, then the zoom-in and the touch controls.
  RunUntil(play, 5 - 2 * kFrame);
  EXPECT_FLOAT_EQ(MainCamera().orthographicSize, 200);
  RunUntil(play, 6 + 3 * kFrame);
  EXPECT_FLOAT_EQ(MainCamera().orthographicSize, 142);
  EXPECT_FALSE(Named("Loading").activeSelf());
  EXPECT_FALSE(ui->IsSceneStart);
  EXPECT_TRUE(camera.GetComponent<CameraPan>()->enabled());
  EXPECT_TRUE(camera.GetComponent<CameraPinchZoom>()->enabled());
  EXPECT_EQ(LoadingCanvas::j, 1);
}

// Levels 7 and 8 lie on either side of the limit, so moving it by one in either direction fails a
// case.
struct AttributionCase {
  int level;
  bool shown;
};

class SticksAttributionTest : public ScreenFlowTest,
                              public ::testing::WithParamInterface<AttributionCase> {};

TEST_P(SticksAttributionTest, ShownAtPlayForTheGemArtsFromIndex8On) {
  Open(GetParam().level);
  // Makes sure that the stored level really became the gem art index; otherwise the check after
  // Play would test another board.
  EXPECT_EQ(player->RandomGemArtDemand, GetParam().level);
  EXPECT_FALSE(Named("SticksAttribution").activeSelf());
  Press("PlayBtn");
  EXPECT_EQ(Named("SticksAttribution").activeSelf(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(GemArts, SticksAttributionTest,
                         ::testing::Values(AttributionCase{7, false}, AttributionCase{8, true}),
                         [](const auto& info) {
                           return "Level" + std::to_string(info.param.level);
                         });

TEST_F(ScreenFlowTest, TheStickButtonsSwapTheStickAndTheirPictures) {
  Open(1);
  Press("PlayBtn");
  engine().Step();
  ImageManager& board = *ImageManager::Instance;
  ASSERT_EQ(board.Sticks.size(), 2u);
  Image& single = *Named("StickBtn1").GetComponent<Image>();
  Image& triple = *Named("StickBtn2").GetComponent<Image>();
  // At the start stick 0 is chosen: its button shows the active picture, the other its inactive
  // one. Each button has its own pair, so index 0 belongs to StickBtn1 and index 1 to StickBtn2.
  EXPECT_EQ(single.sprite, ui->ActiveStick[0]);
  EXPECT_EQ(triple.sprite, ui->InActiveStick[1]);
  Press("StickBtn2");
  // Buttons are named from 1 but sticks are numbered from 0, so StickBtn2 selects stick 1.
  EXPECT_EQ(player->CurrentStickNumber, 1);
  EXPECT_FALSE(board.Sticks[0]->activeSelf());
  EXPECT_TRUE(board.Sticks[1]->activeSelf());
  EXPECT_EQ(single.sprite, ui->InActiveStick[0]);
  EXPECT_EQ(triple.sprite, ui->ActiveStick[1]);
  Press("StickBtn1");
  EXPECT_EQ(player->CurrentStickNumber, 0);
  EXPECT_TRUE(board.Sticks[0]->activeSelf());
  EXPECT_FALSE(board.Sticks[1]->activeSelf());
  EXPECT_EQ(single.sprite, ui->ActiveStick[0]);
}

TEST_F(ScreenFlowTest, TwoGalleryPressesOpenAndCloseThePanelHiddenAfterTheSlide) {
  Open();
  GameObject& gallery = Named("Gallery");
  const Vec3 closed(0, -3254, 0);
  // The flag tells what the next press does: true means it opens the gallery, false that it closes
  // it.
  EXPECT_TRUE(ui->GalleryEnable);
  const double open = engine().time();
  Press("GalleryBtn");
  EXPECT_FALSE(ui->GalleryEnable);
  EXPECT_TRUE(gallery.activeSelf());
  RunUntil(open, 0.25);
  // Halfway through the half-second slide the panel should be near -1627; the tolerance of about
  // 163 leaves room for a frame of difference.
  EXPECT_NEAR(gallery.transform().localPosition().y, -3254 / 2.0f, 3254 * 0.05f);
  RunUntil(open, 0.5 + 2 * kFrame);
  // An exact comparison: the slide has to end on its target, not merely close to it.
  EXPECT_EQ(gallery.transform().localPosition(), Vec3(0));

  const double close = engine().time();
  Press("GalleryBtn");
  EXPECT_TRUE(ui->GalleryEnable);
  // The panel must stay active while it slides out, since hiding it at the press would cut the
  // movement short.
  RunUntil(close, 0.5 - 2 * kFrame);
  EXPECT_TRUE(gallery.activeSelf()) << "hidden before the slide ends";
  RunUntil(close, 0.5 + 2 * kFrame);
  EXPECT_FALSE(gallery.activeSelf());
  EXPECT_EQ(gallery.transform().localPosition(), closed);
}

TEST_F(ScreenFlowTest, ARestartReloadsTheSceneWhileTheManagersAndTheLoadingCountSurvive) {
  Open(2);
  Ref<SoundManager> sound = SoundManager::instance;
  Ref<VibrationManager> vibration = VibrationManager::instance;
  ASSERT_TRUE(sound);
  ASSERT_TRUE(vibration);
  // A Ref turns false once its object is destroyed, while the raw ui pointer would dangle. That is
  // why the old scene's objects are watched through Refs.
  Ref<UIManager> oldFlow(ui);
  Ref<GameObject> oldArt;
  Press("PlayBtn");
  // Can be taken only after Play, which creates the gem art.
  oldArt = player->CurrentGemArt;
  // Long enough for the loading to finish, which takes about six seconds, so the count is 1 before
  // the restart.
  engine().RunFor(6.5);
  ASSERT_EQ(LoadingCanvas::j, 1);
  // Leaving the gallery open makes the later checks mean something: a closed gallery can then only
  // come from a fresh scene.
  Press("GalleryBtn");  // left open
  engine().RunFor(0.6);

  Press("RestartBtn");
  EXPECT_TRUE(oldFlow) << "the scene reloads at the end of the frame";
  // Two frames, as in Open: the first ends with the reload, the second runs the new scene's start
  // hooks.
  engine().Step();
  engine().Step();
  EXPECT_EQ(engine().activeScene().name, "Main");
  EXPECT_FALSE(oldFlow);
  EXPECT_FALSE(oldArt);
  ASSERT_NE(UIManager::Instance.Get(), nullptr);
  // The fixture's pointers still refer to the destroyed scene, so they are renewed before anything
  // uses them.
  ui = UIManager::Instance.Get();
  player = PlayerController::Instance.Get();
  EXPECT_EQ(SoundManager::instance.Get(), sound.Get());
  EXPECT_EQ(VibrationManager::instance.Get(), vibration.Get());
  // The reloaded scene brings a sound manager of its own; counting the roots shows that only the
  // surviving one remains.
  int soundManagers = 0;
  for (GameObject* root : engine().RootObjects())
    soundManagers += root->GetComponent<SoundManager>() ? 1 : 0;
  EXPECT_EQ(soundManagers, 1) << "the new scene's sound manager removed itself";
  EXPECT_EQ(LoadingCanvas::j, 1);
  // The new scene comes up as authored: menu, customer, gallery closed.
  EXPECT_TRUE(ui->GalleryEnable);
  EXPECT_FALSE(Named("Gallery").activeSelf());
  EXPECT_EQ(Named("Gallery").transform().localPosition(), Vec3(0, -3254, 0));
  EXPECT_TRUE(Named("MainMenuPanel").activeSelf());
  EXPECT_TRUE(Named("Player").activeSelf());
  EXPECT_EQ(ImageManager::Instance.Get(), nullptr);
  EXPECT_EQ(player->RandomEndProductDemand, 2) << "the demand of the stored level";
}

// Pairs a handler with the catalogue it reads, as member pointers, so both kinds of picture button
// go through the same tests.
struct PictureCase {
  const char* name;
  void (UIManager::*handler)(std::int32_t);
  std::vector<Ref<GameObject>> GameController::*catalogue;
  const char* board;
};

class PictureButtonTest : public ScreenFlowTest, public ::testing::WithParamInterface<PictureCase> {
 protected:
  // Replaces the catalogue with a single known board, so index 0 is valid and index 1 is the first
  // one outside it.
  void SetUp() override {
    ScreenFlowTest::SetUp();
    Open();
    GameController& game = *GameController::Instance;
    GameObject* board = engine().Service<TemplateLibrary>().Get(GetParam().board);
    ASSERT_NE(board, nullptr);
    (game.*GetParam().catalogue).assign(1, Ref<GameObject>(board));
  }
};

TEST_P(PictureButtonTest, APictureButtonCopiesItsBoardAndOpensThePalette) {
  (ui->*GetParam().handler)(0);
  ImageManager* board = ImageManager::Instance.Get();
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(&board->gameObject(), GameController::Instance->CurImage.Get());
  EXPECT_EQ(ui->SelectionBtns.size(), board->blockData.size());
  EXPECT_FALSE(Named("MainMenuPanel").activeSelf());
  EXPECT_TRUE(Named("GamePlayPanel").activeSelf());
}

TEST_P(PictureButtonTest, AnIndexOutsideTheCatalogueStopsAtTheCopyAndKeepsTheMenu) {
  // Drops the lines written while the scene loaded, so the count below covers the handler alone.
  log().Clear();
  (ui->*GetParam().handler)(1);
  EXPECT_EQ(ImageManager::Instance.Get(), nullptr);
  EXPECT_TRUE(ui->SelectionBtns.empty());
  EXPECT_TRUE(Named("MainMenuPanel").activeSelf());
  EXPECT_FALSE(Named("GamePlayPanel").activeSelf());
  // Exactly one error is allowed: the handler has to stop at the failed copy, before it builds a
  // palette or switches panels.
  ASSERT_EQ(log().Lines().size(), 1u);
  EXPECT_EQ(log().Lines()[0].level, LogLevel::Error);
}

INSTANTIATE_TEST_SUITE_P(
    Catalogues, PictureButtonTest,
    ::testing::Values(PictureCase{"Pictures", &UIManager::ImageSelection,
                                  &GameController::ImagesPrefebs, "boards/heart"},
                      PictureCase{"PhoneCases", &UIManager::MObileImageSelection,
                                  &GameController::MobileImagesPrefebs, "boards/phone/heart"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gp::testing
