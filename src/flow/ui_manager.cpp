/*
 * Exposes the screen flow's references and state to a field visitor, claims the shared UIManager
 * instance on Awake, and switches the frame of a palette button. The other code reaches this
 * component through that instance, so the claim has to come before any such use.
 */
#include "flow/ui_manager.h"

#include "painting/game_controller.h"

namespace gp {

GP_REGISTER_COMPONENT(UIManager);

void UIManager::Fields(FieldVisitor& v) {
  // The string is the key the visitor receives, independent of the member's name, so renaming a
  // member leaves the key as it is unless both are changed.
  Field(v, "gameController", gameController);
  Field(v, "AllColorSelection", AllColorSelection);
  Field(v, "StickSelectionPanel", StickSelectionPanel);
  Field(v, "MainMenuPanel", MainMenuPanel);
  Field(v, "GamePlayPanel", GamePlayPanel);
  Field(v, "ImageBtn", ImageBtn);
  Field(v, "PlayBtn", PlayBtn);
  Field(v, "DoneBtn", DoneBtn);
  Field(v, "ImageBtnSpawnPoint", ImageBtnSpawnPoint);
  Field(v, "PreviousValue", PreviousValue);
  Field(v, "SelectionBtns", SelectionBtns);
  Field(v, "FinishPanel", FinishPanel);
  Field(v, "Gallery", Gallery);
  Field(v, "MenuItems", MenuItems);
  Field(v, "Loading", Loading);
  Field(v, "Indication", Indication);
  Field(v, "InGameAdLoader", InGameAdLoader);
  Field(v, "ReflectionProbe", ReflectionProbe);
  Field(v, "CurrentSessionCoins", CurrentSessionCoins);
  Field(v, "TotalCoins", TotalCoins);
  Field(v, "GalleryEnable", GalleryEnable);
  Field(v, "ActiveStick", ActiveStick);
  Field(v, "InActiveStick", InActiveStick);
  Field(v, "SticksImages", SticksImages);
  Field(v, "SticksAttributions", SticksAttributions);
  Field(v, "FirstLight", FirstLight);
  Field(v, "SecondLight", SecondLight);
  Field(v, "FinalTextImage", FinalTextImage);
  Field(v, "FinalSprites", FinalSprites);
  Field(v, "IsSceneStart", IsSceneStart);
  Field(v, "BackPlane", BackPlane);
  Field(v, "BackPlane2", BackPlane2);
  Field(v, "mainCam", mainCam);
  Field(v, "loadValue", loadValue);
}

void UIManager::Awake() {
  // Unlike ProductInfo, which keeps a later duplicate, this one asks for the duplicate component
  // to be removed.
  ClaimInstance(Instance, *this, OnDuplicate::RemoveComponent);
}

void SetSelectionFrame(GameObject& button, bool on) {
  // A button without an Image on its root is left as it is.
  if (Image* frame = button.GetComponent<Image>()) frame->SetEnabled(on);
}

}  // namespace gp
