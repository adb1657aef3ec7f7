#pragma once
// Interface layout: canvases that cover the screen, and rectangles placed inside
// their parents' rectangles by anchors.
//
// A Canvas covers the whole screen. It is laid out in canvas units from a portrait
// reference resolution (1080 x 1920) and scaled to the screen; by default it
// "expands": the scale is the smaller of width / 1080 and height / 1920, so the whole
// reference rectangle always fits and the longer side gets extra room (a 540 x 960
// screen shows 1080 x 1920 units, a landscape 1920 x 1080 one 3413 x 1920). The
// other modes match the width or the height (or a blend of the two) instead.
//
// A RectTransform places its object inside the rectangle of its parent:
// the anchors (fractions of the parent rectangle) give an anchor box, the size delta
// is added to that box's size, and the pivot (a fraction of the object's own
// rectangle) sits at the anchors' reference point plus the anchored position.
// The anchored position IS the object's Transform local position (x, y): moving or
// tweening the local position of an interface object moves it relative to its
// anchors, and the local rotation and scale turn and scale it about its pivot.
// An object under a canvas without a RectTransform is laid out as stretching over
// its parent's rectangle, placed by its transform.
//
// Only the outermost canvas of a hierarchy counts as a canvas; one nested in another
// is an ordinary element of it.
#include <vector>

#include "platform/core/math.h"
#include "platform/engine.h"
#include "platform/render/overlay.h"

namespace gp {

struct UiRect {
  Vec2 min{0};
  Vec2 max{0};
  Vec2 size() const { return max - min; }
  Vec2 center() const { return (min + max) * 0.5f; }
  bool Contains(Vec2 p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
  }
  friend bool operator==(const UiRect&, const UiRect&) = default;
};

enum class ScreenMatchMode : std::int32_t {
  MatchWidthOrHeight = 0,  // blends width (0) and height (1) matching by matchWidthOrHeight
  Expand = 1,              // the reference always fits on screen
  Shrink = 2,              // the screen always fits in the reference
};
constexpr EnumBounds FieldBounds(ScreenMatchMode) {
  return {0, 2};
}

constexpr EnumBounds FieldBounds(OverlayLayer) {
  return {0, 1};
}

class Canvas : public Component {
  GP_COMPONENT(Canvas)
 public:
  int sortingOrder = 0;  // canvases draw in rising order, then in hierarchy order
  Vec2 referenceResolution{1080, 1920};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::Expand;
  float matchWidthOrHeight = 0;
  float referencePixelsPerUnit = 100;
  // Native canvases lie above every game canvas, as a phone's native views lie above
  // the game: they are shown and take taps, but the game's read-back of its own frame
  // never holds them (render_service.h).
  OverlayLayer overlayLayer = OverlayLayer::Game;
  void Fields(FieldVisitor& v) override;
  void EnsureServices(Engine& engine) override;

  // Screen pixels per canvas unit on a screen of this size.
  float ScaleFactor(int screenWidth, int screenHeight) const;
  // The canvas rectangle in canvas units (centred on its origin).
  UiRect Rect(int screenWidth, int screenHeight) const;
  // The outermost enabled canvas above (or on) this object, or nullptr.
  static Canvas* RootOf(GameObject& object);
};

class RectTransform : public Component {
  GP_COMPONENT(RectTransform)
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 sizeDelta{100, 100};
  void Fields(FieldVisitor& v) override;

  Vec2 anchoredPosition() const;
  void SetAnchoredPosition(Vec2 position);
  // Anchors, pivot and size at once (a fixed-size rectangle when min == max).
  void Set(Vec2 anchorMinimum, Vec2 anchorMaximum, Vec2 pivotPoint, Vec2 size,
           Vec2 anchoredPos = Vec2(0));

  // The rectangle in the object's own units, relative to its pivot, as laid out on
  // the current screen.
  UiRect rect() const;
  // The axis-aligned bounds of the rectangle on the screen, in pixels.
  UiRect screenRect() const;
};

// Where an interface object lies: its rectangle in its own units and the matrix
// from those units to screen pixels (origin bottom-left, z flattened by the drawer).
struct UiPlacement {
  UiRect rect;
  Mat4 screenFromLocal{1.0f};
  bool onCanvas = false;  // false: no canvas above the object

  UiRect ScreenBounds() const;
  // The screen point in the object's units; false when the object is seen edge-on.
  bool ScreenToLocal(Vec2 screenPoint, Vec2& local) const;
  bool ContainsScreenPoint(Vec2 screenPoint) const;
};

// The placement of one object on a screen of this size.
UiPlacement ResolvePlacement(GameObject& object, int screenWidth, int screenHeight);
// ... on the engine's screen.
UiPlacement ResolvePlacement(GameObject& object);

// A screen rectangle that covers everything.
inline constexpr UiRect kNoClip{Vec2(-1e30f), Vec2(1e30f)};

// One laid-out object of a canvas, in drawing order.
struct UiElement {
  GameObject* object = nullptr;
  UiPlacement placement;
  // The part of the screen (pixels) the object may show in and take hits in: the
  // intersection of the rectangles of the masks above it (RectMask2D), kNoClip without.
  UiRect clip = kNoClip;
};

// Lays out every active object of a canvas, parents before children, siblings in
// order (the order they are drawn in, the last on top). Controls that drive the
// rectangles of their children (sliders) update them on the way.
void LayoutCanvas(Canvas& canvas, int screenWidth, int screenHeight, std::vector<UiElement>& out);

// Implemented by components that set the rectangles of objects below them (a slider's
// fill and handle, a grid's cells) or their own size (a grid that fits its rows);
// called by the layout before the children are placed, with the object's rectangle in
// its own units. A driver that changes its own size is placed again right after.
class UiLayoutDriver {
 public:
  virtual ~UiLayoutDriver() = default;
  virtual void DriveLayout(const UiRect& rect) = 0;
};

// Clips what is drawn below its object to the object's rectangle and lets no pointer
// hit reach the parts outside (a scrolling view's window onto its content). Images are
// cut at the edge; a text line whose start lies outside is left out.
class RectMask2D : public Component {
  GP_COMPONENT(RectMask2D)
 public:
  void Fields(FieldVisitor&) override {}
};

// The screen rectangle common to both; empty (min > max) when they do not meet.
UiRect Intersect(const UiRect& a, const UiRect& b);

}  // namespace gp
