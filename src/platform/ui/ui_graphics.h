#pragma once
// Interface graphics: images and text labels drawn over the world on a canvas.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"
#include "platform/render.h"
#include "platform/render/draw_list.h"
#include "platform/ui/image_geometry.h"
#include "platform/ui/text_layout.h"
#include "platform/ui/ui_layout.h"

namespace gp {

// What the canvas drawer hands a graphic to draw into: meshes in the graphic's own
// units (the model matrix takes them to the screen) and text items.
class UiDrawSink {
 public:
  virtual ~UiDrawSink() = default;
  virtual void AddMesh(std::shared_ptr<Mesh> mesh, const Mat4& model, const Color& tint,
                       const std::shared_ptr<Texture>& texture) = 0;
  virtual void AddText(TextItem item) = 0;
  // Width of one line of plain text whose line height is `size`.
  virtual float MeasureText(std::string_view text, float size) = 0;
};

class Graphic : public Component {
 public:
  Color color = Color::White();
  // Takes pointer hits (blocks the board below and counts as "over an element").
  bool raycastTarget = true;
  void Fields(FieldVisitor& v) override;
  void EnsureServices(Engine& engine) override;

  // Draws the graphic laid out at `placement`; `tint` multiplies its colour (a
  // button's state).
  virtual void Draw(const UiPlacement& placement, const Color& tint, UiDrawSink& sink) = 0;

 protected:
  Graphic() = default;
  Graphic(const Graphic&) = default;
};

class Image : public Graphic {
  GP_COMPONENT(Image)
 public:
  std::shared_ptr<Sprite> sprite;
  // Shown instead of sprite while set; it is not saved with the image.
  std::shared_ptr<Sprite> overrideSprite;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  std::int32_t fillOrigin = 0;
  float fillAmount = 1;  // 0..1 (values outside are clamped when drawn)
  bool fillClockwise = true;
  // Draws the sprite as large as fits in the rectangle without stretching it,
  // placed by the rectangle's pivot.
  bool preserveAspect = false;
  void Fields(FieldVisitor& v) override;

  // The sprite drawn: the override when set, else the sprite.
  const std::shared_ptr<Sprite>& activeSprite() const {
    return overrideSprite ? overrideSprite : sprite;
  }
  // Sizes the rectangle to the sprite's pixels (at 100 pixels per unit one canvas
  // unit per pixel) and makes its anchors a point. No sprite: nothing changes.
  void SetNativeSize();
  void Draw(const UiPlacement& placement, const Color& tint, UiDrawSink& sink) override;

 private:
  Transient<std::shared_ptr<Mesh>> mesh_;
  Transient<std::array<float, 13>> meshKey_;
};

// A text label. fontSize is the height of one line in canvas units. With richText
// on, the tags <b>, <i>, <size=N> and <color=#RRGGBB, #RRGGBBAA or a colour name>
// (each closed by </b>, </i>, </size>, </color>) style parts of the text; a tag that
// is malformed or closes nothing is shown as written.
class Text : public Graphic {
  GP_COMPONENT(Text)
 public:
  Text() { color = {50 / 255.0f, 50 / 255.0f, 50 / 255.0f, 1}; }
  std::string text;
  float fontSize = 40;
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool richText = true;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  float lineSpacing = 1;
  void Fields(FieldVisitor& v) override;

  void Draw(const UiPlacement& placement, const Color& tint, UiDrawSink& sink) override;
};

}  // namespace gp
