// gempaint-board quantise: the reduced picture alone, to look at before preparing.
#include <algorithm>
#include <ostream>
#include <vector>

#include "painting/board_tool/board_commands.h"
#include "painting/board_tool/tool_session.h"
#include "platform/render.h"

namespace gp::board {

// Loads the picture through the same call as Prepare, with the request's reduction and seed, but
// needs no templates and builds no board.
int Quantise(const QuantiseRequest& request, const ToolSettings& settings, std::ostream& out,
             std::ostream& err) {
  ToolSession session(settings, request.seed);
  PngDecodeResult picture = LoadBoardPicture(request.picture, request.reduction, request.seed);
  if (!picture.Ok())
    return session.Fail(err,
                        "cannot use picture " + request.picture.string() + ": " + picture.error);
  const Texture& reduced = *picture.texture;
  std::vector<std::uint32_t> colours;
  const auto pixels = reduced.Pixels();
  // Four bytes make one pixel, packed with the first byte highest: 255, 0, 0, 255 becomes
  // 0xFF0000FF. The fourth byte counts too, so pixels differing only in alpha are separate
  // colours.
  for (std::size_t i = 0; i < pixels.size(); i += 4) {
    colours.push_back((std::uint32_t{pixels[i]} << 24) | (std::uint32_t{pixels[i + 1]} << 16) |
                      (std::uint32_t{pixels[i + 2]} << 8) | pixels[i + 3]);
  }
  // unique drops only neighbouring repeats, so equal values must first be brought together: 5, 3,
  // 5 sorts to 3, 5, 5 and counts as 2.
  std::sort(colours.begin(), colours.end());
  const auto distinct = std::unique(colours.begin(), colours.end()) - colours.begin();
  if (PngSaveResult saved = SavePngFile(request.output, reduced); !saved.Ok())
    return session.Fail(err, saved.error);
  out << "quantised " << request.picture.filename().string() << ": " << reduced.Width() << " x "
      << reduced.Height() << " pixels, " << distinct << " colours -> " << request.output.string()
      << "\n";
  return 0;
}

}  // namespace gp::board
