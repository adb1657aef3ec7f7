/*
 * Builds the interface and particle templates used in play and finds them again by name. Small
 * helpers add one component each and set its fields; the Build functions combine them into whole
 * object trees. BuildPlayContent registers the finished roots in the engine's TemplateLibrary, and
 * LoadPlayContent asks that library for the same names. A new template therefore needs a field, an
 * entry in Named, and a line in both the building and the loading function.
 */
#include "painting/board_tool/play_content.h"

#include <string>

#include "painting/dimond_btn_controller.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace gp::board {
namespace {

const Color kInk{0.12f, 0.12f, 0.16f, 1};
const Color kFrameGold{1, 0.78f, 0.15f, 1};

// Adds the RectTransform and sets its whole layout in one call. It always adds a component, so
// call it once for each object.
RectTransform& Rect(GameObject& object, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 size,
                    Vec2 position) {
  auto& rect = object.AddComponent<RectTransform>();
  rect.Set(anchorMin, anchorMax, pivot, size, position);
  return rect;
}

// A fixed-size box placed relative to its parent's centre.
RectTransform& Box(GameObject& object, Vec2 size, Vec2 position) {
  return Rect(object, Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), size, position);
}

// With takesHits false the image is drawn but ignored by pointer hits, which then reach whatever
// lies behind it.
Image& Fill(GameObject& object, Color colour, bool takesHits = true) {
  auto& image = object.AddComponent<Image>();
  image.color = colour;
  image.raycastTarget = takesHits;
  return image;
}

// Text overflows sideways, so a long count stays on one line instead of wrapping in its box.
// Labels take no hits, leaving clicks to the graphics beneath.
Text& Label(GameObject& object, std::string text, float size, Color colour) {
  auto& label = object.AddComponent<Text>();
  label.text = std::move(text);
  label.fontSize = size;
  label.color = colour;
  label.fontStyle = FontStyle::Bold;
  label.alignment = TextAnchor::MiddleCenter;
  label.horizontalOverflow = HorizontalWrapMode::Overflow;
  label.raycastTarget = false;
  return label;
}

// Root: the selection frame (off until highlighted), the button and its controller.
// Swatch on top with the group number on a white disc, the count below, the finished
// mark in the top-right corner.
GameObject& BuildPaletteButton(Engine& engine) {
  GameObject& root = engine.CreateTemplate("PaletteButton");
  Box(root, Vec2(kPaletteCellWidth, kPaletteCellHeight), Vec2(0));
  Image& frame = Fill(root, kFrameGold);
  // The frame is an Image on the root itself, so only the component is switched off; deactivating
  // the object would hide the whole button.
  frame.SetEnabled(false);

  GameObject& swatch = root.CreateChild("Swatch");
  // Heights are measured from the cell's centre, with edges at -75 and 75. The swatch covers -32
  // to 68 and the count below it -75 to -35, leaving a gap of 3 units.
  Box(swatch, Vec2(100, 100), Vec2(0, 18));
  // Keeps taking hits, while the disc and number over it do not, so a press on the number lands on
  // the swatch.
  Image& swatchImage = Fill(swatch, Color::White());
  GameObject& disc = swatch.CreateChild("NumberBack");
  Box(disc, Vec2(54, 54), Vec2(0));
  Fill(disc, Color{1, 1, 1, 0.92f}, false);
  GameObject& number = disc.CreateChild("Number");
  Box(number, Vec2(54, 54), Vec2(0));
  Text& numberText = Label(number, "0", 36, kInk);

  GameObject& count = root.CreateChild("Count");
  Box(count, Vec2(kPaletteCellWidth, 40), Vec2(0, -55));
  Text& countText = Label(count, "0", 36, kInk);

  GameObject& done = root.CreateChild("Done");
  // Reaches from 20 to 64 across and 36 to 80 up, so it overhangs the cell's corner by 4 and 5
  // units.
  Box(done, Vec2(44, 44), Vec2(42, 58));
  Fill(done, Color{0.18f, 0.7f, 0.3f, 1}, false);
  GameObject& tick = done.CreateChild("Tick");
  Box(tick, Vec2(44, 44), Vec2(0));
  Label(tick, "\u2713", 34, Color::White());
  // Hides the tick too, as its child. The controller holds a reference to this object in Done.
  done.SetActive(false);

  auto& controller = root.AddComponent<DimondBtnController>();
  // Image is the selection frame and MainImage the coloured swatch; swapping the two would
  // highlight the wrong graphic.
  controller.Image = Ref<Image>(&frame);
  controller.MainImage = Ref<Image>(&swatchImage);
  controller.ColorNumber = Ref<Text>(&numberText);
  controller.ColorCount = Ref<Text>(&countText);
  controller.Done = Ref<GameObject>(&done);
  auto& button = root.AddComponent<Button>();
  button.targetGraphic = Ref<Graphic>(&swatchImage);
  // The click handler is stored by name, so this string must match the controller's method letter
  // for letter, odd spelling included.
  button.onClick.AddPersistentCall(PersistentCall::To(controller, "ClickDiomondBtn"));
  return root;
}

// A strip along the bottom of the screen; the buttons wrap into rows of equal cells and
// the strip grows upward with its rows.
GameObject& BuildPaletteHolder(Engine& engine) {
  GameObject& root = engine.CreateTemplate("PaletteHolder");
  // The anchors span the full bottom edge, so width 0 means as wide as the parent. The height of
  // 340 is exactly two rows: 2 x 150, one gap of 10 and 15 of padding above and below.
  Rect(root, Vec2(0, 0), Vec2(1, 0), Vec2(0.5f, 0), Vec2(0, 2 * kPaletteCellHeight + 40),
       Vec2(0, 0));
  Fill(root, Color{1, 1, 1, 0.88f});
  auto& grid = root.AddComponent<GridLayoutGroup>();
  // On a 1080-unit width, 1040 remain inside the padding. Eight cells with seven gaps take 1030,
  // so a row holds eight buttons.
  grid.cellSize = Vec2(kPaletteCellWidth, kPaletteCellHeight);
  grid.spacing = Vec2(10, 10);
  grid.padding = Vec4(20, 20, 15, 15);
  grid.fitHeight = true;
  return root;
}

GameObject& BuildMoveHint(Engine& engine) {
  GameObject& root = engine.CreateTemplate("MoveHint");
  // The bottom edge sits at 2 x 150 + 80 = 380, which is 40 units above a palette strip of two
  // rows.
  Rect(root, Vec2(0.5f, 0), Vec2(0.5f, 0), Vec2(0.5f, 0), Vec2(900, 110),
       Vec2(0, 2 * kPaletteCellHeight + 80));
  // Takes no hits, so a drag that starts on the hint is not caught by it.
  Fill(root, Color{0.1f, 0.1f, 0.15f, 0.75f}, false);
  GameObject& text = root.CreateChild("Text");
  Box(text, Vec2(880, 100), Vec2(0));
  Label(text, "Drag the stick over the marked blocks", 44, Color::White());
  root.SetActive(false);
  return root;
}

// Makes one particle template. oneShot sets two things together: the burst plays as soon as it
// starts and destroys its object when done. Without it the burst waits to be played and its object
// remains.
GameObject& BuildBurst(Engine& engine, const std::string& name, Vec3 lift, std::int32_t count,
                       float lifetime, float speed, float spread, float size,
                       std::vector<Color> colours, bool oneShot) {
  GameObject& root = engine.CreateTemplate(name);
  // The lift is a local offset, so it is measured in the units and along the axes of the parent
  // the effect is placed under.
  root.transform().SetLocalPosition(lift);
  auto& burst = root.AddComponent<ParticleBurst>();
  burst.count = count;
  burst.lifetime = lifetime;
  burst.speed = speed;
  burst.spreadAngle = spread;
  burst.size = size;
  burst.colors = std::move(colours);
  burst.gravity = Vec3(0, -4, 0);
  burst.playOnStart = oneShot;
  burst.destroyWhenDone = oneShot;
  return root;
}

}  // namespace

// The one table pairing names with roots. BuildPlayContent registers from it, so a template left
// out here would be built but never registered; the array size must grow with it.
std::array<std::pair<std::string_view, GameObject*>, 7> PlayContent::Named() const {
  return {{{kPaletteButtonTemplate, paletteButton},
           {kPaletteHolderTemplate, paletteHolder},
           {kMoveHintTemplate, moveHint},
           {kStarsTemplate, stars},
           {kStarsForMobileTemplate, starsForMobile},
           {kImpactTemplate, impact},
           {kBlockEndTemplate, blockEnd}}};
}

PlayContent BuildPlayContent(Engine& engine) {
  const Color gold{1, 0.9f, 0.35f, 1};
  const Color white = Color::White();
  PlayContent content;
  content.paletteButton = &BuildPaletteButton(engine);
  content.paletteHolder = &BuildPaletteHolder(engine);
  content.moveHint = &BuildMoveHint(engine);
  content.stars = &BuildBurst(engine, "Stars", Vec3(0, 0.6f, 0), 10, 0.6f, 2.5f, 60, 0.14f,
                              {gold, white}, true);
  // Phone-case blocks are scaled up by the inverse of the phone-case gem scale and turned
  // so that their forward axis points up: the lift is along +Z in their units.
  content.starsForMobile = &BuildBurst(engine, "StarsForMobile", Vec3(0, 0, 0.016f), 14, 0.7f, 2.5f,
                                       70, 0.14f, {gold, white}, true);
  content.impact =
      &BuildBurst(engine, "Impact", Vec3(0, 0.55f, 0), 8, 0.35f, 1.5f, 180, 0.1f, {white}, true);
  // The only burst built with oneShot false: it neither plays by itself nor destroys its object
  // afterwards.
  content.blockEnd = &BuildBurst(engine, "BlockEndParticles", Vec3(0), 40, 1.2f, 6, 50, 0.3f,
                                 {gold, Color{1, 0.4f, 0.5f, 1}, Color{0.4f, 0.8f, 1, 1}}, false);
  auto& library = engine.Service<TemplateLibrary>();
  // Runs after all seven fields are set, because Named copies the pointers as they are and each
  // one is dereferenced here.
  for (const auto& [name, root] : content.Named())
    library.Register(std::string(name), *root);
  return content;
}

// Asks for all the templates before judging, so one error names everything that is missing.
// content is assigned only on full success and otherwise keeps its old pointers.
bool LoadPlayContent(Engine& engine, PlayContent& content, std::string* error) {
  auto& library = engine.Service<TemplateLibrary>();
  std::string missing;
  auto get = [&](std::string_view name) {
    GameObject* found = library.Get(name);
    // Puts a separator before every name but the first, as in "palette/button, effects/impact".
    if (!found) missing += (missing.empty() ? "" : ", ") + std::string(name);
    return found;
  };
  PlayContent loaded;
  loaded.paletteButton = get(kPaletteButtonTemplate);
  loaded.paletteHolder = get(kPaletteHolderTemplate);
  loaded.moveHint = get(kMoveHintTemplate);
  loaded.stars = get(kStarsTemplate);
  loaded.starsForMobile = get(kStarsForMobileTemplate);
  loaded.impact = get(kImpactTemplate);
  loaded.blockEnd = get(kBlockEndTemplate);
  if (!missing.empty()) {
    if (error)
      *error =
          "the content folder " + library.contentDir().string() + " lacks the templates " + missing;
    return false;
  }
  content = loaded;
  return true;
}

}  // namespace gp::board
