/*
 * Checks the committed content against the Python scripts that generate it, then loads the main
 * scene and checks the objects, poses and shared references in it. The script tests write their
 * output to a temporary folder or let the script do the comparing, so they need no engine. The
 * scene tests each load the scene for themselves, and those that read controller state step one
 * frame first. Objects are looked up by name, hidden ones included, so renaming one in the scene
 * breaks these tests.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "flow/character_controller.h"
#include "flow/player_controller.h"
#include "painting/tool_runner.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/render/camera.h"
#include "platform/ui.h"
#include "support/engine_fixture.h"
#include "support/main_scene.h"

namespace gp::testing {
namespace {

const std::filesystem::path kSource = GEMPAINT_SOURCE_DIR;
const std::filesystem::path kContent = kSource / "content";

// Single quotes make the shell take spaces and dollar signs literally: /a b becomes '/a b'. The
// path must not contain a single quote itself, since that would end the quoting early.
std::string Quoted(const std::filesystem::path& path) {
  return "'" + path.string() + "'";
}

// The committed scene is exactly what the scene script makes from its parts.
TEST(MainSceneScriptTest, TheScriptMakesTheCommittedScene) {
  TempDir scratch;
  // With --check the script does the comparing, so the exit code is the whole verdict and its
  // error output is only shown on failure.
  const ToolRun run = RunShell(
      "python3 " + Quoted(kSource / "tools" / "make_main_scene.py") + " --check", scratch.path());
  EXPECT_EQ(run.exitCode, 0) << run.err << "run tools/make_main_scene.py";
}

// The interface sprites are what tools/make_sprites.py draws.
TEST(MainSceneScriptTest, TheSpriteScriptMakesTheCommittedSprites) {
  TempDir out;
  const ToolRun run = RunShell("/usr/bin/python3 " + Quoted(kSource / "tools" / "make_sprites.py") +
                                   " --root " + Quoted(out.path()),
                               out.path());
  // This must stop the test: without the script's output the folder below may not exist, and the
  // directory iterator would throw.
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto folder = out.path() / "content" / "sprites" / "ui";
  int files = 0;
  // Walks the generated files, not the committed ones. A generated file that is missing or
  // different in the content fails the test; a committed file the script does not make goes
  // unnoticed here.
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    ++files;
    const auto committed = kContent / "sprites" / "ui" / entry.path().filename();
    SCOPED_TRACE(committed.string());
    ASSERT_TRUE(std::filesystem::exists(committed)) << "not committed";
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing the bytes of both images, as
    // EXPECT_EQ would.
    EXPECT_TRUE(ReadAll(committed) == ReadAll(entry.path()))
        << "differs from the committed file; run tools/make_sprites.py";
  }
  // The lower bound keeps the test from passing on a folder where the loop had nothing to compare.
  EXPECT_GE(files, 20);
}

// The models and the templates made on them are what tools/make_models.py writes.
TEST(MainSceneScriptTest, TheModelScriptMakesTheCommittedModelsAndTemplates) {
  TempDir out;
  const ToolRun run = RunShell(
      "python3 " + Quoted(kSource / "tools" / "make_models.py") + " --root " + Quoted(out.path()),
      out.path());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(out.path() / "content")) {
    if (!entry.is_regular_file()) continue;
    ++files;
    // The path below the generated content folder is also the path below the committed one, so a
    // file has to match in place as well as in bytes.
    const auto relative = std::filesystem::relative(entry.path(), out.path() / "content");
    SCOPED_TRACE(relative.string());
    ASSERT_TRUE(std::filesystem::exists(kContent / relative)) << "not committed";
    EXPECT_TRUE(ReadAll(kContent / relative) == ReadAll(entry.path()))
        << "differs from the committed file; run tools/make_models.py";
  }
  // At least 33 files in all, so a script that stops making part of its output fails even when the
  // rest matches.
  EXPECT_GE(files, 5 + 6 + 6 + 7 + 9);
}

class MainSceneTest : public EngineTest {
 protected:
  // An object of the scene by name, shown or hidden.
  GameObject* Named(std::string_view name) { return FindInScene(engine(), name); }
};

TEST_F(MainSceneTest, TheSceneLoadsWithItsManagersCameraAndPanels) {
  ASSERT_TRUE(LoadMainScene(engine()));
  engine().Step();
  for (const char* name : {"GameController",   "PlayerController",
                           "SoundManager",     "SettingController",
                           "VibrationManager", "Main Camera",
                           "FirstLight",       "SecondLight",
                           "ReflectionProbe",  "Bg",
                           "Canvas",           "MainMenuPanel",
                           "MenuItems",        "PlayerHint",
                           "GamePlayPanel",    "ImageBtnSpawnPoint",
                           "StickBtn1",        "StickBtn2",
                           "DoneBtn",          "Indication",
                           "InGameAdLoader",   "SettingsPanel",
                           "Gallery",          "FinishPanel",
                           "FinalTextImage",   "RestartBtn",
                           "Loading",          "Loading Fill"}) {
    SCOPED_TRACE(name);
    // EXPECT lets the loop go on, so one run reports every missing name.
    EXPECT_NE(Named(name), nullptr);
  }
  // The menu has to be really visible, so its parents count too. The panels below are checked by
  // their own flag, since a hidden parent would otherwise mask a wrong one.
  EXPECT_TRUE(Named("MainMenuPanel")->activeInHierarchy());
  for (const char* hidden : {"GamePlayPanel", "SettingsPanel", "Gallery", "FinishPanel",
                             "MenuItems", "PlayerHint", "SecondLight"})
    EXPECT_FALSE(Named(hidden)->activeSelf()) << hidden;
  // The closed position of the gallery: the screen flow tests expect it to slide from here to zero
  // and back.
  EXPECT_EQ(Named("Gallery")->transform().localPosition(), Vec3(0, -3254, 0));
  auto* fill = Named("Loading Fill")->GetComponent<Image>();
  ASSERT_NE(fill, nullptr);
  EXPECT_EQ(fill->type, ImageType::Filled);
  EXPECT_NE(Camera::main(), nullptr);
}

// The work view's authored local pose looks straight down at the table from above.
TEST_F(MainSceneTest, TheWorkPoseOfTheCameraLooksDownAtTheTable) {
  ASSERT_TRUE(LoadMainScene(engine()));
  Transform& camera = Named("Main Camera")->transform();
  camera.SetLocalPosition(Vec3(0, 79.4f, 200));
  camera.SetLocalEulerAngles(Vec3(152.071f, 0, 180));
  // The local pose alone does not look straight down: a pitch of 152.071 degrees gives the forward
  // vector a y of only about 0.47 in size. The parent's rotation has to supply the rest, so this
  // fails if either the pose or the camera's parent changes.
  const Vec3 forward = camera.rotation() * Vec3(0, 0, 1);
  EXPECT_NEAR(forward.y, -1, 1e-4);
  EXPECT_NEAR(camera.position().x, 0, 1e-3);
  EXPECT_NEAR(camera.position().z, 0, 1e-3);
  EXPECT_GT(camera.position().y, 100);
}

TEST_F(MainSceneTest, TheCustomerWearsOneDressAndOneHairAndTheProductsShareAColour) {
  ASSERT_TRUE(LoadMainScene(engine()));
  engine().Step();
  auto* outfit = CharacterController::instance.Get();
  ASSERT_NE(outfit, nullptr);
  ASSERT_EQ(outfit->Dresses.size(), 5u);
  ASSERT_GE(outfit->Hairs.size(), 2u);
  int dresses = 0, hairs = 0;
  for (const auto& dress : outfit->Dresses)
    dresses += dress->activeSelf() ? 1 : 0;
  for (const auto& hair : outfit->Hairs)
    hairs += hair->activeSelf() ? 1 : 0;
  EXPECT_EQ(dresses, 1);
  EXPECT_EQ(hairs, 1);
  for (std::size_t d = 0; d < outfit->Dresses.size(); ++d) {
    GameObject& mesh = outfit->Dresses[d]->transform().GetChild(0).gameObject();
    // Both sides are booleans, so this checks two things: dresses 0 to 3 must have a skinned
    // renderer on their first child, and dress 4 must have none.
    EXPECT_EQ(mesh.GetComponent<SkinnedMeshRenderer>() == nullptr, d == 4) << d;
    EXPECT_GE(outfit->Dressindex[d].dressvariations.size(), 2u);
  }
  // The product templates draw with the very materials the outfit colours.
  GameObject* phone = engine().Service<TemplateLibrary>().Get("products/phone");
  ASSERT_NE(phone, nullptr);
  GameObject* body = FindUnder(*phone, "PhoneBody");
  ASSERT_NE(body, nullptr);
  // Compares pointers, not colours: with one shared material, recolouring the outfit's cover
  // recolours the phone too. Bag and book are separate fields, so for them only the colour is
  // compared.
  EXPECT_EQ(body->GetComponent<MeshRenderer>()->sharedMaterial, outfit->MobileCover);
  EXPECT_EQ(outfit->Bag->color, outfit->MobileCover->color);
  EXPECT_EQ(outfit->Book->color, outfit->MobileCover->color);
}

// The finish sequence copies these two under the product.
TEST_F(MainSceneTest, TheLevelControllerCarriesTheFinishEffects) {
  ASSERT_TRUE(LoadMainScene(engine()));
  engine().Step();
  PlayerController* player = PlayerController::Instance.Get();
  ASSERT_NE(player, nullptr);
  TemplateLibrary& templates = engine().Service<TemplateLibrary>();
  EXPECT_EQ(player->EndSparkle.Get(), templates.Get("effects/end_sparkle"));
  EXPECT_EQ(player->Confetti.Get(), templates.Get("effects/confetti"));
  // Two null pointers would pass the comparisons above, so these checks prove that the templates
  // were found, and they guard the dereferences below.
  ASSERT_NE(player->EndSparkle.Get(), nullptr);
  ASSERT_NE(player->Confetti.Get(), nullptr);
  EXPECT_NE(player->EndSparkle->GetComponent<ParticleBurst>(), nullptr);
  EXPECT_NE(player->Confetti->GetComponent<ParticleBurst>(), nullptr);
}

TEST_F(MainSceneTest, TheSettingsButtonOpensTheSettingsPanel) {
  ASSERT_TRUE(LoadMainScene(engine()));
  engine().Step();
  GameObject* settings = Named("SettingsPanel");
  // Invoking the event directly skips pointer input. No frame is stepped before the check, so the
  // handler has to switch the panel within the call.
  Named("SettingsBtn")->GetComponent<Button>()->onClick.Invoke();
  EXPECT_TRUE(settings->activeSelf());
  Named("Settings Close")->GetComponent<Button>()->onClick.Invoke();
  EXPECT_FALSE(settings->activeSelf());
}

}  // namespace
}  // namespace gp::testing
