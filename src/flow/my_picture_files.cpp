/*
 * Finds the pictures in the folder and decides whether the board stored beside each one still
 * belongs to it. PictureKey describes the file and the reduction as a short text, and
 * StoredKeyMatches compares that text exactly with the stored one. Folder failures throw, while a
 * picture that cannot be examined gives no key.
 */
#include "flow/my_picture_files.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "platform/files.h"

namespace gp {
namespace {

constexpr std::uintmax_t kMaxKeyBytes = 1024;

std::string Lower(std::string text) {
  // The parameter is unsigned because std::tolower is undefined for negative values other than
  // EOF, which bytes above 127 become where char is signed.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

bool IsPictureName(const std::filesystem::path& path) {
  const std::string extension = Lower(path.extension().string());
  return extension == ".png" || extension == ".jpg" || extension == ".jpeg";
}

std::filesystem::path WithSuffix(const std::filesystem::path& picture, const char* suffix) {
  // The suffix follows the whole file name, so cat.png and cat.jpg get separate boards,
  // cat.png.board.json and cat.jpg.board.json.
  return picture.parent_path() / (picture.filename().string() + suffix);
}

}  // namespace

std::filesystem::path MyPicturesFolder(const std::filesystem::path& dataFolder) {
  const std::filesystem::path folder = dataFolder / kMyPicturesFolder;
  CreateFolders(folder);
  return folder;
}

std::vector<MyPictureFile> ListMyPictures(const std::filesystem::path& folder) {
  std::error_code failure;
  std::filesystem::directory_iterator walk(folder, failure);
  if (failure) throw FileError("cannot list folder", folder, failure.message());
  std::vector<MyPictureFile> pictures;
  for (const auto& entry : walk) {
    if (!IsPictureName(entry.path())) continue;
    MyPictureFile file{entry.path(), entry.path().stem().string(), ""};
    std::error_code ignored;
    // A query that fails counts as not regular. The entry stays in the list with its error, so the
    // caller can report it.
    if (!std::filesystem::is_regular_file(entry.path(), ignored))
      file.error = "it is not a regular file";
    pictures.push_back(std::move(file));
  }
  // Directory iteration has no specified order; sorting keeps the list the same from run to run.
  std::sort(pictures.begin(), pictures.end(),
            [](const auto& a, const auto& b) { return a.path.filename() < b.path.filename(); });
  return pictures;
}

std::filesystem::path StoredBoardPath(const std::filesystem::path& picture) {
  return WithSuffix(picture, ".board.json");
}

std::filesystem::path StoredKeyPath(const std::filesystem::path& picture) {
  return WithSuffix(picture, ".board.key");
}

std::optional<std::string> PictureKey(const std::filesystem::path& picture,
                                      const board::PictureReduction& reduction) {
  std::error_code failure;
  const std::uintmax_t bytes = std::filesystem::file_size(picture, failure);
  if (failure) return std::nullopt;
  const auto modified = std::filesystem::last_write_time(picture, failure);
  if (failure) return std::nullopt;
  // Changing this text in any way makes the keys already stored stop matching, so their boards are
  // prepared again.
  return "gempaint picture board 1\nbytes " + std::to_string(bytes) + "\nmodified " +
         std::to_string(static_cast<long long>(modified.time_since_epoch().count())) + "\nsize " +
         std::to_string(reduction.width) + "x" + std::to_string(reduction.height) + "\ncolours " +
         std::to_string(reduction.colours) + "\n";
}

bool StoredKeyMatches(const std::filesystem::path& picture, const std::string& key) {
  std::string ignored;
  auto stored = ReadRegularFile(StoredKeyPath(picture), kMaxKeyBytes, &ignored);
  // The key alone is not enough: the board file must exist too.
  return stored && std::string(stored->begin(), stored->end()) == key &&
         FileExists(StoredBoardPath(picture));
}

}  // namespace gp
