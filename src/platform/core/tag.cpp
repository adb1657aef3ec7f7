#include "platform/core/tag.h"

#include <memory>
#include <mutex>
#include <set>

namespace gp {
namespace {

// Every tag name given so far. Names are never taken out, so a pointer to one stays good.
class TagTable {
 public:
  const std::string* Find(std::string_view name) {
    std::lock_guard lock(mutex_);
    auto it = names_.find(name);
    if (it == names_.end()) it = names_.emplace(name).first;
    return &*it;
  }

 private:
  std::mutex mutex_;
  std::set<std::string, std::less<>> names_;
};

TagTable& Tags() {
  static TagTable table;
  return table;
}

const std::string* Untagged() {
  static const std::string* untagged = Tags().Find("Untagged");
  return untagged;
}

}  // namespace

Tag::Tag() : name_(Untagged()) {}

Tag::Tag(std::string_view name) : name_(name == "Untagged" ? Untagged() : Tags().Find(name)) {}

}  // namespace gp
