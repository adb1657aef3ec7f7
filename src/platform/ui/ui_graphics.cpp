/*
 * Turns images and text labels into meshes and text items for a draw sink, each given in the
 * element's own units with a matrix to the screen. Image::Draw works out a rectangle, a texture
 * range and fill settings, and rebuilds its stored mesh only when one of these differs from the
 * last build. Colour and texture travel beside the mesh, so changing them costs no rebuild.
 * Text::Draw keeps nothing between calls: it splits the text into styled runs, has them laid out
 * with the sink's own width measure and adds each visible piece.
 */
#include "platform/ui/ui_graphics.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/ui/ui_service.h"

namespace gp {

GP_REGISTER_COMPONENT(Image);
GP_REGISTER_COMPONENT(Text);

namespace {

Color Multiply(const Color& a, const Color& b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// The sprite's pixel rectangle in its texture (the whole texture when unset).
Vec4 SpritePixels(const Sprite& sprite) {
  if (sprite.rect->z > 0 && sprite.rect->w > 0) return sprite.rect;
  if (!sprite.texture) return Vec4(0);
  return {0, 0, sprite.texture->Width(), sprite.texture->Height()};
}

// An image that fails this test is still drawn, as a plain untextured shape in its colour, while
// SetNativeSize leaves the rectangle alone.
bool Usable(const std::shared_ptr<Sprite>& sprite) {
  return sprite && sprite->texture && !sprite->texture->Empty();
}

}  // namespace

void Graphic::Fields(FieldVisitor& v) {
  Field(v, "color", color);
  Field(v, "raycastTarget", raycastTarget);
}

void Graphic::EnsureServices(Engine& engine) {
  engine.Service<UiService>();
}

void Image::Fields(FieldVisitor& v) {
  Graphic::Fields(v);
  Field(v, "sprite", sprite);
  Field(v, "type", type);
  Field(v, "fillMethod", fillMethod);
  Field(v, "fillOrigin", fillOrigin);
  Field(v, "fillAmount", fillAmount);
  Field(v, "fillClockwise", fillClockwise);
  Field(v, "preserveAspect", preserveAspect);
}

void Image::SetNativeSize() {
  const std::shared_ptr<Sprite>& shown = activeSprite();
  if (!Usable(shown)) return;
  auto* rt = GetComponent<RectTransform>();
  if (!rt) return;
  // A sprite of 200 x 50 pixels at 50 pixels per unit gets 2 canvas units per pixel, so the
  // rectangle becomes 400 x 100.
  const Vec4 pixels = SpritePixels(*shown);
  // Sprites made at 100 pixels per unit show one canvas unit per pixel.
  const float unitsPerPixel = shown->pixelsPerUnit > 0 ? 100.0f / shown->pixelsPerUnit : 1.0f;
  // Size delta is added to the anchor box, so it equals the full size only once that box has
  // shrunk to a point.
  rt->anchorMax = rt->anchorMin;
  rt->sizeDelta = Vec2(pixels.z, pixels.w) * unitsPerPixel;
}

void Image::Draw(const UiPlacement& placement, const Color& tint, UiDrawSink& sink) {
  UiRect rect = placement.rect;
  UiRect uv{{0, 0}, {1, 1}};
  std::shared_ptr<Texture> texture;
  if (const std::shared_ptr<Sprite>& shown = activeSprite(); Usable(shown)) {
    texture = shown->texture;
    const Vec4 px = SpritePixels(*shown);
    const Vec2 size(texture->Width(), texture->Height());
    // Pixels become fractions of the texture: a sprite starting at x = 64 and 32 wide in a 128
    // wide texture spans 0.5 to 0.75.
    uv = {Vec2(px.x, px.y) / size, Vec2(px.x + px.z, px.y + px.w) / size};
    if (preserveAspect && px.w > 0) {
      const Vec2 extent = rect.size();
      // The rectangle is measured from its pivot, so the pivot can be read back from it: a
      // rectangle from -30 to 70 gives 30 / 100 = 0.3. A side without extent has no such ratio and
      // takes the middle.
      const Vec2 pivot(extent.x > 0 ? -rect.min.x / extent.x : 0.5f,
                       extent.y > 0 ? -rect.min.y / extent.y : 0.5f);
      rect = FitAspect(rect, px.z / px.w, pivot);
    }
  }
  // Everything that BuildImageGeometry is given must also be in the key below, or a change to it
  // would leave the old mesh on screen.
  const FillSettings fill{type, fillMethod, fillOrigin, fillAmount, fillClockwise};
  // The mesh is made again only when what it shows changes.
  const std::array<float, 13> key{rect.min.x,
                                  rect.min.y,
                                  rect.max.x,
                                  rect.max.y,
                                  uv.min.x,
                                  uv.min.y,
                                  uv.max.x,
                                  uv.max.y,
                                  static_cast<float>(fill.type),
                                  static_cast<float>(fill.method),
                                  static_cast<float>(fill.origin),
                                  fill.amount,
                                  fill.clockwise ? 1.0f : 0.0f};
  if (!*mesh_ || *meshKey_ != key) {
    const ImageGeometry g = BuildImageGeometry(rect, uv, fill);
    std::vector<Vec3> positions;
    positions.reserve(g.positions.size());
    for (const Vec2& p : g.positions)
      positions.emplace_back(p, 0);
    std::vector<Vec3> normals(positions.size(), Vec3(0, 0, -1));
    // The same mesh object is refilled on later changes, so a pointer the sink kept from an
    // earlier draw sees the new geometry too.
    if (!*mesh_) *mesh_ = std::make_shared<Mesh>();
    (*mesh_)->Set(std::move(positions), std::move(normals), g.uvs, g.indices);
    *meshKey_ = key;
  }
  if ((*mesh_)->Empty()) return;
  sink.AddMesh(*mesh_, placement.screenFromLocal, Multiply(color, tint), texture);
}

void Text::Fields(FieldVisitor& v) {
  Graphic::Fields(v);
  Field(v, "text", text);
  Field(v, "fontSize", fontSize);
  Field(v, "fontStyle", fontStyle);
  Field(v, "alignment", alignment);
  Field(v, "richText", richText);
  Field(v, "horizontalOverflow", horizontalOverflow);
  Field(v, "lineSpacing", lineSpacing);
}

void Text::Draw(const UiPlacement& placement, const Color& tint, UiDrawSink& sink) {
  // Written as a negation so that a NaN size is turned away along with zero and negative ones.
  if (text.empty() || !(fontSize > 0)) return;
  // The style is read as bits: 1 and 2 each switch on one flag, and 3 switches on both.
  const int style = static_cast<int>(fontStyle);
  const TextStyle base{color, fontSize, (style & 1) != 0, (style & 2) != 0};
  const std::vector<TextRun> runs =
      richText ? ParseRichText(text, base) : std::vector<TextRun>{{text, base}};
  TextLayoutSettings settings;
  settings.rect = placement.rect;
  settings.alignment = alignment;
  settings.wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
  settings.lineSpacing = lineSpacing;
  settings.baseSize = fontSize;
  // The measure is given only text and size, so bold and italic pieces are measured as plain ones.
  const TextMeasure measure = [&](std::string_view t, float size) {
    return sink.MeasureText(t, size);
  };
  for (const PlacedText& piece : LayoutText(runs, settings, measure)) {
    // Blank pieces have already had their effect on the layout and would show nothing; an empty
    // piece is skipped here too.
    if (piece.text.find_first_not_of(" \t") == std::string::npos) continue;
    Mat4 model =
        placement.screenFromLocal * glm::translate(Mat4(1.0f), Vec3(piece.left, piece.centerY, 0));
    // The shear is multiplied in last and so acts first, about the left end of the piece's centre
    // line: a point 10 units above that line moves 2 to the right, one 10 below moves 2 to the
    // left.
    if (piece.style.italic) {
      Mat4 shear(1.0f);
      shear[1][0] = 0.2f;  // x leans right with height
      model *= shear;
    }
    // The label's own colour came in through the base style, so only the tint is multiplied here;
    // using color again would apply it twice.
    const Color shade = Multiply(piece.style.color, tint);
    sink.AddText({piece.text, model, piece.style.size, shade, Align::Left});
    if (piece.style.bold) {
      // Fake bold: the same glyphs again, a little to the right.
      const Mat4 shifted = model * glm::translate(Mat4(1.0f), Vec3(piece.style.size * 0.04f, 0, 0));
      sink.AddText({piece.text, shifted, piece.style.size, shade, Align::Left});
    }
  }
}

}  // namespace gp
