#pragma once
// The files of one's own pictures: the "MyPictures" folder of the persistent data folder,
// the pictures in it (PNG or JPEG by their extension), and beside each picture the board
// prepared from it ("<file name>.board.json") with its key ("<file name>.board.key"). The
// key names the picture's size in bytes, its modification time and the reduction the
// board was made with, so a changed picture, or a board of another reduction, is
// prepared again.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "painting/board_tool/picture_reduction.h"

namespace gp {

inline constexpr const char* kMyPicturesFolder = "MyPictures";

struct MyPictureFile {
  std::filesystem::path path;
  std::string name;   // the file name without its extension, shown on its button
  std::string error;  // set when it cannot be a picture (not a regular file)
};

// The folder, created when missing. Throws FileError when it cannot be.
std::filesystem::path MyPicturesFolder(const std::filesystem::path& dataFolder);

// The entries of the folder whose extension is .png, .jpg or .jpeg (any case), sorted by
// file name. Throws FileError when the folder cannot be read.
std::vector<MyPictureFile> ListMyPictures(const std::filesystem::path& folder);

std::filesystem::path StoredBoardPath(const std::filesystem::path& picture);
std::filesystem::path StoredKeyPath(const std::filesystem::path& picture);

// The key of the picture as it is now; nothing when it cannot be looked at.
std::optional<std::string> PictureKey(const std::filesystem::path& picture,
                                      const board::PictureReduction& reduction);
// True when the key stored beside the picture is `key`.
bool StoredKeyMatches(const std::filesystem::path& picture, const std::string& key);

}  // namespace gp
