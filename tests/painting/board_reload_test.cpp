/*
 * Runs the board tool's commands to write templates and two boards, one plain and one for phone
 * cases, then loads those files in an engine that uses the same content folder. The fixture does
 * the preparing in SetUp. The tests load a file as a template, instantiate it and check the copy's
 * references, the rule about which copy holds ImageManager::Instance, and that saving gives the
 * stored text again. The files have to be written before the engine comes up, and a live board has
 * to be destroyed before another copy can take the instance.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "flow/player_controller.h"
#include "painting/board_fixture.h"
#include "painting/board_tool/board_commands.h"
#include "platform/engine.h"
#include "platform/render.h"

namespace gp::testing {
namespace {

// Boards prepared by the tool into a folder of their own, then loaded by a game engine.
class BoardReloadTest : public EngineTest {
 protected:
  // The content folder is filled before EngineTest::SetUp, so it is complete when an engine
  // configured by MakeConfig starts to use it.
  void SetUp() override {
    board::ToolSettings settings;
    settings.contentDir = files.path() / "content";
    std::ostringstream out, err;
    ASSERT_EQ(board::MakeTemplates(settings, out, err), 0) << err.str();
    const auto picture = files.path() / "picture.png";
    // Six pixels in four colours, numbered in the order they are met from the top left: red 0,
    // blue 1, green 2, white 3. ExpectIntactCopy relies on this, with group 0 red and group 3
    // white.
    const auto png = EncodePng(*PictureOf({{kRed, kBlue, kRed}, {kGreen, kGreen, kWhite}}));
    std::ofstream(picture, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    for (bool phone : {false, true}) {
      board::PrepareRequest request;
      request.picture = picture;
      request.output = files.path() / (phone ? "phone.json" : "board.json");
      request.name = phone ? "PhoneBoard" : "Board";
      request.phoneCase = phone;
      // A place away from the origin, so the position check at the end of ExpectIntactCopy would
      // notice a lost root position.
      request.position = Vec3(3, 0, -2);
      ASSERT_EQ(board::Prepare(request, settings, out, err), 0) << err.str();
    }
    EngineTest::SetUp();
  }

  EngineConfig MakeConfig() override {
    EngineConfig config = EngineTest::MakeConfig();
    config.contentDir = files.path() / "content";
    return config;
  }

  GameObject& LoadTemplate(const char* file) {
    ObjectFileResult loaded = LoadObjectFile(engine(), files.path() / file, true);
    EXPECT_TRUE(loaded.Ok()) << loaded.error;
    return *loaded.root();
  }

  TempDir files;
};

// Checks that references inside the board lead into the copy itself, while gems and the marker
// prefab still lead to named library templates. A failed ASSERT leaves only this helper; the
// calling test goes on.
void ExpectIntactCopy(ImageManager& board, bool phone) {
  GameObject& root = board.gameObject();
  EXPECT_FALSE(root.isTemplate());
  ASSERT_EQ(board.AllCubes.size(), 6u);
  ASSERT_EQ(board.blockData.size(), 4u);
  auto& library = Engine::Current().Service<TemplateLibrary>();
  std::size_t blocks = 0;
  for (std::size_t g = 0; g < board.blockData.size(); ++g) {
    const BlocksData& group = board.blockData[g];
    EXPECT_FALSE(library.NameOf(*group.Gem).empty()) << "group " << g << " gem is a named template";
    for (const Ref<GameObject>& block : group.Block) {
      ++blocks;
      ASSERT_TRUE(block);
      EXPECT_TRUE(block->transform().IsChildOf(root.transform()));
      auto* record = block->GetComponent<PerBlockData>();
      ASSERT_NE(record, nullptr);
      // A block's label is the index of its group, so it must agree with the group's place in
      // blockData.
      EXPECT_EQ(record->Imagetext->text, std::to_string(g));
      EXPECT_TRUE(record->Image->transform().IsChildOf(block->transform()));
      EXPECT_TRUE(record->Imagetext->transform().IsChildOf(block->transform()));
      EXPECT_TRUE(record->Dimond->transform().IsChildOf(block->transform()));
      EXPECT_FALSE(record->Dimond->activeSelf());
      EXPECT_FALSE(block->GetComponent<BoxCollider>()->enabled());
      EXPECT_EQ(record->MobileImage, phone);
      EXPECT_EQ(record->Image->GetComponent<SpriteRenderer>()->sprite, board.CurrentSprite);
      EXPECT_EQ(block->tag, "Respawn");
    }
  }
  // The groups together hold as many blocks as AllCubes has entries: 2 + 1 + 2 + 1 = 6.
  EXPECT_EQ(blocks, 6u);
  for (std::size_t p = 0; p < 6; ++p)
    EXPECT_EQ(board.AllCubes[p]->GetComponent<PerBlockData>()->Value, static_cast<int>(p));
  EXPECT_EQ(board.blockData[0].OriginolColor, ToColor(kRed));
  EXPECT_EQ(board.blockData[3].OriginolColor, ToColor(kWhite));
  ASSERT_EQ(board.Sticks.size(), 2u);
  EXPECT_TRUE(board.Sticks[1]->transform().IsChildOf(root.transform()));
  EXPECT_TRUE(board.Plane->transform().IsChildOf(root.transform()));
  EXPECT_TRUE(board.Blocks->transform().IsChildOf(root.transform()));
  EXPECT_EQ(library.NameOf(*board.ImagePrefeb), phone ? "board/marker_phone" : "board/marker");
  ASSERT_TRUE(board.CurrentSprite);
  EXPECT_NEAR(board.CurrentSprite->WorldSize().x, 0.9f, 1e-5f);
  ASSERT_TRUE(board.mat);
  EXPECT_LT(glm::length(root.transform().position() - Vec3(3, 0, -2)), 1e-5f);
}

TEST_F(BoardReloadTest, APreparedBoardCopiesIntoTheSceneWithEveryRecordIntact) {
  for (const char* file : {"board.json", "phone.json"}) {
    SCOPED_TRACE(file);
    GameObject& tmpl = LoadTemplate(file);
    ASSERT_NE(tmpl.GetComponent<ImageManager>(), nullptr);
    GameObject& copy = Instantiate(tmpl);
    auto* board = copy.GetComponent<ImageManager>();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(ImageManager::Instance.Get(), board);
    ExpectIntactCopy(*board, std::string(file) == "phone.json");
    // The plain board has to go before the phone board is copied, since a copy made while another
    // board is live loses its ImageManager.
    Destroy(copy);
    engine().Step();
  }
}

TEST_F(BoardReloadTest, TheInstanceRulesHoldForBoardCopies) {
  GameObject& tmpl = LoadTemplate("board.json");
  auto& player = engine().CreateGameObject("Player").AddComponent<PlayerController>();
  GameObject& first = Instantiate(tmpl);
  GameObject& second = Instantiate(tmpl);
  // The first copy keeps the instance. The second loses only its ImageManager component, and its
  // object is still there after a step.
  EXPECT_EQ(ImageManager::Instance.Get(), first.GetComponent<ImageManager>());
  EXPECT_EQ(second.GetComponent<ImageManager>(), nullptr);
  engine().Step();
  EXPECT_FALSE(second.IsDestroyed());
  EXPECT_EQ(player.TotalGems, 2);  // 6 cubes x 0.3 = 1.8
  EXPECT_TRUE(first.GetComponent<ImageManager>()->Sticks[0]->activeSelf());

  // Once the live board is gone, the next copy takes over.
  Destroy(first);
  Destroy(second);
  // The instance is already empty here, with no step since the Destroy calls, so a new copy can
  // claim it at once.
  EXPECT_FALSE(ImageManager::Instance);
  GameObject& third = Instantiate(tmpl);
  EXPECT_EQ(ImageManager::Instance.Get(), third.GetComponent<ImageManager>());
  // The template itself is untouched by its copies and their start.
  EXPECT_TRUE(tmpl.isTemplate());
  EXPECT_EQ(tmpl.GetComponent<ImageManager>()->AllCubes.size(), 6u);
}

// Loading and saving must lose nothing and keep the order of everything written, because the two
// texts are compared character by character.
TEST_F(BoardReloadTest, SavingALoadedBoardGivesTheSameFile) {
  GameObject& tmpl = LoadTemplate("board.json");
  const std::string again = SaveObjectTrees(engine(), {&tmpl});
  std::ifstream in(files.path() / "board.json");
  std::string stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(again, stored);
}

}  // namespace
}  // namespace gp::testing
