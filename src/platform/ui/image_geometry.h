#pragma once
// The flat geometry of an interface image: a quad, a quad cut by a horizontal or
// vertical fill, or a fan for a radial fill, with texture coordinates that follow
// the cut.
#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/ui/ui_layout.h"

namespace gp {

enum class ImageType : std::int32_t { Simple = 0, Filled = 1 };
constexpr EnumBounds FieldBounds(ImageType) {
  return {0, 1};
}
enum class FillMethod : std::int32_t { Horizontal = 0, Vertical = 1, Radial360 = 2 };
constexpr EnumBounds FieldBounds(FillMethod) {
  return {0, 2};
}
// fillOrigin values per fill method.
enum class OriginHorizontal : std::int32_t { Left = 0, Right = 1 };
enum class OriginVertical : std::int32_t { Bottom = 0, Top = 1 };
enum class Origin360 : std::int32_t { Bottom = 0, Right = 1, Top = 2, Left = 3 };

struct FillSettings {
  ImageType type = ImageType::Simple;
  FillMethod method = FillMethod::Radial360;
  std::int32_t origin = 0;
  float amount = 1;  // clamped to 0..1
  bool clockwise = true;
};

struct ImageGeometry {
  std::vector<Vec2> positions;
  std::vector<Vec2> uvs;
  std::vector<std::uint32_t> indices;  // triangles
  // The area the triangles cover.
  float Area() const;
};

// `rect` is drawn with texture coordinates `uv` (min at rect.min, max at rect.max).
// A horizontal fill keeps the share `amount` of the width from the origin side, a
// vertical one of the height; a radial fill sweeps `amount` of a full turn around
// the centre, starting from the origin side's middle, clockwise or not.
ImageGeometry BuildImageGeometry(const UiRect& rect, const UiRect& uv, const FillSettings& fill);

// The largest rectangle of this aspect (width / height) inside `rect`, placed so that
// the pivot (a fraction of the rectangle) stays where it is.
UiRect FitAspect(const UiRect& rect, float aspect, Vec2 pivot);

}  // namespace gp
