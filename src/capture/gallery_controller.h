#pragma once
// The gallery: one frame per picture file in the "Faces" folder of the persistent data
// folder, listed when the controller starts, plus the capture routine that photographs
// the finished product into a new file and adds its frame.
//
// A tapped frame opens its picture large in the picture viewer, read again from its file
// at full size; a tap on the viewer closes it and lets the picture go.
//
// The single live controller is `instance`; a later one removes its own object.
#include <functional>
#include <memory>
#include <string>

#include "capture/capture_file_name.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace gp {

class GalleryController : public Component {
  GP_COMPONENT(GalleryController)
 public:
  // Template of one frame; its first child's first child carries the picture's image.
  Ref<GameObject> frame;
  // Frames are copied under it, each as its last child.
  Ref<GameObject> frameHolder;
  // Shown while the gallery has no frame.
  Ref<GameObject> DisplayText;
  // The file the capture routine wrote last.
  std::string _filePath;
  // The picture viewer: hidden until a frame is tapped; its image shows the picture.
  Ref<GameObject> pictureViewer;
  Ref<Image> pictureViewerImage;
  static inline Ref<GalleryController> instance;

  // Where file names take the date and time from (tests set a fixed one).
  std::function<LocalDateTime()> clock = CurrentLocalDateTime;

  void Fields(FieldVisitor& v) override;
  void Operations(OperationList& operations) override;
  void Awake() override;
  void Start() override;

  // Lists the gallery folder (created when missing) and adds a frame per picture, in
  // the listing's order; the files are decoded a few ahead on other threads.
  void GetAllImages();
  // Adds a frame showing the picture of the file, at the picture's native size; the
  // frame keeps a copy reduced to at most 512 pixels a side (thumbnail.h). A file that
  // is no picture gets no frame; its error line names it.
  void UpdateGallery(const std::string& path);
  // The file's picture, or none with an error line.
  std::shared_ptr<Texture> LoadTextureFromPath(const std::string& path);

  // Shows the picture of the file large in the viewer; a file that gives no picture
  // leaves the viewer closed, with the load's error line.
  void OpenPicture(const std::string& path);
  // Hides the viewer and lets its picture go.
  void ClosePicture();

  // Starts the capture routine on this controller.
  void TakeScreenShot();
  // The capture routine, not started: at the end of a frame it photographs the screen
  // into a new picture file, then adds the file to the gallery a second later.
  Routine TakeScreenShotCamera();

  // "<persistent data folder>/Faces".
  static std::filesystem::path Folder();

 private:
  // A frame copied under the holder with this picture at child 0 of child 0.
  void AddFrame(const std::string& path, std::shared_ptr<Sprite> picture);
};

}  // namespace gp
