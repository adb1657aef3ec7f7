/*
 * Turns the live scene into frames and the frames into a screen. Component announcements feed the
 * collector; in the draw phase CollectFrame gathers lists, light and overlays, and DrawCollected
 * draws them into the game's target. In the present phase ComposeScreen lays the native overlays
 * over that target. When only changes are drawn, signatures of the last frame decide whether
 * drawing and showing can be skipped. The flags drawnSincePresent_, drawnValid_ and screenTarget_
 * tie these steps together and must be reset whenever a target's contents stop being current.
 */
#include "platform/render/render_service.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <utility>

#include "platform/core/free_memory.h"
#include "platform/core/template_library.h"
#include "platform/render.h"
#include "platform/render/camera.h"
#include "platform/render/display.h"
#include "platform/render/gl/label_batcher.h"
#include "platform/render/gl/program_cache.h"
#include "platform/render/particle_burst.h"
#include "platform/render/quad_batcher.h"
#include "platform/render/scene_collector.h"
#include "platform/render/still_wait.h"

namespace gp {

// Asking for the service is enough to bring it into being; the reference is not needed here.
void Camera::EnsureServices(Engine& engine) {
  engine.Service<RenderService>();
}
void Renderer::EnsureServices(Engine& engine) {
  engine.Service<RenderService>();
}
void Light::EnsureServices(Engine& engine) {
  engine.Service<RenderService>();
}

void TextLabel::EnsureServices(Engine& engine) {
  engine.Service<RenderService>();
}
void ParticleBurst::EnsureServices(Engine& engine) {
  engine.Service<RenderService>();
}

namespace {

const char* KindName(DisplayKind kind) {
  switch (kind) {
    case DisplayKind::None:
      return "none";
    case DisplayKind::Headless:
      return "headless";
    case DisplayKind::Window:
      return "window";
  }
  return "unknown";
}

}  // namespace

RenderService::RenderService(Engine& engine)
    : engine_(engine), collector_(std::make_unique<SceneCollector>()) {
  collector_->Watch(engine);
  // Components that are already live are added here and remembered, because some of them are still
  // to be announced and would otherwise be added twice.
  engine.VisitLiveComponents([this](Component& c) {
    collector_->Add(c);
    seeded_.insert(&c);
  });
}

RenderService::~RenderService() {
  CloseDisplay();
}

RenderService& RenderService::Configure(Engine& engine, const DisplaySettings& settings) {
  RenderService& service = engine.Service<RenderService>();
  service.CloseDisplay();
  service.settings_ = settings;
  // Clears the memory of an earlier failure, so the new settings get their own attempt at opening
  // a display.
  service.displayFailed_ = false;
  return service;
}

void RenderService::CloseDisplay() {
  // Merged meshes may be cached by the display's renderer: they go first.
  quadBatchers_.clear();
  labelBatchers_.clear();
  display_.reset();
  drawnSincePresent_ = false;
  screenTarget_.reset();
  // A new display's target holds no frame yet, so the old signature must not let DrawIfChanged
  // skip the first one.
  drawnValid_ = false;
  shownNatives_.clear();
}

bool RenderService::EnsureDisplay() {
  if (display_) return true;
  // A failure is remembered until Configure, so the error is logged once and not on every frame.
  if (displayFailed_ || settings_.kind == DisplayKind::None) return false;
  GlRendererOptions options;
  if (settings_.keepPrograms)
    options.programCache = std::make_shared<gl::ProgramCacheFolder>(engine_.persistentDataPath() /
                                                                    kProgramCacheFolder);
  try {
    display_ = settings_.kind == DisplayKind::Window
                   ? OpenWindowDisplay(settings_, engine_, std::move(options))
                   : OpenHeadlessDisplay(std::move(options));
    Log::Status("Display: " + display_->Description());
  } catch (const std::exception& e) {
    displayFailed_ = true;
    Log::Error(std::string("Display: cannot open the ") + KindName(settings_.kind) +
               " display, nothing will be drawn: " + e.what());
    return false;
  }
  return true;
}

bool RenderService::OpenDisplay() {
  return EnsureDisplay();
}

std::string RenderService::DisplayDescription() const {
  return display_ ? display_->Description() : std::string();
}

// A drawer added a second time keeps its first place and its first layer; the new layer is
// ignored.
void RenderService::AddOverlay(OverlayDrawer& drawer, OverlayLayer layer) {
  if (std::none_of(overlays_.begin(), overlays_.end(),
                   [&](const Overlay& o) { return o.drawer == &drawer; }))
    overlays_.push_back({&drawer, layer});
}

void RenderService::RemoveOverlay(OverlayDrawer& drawer) {
  std::erase_if(overlays_, [&](const Overlay& o) { return o.drawer == &drawer; });
}

void RenderService::BuildOverlays(OverlayLayer layer, int width, int height,
                                  std::vector<OverlayDrawList>& out) {
  out.clear();
  const std::vector<Overlay> overlays = overlays_;  // a drawer may remove itself
  for (const Overlay& overlay : overlays) {
    if (overlay.layer != layer) continue;
    // The walk runs over a copy, so each drawer is looked up in the live list just before its
    // call: an earlier one may have removed it, and its pointer may no longer be valid. Drawers
    // added during the walk wait for the next build.
    if (std::any_of(overlays_.begin(), overlays_.end(),
                    [&](const Overlay& o) { return o.drawer == overlay.drawer; }))
      overlay.drawer->BuildOverlays(width, height, out);
  }
}

bool RenderService::quitRequested() const {
  return display_ && display_->quitRequested();
}

void RenderService::OnComponentAdded(Component& component) {
  // Swallows one announcement of a component the constructor has already added. The erase makes it
  // count once, and the emptiness test spares the lookup in the usual case.
  if (!seeded_.empty() && seeded_.erase(&component) != 0) return;
  collector_->Add(component);
}

std::size_t RenderService::TrackedCameras() const {
  return collector_->CameraCount();
}
std::size_t RenderService::TrackedDrawables() const {
  return collector_->DrawableCount();
}

std::size_t RenderService::WalkedDrawables() const {
  return collector_->WalkedCount();
}

void RenderService::OnComponentRemoved(Component& component) {
  // Forgotten here too, or a new component at the same address would be taken for one already
  // added and never reach the collector.
  seeded_.erase(&component);
  collector_->Remove(component);
}

void RenderService::OnComponentEnabled(Component& component) {
  collector_->Enabled(component);
}

void RenderService::OnComponentDisabled(Component& component) {
  collector_->Disabled(component);
}

void RenderService::ClearCaches() {
  collector_->ClearCaches();
  drawLists_.clear();
  quadBatchers_.clear();
  labelBatchers_.clear();
  clearRendererCaches_ = true;  // the renderer is reached when drawing
  drawnSincePresent_ = false;
  // Without this an unchanged scene would match the last signature and the next frame would not be
  // made afresh.
  drawnValid_ = false;
}

bool RenderService::DrawsOnlyChanges() const {
  // Unless set explicitly, a window draws only changes and the other kinds do not.
  return settings_.drawOnlyChanges.value_or(settings_.kind == DisplayKind::Window);
}

void RenderService::OnPhase(FramePhase phase) {
  switch (phase) {
    case FramePhase::Input:
      if (settings_.kind == DisplayKind::Window && EnsureDisplay()) {
        // The hold lasts for one input phase: the exchange clears it as it is read. Exposure is
        // still asked for below, so lost window contents are noticed even then.
        if (!std::exchange(holdEvents_, false)) display_->PumpEvents(engine_);
        if (display_->TakeExposed()) showAgain_ = true;
      }
      break;
    case FramePhase::Draw:
      // Headless without drawEveryFrame draws nothing here; a read of the screen draws for itself.
      if (settings_.kind == DisplayKind::Window ||
          (settings_.kind == DisplayKind::Headless && settings_.drawEveryFrame)) {
        if (DrawsOnlyChanges()) {
          DrawIfChanged();
        } else {
          DrawFrame();
        }
      }
      break;
    case FramePhase::Present:
      shownLastFrame_ = false;
      // A window shows the screen: the game's frame with the native overlays on top.
      if (DrawsOnlyChanges() &&
          (settings_.kind == DisplayKind::Window || settings_.drawEveryFrame)) {
        ShowIfChanged();
      } else if (drawnSincePresent_ && display_ && settings_.kind == DisplayKind::Window &&
                 ComposeScreen()) {
        display_->Present();
        shownLastFrame_ = true;
        ++shownFrames_;
      }
      // From here on a read of the screen finds no current frame and draws the scene again.
      drawnSincePresent_ = false;
      // Components destroyed this frame are released after this phase (and new ones
      // may take their addresses): every announcement of the scene found when the
      // service was made has come by now.
      collector_->Compact();
      seeded_.clear();
      if (const TemplateLibrary* library = engine_.FindService<TemplateLibrary>())
        idlePictures_.Step(*library, engine_.frameCount());
      break;
    default:
      break;
  }
}

// Adds up what the renderer counted in one Draw. The counts of cameras, items and texts are not
// touched, as they come from CollectFrame.
void RenderService::AddUploads(const RenderStats& drawn) {
  stats_.drawCalls += drawn.drawCalls;
  stats_.meshUploads += drawn.meshUploads;
  stats_.meshBytes += drawn.meshBytes;
  stats_.textureUploads += drawn.textureUploads;
  stats_.picturesReleased += drawn.picturesReleased;
  stats_.instanceUploads += drawn.instanceUploads;
}

void RenderService::DrawFrame() {
  // Draws even when nothing changed; the comparison is made in DrawIfChanged.
  if (CollectFrame()) DrawCollected();
}

bool RenderService::CollectFrame() {
  const int width = engine_.screenWidth();
  const int height = engine_.screenHeight();
  // Returns before anything is gathered, so the lists and counts of the previous frame stay as
  // they were.
  if (width <= 0 || height <= 0 || !EnsureDisplay()) return false;
  collected_ = {};
  // The defaults of a fresh light apply when the scene has no active one.
  const DirectionalLight unlit;
  lightDirection_ = unlit.direction;
  lightColor_ = unlit.color;
  ambient_ = unlit.ambient;
  if (const Light* scene = collector_->ActiveLight()) {
    lightDirection_ = scene->transform().forward();
    lightColor_ = scene->color;
    ambient_ = scene->ambient;
  }
  collector_->ActiveCameras(cameras_);
  views_.resize(cameras_.size());
  for (std::size_t c = 0; c < cameras_.size(); ++c) {
    const Camera& camera = *cameras_[c];
    // Lists are added but not dropped when cameras go: after a frame of three cameras, a frame of
    // one uses list 0 and leaves lists 1 and 2 in place. Loops must therefore run to
    // cameras_.size(), not to drawLists_.size().
    if (drawLists_.size() <= c) drawLists_.push_back(std::make_unique<SceneDrawList>());
    SceneDrawList& list = *drawLists_[c];
    collector_->Collect(camera, list);
    ++collected_.cameras;
    collected_.items += static_cast<int>(list.items.size());
    collected_.texts += static_cast<int>(list.textCount);
    collected_.remadeItems += static_cast<int>(collector_->RemadeItems());
    collected_.lookedAt += static_cast<int>(collector_->LookedAt());
    views_[c] = camera.View();
  }
  BuildOverlays(OverlayLayer::Game, width, height, overlayLists_);
  collected_.overlayLists = static_cast<int>(overlayLists_.size());
  return true;
}

// Items are not copied: the list's revision stands for their contents. The overlays are left out
// and are kept and compared separately by the callers.
void RenderService::TakeSignature(FrameSignature& out) const {
  out.width = engine_.screenWidth();
  out.height = engine_.screenHeight();
  out.lightDirection = lightDirection_;
  out.lightColor = lightColor_;
  out.ambient = ambient_;
  out.cameras.resize(cameras_.size());
  for (std::size_t c = 0; c < cameras_.size(); ++c) {
    const SceneDrawList& list = *drawLists_[c];
    out.cameras[c] = {cameras_[c], views_[c], list.revision, list.items.size(), list.textCount};
  }
}

void RenderService::DrawCollected() {
  const int width = engine_.screenWidth();
  const int height = engine_.screenHeight();
  GlRenderer* renderer = display_->BeginDrawing(width, height);
  // Nothing has been marked as drawn yet, so the frame counts as not made and the earlier state
  // stays.
  if (!renderer) return;
  stats_ = collected_;
  if (clearRendererCaches_) {
    renderer->ClearCaches();
    clearRendererCaches_ = false;
  }
  DirectionalLight light;
  light.direction = lightDirection_;
  light.color = lightColor_;
  light.ambient = ambient_;
  renderer->SetLight(light);
  if (cameras_.empty()) {
    // Nothing sees the world: the overlays go over black.
    CameraView empty;
    renderer->Draw(empty, {}, {}, width, height);
  }
  for (std::size_t c = 0; c < cameras_.size(); ++c) {
    SceneDrawList& list = *drawLists_[c];
    const CameraView& view = views_[c];
    std::span<const DrawItem> items = list.items;
    std::span<const TextItem> texts = list.Texts();
    if (settings_.mergeSmallItems) {
      // Both batchers of a camera are made together, so the size of one vector speaks for both.
      if (quadBatchers_.size() <= c) {
        quadBatchers_.push_back(std::make_unique<QuadBatcher>());
        labelBatchers_.push_back(std::make_unique<gl::LabelBatcher>());
      }
      gl::LabelBatcher& labels = *labelBatchers_[c];
      // Labels go first because their merged meshes become the tail of the quad batcher's result.
      // Texts that were not merged remain in rest and are drawn as text.
      const gl::LabelBatcher::Result& merged =
          labels.Merge(renderer->Glyphs(), texts, list.textRevisions);
      QuadBatcher& quads = *quadBatchers_[c];
      if (merged.merged) {
        texts = merged.rest;
        items = quads.Merge(view.view, items, list.itemRevisions, merged.items,
                            labels.ResultRevision());
      } else {
        items = quads.Merge(view.view, items, list.itemRevisions);
      }
      stats_.mergedRebuilt += static_cast<int>(quads.RebuiltGroups() + labels.RebuiltGroups());
      stats_.mergedRewritten +=
          static_cast<int>(quads.RewrittenGroups() + labels.RewrittenGroups());
    }
    renderer->Draw(view, items, texts, width, height);
    AddUploads(renderer->LastStats());
  }
  for (const OverlayDrawList& list : overlayLists_) {
    renderer->Draw(list.view, list.items, list.texts, width, height);
    AddUploads(renderer->LastStats());
  }
  drawnSincePresent_ = true;
  // The composed screen belongs to the previous frame; clearing this makes ComposeScreen lay the
  // native overlays over the new one.
  screenTarget_.reset();
  ++drawnFrames_;
  // Pictures that let go of their pixels once uploaded: their pages go back.
  if (stats_.picturesReleased > 0) ReturnFreeMemory();
  // Kept only after the drawing is done, so a frame that could not be begun is not taken for the
  // one in the target.
  if (DrawsOnlyChanges()) {
    TakeSignature(drawn_);
    KeepOverlays(overlayLists_, drawn_.overlays);
    drawnValid_ = true;
  }
}

// When the frame is skipped, drawnSincePresent_ stays false, and ShowIfChanged takes that as the
// sign that the game's part is unchanged.
void RenderService::DrawIfChanged() {
  if (!CollectFrame()) return;
  TakeSignature(next_);
  // The game's target holds this frame already.
  if (drawnValid_ && next_.SameScene(drawn_) && SameOverlays(drawn_.overlays, overlayLists_))
    return;
  DrawCollected();
}

void RenderService::ShowIfChanged() {
  if (!display_ || !drawnValid_) return;
  // A newly drawn frame is shown without comparison. Otherwise the native overlays are built once
  // just to compare them, and built again by ComposeScreen if the screen must be shown.
  if (!drawnSincePresent_) {
    BuildOverlays(OverlayLayer::Native, engine_.screenWidth(), engine_.screenHeight(),
                  nativeLists_);
    const bool same = SameOverlays(shownNatives_, nativeLists_);
    nativeLists_.clear();
    if (same && !showAgain_) return;  // the screen stays as it is
    // The game's target still holds the frame drawn last: the views go over it afresh.
    drawnSincePresent_ = true;
    screenTarget_.reset();
  }
  if (!ComposeScreen()) return;
  if (settings_.kind == DisplayKind::Window) display_->Present();
  // Cleared only after the screen was composed, so a failed attempt is repeated in the next
  // present phase.
  showAgain_ = false;
  shownLastFrame_ = true;
  ++shownFrames_;
}

void RenderService::WaitWhileStill() {
  if (settings_.kind != DisplayKind::Window || !display_ || !DrawsOnlyChanges() ||
      shownLastFrame_ || engine_.virtualClock())
    return;
  // The time already spent in this frame is passed on, so that the wait can take it into account.
  const double since = engine_.realtimeSinceStartup() - engine_.frameStartTime();
  const double wait = StillWaitSeconds(engine_.SecondsUntilDue(), since);
  if (wait <= 0) return;
  const bool woken = display_->WaitForEvents(wait);
  // Measured from the start of the frame, not of the wait. After a shorter pause the event is
  // delivered in the very next input phase.
  if (woken && engine_.realtimeSinceStartup() - engine_.frameStartTime() > 2 * kStillFrameSeconds)
    holdEvents_ = true;
}

bool RenderService::ComposeScreen() {
  if (!drawnSincePresent_ || !display_) return false;
  // Already composed since the last draw: a read followed by a present in the same frame must not
  // lay the overlays on twice.
  if (screenTarget_) return true;
  const int width = engine_.screenWidth();
  const int height = engine_.screenHeight();
  // Laid out now, as they stand when the screen is shown.
  BuildOverlays(OverlayLayer::Native, width, height, nativeLists_);
  // Offscreen, a screen without native overlays is the game's frame: no copy is made.
  if (nativeLists_.empty() && settings_.kind != DisplayKind::Window) {
    // Records that no overlays are shown, so the next comparison is made against an empty screen
    // layer.
    shownNatives_.clear();
    screenTarget_ = ScreenContent::GameOnly;
    return true;
  }
  GlRenderer* renderer = display_->BeginScreen(width, height);
  if (!renderer) return false;
  for (const OverlayDrawList& list : nativeLists_) {
    renderer->Draw(list.view, list.items, list.texts, width, height);
    AddUploads(renderer->LastStats());
  }
  stats_.overlayLists += static_cast<int>(nativeLists_.size());
  // Must come before the lists are cleared, since ShowIfChanged compares later overlays with what
  // is kept here.
  KeepOverlays(nativeLists_, shownNatives_);
  nativeLists_.clear();
  screenTarget_ = ScreenContent::WithOverlays;
  return true;
}

void RenderService::FinishDrawing() {
  if (display_) display_->Finish();
}

std::optional<ScreenContent> RenderService::PrepareScreenRead(ScreenContent content) {
  if (!drawnSincePresent_) DrawFrame();
  bool ready = drawnSincePresent_ && display_;
  if (ready && content == ScreenContent::WithOverlays) ready = ComposeScreen();
  if (ready)
    return content == ScreenContent::WithOverlays && screenTarget_ ? *screenTarget_ : content;
  NoteScreenUnread();
  return std::nullopt;
}

void RenderService::NoteScreenUnread() const {
  // Silent when no display is wanted, and when opening it failed, which EnsureDisplay has already
  // logged.
  if (settings_.kind != DisplayKind::None && !displayFailed_)
    Log::Error("ReadScreen: the screen could not be drawn and read back");
}

std::shared_ptr<Texture> RenderService::ReadScreen(ScreenContent content) {
  const int width = engine_.screenWidth();
  const int height = engine_.screenHeight();
  const std::optional<ScreenContent> target = PrepareScreenRead(content);
  if (!target) return std::make_shared<Texture>();
  if (!display_->ReadPixels(*target, width, height, pixels_)) {
    NoteScreenUnread();
    return std::make_shared<Texture>();
  }
  auto screen = std::make_shared<Texture>(width, height, std::move(pixels_));
  // The pixels were moved into the texture; clearing puts the member back into a known empty state
  // for the next read.
  pixels_.clear();
  screen->name = "Screen";
  return screen;
}

std::shared_ptr<Texture> RenderService::ReadDrawnFrame() {
  const int width = engine_.screenWidth();
  const int height = engine_.screenHeight();
  // Neither draws nor logs, unlike ReadScreen: without a display or a drawn frame the caller
  // simply gets an empty texture.
  if (!display_ || drawnFrames_ == 0 ||
      !display_->ReadPixels(ScreenContent::GameOnly, width, height, pixels_))
    return std::make_shared<Texture>();
  auto frame = std::make_shared<Texture>(width, height, std::move(pixels_));
  pixels_.clear();
  frame->name = "Drawn frame";
  return frame;
}

std::shared_ptr<Texture> ReadScreen(ScreenContent content) {
  return Engine::Current().Service<RenderService>().ReadScreen(content);
}

}  // namespace gp
