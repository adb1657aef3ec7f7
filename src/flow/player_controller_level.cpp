// The level of PlayerController: the demand drawn at the scene start, the customer's hint
// and the gem art and product created at Play.
#include <algorithm>
#include <string>

#include "flow/board_progress.h"
#include "flow/player_controller.h"
#include "flow/product_info.h"
#include "flow/ui_manager.h"
#include "platform/settings.h"
#include "platform/ui.h"

namespace gp {
namespace {

constexpr double kHintDelayMs = 1000;
constexpr double kPlacingDelayMs = 500;

template <class List>
std::int32_t CountOf(const List& list) {
  return static_cast<std::int32_t>(list.size());
}

// The demand of the progress kept for `level`: the same board and product come back. An
// opening level's demand is fixed, so kept progress of another one does not fit; a later
// level's must name a gem art and a product of the catalogue.
bool KeptDemand(std::int32_t level, std::int32_t products, std::int32_t gemArts, std::int32_t& kind,
                std::int32_t& gemArt) {
  BoardProgress* progress = BoardProgress::Instance.Get();
  const BoardProgressRecord* kept = progress ? progress->KeptFor(level) : nullptr;
  if (!kept) return false;
  const bool kindFits = level < products ? kept->ProductKind == level
                                         : kept->ProductKind >= 0 && kept->ProductKind < products;
  const bool artFits =
      level < gemArts ? kept->GemArt == level : kept->GemArt >= 0 && kept->GemArt < gemArts;
  const bool fits = kindFits && artFits;
  if (!fits) {
    progress->SetAside("it asks for gem art " + std::to_string(kept->GemArt) + " on product kind " +
                       std::to_string(kept->ProductKind) + ", which level " +
                       std::to_string(level) + " does not have");
    return false;
  }
  kind = kept->ProductKind;
  gemArt = kept->GemArt;
  return true;
}

// The index of `board` in the catalogue, added at its end when it is not there.
std::int32_t IndexOfBoard(std::vector<TemplateRef>& arts, GameObject& board) {
  auto found = std::find_if(arts.begin(), arts.end(),
                            [&board](const TemplateRef& art) { return art.IfLoaded() == &board; });
  if (found == arts.end()) found = arts.insert(arts.end(), TemplateRef(&board));
  return static_cast<std::int32_t>(found - arts.begin());
}

}  // namespace

void PlayerController::Start() {
  DrawDemand();
}

void PlayerController::DrawDemand() {
  SettingsStore& settings = engine().settings();
  CurrentLevel = settings.GetInt(kLevelKey);
  const std::int32_t products = CountOf(_EndProducts);
  const std::int32_t gemArts = CountOf(_GemArtTemplates);
  std::int32_t kind = 0;
  std::int32_t gemArt = 0;
  // A level left unfinished comes back with its demand; it is not drawn again.
  const bool kept = KeptDemand(CurrentLevel, products, gemArts, kind, gemArt);
  if (kept) {
    Log::Info("Level " + std::to_string(CurrentLevel) + " goes on with its kept progress");
  } else if (CurrentLevel < products) {
    kind = CurrentLevel;
    gemArt = CurrentLevel;
  } else {
    const std::int32_t drawnSincePhone = settings.GetInt(kMobileKey);
    if (drawnSincePhone >= 3) {
      kind = 0;
      settings.SetInt(kMobileKey, 0);
    } else {
      kind = Random::Range(0, products);
      settings.SetInt(kMobileKey, drawnSincePhone + 1);
    }
    gemArt = CurrentLevel < gemArts ? CurrentLevel : Random::Range(0, gemArts);
  }
  if (kind < 0 || kind >= products || gemArt < 0 || gemArt >= gemArts ||
      kind >= static_cast<std::int32_t>(StaticHintObj.size())) {
    Log::Error("PlayerController: level " + std::to_string(CurrentLevel) + " asks for product " +
               std::to_string(kind) + " and gem art " + std::to_string(gemArt) +
               ", but there are " + std::to_string(products) + " products, " +
               std::to_string(StaticHintObj.size()) + " hint objects and " +
               std::to_string(gemArts) + " gem arts");
    return;
  }
  RandomEndProductDemand = kind;
  RandomGemArtDemand = gemArt;
  if (BoardProgress* progress = BoardProgress::Instance.Get())
    progress->NoteDrawnDemand(CurrentLevel, gemArt, kind);
  if (GameObject* board = BoardInPlace.Get()) {
    RandomGemArtDemand = IndexOfBoard(_GemArtTemplates, *board);
    Log::Info("Level " + std::to_string(CurrentLevel) + " plays the board \"" + board->name +
              "\" in place of gem art " + std::to_string(gemArt));
  }

  GameObject* hint = StaticHintObj[static_cast<std::size_t>(kind)].Get();
  GameObject* hand = HandRef.Get();
  if (hint && hand) engine().Instantiate(*hint, &hand->transform());

  GameObject* art = _GemArtTemplates[static_cast<std::size_t>(RandomGemArtDemand)].Get();
  GameObject* product = _EndProducts[static_cast<std::size_t>(kind)].Get();
  if (Text* line = PlayerHintText.Get(); line && art && product)
    line->text = "I want " + art->name + " on My " + product->name;
}

AsyncTask PlayerController::PlayerHintAppear() {
  Ref<PlayerController> self(this);
  if (UIManager* ui = UIManager::Instance.Get()) {
    if (GameObject* items = ui->MenuItems.Get()) items->SetActive(true);
  }
  co_await Delay(kHintDelayMs);
  PlayerController* level = self.Get();
  if (!level) co_return;
  if (GameObject* bubble = level->PlayerHint.Get()) bubble->SetActive(true);
}

AsyncTask PlayerController::InstantiateGemProduct() {
  Ref<PlayerController> self(this);
  const auto index = static_cast<std::size_t>(RandomGemArtDemand);
  GameObject* art = index < _GemArtTemplates.size() ? _GemArtTemplates[index].Get() : nullptr;
  if (!art) {
    Log::Error("InstantiateGemProduct: there is no gem art " + std::to_string(RandomGemArtDemand));
    co_return;
  }
  if (RandomEndProductDemand > 2) {
    CurrentGemArt = Ref<GameObject>(&engine().Instantiate(*art));
    co_return;
  }
  // Without its product the gem art is not made: Play then builds no palette.
  if (!InstantiateEndProduct()) co_return;
  ProductInfo* product = ProductInfo::Instance.Get();
  GameObject& copy = engine().Instantiate(*art);
  CurrentGemArt = Ref<GameObject>(&copy);
  if (!product || !product->MainProduct) {
    Log::Error("InstantiateGemProduct: the product has no MainProduct to carry the gem art");
    co_return;
  }
  copy.transform().SetParent(&product->MainProduct->transform(), true);
  co_await Delay(kPlacingDelayMs);
  if (!self.Get()) co_return;
  if (ProductInfo* placing = ProductInfo::Instance.Get()) placing->GemsObjectPlacingArea();
}

}  // namespace gp
