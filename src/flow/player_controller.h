#pragma once
// The level controller: the camera and background of the level, the gem art and the end
// product, the placement effects, the ad interval counters and the stick the player
// works with.
#include <cstdint>
#include <vector>

#include "platform/engine.h"
#include "platform/ui.h"

namespace gp {

class PlayerController : public Component {
  GP_COMPONENT(PlayerController)
 public:
  static inline Ref<PlayerController> Instance;

  // The main (orthographic) camera.
  Ref<GameObject> MainCamera;
  // Camera size of the finish zoom when the board completes.
  float OrthographicSize = 0;
  // The customer, and the object shown with it on the main menu; both hidden at Play.
  Ref<GameObject> Player;
  Ref<GameObject> PlayerCameraSpace;
  // The background, moved into the finish pose when the board completes.
  Ref<GameObject> Bg;
  // The gem art catalogue: boards, named for what they show.
  // Each board is loaded when first asked for (the level's at scene start, for its name),
  // not when the scene is read.
  std::vector<TemplateRef> _GemArtTemplates;
  // A board the level plays in place of the gem art it draws (the game's --board), when
  // set: it joins the catalogue as a picture of one's own does, so the drawn demand's kept
  // progress waits for that demand.
  TemplateRef BoardInPlace;
  // One end product per product kind, in kind order.
  std::vector<Ref<GameObject>> _EndProducts;
  // The demand line in the speech bubble, and the bubble.
  Ref<Text> PlayerHintText;
  Ref<GameObject> PlayerHint;
  // Index into _GemArtTemplates for this level.
  std::int32_t RandomGemArtDemand = 0;
  // Product kind of this level: 0 phone, 1 bag, 2 book, 3 to 5 their keychains.
  std::int32_t RandomEndProductDemand = 0;
  // Effects copied at a block when a gem lands on it.
  Ref<GameObject> Stars;
  Ref<GameObject> StarsForMobile;
  Ref<GameObject> Impact;
  // Finish effects.
  Ref<GameObject> EndSparkle;
  Ref<GameObject> Confetti;
  // Played when a colour group is finished.
  Ref<GameObject> BlockEndParticles;
  // The customer's hand, and per product kind the object it holds as a hint.
  Ref<GameObject> HandRef;
  std::vector<Ref<GameObject>> StaticHintObj;
  Ref<GameObject> CurrentProduct;
  // The gem art (the board) of this level.
  Ref<GameObject> CurrentGemArt;
  // Gems placed between two in-game ad offers; set when a board starts.
  std::int32_t TotalGems = 0;
  // Gems placed since the last offer.
  std::int32_t TotalGemsPlaced = 0;
  // The stored level.
  std::int32_t CurrentLevel = 0;
  // Index of the chosen stick in the board's stick list.
  std::int32_t CurrentStickNumber = 0;

  static constexpr std::string_view kLevelKey = "Level";
  static constexpr std::string_view kMobileKey = "Mobile";

  void Fields(FieldVisitor& v) override;
  void Awake() override;
  // Draws the demand of this level.
  void Start() override;

  // Reads the stored level, draws the gem art and the product kind, puts the hint object
  // in the customer's hand and writes the demand line.
  void DrawDemand();
  // Shows the menu items, and a second later the speech bubble.
  AsyncTask PlayerHintAppear();
  // Creates the gem art and, for kinds 0 to 2, its product; 500 ms later the product
  // places the gem art.
  AsyncTask InstantiateGemProduct();

  // CurrentProduct becomes a copy of the end product of this level's kind, with no
  // parent and the template's own pose.
  // Whether there was an end product of the demanded kind to copy.
  bool InstantiateEndProduct();

  // Makes stick i of the live board the working stick: the previous one is hidden, stick
  // i takes its world position and is shown, the stick buttons show which one is chosen,
  // the pen driver moves it and it shows the selected colour.
  void StickSelection(std::int32_t i);

 private:
  // Every stick button shows its picture for "not chosen", then button i its "chosen" one.
  void ShowStickButtons(std::int32_t i);
};

}  // namespace gp
