/*
 * Resolves where interface objects lie on the screen, as a rectangle around each object's pivot
 * and a matrix from its units to pixels. LayoutCanvas walks down from a canvas and hands each
 * placement on to the children, running layout drivers and narrowing the clip on the way.
 * ResolvePlacement reaches a single object by climbing to the top and composing the same steps
 * back down, without running drivers. Both rest on CanvasPlacement for the start and
 * ChildPlacement for each step below it.
 */
#include "platform/ui/ui_layout.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/ui/ui_service.h"

namespace gp {

GP_REGISTER_COMPONENT(Canvas);
GP_REGISTER_COMPONENT(RectTransform);
GP_REGISTER_COMPONENT(RectMask2D);

namespace {

// A point is scaled first, then turned, then moved. The origin of the object's units is its pivot,
// which is why scale and rotation work about it.
Mat4 LocalMatrix(const Transform& t) {
  Mat4 m = glm::translate(Mat4(1.0f), t.localPosition());
  m *= glm::mat4_cast(t.localRotation());
  return glm::scale(m, t.localScale());
}

// A disabled canvas counts as none, so its object is then placed like any ordinary child.
Canvas* EnabledCanvas(GameObject& object) {
  Canvas* canvas = object.GetComponent<Canvas>();
  return canvas && canvas->enabled() ? canvas : nullptr;
}

UiPlacement CanvasPlacement(const Canvas& canvas, int width, int height) {
  const float scale = canvas.ScaleFactor(width, height);
  UiPlacement p;
  p.rect = canvas.Rect(width, height);
  // Puts the canvas origin at the middle of the screen. On a 540 x 960 screen with the default
  // reference the scale is 0.5, so the canvas corner (-540, -960) lands on pixel (0, 0).
  p.screenFromLocal = glm::scale(glm::translate(Mat4(1.0f), Vec3(width * 0.5f, height * 0.5f, 0)),
                                 Vec3(scale, scale, 1));
  p.onCanvas = true;
  return p;
}

UiPlacement ChildPlacement(const UiPlacement& parent, GameObject& object) {
  UiPlacement p;
  p.onCanvas = parent.onCanvas;
  const Mat4 local = LocalMatrix(object.transform());
  const RectTransform* rt = object.GetComponent<RectTransform>();
  if (!rt) {
    p.rect = parent.rect;
    p.screenFromLocal = parent.screenFromLocal * local;
    return p;
  }
  const Vec2 parentSize = parent.rect.size();
  // Along one axis, a parent from -100 to 100 with anchors 0.25 and 0.75 gives a box from -50 to
  // 50; a size delta of 20 makes the size 120, and a pivot of 0.5 puts the reference at 0 and the
  // rectangle at -60 to 60.
  const Vec2 boxMin = parent.rect.min + parentSize * rt->anchorMin;
  const Vec2 boxMax = parent.rect.min + parentSize * rt->anchorMax;
  const Vec2 size = (boxMax - boxMin) + rt->sizeDelta;
  const Vec2 reference = boxMin + (boxMax - boxMin) * rt->pivot;
  p.rect = {-size * rt->pivot, size * (Vec2(1) - rt->pivot)};
  // The shift to the reference point stands outside the local matrix, so the object's own rotation
  // and scale do not affect where its pivot is anchored.
  p.screenFromLocal =
      parent.screenFromLocal * glm::translate(Mat4(1.0f), Vec3(reference, 0)) * local;
  return p;
}

// Runs the object's layout drivers; true when there was one.
bool DriveLayout(GameObject& object, const UiRect& rect) {
  bool drove = false;
  for (const auto& component : object.Components()) {
    auto* driver = dynamic_cast<UiLayoutDriver*>(component.get());
    if (driver && component->isActiveAndEnabled()) {
      driver->DriveLayout(rect);
      drove = true;
    }
  }
  return drove;
}

// Placement and clip are passed by value, so what one branch changes never reaches its siblings.
// The parent is null only for the canvas object itself.
void Visit(GameObject& object, const UiPlacement* parent, UiPlacement placement, UiRect clip,
           std::vector<UiElement>& out) {
  // A driver may have changed this object's own size, which makes the placement passed in stale.
  // The canvas object keeps its placement, since that comes from the screen.
  if (DriveLayout(object, placement.rect) && parent) placement = ChildPlacement(*parent, object);
  // The mask's own object is clipped as well as what lies below it. A turned mask clips to its
  // upright bounds, not to its slanted edges.
  if (const RectMask2D* mask = object.GetComponent<RectMask2D>(); mask && mask->enabled())
    clip = Intersect(clip, placement.ScreenBounds());
  // Added before its children, so that they are drawn over it.
  out.push_back({&object, placement, clip});
  Transform& t = object.transform();
  for (int i = 0; i < t.childCount(); ++i) {
    GameObject& child = t.GetChild(i).gameObject();
    if (!child.activeSelf() || child.IsDestroyed()) continue;
    Visit(child, &placement, ChildPlacement(placement, child), clip, out);
  }
}

}  // namespace

void Canvas::Fields(FieldVisitor& v) {
  Field(v, "sortingOrder", sortingOrder);
  Field(v, "referenceResolution", referenceResolution);
  Field(v, "screenMatchMode", screenMatchMode);
  Field(v, "matchWidthOrHeight", matchWidthOrHeight);
  Field(v, "referencePixelsPerUnit", referencePixelsPerUnit);
  Field(v, "overlayLayer", overlayLayer);
}

void Canvas::EnsureServices(Engine& engine) {
  engine.Service<UiService>();
}

// The fallback of 1 for an empty screen or reference keeps the scale above zero, which Rect relies
// on when it divides by it.
float Canvas::ScaleFactor(int screenWidth, int screenHeight) const {
  if (screenWidth <= 0 || screenHeight <= 0 || referenceResolution.x <= 0 ||
      referenceResolution.y <= 0)
    return 1.0f;
  const float byWidth = screenWidth / referenceResolution.x;
  const float byHeight = screenHeight / referenceResolution.y;
  switch (screenMatchMode) {
    case ScreenMatchMode::Expand:
      return std::min(byWidth, byHeight);
    case ScreenMatchMode::Shrink:
      return std::max(byWidth, byHeight);
    case ScreenMatchMode::MatchWidthOrHeight:
      break;
  }
  // Blended in log space, so that halving one side and doubling the other cancel out.
  const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // With a width ratio of 2, a height ratio of 0.5 and a match of 0.5, the logarithms 1 and -1
  // blend to 0 and the scale is 1; a plain average would give 1.25.
  return std::exp2(std::log2(byWidth) * (1 - match) + std::log2(byHeight) * match);
}

UiRect Canvas::Rect(int screenWidth, int screenHeight) const {
  const float scale = ScaleFactor(screenWidth, screenHeight);
  const Vec2 half = Vec2(std::max(screenWidth, 0), std::max(screenHeight, 0)) / (2 * scale);
  return {-half, half};
}

Canvas* Canvas::RootOf(GameObject& object) {
  Canvas* found = nullptr;
  // The walk goes on to the top after a match, so a later, outer canvas replaces an inner one.
  for (Transform* t = &object.transform(); t; t = t->parent()) {
    if (Canvas* canvas = EnabledCanvas(t->gameObject())) found = canvas;
  }
  return found;
}

void RectTransform::Fields(FieldVisitor& v) {
  Field(v, "anchorMin", anchorMin);
  Field(v, "anchorMax", anchorMax);
  Field(v, "pivot", pivot);
  Field(v, "sizeDelta", sizeDelta);
}

Vec2 RectTransform::anchoredPosition() const {
  return Vec2(transform().localPosition());
}

void RectTransform::SetAnchoredPosition(Vec2 position) {
  const Vec3 local = transform().localPosition();
  // Layout drivers place their cells every frame: the same place is no move.
  if (local.x == position.x && local.y == position.y) return;
  // Depth is kept, as only x and y belong to the anchored position.
  transform().SetLocalPosition({position.x, position.y, local.z});
}

void RectTransform::Set(Vec2 anchorMinimum, Vec2 anchorMaximum, Vec2 pivotPoint, Vec2 size,
                        Vec2 anchoredPos) {
  anchorMin = anchorMinimum;
  anchorMax = anchorMaximum;
  pivot = pivotPoint;
  sizeDelta = size;
  SetAnchoredPosition(anchoredPos);
}

// Worked out afresh through all ancestors on each call, so inside a loop it is better to hold on
// to the result.
UiRect RectTransform::rect() const {
  return ResolvePlacement(gameObject()).rect;
}

UiRect RectTransform::screenRect() const {
  return ResolvePlacement(gameObject()).ScreenBounds();
}

UiRect Intersect(const UiRect& a, const UiRect& b) {
  // Where the two miss each other along an axis, min ends up above max there, and Contains then
  // refuses every point.
  return {glm::max(a.min, b.min), glm::min(a.max, b.max)};
}

UiRect UiPlacement::ScreenBounds() const {
  const Vec2 corners[] = {rect.min, {rect.max.x, rect.min.y}, rect.max, {rect.min.x, rect.max.y}};
  // Starts inside out, so that the first corner sets both ends. All four corners are needed
  // because rotation can make any of them the outermost.
  UiRect bounds{Vec2(INFINITY), Vec2(-INFINITY)};
  for (const Vec2& c : corners) {
    const Vec2 s = Vec2(screenFromLocal * Vec4(c, 0, 1));
    bounds.min = glm::min(bounds.min, s);
    bounds.max = glm::max(bounds.max, s);
  }
  return bounds;
}

bool UiPlacement::ScreenToLocal(Vec2 screenPoint, Vec2& local) const {
  const Vec2 a(screenFromLocal[0]);
  const Vec2 b(screenFromLocal[1]);
  const Vec2 d = screenPoint - Vec2(screenFromLocal[3]);
  // Solves the two equations for x and y by determinants. With a scale of 2 and an offset of 10,
  // the point (30, 30) gives d = 20 and det = 4, so each coordinate is 20 * 2 / 4 = 10. A
  // determinant near zero means the axes have collapsed onto a line, and local is then left
  // untouched.
  const float det = a.x * b.y - a.y * b.x;
  if (std::fabs(det) < 1e-12f) return false;
  local = {(d.x * b.y - d.y * b.x) / det, (a.x * d.y - a.y * d.x) / det};
  return true;
}

// Tested in the object's own units, so a turned rectangle is hit by its true shape. Clipping by
// masks is not considered here.
bool UiPlacement::ContainsScreenPoint(Vec2 screenPoint) const {
  Vec2 local;
  return ScreenToLocal(screenPoint, local) && rect.Contains(local);
}

UiPlacement ResolvePlacement(GameObject& object, int screenWidth, int screenHeight) {
  Canvas* own = EnabledCanvas(object);
  Transform* parent = object.transform().parent();
  if (!parent) {
    if (own) return CanvasPlacement(*own, screenWidth, screenHeight);
    // With no canvas at the top, the parent rectangle is empty: anchors have no effect and the
    // size delta alone gives the size.
    return ChildPlacement(UiPlacement{}, object);
  }
  const UiPlacement above = ResolvePlacement(parent->gameObject(), screenWidth, screenHeight);
  // A canvas takes the screen only when none above it has done so, which makes the outermost one
  // win, as in RootOf.
  if (own && !above.onCanvas) return CanvasPlacement(*own, screenWidth, screenHeight);
  return ChildPlacement(above, object);
}

UiPlacement ResolvePlacement(GameObject& object) {
  const Engine& e = object.engine();
  return ResolvePlacement(object, e.screenWidth(), e.screenHeight());
}

// Elements are appended and out is not cleared, so several canvases can share one list. Ancestors
// do not enter into the placement, so the canvas passed in should be an outermost one.
void LayoutCanvas(Canvas& canvas, int screenWidth, int screenHeight, std::vector<UiElement>& out) {
  GameObject& root = canvas.gameObject();
  if (!root.activeInHierarchy() || !canvas.isActiveAndEnabled()) return;
  Visit(root, nullptr, CanvasPlacement(canvas, screenWidth, screenHeight), kNoClip, out);
}

}  // namespace gp
