#pragma once
// The map from the objects and components of a copied tree to their copies: open
// addressing on the pointers, sized once, so that copying a large template costs no
// per-entry allocation.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace gp {

class Object;

class CopyMap {
 public:
  explicit CopyMap(std::size_t expected) {
    std::size_t capacity = 16;
    while (capacity < expected * 2)
      capacity <<= 1;
    slots_.resize(capacity);
    mask_ = capacity - 1;
  }

  void Insert(const Object* from, Object* to) {
    std::size_t i = Slot(from);
    while (slots_[i].from && slots_[i].from != from)
      i = (i + 1) & mask_;
    slots_[i] = {from, to};
  }

  Object* Find(const Object* from) const {
    if (!from) return nullptr;
    for (std::size_t i = Slot(from);; i = (i + 1) & mask_) {
      if (slots_[i].from == from) return slots_[i].to;
      if (!slots_[i].from) return nullptr;
    }
  }

 private:
  struct Entry {
    const Object* from = nullptr;
    Object* to = nullptr;
  };
  std::size_t Slot(const Object* p) const {
    const auto bits = reinterpret_cast<std::uintptr_t>(p) >> 4;
    return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> 20) & mask_;
  }
  std::vector<Entry> slots_;
  std::size_t mask_;
};

}  // namespace gp
