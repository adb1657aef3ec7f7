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

// Which creative of an entry is to be used: the one for the screen's orientation, or
// whichever the entry has (a creative read back from the cache).
enum class CreativeUse { Portrait, Landscape, Either };

// Why the entry cannot be used ("" when it can): a store id that is not a package name, a
// creative address that is given but is not an http or https address, or no address for
// the creative to be used. An entry may leave the address of one orientation empty.
std::string EntryFault(const CreativeEntry& entry, CreativeUse use);

}  // namespace gp
