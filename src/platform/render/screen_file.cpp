// RenderService::SaveScreen: a screenshot encoded from bands of rows read from the GL.
#include <algorithm>

#include "platform/render/display.h"
#include "platform/render/render_service.h"

namespace gp {

namespace {

// Rows read back at a time: a band of a 1080-pixel-wide screen is about 270 KB.
constexpr int kBandRows = 64;

}  // namespace

std::optional<PngSaveResult> RenderService::SaveScreen(ScreenContent content,
                                                       const std::filesystem::path& path) {
  const int width = engine_.screenWidth();
  const int height = engine_.screenHeight();
  const std::optional<ScreenContent> target = PrepareScreenRead(content);
  if (!target) return std::nullopt;
  const std::size_t stride = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint8_t> band;
  int bandFirst = height;  // the rows bandFirst .. are in `band`, or none yet
  const auto readBand = [&](int y) {
    bandFirst = std::max(0, y - kBandRows + 1);
    return display_->ReadPixelRows(*target, width, height, bandFirst, y - bandFirst + 1, band);
  };
  // The top band first: a screen that cannot be read at all is not drawn, not a bad file.
  if (height <= 0 || !readBand(height - 1)) {
    NoteScreenUnread();
    return std::nullopt;
  }
  bool unread = false;
  const PngRowReader rowAt = [&](int y) -> const std::uint8_t* {
    if (y < bandFirst && !readBand(y)) {
      unread = true;
      return nullptr;
    }
    return band.data() + stride * static_cast<std::size_t>(y - bandFirst);
  };
  PngSaveResult saved = SaveOpaquePngFile(path, width, height, rowAt);
  if (unread) saved.error = "cannot save " + path.string() + ": the screen could not be read back";
  return saved;
}

}  // namespace gp
