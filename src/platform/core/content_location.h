#pragma once
// Where an engine configured without a content folder finds its content: $GEMPAINT_CONTENT,
// else the installed copy beside the executable (<prefix>/bin/.. /share/gempaint), else the
// source tree the build was made from.
#include <filesystem>
#include <optional>

namespace gp {

// The folder that holds the running executable, when the system says.
std::optional<std::filesystem::path> ExecutableDir();

// The installed content folder for an executable in executableDir: ../share/gempaint, if it
// holds a content folder's build list (scenes/build.json).
std::optional<std::filesystem::path> InstalledContentDir(
    const std::filesystem::path& executableDir);

// The content folder in the order above. `environment` is $GEMPAINT_CONTENT (nullptr when
// unset); `buildContentDir` is the source tree's content/ the build names ("" for none).
std::filesystem::path FindContentDir(const char* environment,
                                     const std::optional<std::filesystem::path>& executableDir,
                                     const std::filesystem::path& buildContentDir);

// FindContentDir for this process: its environment, its executable and its build.
std::filesystem::path DefaultContentDir();

}  // namespace gp
