#pragma once
// Keeps the progress of the level's board across launches: while the board is painted,
// its covered blocks, the selected colour and the ad interval count are saved in the
// saved-object file "progress.save" (at most a second after a change, and whenever the
// game loses focus, pauses or quits; the file is written off the main thread); Play on the same
// level puts them back. Finishing the level, a restart or another level clears it. A file that
// cannot be read or does not fit the board is set aside as "progress.save.bad" with an error line,
// and the board starts fresh.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "flow/board_progress_record.h"
#include "platform/engine.h"

namespace gp {

class BackgroundFileWriter;

class BoardProgress : public Component {
  GP_COMPONENT(BoardProgress)
 public:
  static inline Ref<BoardProgress> Instance;
  static constexpr std::string_view kSaveName = "progress";

  // Game seconds between two looks at whether the board changed since the last save.
  float saveIntervalSeconds = 1;

  void Fields(FieldVisitor& v) override;
  void Operations(OperationList& list) override;
  void Awake() override;
  void Start() override;
  void OnApplicationFocus(bool hasFocus) override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  // The kept progress of `level`, read once per scene. Progress of another level is
  // dropped; a file that cannot be read is set aside.
  const BoardProgressRecord* KeptFor(std::int32_t level);
  // The demand drawn for the level at the scene start: only its board is kept (a picture
  // chosen instead, such as one of the player's own, is painted without keeping).
  void NoteDrawnDemand(std::int32_t level, std::int32_t gemArt, std::int32_t productKind);
  // Sets the kept file aside as not fitting, with an error line that says why.
  void SetAside(const std::string& why);

  // At Play, once the level's board and its palette exist: covers the kept blocks, sets
  // the palette counts, finished buttons, ad interval count and selected colour as they
  // were, and from then on keeps the board's progress. Returns the blocks restored.
  std::int32_t RestoreAtPlay();
  // Saves when the board changed since the last save.
  void SaveIfChanged();
  // Saves the board's progress now (while a level board is painted).
  void SaveNow();
  // Waits until the saves given are on the disk (the file is written off the main thread).
  void Flush();
  // Removes the kept progress and stops keeping it (the level was finished or left).
  void Clear();
  // Clears the kept progress of the live instance, if there is one.
  static void ClearKept();

  std::int32_t restoredBlocks() const { return restored_.value; }

 private:
  // What tells one saved state from the next: gems left on the palette, the selected
  // colour and the ad interval count.
  struct Mark {
    std::int64_t remaining = -1;
    std::int32_t selected = -1;
    std::int32_t adCount = -1;
    friend bool operator==(const Mark&, const Mark&) = default;
  };
  Mark Current() const;
  std::optional<ProgressKey> LevelKey() const;
  void ReadKept();
  void Apply(const BoardProgressRecord& record);
  std::filesystem::path Path() const;
  BackgroundFileWriter& Writer();
  // Logs a failed write of the writer, once until a look finds none.
  void ReportWriteFailure();

  Transient<bool> read_;
  Transient<std::optional<BoardProgressRecord>> kept_;
  Transient<bool> keeping_;
  Transient<std::shared_ptr<CubeIndex>> cubes_;
  Transient<Mark> saved_;
  Transient<bool> saveFailed_;
  Transient<std::shared_ptr<BackgroundFileWriter>> writer_;
  Transient<std::optional<ProgressKey>> drawn_;
  Transient<std::int32_t> restored_;
};

}  // namespace gp
