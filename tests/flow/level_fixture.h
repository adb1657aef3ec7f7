#pragma once
// A small level built in code: the level controller with a named gem art catalogue, one
// end product per kind (each with its ProductInfo, its MainProduct and, for the keychain
// kinds, two keychains with their holders), the customer's hand with a hint object per
// kind, the speech bubble with its demand line, the placing templates of every kind with
// poses that tell them apart, the screen flow with its menu items, and the main camera.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/placing_description.h"
#include "flow/player_controller.h"
#include "flow/product_info.h"
#include "flow/ui_manager.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/settings.h"
#include "platform/ui.h"
#include "support/engine_fixture.h"

namespace gp::testing {

inline const std::vector<std::string> kProductNames = {
    "Phone", "Bag", "Book", "Phone Keychain", "Bag Keychain", "Book Keychain"};

class LevelTest : public EngineTest {
 protected:
  // The level controller, not yet started: the next frame draws the demand.
  PlayerController& MakeLevel(int gemArts = 9) {
    GameObject& cameraObject = engine().CreateGameObject("Main Camera");
    camera = &cameraObject.AddComponent<Camera>();
    camera->orthographicSize = 200;

    GameObject& flow = engine().CreateGameObject("UIManager");
    ui = &flow.AddComponent<UIManager>();
    GameObject& canvas = engine().CreateGameObject("Canvas");
    canvas.AddComponent<Canvas>();
    menuItems = &canvas.CreateChild("MenuItems");
    menuItems->SetActive(false);
    ui->MenuItems = Ref<GameObject>(menuItems);
    bubble = &canvas.CreateChild("PlayerHint");
    bubble->SetActive(false);
    GameObject& line = bubble->CreateChild("PlayerHintText");
    line.AddComponent<RectTransform>();
    demandLine = &line.AddComponent<Text>();

    hand = &engine().CreateGameObject("Hand");
    hand->transform().SetPosition(Vec3(40, 10, 0));

    GameObject& object = engine().CreateGameObject("PlayerController");
    object.SetActive(false);
    player = &object.AddComponent<PlayerController>();
    player->MainCamera = Ref<GameObject>(&cameraObject);
    player->PlayerHintText = Ref<Text>(demandLine);
    player->PlayerHint = Ref<GameObject>(bubble);
    player->HandRef = Ref<GameObject>(hand);
    for (int g = 0; g < gemArts; ++g) {
      GameObject& art = engine().CreateTemplate("Art " + std::to_string(g));
      art.AddComponent<BoxCollider>().SetEnabled(false);
      player->_GemArtTemplates.emplace_back(&art);
    }
    for (int kind = 0; kind < 6; ++kind) {
      player->_EndProducts.emplace_back(&MakeProduct(kind));
      GameObject& hint = engine().CreateTemplate(kProductNames[kind] + " Hint");
      hint.transform().SetLocalPosition(Vec3(0, 22, -8));
      player->StaticHintObj.emplace_back(&hint);
    }
    MakePlacing();
    object.SetActive(true);
    return *player;
  }

  // Kinds 0 to 2 lie on the table at once; the keychain kinds come in from the side.
  GameObject& MakeProduct(int kind) {
    GameObject& product = engine().CreateTemplate(kProductNames[static_cast<std::size_t>(kind)]);
    product.transform().SetLocalPosition(kind > 2 ? Vec3(400, 0, 0) : Vec3(0));
    auto& info = product.AddComponent<ProductInfo>();
    GameObject& main = product.CreateChild("MainProduct");
    info.MainProduct = Ref<GameObject>(&main);
    info._ProductMove = Vec3(0, 0, -40);
    info._ProductMoveForSS = Vec3(0, 20, 0);
    if (kind > 2) {
      for (int k = 0; k < 2; ++k) {
        GameObject& keychain = product.CreateChild("Keychain" + std::to_string(k));
        keychain.SetActive(false);
        info.MobilePhoneKeychains.emplace_back(&keychain);
        GameObject& holder = keychain.CreateChild("Holder" + std::to_string(k));
        holder.transform().SetLocalPosition(Vec3(30.0f * static_cast<float>(k + 1), 5, 60));
        info.MobilePhoneKeychainsGemsHolders.emplace_back(&holder);
      }
    }
    return product;
  }

  // Template `entry` of kind `kind` lies at (kind, entry, 10), turned (0, 10 * (kind + 1),
  // 0), scaled kind + 2: no two templates share a pose.
  static Vec3 PlacingPosition(int kind, int entry) {
    return Vec3(static_cast<float>(kind), static_cast<float>(entry), 10);
  }
  static Vec3 PlacingEuler(int kind) { return Vec3(0, 10.0f * static_cast<float>(kind + 1), 0); }
  static Vec3 PlacingScale(int kind) { return Vec3(static_cast<float>(kind + 2)); }

  void MakePlacing() {
    GameObject& object = engine().CreateGameObject("PlacingDescription");
    auto& placing = object.AddComponent<PlacingDescription>();
    auto add = [&](std::vector<Ref<GameObject>>& list, int kind, int entries) {
      for (int entry = 0; entry < entries; ++entry) {
        GameObject& pose = engine().CreateTemplate("Placing " + std::to_string(kind) + "." +
                                                   std::to_string(entry));
        pose.transform().SetLocalPose(PlacingPosition(kind, entry), EulerToQuat(PlacingEuler(kind)),
                                      PlacingScale(kind));
        list.emplace_back(&pose);
      }
    };
    add(placing.InfoForPlacingOnMobilePhoneList, 0, 1);
    add(placing.InfoForPlacingOnBagList, 1, 1);
    add(placing.InfoForPlacingOnBBookList, 2, 1);
    add(placing.InfoForPlacingOnMobilePhoneKeychain, 3, 2);
    add(placing.InfoForPlacingOnBagKeychain, 4, 2);
    add(placing.InfoForPlacingOnBookKeychain, 5, 2);
  }

  // Runs frames until this much game time has passed since `from`.
  void RunUntil(double from, double seconds) {
    while (engine().time() - from < seconds - 1e-9)
      engine().Step();
  }

  // The error lines logged so far.
  std::vector<std::string> Errors() {
    std::vector<std::string> errors;
    for (const LogLine& line : log().Lines()) {
      if (line.level == LogLevel::Error) errors.push_back(line.text);
    }
    return errors;
  }

  PlayerController* player = nullptr;
  UIManager* ui = nullptr;
  Camera* camera = nullptr;
  GameObject* hand = nullptr;
  GameObject* menuItems = nullptr;
  GameObject* bubble = nullptr;
  Text* demandLine = nullptr;
};

}  // namespace gp::testing
