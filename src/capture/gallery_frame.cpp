/*
 * A press clears a flag, a drag beyond tapSlop sets it, and the click opens the picture through
 * the live gallery controller only if the flag is still clear.
 */
#include "capture/gallery_frame.h"

#include "capture/gallery_controller.h"
#include "platform/ui.h"

namespace gp {

GP_REGISTER_COMPONENT(GalleryFrame);

void GalleryFrame::Fields(FieldVisitor& v) {
  Field(v, "picturePath", picturePath);
  Field(v, "tapSlop", tapSlop);
}

void GalleryFrame::Operations(OperationList& operations) {
  operations.Add("Open", [this] { Open(); });
}

void GalleryFrame::Open() {
  GalleryController* gallery = GalleryController::instance.Get();
  if (!gallery) {
    Log::Error("GalleryFrame: no gallery to show " + picturePath + " in");
    return;
  }
  gallery->OpenPicture(picturePath);
}

void GalleryFrame::OnPointerDown(const PointerEventData&) {
  *moved_ = false;
}

void GalleryFrame::OnDrag(const PointerEventData& data) {
  // The flag stays set until the next press, so a finger that strays 13 pixels and comes back
  // still opens nothing.
  if (glm::distance(data.position, data.pressPosition) > tapSlop) *moved_ = true;
  // The nearest ScrollRect above ends the search even when it is disabled, so an outer one never
  // gets the drag.
  for (Transform* above = transform().parent(); above; above = above->parent()) {
    if (auto* scroll = above->gameObject().GetComponent<ScrollRect>()) {
      if (scroll->isActiveAndEnabled()) scroll->OnDrag(data);
      return;
    }
  }
}

void GalleryFrame::OnPointerClick(const PointerEventData&) {
  if (!*moved_) Open();
}

}  // namespace gp
