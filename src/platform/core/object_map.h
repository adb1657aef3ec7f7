#pragma once
// Maps keyed by the objects and components of a tree, for work over a whole tree (saving
// it): open addressing on the pointers, sized once, so that a large tree costs no
// per-entry allocation.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace gp {

class Object;

template <class Value>
class ObjectMap {
 public:
  explicit ObjectMap(std::size_t expected) {
    std::size_t capacity = 16;
    while (capacity < expected * 2)
      capacity <<= 1;
    slots_.resize(capacity);
    mask_ = capacity - 1;
  }

  // Keys beyond the expected count still fit while the table has room; past half full a
  // lookup slows down, so size the map for the whole tree.
  void Insert(const Object* key, Value value) {
    std::size_t i = Slot(key);
    while (slots_[i].key && slots_[i].key != key)
      i = (i + 1) & mask_;
    slots_[i] = {key, value};
  }

  // The value of key, or nullptr.
  const Value* Find(const Object* key) const {
    if (!key) return nullptr;
    for (std::size_t i = Slot(key);; i = (i + 1) & mask_) {
      if (slots_[i].key == key) return &slots_[i].value;
      if (!slots_[i].key) return nullptr;
    }
  }

 private:
  struct Entry {
    const Object* key = nullptr;
    Value value{};
  };
  std::size_t Slot(const Object* p) const {
    const auto bits = reinterpret_cast<std::uintptr_t>(p) >> 4;
    return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> 20) & mask_;
  }
  std::vector<Entry> slots_;
  std::size_t mask_;
};

}  // namespace gp
