#pragma once
// An object's tag. Tags are a few names shared by many objects ("Untagged", "Respawn",
// "Item", "MainCamera" ...), so each name in use is kept once in the engine's table of
// tags and an object holds a pointer to it.
#include <ostream>
#include <string>
#include <string_view>

namespace gp {

class Tag {
 public:
  Tag();  // "Untagged"
  explicit Tag(std::string_view name);
  Tag& operator=(std::string_view name) { return *this = Tag(name); }
  Tag& operator=(const std::string& name) { return *this = Tag(std::string_view(name)); }
  Tag& operator=(const char* name) { return *this = Tag(std::string_view(name)); }

  const std::string& str() const { return *name_; }
  operator const std::string&() const { return *name_; }
  operator std::string_view() const { return *name_; }

  friend bool operator==(const Tag& a, const Tag& b) { return a.name_ == b.name_; }
  friend bool operator==(const Tag& a, std::string_view b) { return *a.name_ == b; }
  friend std::ostream& operator<<(std::ostream& out, const Tag& tag) { return out << *tag.name_; }

 private:
  const std::string* name_;  // in the table of tags, which keeps every name for good
};

}  // namespace gp
