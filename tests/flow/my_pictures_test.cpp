/*
 * Puts pictures into the data folder, runs the MyPictures page on them and checks what comes out:
 * a button and a gem board, stored board files, or an error line. A test writes its files, makes
 * the page and calls Settle, which runs frames until the worker thread is done; results are read
 * only after that. Tests of the stored board restart the engine between two such rounds, so that
 * only the files on disk carry over. The last test uses the page of the real main scene and plays
 * a level from it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <set>
#include <thread>

#include "flow/my_pictures.h"
#include "flow/player_controller.h"
#include "flow/ui_manager.h"
#include "painting/blocks_data.h"
#include "painting/image_manager.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "support/engine_fixture.h"
#include "support/texture_jpeg.h"

namespace gp::testing {
namespace {

// A photograph-like picture: smooth gradients in two directions and a ripple, so that
// nearly every pixel has a colour of its own and the reduction has work to do.
Texture Photograph(int width, int height, float phase) {
  Texture picture(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // The casts come before the division, which in integers would give 0 for every pixel. The
      // results stay below 1: at width 200 the last column has 0.995.
      const float u = static_cast<float>(x) / width, v = static_cast<float>(y) / height;
      // Scaled and shifted into 0 to 1, so that v * ripple is a valid channel. The phase moves the
      // wave, which gives pictures of the same size different pixels.
      const float ripple = 0.5f + 0.5f * std::sin(20 * u + 7 * v + phase);
      picture.SetPixel(x, y, Color{u, v * ripple, 1 - u * v, 1});
    }
  }
  return picture;
}

// Holds the page's objects and the helpers that feed it. MakePage builds only the parts the page
// refers to, so most tests here do not depend on the authored scene.
class MyPicturesTest : public EngineTest {
 protected:
  // The folder the page reads, and where it stores the prepared boards beside the pictures.
  std::filesystem::path Folder() { return dataDir() / "MyPictures"; }

  // A failed ASSERT returns from this helper only; the test is marked as failed but goes on.
  void WritePng(const std::string& name, const Texture& picture) {
    CreateFolders(Folder());
    ASSERT_TRUE(SavePngFile(Folder() / name, picture).Ok());
  }

  // The page as the scene has it: a hidden button prototype with its name label, the
  // grid the buttons go under and the progress bar.
  MyPictures& MakePage() {
    GameObject& canvas = engine().CreateGameObject("Canvas");
    canvas.AddComponent<Canvas>();
    prototype = &canvas.CreateChild("MyPicture Button");
    prototype->AddComponent<RectTransform>();
    prototype->AddComponent<Image>();
    prototype->AddComponent<Button>();
    GameObject& label = prototype->CreateChild("MyPicture Name");
    label.AddComponent<RectTransform>();
    label.AddComponent<Text>();
    // The prototype stays off, so a test that finds a button active knows the page switched its
    // copy on.
    prototype->SetActive(false);
    holder = &canvas.CreateChild("MyPictures Grid");
    holder->AddComponent<RectTransform>();
    bar = &canvas.CreateChild("MyPictures Progress");
    GameObject& fill = bar->CreateChild("Fill");
    fill.AddComponent<RectTransform>();
    bar->SetActive(false);

    GameObject& object = engine().CreateGameObject("MyPictures");
    auto& pictures = object.AddComponent<MyPictures>();
    // The references are set before the page's first frame, which Settle runs, so they are in
    // place when its start hook needs them.
    pictures.PictureButton = Ref<GameObject>(prototype);
    pictures.ButtonHolder = Ref<GameObject>(holder);
    pictures.ProgressBar = Ref<GameObject>(bar);
    pictures.ProgressFill = Ref<Image>(&fill.AddComponent<Image>());
    return pictures;
  }

  // Runs frames until every picture is settled (the worker is a real thread).
  void Settle(MyPictures& pictures) {
    // The first frame lets the page start. Before it, Busy could answer false merely because no
    // work has begun.
    engine().Step();
    // Up to 60000 waits of at least 1 ms give the worker a minute or more before the test fails
    // instead of hanging.
    for (int i = 0; i < 60000 && pictures.Busy(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      engine().Step();
    }
    ASSERT_FALSE(pictures.Busy()) << "the pictures were not prepared";
  }

  // Counts error lines, not mentions, and matches part of a line: "Sunset.png" also matches a line
  // about "Sunset.png.board.json".
  std::size_t ErrorsNaming(const std::string& file) {
    std::size_t count = 0;
    for (const LogLine& line : log().Lines())
      if (line.level == LogLevel::Error && line.text.find(file) != std::string::npos) ++count;
    return count;
  }

  // Set by MakePage and good only until the engine restarts, after which MakePage has to run
  // again. They stay null in a test that loads the main scene.
  GameObject* prototype = nullptr;
  GameObject* holder = nullptr;
  GameObject* bar = nullptr;
};

TEST_F(MyPicturesTest, APictureBecomesAButtonWithABoardOfTheSizeAndColoursAsked) {
  // Neither side fits the board: 200 by 150 has to become a square of kMyPictureSide, so the size
  // checks below cannot pass on an unreduced picture.
  WritePng("Sunset.png", Photograph(200, 150, 0));
  MyPictures& pictures = MakePage();
  Settle(pictures);

  ASSERT_EQ(pictures.readyCount(), 1u);
  ASSERT_EQ(holder->transform().childCount(), 1);
  GameObject& button = holder->transform().GetChild(0).gameObject();
  EXPECT_TRUE(button.activeSelf());
  EXPECT_EQ(button.GetComponentInChildren<Text>()->text, "Sunset");
  ASSERT_NE(button.GetComponent<Image>()->sprite, nullptr);
  EXPECT_EQ(button.GetComponent<Image>()->sprite->texture->Width(), kMyPictureSide);
  EXPECT_FALSE(bar->activeSelf());

  GameObject* board = pictures.ReadyBoard(0);
  ASSERT_NE(board, nullptr);
  auto* manager = board->GetComponent<ImageManager>();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->AllCubes.size(), std::size_t{kMyPictureSide * kMyPictureSide});
  EXPECT_GE(manager->blockData.size(), 2u);
  EXPECT_LE(manager->blockData.size(), std::size_t{kMyPictureColours});
  // The groups together must hold as many blocks as the board has cubes; a block left out of its
  // group would make the sum too small.
  std::size_t blocks = 0;
  for (const BlocksData& group : manager->blockData)
    blocks += group.Block.size();
  EXPECT_EQ(blocks, manager->AllCubes.size());
  // Nothing of the build is left in the scene, and no board took the live instance.
  EXPECT_EQ(ImageManager::Instance.Get(), nullptr);
  // The suffixes follow the whole file name, extension included, so Sunset.png and Sunset.jpg
  // would not share a stored board.
  EXPECT_TRUE(std::filesystem::exists(Folder() / "Sunset.png.board.json"));
  EXPECT_TRUE(std::filesystem::exists(Folder() / "Sunset.png.board.key"));
}

TEST_F(MyPicturesTest, AJpegPhotographBecomesAButtonToo) {
  CreateFolders(Folder());
  const auto bytes = EncodeJpeg(Photograph(320, 320, 1));
  // The upper-case extension is deliberate: the page has to accept it like .jpg.
  WriteFileBytes(Folder() / "Beach.JPG", bytes);
  MyPictures& pictures = MakePage();
  Settle(pictures);
  ASSERT_EQ(pictures.readyCount(), 1u);
  EXPECT_EQ(ErrorsNaming("Beach.JPG"), 0u);
}

// One unusable entry for the folder. The name becomes part of the test's name, so it may hold only
// letters and digits; make is a plain function pointer, so its lambdas cannot capture.
struct BadPicture {
  const char* name;
  const char* file;
  void (*make)(const std::filesystem::path&);
};

class BadPictureTest : public MyPicturesTest, public ::testing::WithParamInterface<BadPicture> {};

TEST_P(BadPictureTest, GetsAnErrorLineNamingItAndNoButton) {
  CreateFolders(Folder());
  GetParam().make(Folder() / GetParam().file);
  // A usable picture beside the bad one shows that a failure does not stop the rest: exactly one
  // button must appear, and the only error may name the bad file.
  WritePng("Good.png", Photograph(64, 64, 2));
  MyPictures& pictures = MakePage();
  Settle(pictures);
  EXPECT_EQ(pictures.readyCount(), 1u);
  EXPECT_EQ(holder->transform().childCount(), 1);
  EXPECT_EQ(ErrorsNaming(GetParam().file), 1u);
  EXPECT_EQ(ErrorsNaming("Good.png"), 0u);
  EXPECT_FALSE(std::filesystem::exists(Folder() / (std::string(GetParam().file) + ".board.json")));
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadPictureTest,
    ::testing::Values(
        BadPicture{"NotAPicture", "notes.png",
                   [](const std::filesystem::path& p) { WriteFileText(p, "just some words"); }},
        BadPicture{"Truncated", "cut.png",
                   [](const std::filesystem::path& p) {
                     auto bytes = EncodePng(Photograph(64, 64, 3));
                     // Half of the bytes still start with a valid PNG signature and header, so the
                     // failure has to be noticed while reading the pixel data.
                     bytes.resize(bytes.size() / 2);
                     WriteFileBytes(p, bytes);
                   }},
        BadPicture{"TooLarge", "huge.png",
                   [](const std::filesystem::path& p) {
                     // 9000 pixels wide, one high: refused from its header.
                     ASSERT_TRUE(SavePngFile(p, Texture(9000, 1, Rgba8{1, 2, 3, 255})).Ok());
                   }},
        BadPicture{"AFolder", "folder.jpg",
                   [](const std::filesystem::path& p) { CreateFolders(p); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MyPicturesTest, TheStoredBoardIsUsedOnTheNextStartAndMadeAgainWhenThePictureChanges) {
  WritePng("Sunset.png", Photograph(100, 100, 0));
  {
    // The scope ends the reference before the restart, which destroys the page it refers to.
    MyPictures& pictures = MakePage();
    Settle(pictures);
    ASSERT_EQ(pictures.readyCount(), 1u);
  }
  const auto board = Folder() / "Sunset.png.board.json";
  // The time shows whether the file was written again, the text whether its content changed; the
  // two restarts below use one each.
  const auto made = std::filesystem::last_write_time(board);
  const std::string first = *ReadFileText(board);

  // The next start loads the stored board: the file is not written again.
  RestartEngine();
  {
    MyPictures& pictures = MakePage();
    Settle(pictures);
    ASSERT_EQ(pictures.readyCount(), 1u);
    EXPECT_EQ(pictures.ReadyBoard(0)->GetComponent<ImageManager>()->AllCubes.size(),
              std::size_t{kMyPictureSide * kMyPictureSide});
  }
  EXPECT_EQ(std::filesystem::last_write_time(board), made);

  // A changed picture is prepared again, and its new board stored.
  WritePng("Sunset.png", Photograph(120, 90, 2));
  RestartEngine();
  {
    MyPictures& pictures = MakePage();
    Settle(pictures);
    ASSERT_EQ(pictures.readyCount(), 1u);
  }
  EXPECT_NE(*ReadFileText(board), first);
}

TEST_F(MyPicturesTest, AStoredBoardThatIsDamagedIsMadeAgainFromItsPicture) {
  WritePng("Sunset.png", Photograph(100, 100, 0));
  {
    MyPictures& pictures = MakePage();
    Settle(pictures);
  }
  // Only the board is damaged. Its key file stays as it was, so the key alone cannot tell the page
  // that the board is unusable.
  WriteFileText(Folder() / "Sunset.png.board.json", "{ not a board");
  RestartEngine();
  MyPictures& pictures = MakePage();
  Settle(pictures);
  EXPECT_EQ(pictures.readyCount(), 1u);
  EXPECT_EQ(ErrorsNaming("Sunset.png"), 0u);
  // With start position 0, rfind can match only at the beginning, so this says that the file no
  // longer starts with the damaged text.
  EXPECT_NE(ReadFileText(Folder() / "Sunset.png.board.json")->rfind("{ not", 0), 0u);
}

TEST_F(MyPicturesTest, AnEmptyFolderShowsNoButtonAndNoProgress) {
  // The test never creates the folder, so its existence at the end shows that the page made it.
  MyPictures& pictures = MakePage();
  Settle(pictures);
  EXPECT_EQ(pictures.readyCount(), 0u);
  EXPECT_EQ(holder->transform().childCount(), 0);
  EXPECT_FALSE(bar->activeSelf());
  EXPECT_TRUE(std::filesystem::is_directory(Folder()));
}

// On the main scene of the content: the picture's button, tapped, plays a level with its
// gem art, as Play does with the catalogue's.
TEST_F(MyPicturesTest, TappingAPictureButtonPlaysALevelWithItsGemArt) {
  WritePng("Sunset.png", Photograph(200, 150, 0));
  const ObjectFileResult scene = LoadObjectFile(
      engine(), std::filesystem::path(GEMPAINT_SOURCE_DIR) / "content/scenes/main.json", false);
  ASSERT_TRUE(scene.Ok()) << scene.error;
  GameObject* object = nullptr;
  for (GameObject* root : scene.roots)
    if (root->name == "MyPictures") object = root;
  ASSERT_NE(object, nullptr);
  MyPictures& pictures = *object->GetComponent<MyPictures>();
  Settle(pictures);
  ASSERT_EQ(pictures.readyCount(), 1u);
  // The grid comes from the page's own reference, because the fixture's holder is set only by
  // MakePage.
  GameObject& grid = *pictures.ButtonHolder;
  ASSERT_EQ(grid.transform().childCount(), 1);

  grid.transform().GetChild(0).gameObject().GetComponent<Button>()->onClick.Invoke();
  engine().Step();

  PlayerController& level = *PlayerController::Instance;
  // Has to stop the test, since a negative demand cast to size_t below would become a huge index.
  ASSERT_GE(level.RandomGemArtDemand, 0);
  // The picture's board has to be in the level's own template list, with the demand pointing at
  // it, so that the level creates it like any other gem art.
  EXPECT_EQ(level._GemArtTemplates[static_cast<std::size_t>(level.RandomGemArtDemand)].Get(),
            pictures.ReadyBoard(0));
  ImageManager* board = ImageManager::Instance.Get();
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(&board->gameObject(), level.CurrentGemArt.Get());
  EXPECT_EQ(board->AllCubes.size(), std::size_t{kMyPictureSide * kMyPictureSide});
  EXPECT_EQ(UIManager::Instance->SelectionBtns.size(), board->blockData.size());
  EXPECT_FALSE(UIManager::Instance->MainMenuPanel->activeSelf());
  EXPECT_TRUE(UIManager::Instance->GamePlayPanel->activeSelf());
  EXPECT_FALSE(pictures.Panel->activeSelf());
}

}  // namespace
}  // namespace gp::testing
