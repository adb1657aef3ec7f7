#include "capture/gallery_controller.h"

#include <algorithm>
#include <deque>
#include <future>
#include <thread>

#include "audio/sound_manager.h"
#include "audio/vibration_manager.h"
#include "capture/gallery_frame.h"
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

void PlayClip(AudioClipPtr SoundManager::*clip) {
  if (SoundManager* sound = SoundManager::instance.Get()) sound->PlaySingle(sound->*clip);
}

void Vibrate() {
  if (VibrationManager* vibration = VibrationManager::instance.Get()) vibration->Vibrate();
}

// Files decoded ahead of the listing, on other threads: decoding is most of a start's
// time, and the frames are still added in order on the main thread.
constexpr unsigned kDecodersAhead = 4;

// What reading one file gave; no logging, so that it can run on any thread.
struct LoadedPicture {
  bool pathEmpty = false;
  bool missing = false;
  std::string error;
  std::shared_ptr<Texture> texture;
  int factor = 1;  // the texture is the picture reduced by this (1: the picture itself)
};

LoadedPicture ReadPicture(const std::string& path, bool reduce) {
  LoadedPicture loaded;
  if (path.empty()) {
    loaded.pathEmpty = true;
    return loaded;
  }
  if (!FileExists(path)) {
    loaded.missing = true;
    return loaded;
  }
  PngDecodeResult decoded = LoadPngFile(path, kGalleryLimits);
  if (!decoded.Ok()) {
    loaded.error = std::move(decoded.error);
    return loaded;
  }
  loaded.texture = std::move(decoded.texture);
  if (reduce) {
    loaded.factor = ThumbnailFactor(loaded.texture->Width(), loaded.texture->Height());
    loaded.texture = Reduce(loaded.texture, loaded.factor);
  }
  return loaded;
}

// The log lines of a load; the texture, or none.
std::shared_ptr<Texture> Report(const std::string& path, LoadedPicture& loaded) {
  if (loaded.pathEmpty) {
    Log::Error("Texture path is null or empty");
  } else if (loaded.missing) {
    Log::Error("File not found: " + path);
  } else if (!loaded.texture) {
    Log::Error("Not a picture, left out of the gallery: " + loaded.error);
  } else {
    Log::Info("success");
  }
  return loaded.texture;
}

// Child 0 of child 0 of the frame, if it exists.
GameObject* PictureHolder(GameObject& copy) {
  Transform& root = copy.transform();
  if (root.childCount() == 0) return nullptr;
  Transform& first = root.GetChild(0);
  if (first.childCount() == 0) return nullptr;
  return &first.GetChild(0).gameObject();
}

// The room that the frame gives its picture, in the frame's units: the picture image's
// authored size as the object between scales it.
Vec2 PictureBox(GameObject& picture) {
  const auto* rect = picture.GetComponent<RectTransform>();
  const Vec3 scale = picture.transform().parent()->localScale();
  return rect ? rect->sizeDelta * Vec2(scale.x, scale.y) : Vec2(0);
}

// Scales the object between so that the picture, at its native size, fills the box
// without overflowing it, whatever the size of the screen it was taken on.
void FitInto(GameObject& picture, Vec2 box) {
  const auto* rect = picture.GetComponent<RectTransform>();
  if (!rect || rect->sizeDelta.x <= 0 || rect->sizeDelta.y <= 0 || box.x <= 0 || box.y <= 0) return;
  const float scale = std::min(box.x / rect->sizeDelta.x, box.y / rect->sizeDelta.y);
  picture.transform().parent()->SetLocalScale(Vec3(scale, scale, 1));
}

}  // namespace

void GalleryController::Fields(FieldVisitor& v) {
  Field(v, "frame", frame);
  Field(v, "frameHolder", frameHolder);
  Field(v, "DisplayText", DisplayText);
  Field(v, "_filePath", _filePath);
  Field(v, "pictureViewer", pictureViewer);
  Field(v, "pictureViewerImage", pictureViewerImage);
}

// The picture viewer's button calls ClosePicture by name.
void GalleryController::Operations(OperationList& operations) {
  operations.Add("ClosePicture", [this] { ClosePicture(); });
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
  std::vector<std::filesystem::path> others;
  try {
    if (!FolderExists(folder)) CreateFolders(folder);
    // Of photographs whose writing was cut short.
    RemoveStaleTemporaries(folder, TempNaming::Unique, {".png"});
    files = ListFiles(folder, &others);
  } catch (const FileError& e) {
    Log::Error(e.what());
    return;
  }
  for (const std::filesystem::path& other : others)
    Log::Error("Not a regular file, left out of the gallery: " + other.string());
  // A photograph being written now is no picture yet.
  std::erase_if(files,
                [](const std::filesystem::path& file) { return IsAtomicWriteTemporary(file); });
  std::vector<std::string> paths;
  for (const std::filesystem::path& file : files)
    paths.push_back(InFolder(file.filename().string()).string());
  const std::size_t ahead =
      std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, kDecodersAhead);
  std::deque<std::future<LoadedPicture>> decoding;
  std::size_t next = 0;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    for (; next < paths.size() && next < i + ahead; ++next) {
      const std::string& path = paths[next];
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
      // A page without workers: the browser's std::async would wait forever on the
      // thread it could not start, so the pictures are decoded here.
      decoding.push_back(std::async(std::launch::deferred, ReadPicture, path, true));
#else
      try {
        decoding.push_back(std::async(std::launch::async, ReadPicture, path, true));
      } catch (const std::system_error&) {  // no thread to be had: decode here
        decoding.push_back(std::async(std::launch::deferred, ReadPicture, path, true));
      }
#endif
    }
    LoadedPicture loaded = decoding.front().get();
    decoding.pop_front();
    if (Report(paths[i], loaded)) AddFrame(paths[i], ReducedSprite(loaded.texture, loaded.factor));
    Log::Info(files[i].filename().string());
  }
  GameObject* holder = frameHolder.Get();
  if (holder && holder->transform().childCount() > 0) {
    if (GameObject* text = DisplayText.Get()) text->SetActive(false);
  }
}

void GalleryController::UpdateGallery(const std::string& path) {
  // The picture is loaded first, so that a file that is no picture leaves no empty frame.
  std::shared_ptr<Texture> texture = LoadTextureFromPath(path);
  // A reduced copy, shown at the picture's own native size.
  if (texture) AddFrame(path, ThumbnailSprite(texture));
}

void GalleryController::AddFrame(const std::string& path, std::shared_ptr<Sprite> picture) {
  GameObject* original = frame.Get();
  GameObject* holder = frameHolder.Get();
  if (!original || !holder) {
    Log::Error("GalleryController: no frame template or frame holder to show " + path);
    return;
  }
  GameObject& copy = Instantiate(*original, &holder->transform());
  if (auto* tappable = copy.GetComponent<GalleryFrame>()) tappable->picturePath = path;
  GameObject* pictureHolder = PictureHolder(copy);
  Image* image = pictureHolder ? pictureHolder->GetComponent<Image>() : nullptr;
  if (image) {
    const Vec2 box = PictureBox(*pictureHolder);
    image->sprite = std::move(picture);
    image->SetNativeSize();
    FitInto(*pictureHolder, box);
  }
  // A gallery that was empty shows its first picture instead of the empty text.
  if (GameObject* text = DisplayText.Get()) text->SetActive(false);
}

std::shared_ptr<Texture> GalleryController::LoadTextureFromPath(const std::string& path) {
  LoadedPicture loaded = ReadPicture(path, false);
  return Report(path, loaded);
}

void GalleryController::OpenPicture(const std::string& path) {
  GameObject* viewer = pictureViewer.Get();
  Image* image = pictureViewerImage.Get();
  if (!viewer || !image) {
    Log::Error("GalleryController: no picture viewer to show " + path);
    return;
  }
  std::shared_ptr<Texture> texture = LoadTextureFromPath(path);
  if (!texture) return;
  Vibrate();
  PlayClip(&SoundManager::GalleryButton);
  image->sprite = WholeSprite(std::move(texture));
  image->preserveAspect = true;
  viewer->SetActive(true);
}

void GalleryController::ClosePicture() {
  GameObject* viewer = pictureViewer.Get();
  if (!viewer || !viewer->activeSelf()) return;
  Vibrate();
  PlayClip(&SoundManager::CloseButton);
  viewer->SetActive(false);
  if (Image* image = pictureViewerImage.Get()) image->sprite = nullptr;
}

void GalleryController::TakeScreenShot() {
  StartCoroutine(TakeScreenShotCamera());
}

Routine GalleryController::TakeScreenShotCamera() {
  co_await WaitForSeconds(0);
  co_await WaitForEndOfFrame();
  PlayClip(&SoundManager::Capture);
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
