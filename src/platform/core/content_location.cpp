/*
 * Chooses the content folder by trying candidates in a fixed order. DefaultContentDir collects the
 * inputs from the process and the build, and FindContentDir decides between them.
 */
#include "platform/core/content_location.h"

#include <cstdlib>
#include <system_error>

namespace gp {

std::optional<std::filesystem::path> ExecutableDir() {
#ifdef __linux__
  std::error_code error;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
  // A failed read ends in nullopt, and the search goes on without an installed folder.
  if (!error && self.has_parent_path()) return self.parent_path();
#endif
  return std::nullopt;
}

std::optional<std::filesystem::path> InstalledContentDir(
    const std::filesystem::path& executableDir) {
  // For /opt/game/bin this gives /opt/game/share/gempaint.
  const auto dir = (executableDir / ".." / "share" / "gempaint").lexically_normal();
  std::error_code error;
  // With the error code passed in, a path that cannot be examined counts as not installed instead
  // of throwing.
  if (std::filesystem::is_regular_file(dir / "scenes" / "build.json", error)) return dir;
  return std::nullopt;
}

std::filesystem::path FindContentDir(const char* environment,
                                     const std::optional<std::filesystem::path>& executableDir,
                                     const std::filesystem::path& buildContentDir) {
  // Taken as it stands, with no check that the folder exists.
  if (environment && *environment) return environment;
  if (executableDir) {
    if (auto installed = InstalledContentDir(*executableDir)) return *installed;
  }
  if (!buildContentDir.empty()) return buildContentDir;
  return "content";
}

std::filesystem::path DefaultContentDir() {
#ifdef GEMPAINT_CONTENT_DIR
  const std::filesystem::path buildContentDir = GEMPAINT_CONTENT_DIR;
#else
  const std::filesystem::path buildContentDir;
#endif
  return FindContentDir(std::getenv("GEMPAINT_CONTENT"), ExecutableDir(), buildContentDir);
}

}  // namespace gp
