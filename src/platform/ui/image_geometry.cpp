/*
 * Builds the triangles of an interface image, cutting positions and texture coordinates by the
 * same share so that a partial fill crops the picture instead of squeezing it. A plain image or a
 * complete radial fill becomes one quad, a horizontal or vertical fill a smaller quad, and a
 * partial radial fill a fan around the centre. The y axis points up, so a rectangle's min side is
 * its left or bottom. A separate helper shrinks a rectangle to a given aspect.
 */
#include "platform/ui/image_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace gp {

namespace {

void AddQuad(ImageGeometry& g, const UiRect& r, const UiRect& uv) {
  // Indices count from the vertices already present, so quads can be appended to existing
  // geometry.
  const auto base = static_cast<std::uint32_t>(g.positions.size());
  g.positions.insert(g.positions.end(), {r.min, {r.max.x, r.min.y}, r.max, {r.min.x, r.max.y}});
  g.uvs.insert(g.uvs.end(), {uv.min, {uv.max.x, uv.min.y}, uv.max, {uv.min.x, uv.max.y}});
  g.indices.insert(g.indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
}

// The point where a ray from the centre at `angle` leaves the square -1..1.
Vec2 SquareEdge(float angle) {
  const Vec2 d(std::cos(angle), std::sin(angle));
  // Dividing by the larger component pushes the unit vector out to the square: 45 degrees gives
  // (1, 1), 0 degrees (1, 0). That component is at least about 0.7, so there is no division by
  // zero.
  return d / std::max(std::fabs(d.x), std::fabs(d.y));
}

void AddRadial(ImageGeometry& g, const UiRect& r, const UiRect& uv, const FillSettings& fill,
               float amount) {
  constexpr float kPi = std::numbers::pi_v<float>;
  static constexpr float kStart[] = {-kPi / 2, 0, kPi / 2, kPi};  // bottom, right, top, left
  const float start = kStart[std::clamp(fill.origin, 0, 3)];
  // Angles grow anticlockwise, hence the negative sweep for a clockwise fill.
  const float sweep = amount * 2 * kPi * (fill.clockwise ? -1.0f : 1.0f);
  const float end = start + sweep;

  // The corners of the square lie at odd multiples of a quarter turn's half.
  std::vector<float> angles{start};
  const float step = kPi / 2;
  // Each corner inside the sweep needs its own point, or the fan would cut it off. A clockwise
  // half fill from the bottom runs from -90 to -270 degrees and picks up -135 and -225, giving
  // four rim points and three triangles.
  if (fill.clockwise) {
    for (float a = std::floor((start - kPi / 4) / step) * step + kPi / 4; a > end; a -= step) {
      if (a < start - 1e-6f) angles.push_back(a);
    }
  } else {
    for (float a = std::ceil((start - kPi / 4) / step) * step + kPi / 4; a < end; a += step) {
      if (a > start + 1e-6f) angles.push_back(a);
    }
  }
  angles.push_back(end);

  const Vec2 centre = r.center();
  const Vec2 half = r.size() * 0.5f;
  const Vec2 uvCentre = uv.center();
  const Vec2 uvHalf = uv.size() * 0.5f;
  const auto base = static_cast<std::uint32_t>(g.positions.size());
  g.positions.push_back(centre);
  g.uvs.push_back(uvCentre);
  for (float a : angles) {
    const Vec2 q = SquareEdge(a);
    // The angle is measured on the square and then stretched, so 45 degrees meets the corner of a
    // wide rectangle too.
    g.positions.push_back(centre + q * half);
    g.uvs.push_back(uvCentre + q * uvHalf);
  }
  for (std::uint32_t i = 1; i + 1 < angles.size() + 1; ++i)
    g.indices.insert(g.indices.end(), {base, base + i, base + i + 1});
}

// The part of the rectangle (and of its texture coordinates) that a fill of `amount`
// covers along one axis (0: x, 1: y), grown from the max side or from the min side.
void AddLinearFill(ImageGeometry& g, const UiRect& rect, const UiRect& uv, int axis, bool fromMax,
                   float amount) {
  UiRect r = rect, t = uv;
  if (fromMax) {
    // With width 200 and amount 0.25 the left edge moves to 50 short of the right one.
    r.min[axis] = rect.max[axis] - rect.size()[axis] * amount;
    t.min[axis] = uv.max[axis] - uv.size()[axis] * amount;
  } else {
    r.max[axis] = rect.min[axis] + rect.size()[axis] * amount;
    t.max[axis] = uv.min[axis] + uv.size()[axis] * amount;
  }
  AddQuad(g, r, t);
}

}  // namespace

float ImageGeometry::Area() const {
  float area = 0;
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    const Vec2 a = positions[indices[i]], b = positions[indices[i + 1]],
               c = positions[indices[i + 2]];
    // Half the cross product; the absolute value makes the winding irrelevant.
    area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
  }
  return area;
}

ImageGeometry BuildImageGeometry(const UiRect& rect, const UiRect& uv, const FillSettings& fill) {
  ImageGeometry g;
  if (fill.type == ImageType::Simple) {
    AddQuad(g, rect, uv);
    return g;
  }
  // Clamping would let NaN through, so it is turned into an empty fill first.
  const float amount = std::isnan(fill.amount) ? 0.0f : std::clamp(fill.amount, 0.0f, 1.0f);
  if (amount <= 0) return g;
  switch (fill.method) {
    case FillMethod::Horizontal:
      AddLinearFill(g, rect, uv, 0,
                    fill.origin == static_cast<std::int32_t>(OriginHorizontal::Right), amount);
      break;
    case FillMethod::Vertical:
      AddLinearFill(g, rect, uv, 1, fill.origin == static_cast<std::int32_t>(OriginVertical::Top),
                    amount);
      break;
    case FillMethod::Radial360:
      // A full turn needs no fan, whose first and last rim points would coincide.
      if (amount >= 1) {
        AddQuad(g, rect, uv);
      } else {
        AddRadial(g, rect, uv, fill, amount);
      }
      break;
  }
  return g;
}

UiRect FitAspect(const UiRect& rect, float aspect, Vec2 pivot) {
  const Vec2 size = rect.size();
  // Written as a negation so that a NaN aspect also returns the rectangle unchanged.
  if (!(aspect > 0) || size.x <= 0 || size.y <= 0) return rect;
  Vec2 fitted = size;
  // Too wide means the height decides: 200 by 100 at aspect 1 becomes 100 by 100, and a centred
  // pivot places it from x = 50 to 150.
  if (size.x / size.y > aspect) {
    fitted.x = size.y * aspect;
  } else {
    fitted.y = size.x / aspect;
  }
  const Vec2 anchor = rect.min + size * pivot;
  return {anchor - fitted * pivot, anchor + fitted * (Vec2(1) - pivot)};
}

}  // namespace gp
