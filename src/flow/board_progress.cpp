/*
 * Records which blocks of the level's board are covered and covers them again on a later launch.
 * NoteDrawnDemand has to come before RestoreAtPlay, which decides in keeping_ whether this board
 * is saved at all. After that a repeating SaveIfChanged compares a small Mark of the game with the
 * last one saved, and on a difference SaveNow builds the record and hands it to the background
 * writer. A failed write resets that Mark, so a later look saves again.
 */
#include "flow/board_progress.h"

#include <filesystem>
#include <string>

#include "audio/game_saver.h"
#include "flow/player_controller.h"
#include "flow/ui_manager.h"
#include "painting/dimond_btn_controller.h"
#include "painting/game_controller.h"
#include "painting/gem_placement.h"
#include "painting/image_manager.h"
#include "painting/paint_manager.h"
#include "painting/per_block_data.h"
#include "platform/files.h"
#include "platform/serialization.h"
#include "platform/ui.h"

namespace gp {

GP_REGISTER_COMPONENT(BoardProgress);

namespace {

constexpr const char* kSaveOperation = "SaveIfChanged";
constexpr int kMostSetAside = 100;

std::string Quoted(const std::filesystem::path& path) {
  // Appended piece by piece: "\"" + std::string trips g++ 12's false -Wrestrict at -O3.
  std::string text = "\"";
  text += path.string();
  text += "\"";
  return text;
}

// The range check also answers for a negative colour cast to size_t: it becomes a huge index and
// gives null.
DimondBtnController* PaletteButton(const UIManager& ui, std::size_t group) {
  if (group >= ui.SelectionBtns.size()) return nullptr;
  GameObject* button = ui.SelectionBtns[group].Get();
  return button ? button->GetComponent<DimondBtnController>() : nullptr;
}

// Shows a palette button's count of gems left as it was saved; at 0 the button looks
// finished (frame off, not pressable, finished mark shown) without the finishing effects.
void SetRemaining(DimondBtnController& button, std::int32_t count) {
  button.ColorCountVal = count;
  if (Text* text = button.ColorCount.Get()) text->text = std::to_string(count);
  if (count > 0) return;
  if (Image* frame = button.Image.Get()) frame->SetEnabled(false);
  if (Button* press = button.GetComponent<Button>()) press->interactable = false;
  if (GameObject* done = button.Done.Get()) done->SetActive(true);
}

// The first name free beside `file`: "<file>.bad", then "<file>.bad.1" and so on.
std::optional<std::filesystem::path> AsidePath(const std::filesystem::path& file) {
  std::error_code ec;
  for (int n = 0; n < kMostSetAside; ++n) {
    std::filesystem::path aside = file;
    aside += n == 0 ? std::string(".bad") : ".bad." + std::to_string(n);
    // symlink_status does not follow links, so a link whose target is gone still counts as a taken
    // name. A status that cannot be read is not not_found either, and that name is passed over.
    if (std::filesystem::symlink_status(aside, ec).type() == std::filesystem::file_type::not_found)
      return aside;
  }
  return std::nullopt;
}

}  // namespace

void BoardProgress::Fields(FieldVisitor& v) {
  Field(v, "saveIntervalSeconds", saveIntervalSeconds);
}

void BoardProgress::Operations(OperationList& list) {
  list.Add(kSaveOperation, [this] { SaveIfChanged(); });
}

void BoardProgress::Awake() {
  ClaimInstance(Instance, *this, OnDuplicate::RemoveComponent);
}

void BoardProgress::Start() {
  // An interval of zero or less falls back to one second. The first look comes one interval after
  // Start.
  const float every = saveIntervalSeconds > 0 ? saveIntervalSeconds : 1;
  InvokeRepeating(kSaveOperation, every, every);
}

// Leaving the game, the save goes to the disk before the notice returns: the process
// may end soon after.
void BoardProgress::OnApplicationFocus(bool hasFocus) {
  if (hasFocus) return;
  // The save comes first because Flush waits just for what the writer has already been given.
  SaveIfChanged();
  Flush();
}

void BoardProgress::OnApplicationPause(bool paused) {
  if (!paused) return;
  SaveIfChanged();
  Flush();
}

void BoardProgress::OnApplicationQuit() {
  SaveIfChanged();
  Flush();
}

BackgroundFileWriter& BoardProgress::Writer() {
  // Made at the first save, so ReportWriteFailure, Flush and Clear must test the pointer before
  // they use it.
  if (!*writer_) *writer_ = std::make_shared<BackgroundFileWriter>(Path());
  return **writer_;
}

void BoardProgress::ReportWriteFailure() {
  // The write runs on another thread, so its failure is noticed here on a later call. The reset
  // below gives saved_ a remaining of -1, which a sum of gem counts does not match, so the
  // comparison in SaveIfChanged sees a change and the record is given again.
  const std::optional<std::string> failure =
      *writer_ ? (*writer_)->LastFailure() : std::optional<std::string>();
  if (!failure) {
    *saveFailed_ = false;
    return;
  }
  // Given again at the next look; said once until a write succeeds.
  *saved_ = Mark{};
  if (!*saveFailed_) Log::Error("The progress could not be saved: " + *failure);
  *saveFailed_ = true;
}

void BoardProgress::Flush() {
  if (!*writer_) return;
  (*writer_)->Flush();
  // Asked after the wait, so a failure among the writes just finished is reported now and not at
  // the next look.
  ReportWriteFailure();
}

std::filesystem::path BoardProgress::Path() const {
  return GameSaver::PathOf(kSaveName);
}

void BoardProgress::ReadKept() {
  // The flag is set before the read, so a file that failed once is not tried again by the next
  // KeptFor.
  if (*read_) return;
  *read_ = true;
  std::string why;
  const std::optional<std::string> json = GameSaver::ReadSave(kSaveName, &why);
  if (!json) {
    // With no reason given there is nothing to set aside: kept_ stays empty and the board starts
    // fresh without an error line.
    if (!why.empty()) SetAside("it cannot be read: " + why);
    return;
  }
  BoardProgressRecord record;
  std::string error;
  if (!FromJson(*json, record, &error)) {
    SetAside("it is not a record of progress: " + error);
    return;
  }
  *kept_ = std::move(record);
}

const BoardProgressRecord* BoardProgress::KeptFor(std::int32_t level) {
  ReadKept();
  if (!*kept_) return nullptr;
  if ((*kept_)->Level != level) {
    Log::Info("The progress kept of level " + std::to_string((*kept_)->Level) +
              " is dropped: the level is now " + std::to_string(level));
    Clear();
    return nullptr;
  }
  // Points into kept_, so the caller must not use it after SetAside or Clear, which empty it.
  return &**kept_;
}

void BoardProgress::SetAside(const std::string& why) {
  kept_->reset();
  const std::filesystem::path file = Path();
  const auto aside = AsidePath(file);
  std::error_code ec;
  if (aside) std::filesystem::rename(file, *aside, ec);
  // Having no free name and failing to rename end the same way, in removal.
  if (!aside || ec) {
    // A file that cannot be moved aside must not be read again as progress.
    std::filesystem::remove(file, ec);
    Log::Error("The saved progress " + Quoted(file) + " is not used: " + why +
               "; it could not be set aside and is removed; the board starts fresh");
    return;
  }
  Log::Error("The saved progress " + Quoted(file) + " is not used: " + why + "; it is kept as " +
             Quoted(*aside) + " and the board starts fresh");
}

std::optional<ProgressKey> BoardProgress::LevelKey() const {
  const PlayerController* level = PlayerController::Instance.Get();
  if (!level) return std::nullopt;
  ProgressKey key;
  key.level = level->CurrentLevel;
  key.gemArt = level->RandomGemArtDemand;
  key.productKind = level->RandomEndProductDemand;
  const auto art = static_cast<std::size_t>(key.gemArt);
  // The template's name goes into the key beside its index. If the templates are reordered and
  // index 3 now holds another one, the index still matches but the name does not, and KeyMismatch
  // refuses the record. An index out of range leaves the name empty.
  if (key.gemArt >= 0 && art < level->_GemArtTemplates.size()) {
    if (const GameObject* templ = level->_GemArtTemplates[art].Get()) key.gemArtName = templ->name;
  }
  return key;
}

void BoardProgress::NoteDrawnDemand(std::int32_t level, std::int32_t gemArt,
                                    std::int32_t productKind) {
  ProgressKey drawn;
  drawn.level = level;
  drawn.gemArt = gemArt;
  drawn.productKind = productKind;
  *drawn_ = drawn;
}

// Keeps the board when it is the level's current gem art and its key matches the demand noted by
// NoteDrawnDemand; without such a note nothing is kept. A kept record is then either applied or
// set aside, and the return value counts the blocks covered by it.
std::int32_t BoardProgress::RestoreAtPlay() {
  *restored_ = 0;
  const PlayerController* level = PlayerController::Instance.Get();
  const ImageManager* board = ImageManager::Instance.Get();
  const auto key = LevelKey();
  *keeping_ = level && board && key && level->CurrentGemArt.Get() == &board->gameObject();
  if (!*keeping_) return 0;
  // The gem art's name is left out of this comparison because NoteDrawnDemand does not fill it in.
  const bool drawn = *drawn_ && (*drawn_)->level == key->level &&
                     (*drawn_)->gemArt == key->gemArt && (*drawn_)->productKind == key->productKind;
  if (!drawn) {
    // Another gem art than the level's demand: the level's kept progress waits for it.
    *keeping_ = false;
    Log::Info("The board of gem art " + std::to_string(key->gemArt) +
              " is not the level's demand; its progress is not kept");
    return 0;
  }
  *cubes_ = std::make_shared<CubeIndex>(*board);
  *saved_ = Current();
  if (const BoardProgressRecord* record = KeptFor(key->level)) {
    // The check must come before Apply, which uses the record's cube and colour numbers as indexes
    // without testing them.
    if (const std::string why = ProgressMismatch(*record, *board, *key); !why.empty()) {
      SetAside(why);
    } else {
      // Apply changes the palette counts, so the mark is taken again below; with the earlier mark
      // the restored board would look changed and be saved at the next look. The record lives in
      // kept_, which is therefore emptied after Apply and not before.
      Apply(*record);
      kept_->reset();
    }
  }
  *saved_ = Current();
  return *restored_;
}

// Needs a record that ProgressMismatch has accepted for this board. It works colour by colour,
// covering the listed blocks and then setting that colour's button, and turns to the selection
// last because that depends on the counts.
void BoardProgress::Apply(const BoardProgressRecord& record) {
  ImageManager& board = *ImageManager::Instance;
  UIManager* ui = UIManager::Instance.Get();
  GameController* game = GameController::Instance.Get();
  std::int32_t restored = 0;
  for (std::size_t g = 0; g < record.Covered.size(); ++g) {
    for (const std::int32_t cube : record.Covered[g]) {
      GameObject* block = board.AllCubes[static_cast<std::size_t>(cube)].Get();
      PerBlockData* data = block ? block->GetComponent<PerBlockData>() : nullptr;
      // A block that is missing or that CoverBlock turns down is skipped and not counted as
      // restored.
      if (!data || !CoverBlock(*data)) continue;
      DisableBlockBox(*block);
      ++restored;
    }
    DimondBtnController* button = ui ? PaletteButton(*ui, g) : nullptr;
    if (!button) continue;
    // The count is taken from the blocks and not from the record's list, so it agrees with the
    // board even if a block above was skipped. With 5 blocks of which 3 are covered, the button
    // shows 2.
    std::int32_t waiting = 0;
    for (const Ref<GameObject>& block : board.blockData[g].Block) {
      const PerBlockData* data = block ? block->GetComponent<PerBlockData>() : nullptr;
      waiting += data && !data->isPlayed ? 1 : 0;
    }
    SetRemaining(*button, waiting);
    // A colour with nothing waiting raises BlockCounter by one, however many blocks it has.
    if (waiting == 0 && game) ++game->BlockCounter;
  }
  if (PlayerController* level = PlayerController::Instance.Get()) {
    // TotalGemsPlaced gets the saved ad interval count, not the number of blocks restored; SaveNow
    // reads the same field when it builds the record.
    level->TotalGemsPlaced = record.AdIntervalCount;
    // The first zoom-in's selection of colour 0 happened before the game was left.
    if (auto* pen = level->GetComponent<PaintManager>()) pen->EnableFirst = false;
  }
  if (ui) {
    const DimondBtnController* selected =
        PaletteButton(*ui, static_cast<std::size_t>(record.SelectedColour));
    // ColorCountVal was set by the loop above, so this has to follow it. A colour that is finished
    // or has no button is not selected again; CheckAndUpdateSelection takes over.
    if (selected && selected->ColorCountVal > 0) {
      ui->enableItems(record.SelectedColour);
    } else {
      ui->CheckAndUpdateSelection();
    }
    // Reads the colour from the game and not from the record, since the branch above may have left
    // another one selected.
    if (game) ui->MarkPaletteButton(game->CurrColorNum);
  }
  *restored_ = restored;
  Log::Info("Progress restored: " + std::to_string(restored) + " blocks of level " +
            std::to_string(record.Level) + " were covered already");
}

// Adds up the palette's counts instead of walking the blocks, which keeps the repeated look cheap.
// Counts of 12, 7 and 0 give 19, and one gem fewer gives 18, which is enough to trigger a save.
// Without the UI, the game or the level the mark keeps its -1 values.
BoardProgress::Mark BoardProgress::Current() const {
  Mark mark;
  const UIManager* ui = UIManager::Instance.Get();
  const GameController* game = GameController::Instance.Get();
  const PlayerController* level = PlayerController::Instance.Get();
  if (!ui || !game || !level) return mark;
  mark.remaining = 0;
  for (std::size_t g = 0; g < ui->SelectionBtns.size(); ++g) {
    if (const DimondBtnController* button = PaletteButton(*ui, g))
      mark.remaining += button->ColorCountVal;
  }
  mark.selected = game->CurrColorNum;
  mark.adCount = level->TotalGemsPlaced;
  return mark;
}

void BoardProgress::SaveIfChanged() {
  if (!*keeping_) return;
  // Must come before the comparison: after a failed write it resets saved_, and the same board
  // then counts as changed.
  ReportWriteFailure();
  if (Current() == *saved_) return;
  SaveNow();
}

void BoardProgress::SaveNow() {
  if (!*keeping_) return;
  const ImageManager* board = ImageManager::Instance.Get();
  const PlayerController* level = PlayerController::Instance.Get();
  const GameController* game = GameController::Instance.Get();
  const auto key = LevelKey();
  // The board may have been replaced or removed since RestoreAtPlay. Keeping then stops, so
  // another board's blocks are not saved under this level, until RestoreAtPlay turns it on again.
  if (!board || !level || !game || !key || level->CurrentGemArt.Get() != &board->gameObject() ||
      !*cubes_) {
    *keeping_ = false;
    return;
  }
  const Mark mark = Current();
  BoardProgressRecord record =
      CaptureProgress(*board, **cubes_, *key, game->CurrColorNum, level->TotalGemsPlaced);
  // The record is made here; the file is written by the writer's thread, so the frame does
  // not wait for the disk.
  if (record.CoveredCount() == 0) {
    // With nothing covered there is nothing to restore, so the file is removed instead of holding
    // an empty record. The removal goes through the writer, as the writes do.
    Writer().Remove();
  } else {
    Writer().Write(GameSaver::Encode(ToJson(record)));
    Log::Info(Path().string());
  }
  *saved_ = mark;
}

// Turning keeping_ off stops later looks from writing the file again. read_ is set even if the
// file was not read yet, so a later KeptFor answers null without going to the disk.
void BoardProgress::Clear() {
  *keeping_ = false;
  kept_->reset();
  *read_ = true;
  // Whatever the writer still has comes first, so the removal is the last word.
  if (*writer_) (*writer_)->Flush();
  // A removal that throws is logged and goes no further, so finishing or leaving the level carries
  // on.
  try {
    DeleteFile(Path());
  } catch (const std::exception& error) {
    Log::Error(std::string("The kept progress could not be removed: ") + error.what());
  }
}

void BoardProgress::ClearKept() {
  if (BoardProgress* progress = Instance.Get()) progress->Clear();
}

}  // namespace gp
