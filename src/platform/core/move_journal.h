#pragma once
// The transforms that moved, for the services that keep what they made from world
// matrices (draw items, physics bodies) and would otherwise look at every object every
// frame to find the few that moved.
//
// A service marks the transforms it cares for (Transform::WatchMoves); every move of a
// marked transform is noted here, and so is a parent's move for a marked transform whose
// world matrix was read since it last moved (one not read since is noted already, or was
// passed over by every reader, and whoever reads it next finds where it is now). Each
// reader takes what was noted since it last took. The journal lets go of entries when it
// grows past its capacity or when a noted transform goes away (its entry could not be read
// safely): the readers that had not taken them hear that some were lost and look at
// everything.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace gp {

class Transform;

class MoveJournal {
 public:
  static constexpr std::size_t kCapacity = 4096;

  // A reader's place in the journal, given back when the reader goes.
  class Reader {
   public:
    Reader() = default;
    Reader(Reader&& other) noexcept { *this = std::move(other); }
    Reader& operator=(Reader&& other) noexcept;
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;
    ~Reader() { Release(); }
    bool Joined() const { return journal_ != nullptr; }
    void Release();

   private:
    friend class MoveJournal;
    MoveJournal* journal_ = nullptr;
    std::size_t index_ = 0;
  };

  MoveJournal() = default;
  MoveJournal(const MoveJournal&) = delete;
  MoveJournal& operator=(const MoveJournal&) = delete;
  ~MoveJournal();

  // A reader that hears of the moves from now on.
  Reader Join();
  // The transforms noted since the reader last took (a transform may come more than
  // once), appended to `out`. False when some were let go since: look at everything.
  bool Take(Reader& reader, std::vector<Transform*>& out);
  // Moves the reader (joined first if it has not) to the present: it has seen everything.
  void Skip(Reader& reader);

  // Transform's side.
  void Note(Transform& moved);
  // A noted transform goes away: every entry is let go.
  void LoseAll();

  std::size_t size() const { return entries_.size(); }

 private:
  static constexpr std::uint64_t kFree = ~std::uint64_t{0};
  void Leave(std::size_t index);
  void TrimRead();
  void Drop(std::size_t count);

  std::vector<Transform*> entries_;
  std::uint64_t first_ = 0;             // the sequence number of entries_[0]
  std::vector<std::uint64_t> readers_;  // the next sequence number each reader takes
  std::size_t readerCount_ = 0;
};

}  // namespace gp
