#pragma once
// The renderer service: draws the game's frame every frame, the live scene through the
// cameras in rising depth order (each one the objects whose layer its culling mask
// holds) and then the game's screen-space overlays (its interface), into a target of
// its own. The screen is that frame with the native overlays (the views a phone draws
// above the game, such as the ad network's) composited on top; it is what a window
// shows and what a whole-screen read gives, while the game's read-back gives its frame
// alone. The display is chosen at start-up:
//
//   - Headless (the default): an offscreen GL target of the screen's size. Frames are
//     drawn when something reads the screen (ReadScreen), or every frame when
//     drawEveryFrame is set; a run that never reads the screen never touches the GL.
//   - Window: a desktop window whose drawable size is the screen size; its mouse,
//     touch, wheel, focus and close events are delivered in the input phase, and each
//     frame is drawn in the draw phase and shown in the present phase, when it differs
//     from the one shown last (drawOnlyChanges); between frames that show nothing new
//     the frame loop waits for an event or for what falls due (WaitWhileStill).
//   - None: nothing is drawn; reading the screen gives an empty picture.
//
// The service comes into being when the first camera, renderer, label or particle
// burst joins the scene (or when configured). A display that cannot be opened is
// reported with one error line; drawing is then skipped.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/core/math.h"
#include "platform/engine.h"
#include "platform/render/draw_list.h"
#include "platform/render/frame_signature.h"
#include "platform/render/idle_pictures.h"
#include "platform/render/overlay.h"
#include "platform/render/png.h"
#include "platform/render/texture.h"

namespace gp {

class Display;
struct RenderStats;
class QuadBatcher;
class SceneCollector;
namespace gl {
class LabelBatcher;
}
struct SceneDrawList;
class Camera;

// What a read of the screen holds.
enum class ScreenContent : std::int32_t {
  GameOnly = 0,      // the game's own frame: what the game captures of itself
  WithOverlays = 1,  // the whole screen as shown: the game's frame and the views above it
};

enum class DisplayKind : std::int32_t { None = 0, Headless = 1, Window = 2 };

struct DisplaySettings {
  DisplayKind kind = DisplayKind::Headless;
  // Headless: draw in every frame's draw phase, not only when the screen is read.
  bool drawEveryFrame = false;
  // Window: title and size in the desktop's units (a portrait phone shape).
  std::string title = "gempaint";
  int windowWidth = 540;
  int windowHeight = 960;
  bool vsync = true;
  // Keeps the renderer's compiled shader programs in the persistent data folder
  // (kProgramCacheFolder) and loads them from there in later runs.
  bool keepPrograms = true;
  // Draws the many small see-through items and labels of a frame (a board's markers
  // and numbers) merged into a few meshes; a software GL draws them much faster so.
  bool mergeSmallItems = true;
  // A frame of the draw phase (a window's, or headless with drawEveryFrame) is drawn only
  // when it would differ from the frame drawn last, and the screen is shown (a window
  // swaps) only when that frame or the native views above it changed; otherwise the
  // screen keeps what it shows. Unset: a window does, headless draws every such frame.
  std::optional<bool> drawOnlyChanges = std::nullopt;
};

// The folder of the persistent data folder where compiled shader programs are kept.
inline constexpr const char* kProgramCacheFolder = "ShaderCache";

// What the last drawn frame held.
struct FrameStats {
  int cameras = 0;
  int items = 0;  // mesh, sprite and particle items of every camera
  int texts = 0;
  int overlayLists = 0;
  int drawCalls = 0;
  // GPU uploads the frame needed (0 for a frame the kept copies could draw): meshes
  // uploaded whole or in part, and the bytes of vertices and indices that took.
  int meshUploads = 0;
  std::size_t meshBytes = 0;
  int textureUploads = 0;
  int picturesReleased = 0;  // uploaded pictures whose CPU pixels were let go
  int instanceUploads = 0;
  // Items made again from their components (0 for a frame where nothing changed).
  int remadeItems = 0;
  // Components the scene walk looked at (every walked one, or in a frame where only
  // transforms moved, those of the moved ones).
  int lookedAt = 0;
  // Merged meshes (markers, numbers) made again whole, and changed in place.
  int mergedRebuilt = 0;
  int mergedRewritten = 0;
};

class RenderService final : public EngineService {
 public:
  explicit RenderService(Engine& engine);
  ~RenderService() override;

  // Chooses the display (before the first frame, by the app or a test). A display
  // already open is closed; the new one opens when it is first needed.
  static RenderService& Configure(Engine& engine, const DisplaySettings& settings);
  const DisplaySettings& settings() const { return settings_; }
  // Opens the display now if it is not open; false (with one error line, the first
  // time) when it cannot be opened or the kind is None.
  bool OpenDisplay();
  bool displayOpen() const { return display_ != nullptr; }
  // e.g. "headless (1080 x 1920), 4.5 (Core Profile) Mesa ..."; "" when not open.
  std::string DisplayDescription() const;

  // Overlays of a layer are drawn after every camera, in the order they were added; the
  // native layer's over the game's frame when the screen is composed.
  void AddOverlay(OverlayDrawer& drawer, OverlayLayer layer = OverlayLayer::Game);
  void RemoveOverlay(OverlayDrawer& drawer);

  // Draws the scene now (what the draw phase does).
  void DrawFrame();
  // Waits until the GL has finished drawing (benchmarks; drawing is asynchronous).
  void FinishDrawing();
  // The screen, rows bottom first as textures store them: the frame drawn in this
  // frame's draw phase, or (when none was drawn since the last present) the scene
  // drawn now. Read it from a routine after WaitForEndOfFrame to get the finished
  // frame. The game's frame alone, or with the native overlays on top. An empty
  // texture when nothing can be drawn.
  std::shared_ptr<Texture> ReadScreen(ScreenContent content = ScreenContent::GameOnly);
  // The screen ReadScreen(content) gives, saved as SavePngFile saves it (the same bytes),
  // read from the GL a band of rows at a time while it is encoded: the whole screen is
  // never held in memory. nullopt when nothing can be drawn (logged as ReadScreen logs
  // it), else how the save went.
  std::optional<PngSaveResult> SaveScreen(ScreenContent content, const std::filesystem::path& path);

  // The window was closed (always false for the other displays).
  bool quitRequested() const;

  // Between two frames of a window after one that showed nothing new (drawOnlyChanges):
  // waits until an event arrives or the engine has something due (see StillWaitSeconds),
  // so that a still screen costs nothing. Returns at once after a frame that was shown,
  // headless, and on a virtual clock. A wait ended by an event after more than a frame's
  // time lets the next frame catch up on that time without the event, which the frame
  // after it delivers, so that whatever the event starts begins with a frame's step.
  void WaitWhileStill();
  // Frames drawn and screens shown (composed, and for a window swapped) so far.
  std::uint64_t drawnFrames() const { return drawnFrames_; }
  std::uint64_t shownFrames() const { return shownFrames_; }
  // The game's frame as drawn last, read without drawing: what a window goes on showing
  // while its frames are still. An empty texture when none was drawn.
  std::shared_ptr<Texture> ReadDrawnFrame();

  const FrameStats& lastFrameStats() const { return stats_; }
  // The cameras and the renderers, labels and bursts of the live scene it knows of.
  std::size_t TrackedCameras() const;
  std::size_t TrackedDrawables() const;
  // Those of them walked each frame: the active and enabled ones.
  std::size_t WalkedDrawables() const;

  void OnPhase(FramePhase phase) override;
  void OnComponentAdded(Component& component) override;
  void OnComponentRemoved(Component& component) override;
  void OnComponentEnabled(Component& component) override;
  void OnComponentDisabled(Component& component) override;

  // Forgets everything kept from earlier frames (the items of the scene, merged meshes
  // and label layouts, GPU copies): the next frame is made from scratch. It draws the
  // same pixels as one made from what was kept.
  void ClearCaches();

 private:
  bool EnsureDisplay();
  // Draws and composes what a read of `content` needs; the target to read, or nullopt
  // when nothing can be drawn (logged).
  std::optional<ScreenContent> PrepareScreenRead(ScreenContent content);
  // Logs that the screen could not be drawn and read back (unless no display is wanted).
  void NoteScreenUnread() const;
  bool DrawsOnlyChanges() const;
  // What a frame is drawn from (the cameras' lists, the light, the game's overlays),
  // gathered without drawing; false when nothing can be drawn.
  bool CollectFrame();
  // Draws what CollectFrame gathered into the game's target.
  void DrawCollected();
  void DrawIfChanged();
  void ShowIfChanged();
  // The scene's part of the signature of what CollectFrame gathered.
  void TakeSignature(FrameSignature& out) const;
  void AddUploads(const RenderStats& drawn);
  void BuildOverlays(OverlayLayer layer, int width, int height, std::vector<OverlayDrawList>& out);
  // Puts the native overlays over the frame drawn last, once per drawn frame; false when
  // the screen's target could not be had.
  bool ComposeScreen();
  void CloseDisplay();

  Engine& engine_;
  DisplaySettings settings_;
  std::unique_ptr<Display> display_;
  bool displayFailed_ = false;
  bool drawnSincePresent_ = false;
  // What the frame drawn last was drawn from (valid once one was drawn), the frame being
  // gathered, and the native views last composed over it.
  FrameSignature drawn_;
  FrameSignature next_;
  bool drawnValid_ = false;
  std::vector<KeptOverlay> shownNatives_;
  bool showAgain_ = false;  // the window's contents were lost: show even a still frame
  bool shownLastFrame_ = false;
  bool holdEvents_ = false;  // the next input phase delivers no events (WaitWhileStill)
  std::uint64_t drawnFrames_ = 0;
  std::uint64_t shownFrames_ = 0;
  // What CollectFrame gathered: the light, each camera's view, the frame's statistics.
  Vec3 lightDirection_{0};
  Color lightColor_;
  float ambient_ = 0;
  std::vector<CameraView> views_;
  FrameStats collected_;
  // Which target holds the screen once the frame drawn last has been composed.
  std::optional<ScreenContent> screenTarget_;
  bool clearRendererCaches_ = false;
  std::unique_ptr<SceneCollector> collector_;
  // One of each per camera of the frame, by its place in the depth order.
  std::vector<std::unique_ptr<SceneDrawList>> drawLists_;
  std::vector<std::unique_ptr<QuadBatcher>> quadBatchers_;
  std::vector<std::unique_ptr<gl::LabelBatcher>> labelBatchers_;
  // What the scene held when the service was made. The component whose arrival made
  // it, and the rest of a copy being made at the time, are announced once more after.
  std::unordered_set<const Component*> seeded_;
  IdlePictures idlePictures_;
  std::vector<const Camera*> cameras_;
  struct Overlay {
    OverlayDrawer* drawer;
    OverlayLayer layer;
  };
  std::vector<Overlay> overlays_;
  std::vector<OverlayDrawList> overlayLists_;
  std::vector<OverlayDrawList> nativeLists_;
  std::vector<std::uint8_t> pixels_;
  FrameStats stats_;
};

// The current engine's screen (see RenderService::ReadScreen).
std::shared_ptr<Texture> ReadScreen(ScreenContent content = ScreenContent::GameOnly);

}  // namespace gp
