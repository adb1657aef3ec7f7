/*
 * Decides whether a catalogue entry's values can be used and, when they cannot, says what is
 * wrong. EntryFault looks at the store id first, then at the form of each address given, then at
 * whether the creative asked for is there, and the first failure becomes the answer. The functions
 * share no state.
 */
#include "crosspromo/store_id.h"

#include "platform/http.h"

namespace gp {
namespace {

bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Fits an outside value onto one line of a message: control characters become '?', and text past
// 80 bytes is cut and ends in "...". The cast keeps bytes from 0x80 up, negative where char is
// signed, from passing for control characters.
std::string Quoted(std::string_view text) {
  constexpr std::size_t kShown = 80;
  std::string shown;
  for (const char c : text.substr(0, kShown))
    shown += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
  if (text.size() > kShown) shown += "...";
  return "\"" + shown + "\"";
}

}  // namespace

bool IsValidPackageName(std::string_view name) {
  constexpr std::size_t kMaxLength = 255;
  if (name.empty() || name.size() > kMaxLength) return false;
  int segments = 0;
  bool atSegmentStart = true;
  for (const char c : name) {
    if (atSegmentStart) {
      if (!IsLetter(c)) return false;
      atSegmentStart = false;
      ++segments;
    } else if (c == '.') {
      atSegmentStart = true;
    } else if (!IsLetter(c) && !IsDigit(c) && c != '_') {
      return false;
    }
  }
  // A trailing dot leaves atSegmentStart set and fails. "com.example" ends with two segments and
  // passes; "com" ends with one and fails.
  return !atSegmentStart && segments >= 2;
}

std::string EntryFault(const CreativeEntry& entry, CreativeUse use) {
  if (!IsValidPackageName(entry.storeID))
    return "the store id " + Quoted(entry.storeID) + " is not an Android package name";
  if (!entry.portraitImagePath.empty() && !IsWebAddress(entry.portraitImagePath))
    return "the portrait creative " + Quoted(entry.portraitImagePath) +
           " is not an http or https address";
  if (!entry.landscapeImagePath.empty() && !IsWebAddress(entry.landscapeImagePath))
    return "the landscape creative " + Quoted(entry.landscapeImagePath) +
           " is not an http or https address";
  const bool portrait = !entry.portraitImagePath.empty();
  const bool landscape = !entry.landscapeImagePath.empty();
  if (use == CreativeUse::Portrait && !portrait) return "it has no portrait creative";
  if (use == CreativeUse::Landscape && !landscape) return "it has no landscape creative";
  // Reached with both addresses empty only for Either, as the lines above answer for the other two
  // uses.
  if (!portrait && !landscape) return "it has no creative";
  return "";
}

}  // namespace gp
