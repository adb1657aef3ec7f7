#pragma once
// Checks of the catalogue's outside values before they are used.
#include <string>
#include <string_view>

namespace gp {

// One catalogue entry as the loading chains see it.
struct CreativeEntry {
  std::string storeID;
  std::string portraitImagePath;
  std::string landscapeImagePath;
};

// An Android package name: two or more dot-separated segments, each a letter followed by
// letters, digits or underscores, 255 characters at most.
bool IsValidPackageName(std::string_view name);

// Why the entry cannot be used ("" when it can): a store id that is not a package name, or
// a creative address that is not an http or https address.
std::string EntryFault(const CreativeEntry& entry);

}  // namespace gp
