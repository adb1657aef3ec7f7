#pragma once
// One frame of the gallery: remembers the picture file it shows, and a tap on it shows
// that picture large in the gallery's picture viewer. A press that moves on is a scroll
// of the gallery, not a tap: the frame hands the drag to the scrolling view it lies in.
#include <string>

#include "platform/engine.h"
#include "platform/input.h"

namespace gp {

class GalleryFrame : public Component, public PointerHandler {
  GP_COMPONENT(GalleryFrame)
 public:
  // The picture file of this frame, set by the gallery when it adds the frame.
  std::string picturePath;
  // Screen pixels a press may move and still be a tap.
  float tapSlop = 12;

  void Fields(FieldVisitor& v) override;
  void Operations(OperationList& operations) override;

  void Open();

  void OnPointerDown(const PointerEventData& data) override;
  void OnDrag(const PointerEventData& data) override;
  void OnPointerClick(const PointerEventData& data) override;

 private:
  Transient<bool> moved_;
};

}  // namespace gp
