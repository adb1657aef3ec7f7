#include "capture/gallery_controller.h"

#include "audio/sound_manager.h"
#include "capture/photograph.h"
#include "capture/thumbnail.h"
#include "platform/files.h"
#include "platform/ui.h"

namespace gp {

GP_REGISTER_COMPONENT(GalleryController);

namespace {

// Pictures the gallery takes: at most the decoder's usual limits, which a phone's
// screen is well inside.
constexpr PngLimits kGalleryLimits{};

std::filesystem::path InFolder(const std::string& fileName) {
  return std::filesystem::path(Application::persistentDataPath()) / ("Faces/" + fileName);
}

void PlayCaptureSound() {
  if (SoundManager* sound = SoundManager::instance.Get()) sound->PlaySingle(sound->Capture);
}

// Child 0 of child 0 of the frame, if it exists.
GameObject* PictureHolder(GameObject& copy) {
  Transform& root = copy.transform();
  if (root.childCount() == 0) return nullptr;
  Transform& first = root.GetChild(0);
  if (first.childCount() == 0) return nullptr;
  return &first.GetChild(0).gameObject();
}

}  // namespace

void GalleryController::Fields(FieldVisitor& v) {
  Field(v, "frame", frame);
  Field(v, "frameHolder", frameHolder);
  Field(v, "DisplayText", DisplayText);
  Field(v, "_filePath", _filePath);
}

void GalleryController::Awake() {
  ClaimInstance(instance, *this, OnDuplicate::RemoveObject);
}

void GalleryController::Start() {
  Log::Info(Application::persistentDataPath());
  GetAllImages();
}

std::filesystem::path GalleryController::Folder() {
  return std::filesystem::path(Application::persistentDataPath() + "/Faces");
}

void GalleryController::GetAllImages() {
  const std::filesystem::path folder = Folder();
  std::vector<std::filesystem::path> files;
  try {
    if (!FolderExists(folder)) CreateFolders(folder);
    files = ListFiles(folder);
  } catch (const FileError& e) {
    Log::Error(e.what());
    return;
  }
  for (const std::filesystem::path& file : files) {
    const std::string name = file.filename().string();
    UpdateGallery(InFolder(name).string());
    Log::Info(name);
  }
  GameObject* holder = frameHolder.Get();
  if (holder && holder->transform().childCount() > 0) {
    if (GameObject* text = DisplayText.Get()) text->SetActive(false);
  }
}

void GalleryController::UpdateGallery(const std::string& path) {
  // The picture is loaded first, so that a file that is no picture leaves no empty frame.
  std::shared_ptr<Texture> texture = LoadTextureFromPath(path);
  if (!texture) return;
  GameObject* original = frame.Get();
  GameObject* holder = frameHolder.Get();
  if (!original || !holder) {
    Log::Error("GalleryController: no frame template or frame holder to show " + path);
    return;
  }
  GameObject& copy = Instantiate(*original, &holder->transform());
  GameObject* pictureHolder = PictureHolder(copy);
  Image* image = pictureHolder ? pictureHolder->GetComponent<Image>() : nullptr;
  if (image) {
    // A reduced copy, shown at the picture's own native size.
    image->sprite = ThumbnailSprite(texture);
    image->SetNativeSize();
  }
  // A gallery that was empty shows its first picture instead of the empty text.
  if (GameObject* text = DisplayText.Get()) text->SetActive(false);
}

std::shared_ptr<Texture> GalleryController::LoadTextureFromPath(const std::string& path) {
  if (path.empty()) {
    Log::Error("Texture path is null or empty");
    return nullptr;
  }
  if (!FileExists(path)) {
    Log::Error("File not found: " + path);
    return nullptr;
  }
  PngDecodeResult loaded = LoadPngFile(path, kGalleryLimits);
  if (!loaded.Ok()) {
    Log::Error("Not a picture, left out of the gallery: " + loaded.error);
    return nullptr;
  }
  Log::Info("success");
  return std::move(loaded.texture);
}

void GalleryController::TakeScreenShot() {
  StartCoroutine(TakeScreenShotCamera());
}

Routine GalleryController::TakeScreenShotCamera() {
  co_await WaitForSeconds(0);
  co_await WaitForEndOfFrame();
  PlayCaptureSound();
  const std::shared_ptr<Texture> photograph = TakePhotograph();

  const std::string fileName = FreeFileName(Folder(), CaptureFileName(clock()));
  Log::Info(fileName);
  _filePath = InFolder(fileName).string();
  Log::Info(_filePath);
  if (const PngSaveResult saved = SavePngFile(_filePath, *photograph, kPhotographEncoding);
      !saved.Ok()) {
    Log::Error(saved.error);
    co_return;
  }

  co_await WaitForSeconds(1);
  UpdateGallery(_filePath);
}

}  // namespace gp
