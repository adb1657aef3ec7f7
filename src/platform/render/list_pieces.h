#pragma once
// A kept list written again in place from pieces: runs of the list as it is (each moved
// to its new place) and single entries made afresh. Runs that keep their place are not
// touched, so a change of a few entries costs the entries between them that move by the
// change, not the whole list.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace gp {

template <class T>
struct ListPiece {
  // A run of the list: `count` entries from `from` on. An entry made afresh: `fresh`
  // (with its revision), count 1.
  std::size_t from = 0;
  std::size_t count = 0;
  const T* fresh = nullptr;
  std::uint64_t revision = 0;
};

// Makes list[0 .. newSize) (and its revisions) the pieces one after another, from
// list[0 .. oldSize). The runs must come in rising order of `from` without overlapping
// (false, nothing written, when they do not). `changed` tells whether the entries'
// revisions, in order, differ from what they were. The list keeps at least its size
// (entries past newSize are left as moved-from spares); the revisions get newSize.
template <class T>
bool WriteListInPlace(std::vector<T>& list, std::vector<std::uint64_t>& revisions,
                      std::size_t oldSize, std::size_t newSize,
                      std::span<const ListPiece<T>> pieces, bool& changed) {
  changed = oldSize != newSize;
  std::size_t end = 0;  // of the runs so far, in the list as it is
  std::size_t to = 0;
  for (const ListPiece<T>& piece : pieces) {
    if (piece.fresh) {
      if (to >= oldSize || revisions[to] != piece.revision || piece.revision == 0) changed = true;
      ++to;
      continue;
    }
    if (piece.from < end || piece.from + piece.count > oldSize) return false;
    end = piece.from + piece.count;
    if (piece.from != to) changed = true;
    to += piece.count;
  }
  if (to != newSize) return false;
  if (list.size() < newSize) list.resize(newSize);
  if (revisions.size() < newSize) revisions.resize(newSize);
  // Runs moving to the front first, front to back, then those moving to the back, back
  // to front: no run's new place then covers a run that has not moved yet.
  const auto move = [&](const ListPiece<T>& piece, std::size_t at) {
    const auto from = static_cast<std::ptrdiff_t>(piece.from);
    const auto count = static_cast<std::ptrdiff_t>(piece.count);
    const auto place = static_cast<std::ptrdiff_t>(at);
    if (at < piece.from) {
      std::move(list.begin() + from, list.begin() + from + count, list.begin() + place);
      std::move(revisions.begin() + from, revisions.begin() + from + count,
                revisions.begin() + place);
    } else {
      std::move_backward(list.begin() + from, list.begin() + from + count,
                         list.begin() + place + count);
      std::move_backward(revisions.begin() + from, revisions.begin() + from + count,
                         revisions.begin() + place + count);
    }
  };
  to = 0;
  for (const ListPiece<T>& piece : pieces) {
    if (!piece.fresh && to < piece.from) move(piece, to);
    to += piece.fresh ? 1 : piece.count;
  }
  for (std::size_t p = pieces.size(); p-- > 0;) {
    const ListPiece<T>& piece = pieces[p];
    to -= piece.fresh ? 1 : piece.count;
    if (!piece.fresh && to > piece.from) move(piece, to);
  }
  for (const ListPiece<T>& piece : pieces) {
    if (piece.fresh) {
      list[to] = *piece.fresh;
      revisions[to] = piece.revision;
    }
    to += piece.fresh ? 1 : piece.count;
  }
  revisions.resize(newSize);
  return true;
}

}  // namespace gp
