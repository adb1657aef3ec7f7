/*
 * Records moved transforms so that several readers can each collect them at their own pace.
 * Positions count up from the start of the journal: first_ is that of the oldest entry held, and
 * each slot in readers_ holds the next position its reader wants. Note appends, Take copies out
 * what a reader has not seen, and entries are dropped once all readers have passed them.
 */
#include "platform/core/move_journal.h"

#include <algorithm>

#include "platform/core/transform.h"

namespace gp {

MoveJournal::Reader& MoveJournal::Reader::operator=(Reader&& other) noexcept {
  if (this != &other) {
    // Gives up this reader's own slot before taking the other's; clearing the other's pointer then
    // keeps that slot from being released twice.
    Release();
    journal_ = other.journal_;
    index_ = other.index_;
    other.journal_ = nullptr;
  }
  return *this;
}

void MoveJournal::Reader::Release() {
  if (journal_) journal_->Leave(index_);
  journal_ = nullptr;
}

MoveJournal::~MoveJournal() {
  // Lowers the entry counts kept in the transforms, so those still listed must be alive here.
  Drop(entries_.size());
}

MoveJournal::Reader MoveJournal::Join() {
  Reader reader;
  reader.journal_ = this;
  // A new reader starts at the end and sees only later moves.
  const std::uint64_t next = first_ + entries_.size();
  auto free = std::find(readers_.begin(), readers_.end(), kFree);
  if (free == readers_.end()) free = readers_.insert(readers_.end(), next);
  *free = next;
  reader.index_ = static_cast<std::size_t>(free - readers_.begin());
  ++readerCount_;
  return reader;
}

void MoveJournal::Leave(std::size_t index) {
  if (index >= readers_.size() || readers_[index] == kFree) return;
  readers_[index] = kFree;
  --readerCount_;
  TrimRead();
}

bool MoveJournal::Take(Reader& reader, std::vector<Transform*>& out) {
  if (reader.journal_ != this) return false;
  std::uint64_t& next = readers_[reader.index_];
  const std::uint64_t end = first_ + entries_.size();
  // With first_ at 100 and five entries, a reader at 103 gets the last two and moves to 105. A
  // reader at 90 has missed entries: it gets none, and false tells the caller so.
  const bool whole = next >= first_;
  if (whole) {
    out.insert(out.end(), entries_.begin() + static_cast<std::ptrdiff_t>(next - first_),
               entries_.end());
  }
  next = end;
  TrimRead();
  return whole;
}

void MoveJournal::Skip(Reader& reader) {
  if (reader.journal_ != this) {
    reader = Join();
    return;
  }
  readers_[reader.index_] = first_ + entries_.size();
  TrimRead();
}

void MoveJournal::Note(Transform& moved) {
  if (readerCount_ == 0) return;
  // A full journal is emptied rather than grown; readers that had entries waiting learn of it from
  // Take.
  if (entries_.size() >= kCapacity) LoseAll();
  entries_.push_back(&moved);
  ++moved.journalEntries_;
}

void MoveJournal::LoseAll() {
  Drop(entries_.size());
}

void MoveJournal::TrimRead() {
  // Starting at the end means that with no readers everything is dropped.
  std::uint64_t oldest = first_ + entries_.size();
  for (const std::uint64_t next : readers_) {
    if (next != kFree) oldest = std::min(oldest, next);
  }
  if (oldest > first_) Drop(static_cast<std::size_t>(oldest - first_));
}

void MoveJournal::Drop(std::size_t count) {
  count = std::min(count, entries_.size());
  for (std::size_t i = 0; i < count; ++i)
    --entries_[i]->journalEntries_;
  entries_.erase(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(count));
  // Moving first_ on by the same count keeps the readers' stored positions valid.
  first_ += count;
}

}  // namespace gp
