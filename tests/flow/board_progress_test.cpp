// The progress kept of a level's board: saved while it is painted and when the game is
// left, put back at Play on the next start, cleared when the level is finished or
// restarted, and a file that does not fit (or cannot be read) set aside with the board
// starting fresh. Played on the main scene of the content, level 0 (Heart on a phone).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "audio/game_saver.h"
#include "flow/board_progress.h"
#include "flow/player_controller.h"
#include "flow/ui_manager.h"
#include "painting/collion_by_block.h"
#include "painting/dimond_btn_controller.h"
#include "painting/game_controller.h"
#include "painting/image_manager.h"
#include "painting/paint_manager.h"
#include "painting/per_block_data.h"
#include "platform/files.h"
#include "platform/physics.h"
#include "platform/settings.h"
#include "platform/ui.h"
#include "support/engine_fixture.h"

namespace gp::testing {
namespace {

const std::filesystem::path kScene =
    std::filesystem::path(GEMPAINT_SOURCE_DIR) / "content" / "scenes" / "main.json";

// What the player sees of a board and its palette.
struct BoardState {
  std::vector<int> counts;
  std::vector<bool> finished;
  std::vector<bool> frames;
  std::vector<int> covered;
  std::vector<int> touchable;
  int selected = -1;
  int adCount = -1;
  int finishedGroups = -1;
  friend bool operator==(const BoardState&, const BoardState&) = default;
};

std::ostream& operator<<(std::ostream& out, const BoardState& s) {
  out << "covered " << s.covered.size() << ", selected " << s.selected << ", ad count " << s.adCount
      << ", finished groups " << s.finishedGroups << ", counts";
  for (int c : s.counts)
    out << " " << c;
  return out;
}

class BoardProgressTest : public EngineTest {
 protected:
  // The main scene up to Play: the demand drawn, the board and its palette built.
  void StartLevel() {
    const ObjectFileResult loaded = LoadObjectFile(engine(), kScene, false);
    ASSERT_TRUE(loaded.Ok()) << loaded.error;
    engine().Step();
    ASSERT_NE(BoardProgress::Instance.Get(), nullptr);
    UIManager::Instance->PlayButton();
    engine().Step();
    ASSERT_NE(ImageManager::Instance.Get(), nullptr);
  }

  ImageManager& Board() { return *ImageManager::Instance; }
  UIManager& Ui() { return *UIManager::Instance; }

  DimondBtnController& Button(std::size_t group) {
    return *Ui().SelectionBtns[group]->GetComponent<DimondBtnController>();
  }

  // A palette press.
  void Pick(std::size_t group) { Button(group).ClickDiomondBtn(); }

  // The one-gem tip touches the block, as it does when a stick passes over it.
  void Touch(GameObject& block) {
    GameObject& stick = *Board().Sticks[0];
    auto* tip = stick.GetComponentInChildren<CollionByBlock>(true);
    ASSERT_NE(tip, nullptr);
    tip->OnTriggerEnter(*block.GetComponent<BoxCollider>());
  }

  // Places `count` gems on the waiting blocks of the selected colour.
  void PaintSelected(int count) {
    const auto group = static_cast<std::size_t>(GameController::Instance->CurrColorNum);
    for (const Ref<GameObject>& block : Board().blockData[group].Block) {
      if (count == 0) return;
      if (block->GetComponent<PerBlockData>()->isPlayed) continue;
      Touch(*block);
      --count;
    }
  }

  // Paints every waiting block, colour by colour, as the palette advances.
  void PaintToTheEnd() {
    for (int guard = 0; guard < 1000 && ImageManager::Instance.Get(); ++guard) {
      const auto group = static_cast<std::size_t>(GameController::Instance->CurrColorNum);
      if (Button(group).ColorCountVal == 0) return;
      PaintSelected(1000000);
    }
  }

  BoardState State() {
    BoardState s;
    for (std::size_t g = 0; g < Ui().SelectionBtns.size(); ++g) {
      DimondBtnController& button = Button(g);
      s.counts.push_back(button.ColorCountVal);
      s.finished.push_back(button.Done->activeSelf() &&
                           !button.GetComponent<gp::Button>()->interactable);
      s.frames.push_back(button.Image->enabled());
      EXPECT_EQ(button.ColorCount->text, std::to_string(button.ColorCountVal));
    }
    for (std::size_t c = 0; c < Board().AllCubes.size(); ++c) {
      GameObject& cube = *Board().AllCubes[c];
      const auto* data = cube.GetComponent<PerBlockData>();
      if (data->isPlayed) {
        s.covered.push_back(static_cast<int>(c));
        EXPECT_TRUE(data->Dimond->activeSelf()) << c;
        EXPECT_FALSE(data->Imagetext->gameObject().activeSelf()) << c;
      }
      if (cube.GetComponent<BoxCollider>()->enabled()) s.touchable.push_back(static_cast<int>(c));
    }
    s.selected = GameController::Instance->CurrColorNum;
    s.adCount = PlayerController::Instance->TotalGemsPlaced;
    s.finishedGroups = GameController::Instance->BlockCounter;
    return s;
  }

  // The player leaves the game (focus lost, the window closed) and starts it again.
  void LeaveAndComeBack() {
    engine().NotifyFocus(false);
    engine().NotifyQuit();
    RestartEngine();
    log().Clear();
    StartLevel();
  }

  std::filesystem::path SaveFile() const { return dataDir() / "progress.save"; }
  std::filesystem::path AsideFile() const { return dataDir() / "progress.save.bad"; }

  // A painted colour, a colour begun and a third colour picked: a state worth keeping.
  BoardState PaintAWhile() {
    Pick(0);
    PaintSelected(1000000);  // colour 0 finished; the palette advances to colour 1
    PaintSelected(3);
    Pick(2);
    PaintSelected(2);
    return State();
  }

  std::vector<std::string> Errors() {
    std::vector<std::string> errors;
    for (const LogLine& line : log().Lines()) {
      if (line.level == LogLevel::Error) errors.push_back(line.text);
    }
    return errors;
  }
};

TEST_F(BoardProgressTest, TheNextStartPutsTheBoardBackAsItWasLeft) {
  StartLevel();
  const BoardState left = PaintAWhile();
  ASSERT_TRUE(left.finished[0]);
  ASSERT_EQ(left.selected, 2);
  ASSERT_GT(left.adCount, 0);
  LeaveAndComeBack();

  const BoardState back = State();
  EXPECT_EQ(back, left);
  EXPECT_EQ(BoardProgress::Instance->restoredBlocks(), static_cast<int>(left.covered.size()));
  EXPECT_TRUE(Errors().empty());
  // The first zoom-in does not take the colour back to 0.
  EXPECT_FALSE(PlayerController::Instance->GetComponent<PaintManager>()->EnableFirst);

  // Painting goes on as if never left: every block takes its gem once and the level ends.
  PaintToTheEnd();
  EXPECT_EQ(log().Count("Enddddddddddddddddddddd"), 1u);
  EXPECT_EQ(log().Count("Reduction"), Board().AllCubes.size() - left.covered.size());
  EXPECT_EQ(GameController::Instance->BlockCounter, static_cast<int>(Board().blockData.size()));
  EXPECT_EQ(Settings::GetInt("Level"), 1);
  // Finishing the level clears its progress.
  EXPECT_FALSE(std::filesystem::exists(SaveFile()));
}

TEST_F(BoardProgressTest, AChangeIsSavedWithinASecondAndAnUnchangedBoardIsNotWrittenAgain) {
  StartLevel();
  Pick(0);
  engine().RunFor(1.5);
  EXPECT_FALSE(std::filesystem::exists(SaveFile())) << "nothing covered, nothing kept";
  PaintSelected(4);
  engine().RunFor(1.05);
  BoardProgress::Instance->Flush();  // the file is written off the main thread
  ASSERT_TRUE(std::filesystem::exists(SaveFile()));
  const auto written = std::filesystem::last_write_time(SaveFile());
  const std::size_t saves = log().Count(GameSaver::PathOf("progress").string());
  engine().RunFor(3);
  BoardProgress::Instance->Flush();
  EXPECT_EQ(log().Count(GameSaver::PathOf("progress").string()), saves);
  EXPECT_EQ(std::filesystem::last_write_time(SaveFile()), written);
}

// The process is killed between two saves: the next start shows the board as it was at
// the last save, a state the player had, and the rest paints to the end once.
TEST_F(BoardProgressTest, AKillBetweenTwoSavesBringsBackTheLastSavedState) {
  StartLevel();
  Pick(0);
  PaintSelected(5);
  engine().RunFor(1.05);
  const BoardState saved = State();
  PaintSelected(3);
  Pick(1);
  RestartEngine();  // no focus or quit notice: the process died
  log().Clear();
  StartLevel();
  EXPECT_EQ(State(), saved);
  PaintToTheEnd();
  EXPECT_EQ(log().Count("Enddddddddddddddddddddd"), 1u);
  EXPECT_EQ(log().Count("Reduction"), Board().AllCubes.size() - saved.covered.size());
}

TEST_F(BoardProgressTest, ARestartClearsTheKeptProgress) {
  StartLevel();
  PaintAWhile();
  engine().NotifyPause(true);
  ASSERT_TRUE(std::filesystem::exists(SaveFile()));
  Ui().RestartGame();
  EXPECT_FALSE(std::filesystem::exists(SaveFile()));
  RestartEngine();
  StartLevel();
  EXPECT_TRUE(State().covered.empty());
  EXPECT_EQ(BoardProgress::Instance->restoredBlocks(), 0);
}

// A save that cannot be written is said once and tried again; the next that can be written
// keeps the board.
TEST_F(BoardProgressTest, ASaveThatCannotBeWrittenIsSaidOnceAndTriedAgain) {
  StartLevel();
  std::filesystem::create_directory(SaveFile());  // nothing can replace a folder
  Pick(0);
  PaintSelected(4);
  engine().RunFor(1.05);
  BoardProgress::Instance->Flush();
  PaintSelected(2);
  engine().RunFor(2.05);
  BoardProgress::Instance->Flush();
  const std::vector<std::string> errors = Errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("The progress could not be saved"), std::string::npos) << errors[0];
  std::filesystem::remove(SaveFile());
  engine().RunFor(1.05);
  const BoardState left = State();
  LeaveAndComeBack();
  EXPECT_EQ(State(), left);
}

// A picture played instead of the level's demand (one of the player's own) is painted
// without keeping, and the level's kept progress waits for the level's own board.
TEST_F(BoardProgressTest, AnotherGemArtPlayedInsteadLeavesTheKeptProgressForItsLevel) {
  StartLevel();
  const BoardState left = PaintAWhile();
  engine().NotifyFocus(false);
  RestartEngine();
  const ObjectFileResult loaded = LoadObjectFile(engine(), kScene, false);
  ASSERT_TRUE(loaded.Ok()) << loaded.error;
  engine().Step();
  PlayerController& level = *PlayerController::Instance;
  level._GemArtTemplates.push_back(level._GemArtTemplates[1]);
  level.RandomGemArtDemand = static_cast<std::int32_t>(level._GemArtTemplates.size()) - 1;
  UIManager::Instance->PlayButton();
  engine().Step();
  EXPECT_TRUE(State().covered.empty());
  Pick(0);
  PaintSelected(3);
  engine().NotifyPause(true);
  EXPECT_TRUE(Errors().empty());

  RestartEngine();
  StartLevel();
  EXPECT_EQ(State(), left);
}

TEST_F(BoardProgressTest, ProgressOfAnotherLevelIsDroppedQuietly) {
  StartLevel();
  PaintAWhile();
  engine().NotifyFocus(false);
  RestartEngine();
  Settings::SetInt("Level", 1);
  StartLevel();
  EXPECT_TRUE(State().covered.empty());
  EXPECT_FALSE(std::filesystem::exists(SaveFile()));
  EXPECT_FALSE(std::filesystem::exists(AsideFile()));
  EXPECT_TRUE(Errors().empty());
  EXPECT_EQ(log().Count("The progress kept of level 0 is dropped: the level is now 1"), 1u);
}

// --- files that do not fit the board or cannot be read ------------------------------

// Records taken from the painted board of level 0, for the cases to change.
struct Prepared {
  BoardProgressRecord fits;
  // Every block listed under its own colour.
  BoardProgressRecord everyBlock;
  // A block of colour 1 that is waiting.
  int waitingOfColour1 = -1;
};

struct BadFile {
  const char* name;
  std::function<void(const Prepared&, const std::filesystem::path&)> write;
  // A piece of the error line.
  const char* why;
};

BadFile Changed(const char* name, std::function<void(BoardProgressRecord&, const Prepared&)> change,
                const char* why) {
  return {name,
          [change](const Prepared& prepared, const std::filesystem::path&) {
            BoardProgressRecord record = prepared.fits;
            change(record, prepared);
            GameSaver::Save("progress", record);
          },
          why};
}

BadFile Raw(const char* name, std::function<void(const std::filesystem::path&)> write,
            const char* why) {
  return {name, [write](const Prepared&, const std::filesystem::path& file) { write(file); }, why};
}

class BadProgressFile : public BoardProgressTest, public ::testing::WithParamInterface<BadFile> {
 protected:
  Prepared Prepare() {
    const ProgressKey key{0, 0, "Heart", 0};
    const CubeIndex cubes(Board());
    Prepared prepared;
    prepared.fits = CaptureProgress(Board(), cubes, key, 2, 5);
    prepared.everyBlock = prepared.fits;
    for (std::size_t g = 0; g < Board().blockData.size(); ++g) {
      auto& listed = prepared.everyBlock.Covered[g];
      listed.clear();
      for (const Ref<GameObject>& block : Board().blockData[g].Block) {
        listed.push_back(cubes.Of(block.Get()));
        if (g == 1 && !block->GetComponent<PerBlockData>()->isPlayed)
          prepared.waitingOfColour1 = listed.back();
      }
    }
    return prepared;
  }
};

TEST_P(BadProgressFile, IsSetAsideAndTheBoardStartsFresh) {
  StartLevel();
  PaintAWhile();
  const Prepared prepared = Prepare();
  // A fresh board of the level takes the record the cases start from.
  RestartEngine();
  StartLevel();
  ASSERT_EQ(ProgressMismatch(prepared.fits, Board(), {0, 0, "Heart", 0}), "");
  RestartEngine();
  GetParam().write(prepared, SaveFile());
  log().Clear();

  StartLevel();
  const BoardState state = State();
  EXPECT_TRUE(state.covered.empty());
  for (std::size_t g = 0; g < state.counts.size(); ++g)
    EXPECT_EQ(state.counts[g], static_cast<int>(Board().blockData[g].Block.size())) << g;
  EXPECT_EQ(state.finishedGroups, 0);
  EXPECT_EQ(state.adCount, 0);
  EXPECT_EQ(BoardProgress::Instance->restoredBlocks(), 0);
  const std::vector<std::string> errors = Errors();
  ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "" : errors.back());
  EXPECT_NE(errors[0].find(GetParam().why), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("and the board starts fresh"), std::string::npos) << errors[0];
  EXPECT_FALSE(std::filesystem::exists(SaveFile()));
  EXPECT_TRUE(std::filesystem::exists(AsideFile()));

  // The fresh board paints to the end, every block once.
  Pick(0);
  PaintToTheEnd();
  EXPECT_EQ(log().Count("Enddddddddddddddddddddd"), 1u);
  EXPECT_EQ(log().Count("Reduction"), Board().AllCubes.size());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadProgressFile,
    ::testing::Values(
        Changed(
            "AnotherGemArt", [](BoardProgressRecord& r, const Prepared&) { r.GemArt = 1; },
            "which level 0"),
        Changed(
            "AnotherGemArtName",
            [](BoardProgressRecord& r, const Prepared&) { r.GemArtName = "Duck"; },
            "not 0 \"Heart\""),
        Changed(
            "AnotherProductKind",
            [](BoardProgressRecord& r, const Prepared&) { r.ProductKind = 2; }, "which level 0"),
        Changed(
            "AnotherCubeCount", [](BoardProgressRecord& r, const Prepared&) { r.Cubes += 1; },
            "cubes in"),
        Changed(
            "AnotherGroupCount",
            [](BoardProgressRecord& r, const Prepared&) {
              ++r.Groups;
              r.Covered.emplace_back();
            },
            "colours; this one has"),
        Changed(
            "BlocksOfTooFewColours",
            [](BoardProgressRecord& r, const Prepared&) { r.Covered.pop_back(); },
            "it lists the blocks of"),
        Changed(
            "ABlockBelowTheBoard",
            [](BoardProgressRecord& r, const Prepared&) { r.Covered[1].push_back(-1); },
            "is outside the board's"),
        Changed(
            "ABlockPastTheBoard",
            [](BoardProgressRecord& r, const Prepared&) { r.Covered[1].push_back(r.Cubes); },
            "is outside the board's"),
        Changed(
            "ABlockOfAnotherColour",
            [](BoardProgressRecord& r, const Prepared& p) {
              r.Covered[0].push_back(p.waitingOfColour1);
            },
            "but is not of that colour"),
        Changed(
            "ABlockListedTwice",
            [](BoardProgressRecord& r, const Prepared&) {
              r.Covered[1].push_back(r.Covered[1].front());
            },
            "is listed twice"),
        Changed(
            "EveryBlockCovered",
            [](BoardProgressRecord& r, const Prepared& p) { r = p.everyBlock; },
            "it covers every block"),
        Changed(
            "ASelectedColourOutOfRange",
            [](BoardProgressRecord& r, const Prepared&) { r.SelectedColour = r.Groups; },
            "its selected colour"),
        Changed(
            "ANegativeAdIntervalCount",
            [](BoardProgressRecord& r, const Prepared&) { r.AdIntervalCount = -1; },
            "its ad interval count"),
        Raw(
            "PlainJson",
            [](const std::filesystem::path& file) { WriteFileText(file, "{\"Level\":0}"); },
            "not an MS-NRBF stream"),
        Raw(
            "NotBase64",
            [](const std::filesystem::path& file) {
              WriteFileBytes(file, NrbfWriteString("{not base64}"));
            },
            "is not Base64"),
        Raw(
            "NotJson", [](const std::filesystem::path&) { GameSaver::WriteSave("progress", "{"); },
            "not a record of progress"),
        Raw(
            "WrongTypes",
            [](const std::filesystem::path&) {
              GameSaver::WriteSave("progress", "{\"Level\":0,\"Covered\":\"all\"}");
            },
            "not a record of progress"),
        Raw(
            "TooLarge",
            [](const std::filesystem::path& file) {
              WriteFileText(file, "x");
              std::filesystem::resize_file(file, GameSaver::kMaxSaveBytes + 1);
            },
            "the limit is"),
        Raw(
            "AFolder",
            [](const std::filesystem::path& file) { std::filesystem::create_directory(file); },
            "it cannot be read")),
    [](const ::testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gp::testing
