#pragma once
// The engine: objects and templates, scenes, the frame loop, time, delayed calls,
// routines, random numbers, the application and the screen.
//
// One Engine lives at a time (tests make a fresh one per test); game code reaches it
// through the static facades below (Time, Random, SceneManager, Application, Screen,
// Settings) and the free functions Instantiate, Destroy and DontDestroyOnLoad.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/layers.h"
#include "platform/core/log.h"
#include "platform/core/math.h"
#include "platform/core/move_journal.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/core/state_journal.h"
#include "platform/core/template_ref.h"
#include "platform/core/transform.h"

namespace gp {

class SettingsStore;

// The steps of one frame, in order. Services hook the ones they serve.
enum class FramePhase {
  Input,
  Tweens,
  Physics,
  Draw,
  Present,
};

// A per-engine subsystem (tweens, physics, rendering, audio ...), created on first use.
class EngineService {
 public:
  virtual ~EngineService() = default;
  virtual void OnPhase(FramePhase) {}
  virtual void OnComponentAdded(Component&) {}
  virtual void OnComponentRemoved(Component&) {}
  // A live component became active and enabled (its OnEnable is due), or stopped being
  // so (deactivated, disabled or destroyed). The two alternate for each component.
  virtual void OnComponentEnabled(Component&) {}
  virtual void OnComponentDisabled(Component&) {}
  // Seconds after the start of the frame just run (Engine::frameStartTime) at which the
  // service next has something to do of its own accord: 0 for the very next frame (a
  // tween running, a pointer held), infinity for nothing (see Engine::SecondsUntilDue).
  virtual double SecondsUntilDue() const { return std::numeric_limits<double>::infinity(); }
};

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since the clock started.
  virtual double Now() = 0;
  // Called once before each frame; a virtual clock moves on by its frame step.
  virtual void BeginFrame() {}
};

class VirtualClock final : public Clock {
 public:
  explicit VirtualClock(double frameSeconds) : frameSeconds_(frameSeconds) {}
  double Now() override { return now_; }
  void BeginFrame() override { now_ += frameSeconds_; }
  void Advance(double seconds) { now_ += seconds; }
  double frameSeconds() const { return frameSeconds_; }
  void SetFrameSeconds(double s) { frameSeconds_ = s; }

 private:
  double frameSeconds_;
  double now_ = 0;
};

class SteadyClock final : public Clock {
 public:
  SteadyClock();
  double Now() override;

 private:
  std::int64_t startNanoseconds_;
};

// Upright portrait, landscape, and the device turned upside down in portrait.
enum class ScreenOrientation { Portrait, Landscape, PortraitUpsideDown };

struct EngineConfig {
  // Virtual time: every frame lasts frameSeconds of frame and real time.
  bool virtualClock = true;
  double frameSeconds = 1.0 / 60.0;
  std::uint32_t seed = 1;
  // Empty: DefaultDataFolder().
  std::filesystem::path dataDir;
  std::string identifier = "com.brightpebble.gempaint";
  int screenWidth = 1080;
  int screenHeight = 1920;
  // Content tools: objects exist (physics sees them) but no component hooks run.
  bool editMode = false;
  // Where templates and content files are read from. Empty: the source tree's content/.
  std::filesystem::path contentDir;
  // Opens an address with the system. Empty: addresses are only recorded.
  std::function<bool(const std::string&)> openAddress;
};

// The persistent data folder when none is given: the XDG data home + "/gempaint" (the home
// folder's ".local/share/gempaint" when XDG_DATA_HOME is not set).
std::filesystem::path DefaultDataFolder();

struct SceneInfo {
  int buildIndex = -1;
  std::string name;
  bool IsValid() const { return buildIndex >= 0; }
};

class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static Engine* CurrentOrNull();

  const EngineConfig& config() const { return config_; }
  bool editMode() const { return config_.editMode || editScopes_ > 0; }

  // --- objects -----------------------------------------------------------------
  GameObject& CreateGameObject(std::string name = "GameObject");
  // An object tree held outside the live scene, to be copied with Instantiate.
  GameObject& CreateTemplate(std::string name);
  void ReleaseTemplate(GameObject& templateRoot);
  // Copies original (a template or a live object) with its children. Under a parent
  // the copy keeps the original's local pose; references inside the copied tree point
  // at the copy's own objects, references outside stay. Given a position and a
  // rotation (world space), the copy has them before its creation hooks run.
  GameObject& Instantiate(GameObject& original, Transform* parent = nullptr);
  GameObject& Instantiate(GameObject& original, const Vec3& position, const Quat& rotation,
                          Transform* parent = nullptr);
  // Copies several root trees at once as live scene objects, keeping their names;
  // references between the trees point at the copies. Used to load scenes.
  std::vector<GameObject*> InstantiateScene(const std::vector<GameObject*>& originals);
  // Destroying is deferred to the end of the frame, but the object reads as absent at once.
  void Destroy(GameObject& object);
  void Destroy(Component& component);
  void Destroy(GameObject& object, float delaySeconds);
  // Root objects only: asked for an object with a parent, it logs a warning and does nothing.
  void DontDestroyOnLoad(GameObject& object);
  std::vector<GameObject*> RootObjects() const;
  // The first active live object with this name.
  GameObject* Find(std::string_view name) const;
  // Every component of the live scene, active or not (services call it when created).
  void VisitLiveComponents(const std::function<void(Component&)>& visit) const;
  template <class T>
  T* FindObjectOfType() const {
    for (auto* root : RootObjects()) {
      if (T* found = root->GetComponentInChildren<T>()) return found;
    }
    return nullptr;
  }

  // --- the frame ------------------------------------------------------------------
  void Step();
  void RunFrames(int frames);
  // Runs frames until at least this much frame time has passed.
  void RunFor(double seconds);
  std::int64_t frameCount() const { return frameCount_; }
  double time() const { return time_; }
  double deltaTime() const { return deltaTime_; }
  double realtimeSinceStartup() { return clock_->Now(); }
  Clock& clock() { return *clock_; }
  VirtualClock* virtualClock() { return dynamic_cast<VirtualClock*>(clock_.get()); }
  // Bumped by every change that physics or drawing may need to see.
  std::uint64_t ChangeCounter() const { return changeCounter_; }
  void NoteChange() { ++changeCounter_; }
  // Bumped by the changes of what a component is drawn or collided as that no service
  // hears of one by one: writes of watched values (Watched) and changes of layer. The
  // rest the services hear of (components joining, leaving, enabled, disabled) or find
  // in the move journal; while this stays, those are all that can have changed.
  std::uint64_t StateCounter() const { return stateCounter_; }
  // `at`: the address of the watched value written (nullptr: not known; see StateJournal).
  void NoteStateChange(const void* at = nullptr) {
    ++changeCounter_;
    ++stateCounter_;
    stateJournal_.Note(stateCounter_, at);
  }
  // Where the state changes after counter `since` were written; false when not all known.
  bool StateChangesSince(std::uint64_t since, std::vector<const void*>& out) const {
    return stateJournal_.Since(since, stateCounter_, out);
  }
  // A transform got a new world pose (Transform notes itself in moves()).
  void NoteMove() { ++changeCounter_; }
  // The watched transforms that moved (see MoveJournal).
  MoveJournal& moves() { return moves_; }

  // --- between frames: how long nothing happens of its own accord ------------------
  static constexpr double kNothingDue = std::numeric_limits<double>::infinity();
  // Seconds after this frame's start (frameStartTime) at which a later frame first has
  // something to do of its own accord: a delayed call, a routine's wait, an asynchronous
  // routine's delay or a delayed destruction falling due, or what a service reports. 0
  // when the very next frame has work: something changed or ran in this one (a call, a
  // routine resumed, a start hook, a scene load, a focus notice, any noted change), a
  // routine waits frame by frame or on a condition, or a component asked for it
  // (RequestFrame); kNothingDue when nothing waits. Updates that watch the clock or
  // another thread without asking are not seen: whoever waits on this keeps the wait short.
  double SecondsUntilDue() const;
  // Something that changes of its own accord in this frame (an animation playing,
  // particles flying, a fade) asks for the next frame to come without a wait.
  void RequestFrame() { frameRequested_ = true; }
  // The clock's reading (realtimeSinceStartup) when this frame began.
  double frameStartTime() const { return lastFrameClock_; }

  // --- scenes ------------------------------------------------------------------
  using SceneBuilder = std::function<void(Engine&)>;
  // Adds a scene to the build list; its index is its position in the list.
  int AddScene(std::string name, SceneBuilder builder);
  // Loading happens at the end of this frame; the new scene's objects awake next frame.
  bool LoadScene(int buildIndex);
  bool LoadScene(std::string_view name);
  SceneInfo activeScene() const { return activeScene_; }
  int sceneCount() const { return static_cast<int>(scenes_.size()); }

  // --- focus and pause notices -------------------------------------------------
  void NotifyFocus(bool hasFocus);
  void NotifyPause(bool paused);
  // The application ends: every active component hears OnApplicationQuit once.
  void NotifyQuit();

  // --- random numbers ----------------------------------------------------------
  // An integer in [min, max); min when the range is empty.
  int RandomRange(int min, int max);
  // A float in [min, max].
  float RandomRange(float min, float max);
  void SeedRandom(std::uint32_t seed) { random_.seed(seed); }

  // --- application -------------------------------------------------------------
  const std::string& identifier() const { return config_.identifier; }
  const std::filesystem::path& persistentDataPath() const { return dataDir_; }
  void OpenURL(const std::string& address);
  const std::vector<std::string>& openedAddresses() const { return openedAddresses_; }
  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }
  void SetScreenSize(int width, int height);
  // The device's orientation when one was reported, else portrait or landscape by size.
  ScreenOrientation orientation() const;
  void SetReportedOrientation(std::optional<ScreenOrientation> orientation) {
    reportedOrientation_ = orientation;
  }
  SettingsStore& settings();

  // --- services ----------------------------------------------------------------
  template <class S>
  S& Service() {
    auto it = services_.find(std::type_index(typeid(S)));
    if (it != services_.end()) return static_cast<S&>(*it->second);
    auto service = std::make_unique<S>(*this);
    S& ref = *service;
    services_.emplace(std::type_index(typeid(S)), std::move(service));
    serviceOrder_.push_back(&ref);
    return ref;
  }
  template <class S>
  S* FindService() {
    auto it = services_.find(std::type_index(typeid(S)));
    return it == services_.end() ? nullptr : static_cast<S*>(it->second.get());
  }

  // --- engine internals used by components ------------------------------------
  RoutineHandle StartRoutine(Component& owner, std::string name, Routine routine);
  void StopRoutines(const Component& owner, std::string_view name);
  void StopRoutine(const RoutineHandle& handle);
  void StopAllRoutines(const Component& owner);
  void AddAsync(AsyncTask::Handle handle);
  void ScheduleInvoke(Component& owner, std::string_view operation, double delay, double repeat);
  void CancelInvokes(const Component& owner, std::string_view operation);
  void CancelAllInvokes(const Component& owner);
  bool IsInvoking(const Component& owner, std::string_view operation) const;

 private:
  friend class GameObject;
  friend class Component;
  friend class Transform;
  struct RunningRoutine;
  struct ScheduledCall;
  struct AsyncEntry;
  struct DelayedDestroy;

  // First, so that it outlives everything that may hold a place in it.
  MoveJournal moves_;

  void OnAttached(Component& component);
  void RegisterComponent(Component& component);
  // RegisterComponent once the services the component needs exist.
  void JoinServices(Component& component);
  void UnregisterComponent(Component& component);
  void CompactUpdatables();
  void ForEachActiveComponent(const std::function<void(Component&)>& visit);
  // Pre-order over the live scene; visit returns false to stop.
  void WalkLiveObjects(bool activeOnly, const std::function<bool(GameObject&)>& visit) const;
  void ActivateTree(GameObject& root);
  void Awaken(Component& component);
  void NotifyEnabled(Component& component);
  void NotifyDisabled(Component& component);
  void DeactivateObject(GameObject& object);
  void DestroyTree(GameObject& object);
  void DestroyComponentNow(Component& component);
  void ReleasePending();
  void RunPhase(FramePhase phase);
  void StartPending();
  void RunUpdates(std::uint32_t hook);
  void TickScheduler();
  void TickRoutines(bool endOfFrame);
  void TickAsync();
  void TickDelayedDestroys();
  // Something ran in this frame: the next one comes without a wait.
  void NoteWork() { frameBusy_ = true; }
  void UnloadForPendingScene();
  void BuildPendingScene();
  bool ResumeRoutine(RunningRoutine& routine);
  // The world pose the copy of a single original gets before its hooks run.
  struct Placement {
    Vec3 position;
    Quat rotation;
  };
  std::vector<GameObject*> InstantiateTrees(const std::vector<GameObject*>& originals,
                                            Transform* parent, bool keepNames,
                                            const Placement* placement);
  // What a copy in progress has noted on the originals, forgotten when it goes.
  struct CopyNotes {
    std::vector<Object*> originals;
    std::vector<Object*> copies;  // by the index noted on their original
    void Note(Object& original, Object& copy);
    void Forget();
    ~CopyNotes();
  };
  // What a copy in progress lists as it clones: its objects and components in pre-order,
  // the components whose fields may hold references, and one component of each type.
  struct CopyTarget {
    bool isTemplate = false;
    std::vector<GameObject*> objects;
    std::vector<Component*> components;
    std::vector<Component*> referrers;
    std::vector<std::pair<const std::type_info*, Component*>> kinds;
    void Collect(Component& clone);
  };
  std::shared_ptr<GameObject> CloneTree(GameObject& source, CopyTarget& target, bool aboveActive,
                                        CopyNotes& notes);

  friend class EditScope;
  EngineConfig config_;
  int editScopes_ = 0;
  std::unique_ptr<Clock> clock_;
  std::filesystem::path dataDir_;
  std::mt19937 random_;
  std::vector<std::shared_ptr<GameObject>> roots_;
  std::vector<std::shared_ptr<GameObject>> templates_;
  std::vector<std::shared_ptr<Object>> pendingRelease_;
  std::vector<std::pair<Component*, std::uint32_t>> updatables_;
  std::vector<Ref<Component>> pendingStart_;
  std::vector<std::unique_ptr<RunningRoutine>> routines_;
  std::vector<std::unique_ptr<ScheduledCall>> calls_;
  std::vector<std::unique_ptr<AsyncEntry>> async_;
  std::vector<DelayedDestroy> delayedDestroys_;
  std::vector<std::pair<std::string, SceneBuilder>> scenes_;
  std::optional<int> pendingScene_;
  std::optional<int> sceneToBuild_;
  SceneInfo activeScene_;
  std::unordered_map<std::type_index, std::unique_ptr<EngineService>> services_;
  std::vector<EngineService*> serviceOrder_;
  std::unique_ptr<SettingsStore> settings_;
  // The objects and the components of the last copy of each template copied, by the
  // template's instance id: what a copy of it reserves.
  std::unordered_map<std::uint64_t, std::pair<std::size_t, std::size_t>> copySizes_;
  std::vector<std::string> openedAddresses_;
  std::int64_t frameCount_ = 0;
  bool stepping_ = false;     // inside Step: what runs now belongs to frame frameCount_
  bool tearingDown_ = false;  // the destructor runs: services hear no removals
  double time_ = 0;
  double deltaTime_ = 0;
  double lastFrameClock_ = 0;
  std::uint64_t changeCounter_ = 1;
  std::uint64_t stateCounter_ = 1;
  StateJournal stateJournal_;
  // What SecondsUntilDue knows of the frame run last.
  std::uint64_t frameStartChange_ = 0;
  bool frameBusy_ = false;
  bool frameRequested_ = false;
  int screenWidth_;
  int screenHeight_;
  std::optional<ScreenOrientation> reportedOrientation_;
};

// While it lives, the engine edits as the content tools' engine does: objects are created,
// enabled, disabled and destroyed without running any component hook, and nothing starts
// or updates. Objects made inside the scope are meant to be stored and destroyed inside it
// (a component made in it never gets its Awake, Start or OnEnable).
class EditScope {
 public:
  explicit EditScope(Engine& engine) : engine_(engine) { ++engine_.editScopes_; }
  ~EditScope() { --engine_.editScopes_; }
  EditScope(const EditScope&) = delete;
  EditScope& operator=(const EditScope&) = delete;

 private:
  Engine& engine_;
};

// ---- facades that read like the rest of the game code ---------------------------

struct Time {
  static float deltaTime() { return static_cast<float>(Engine::Current().deltaTime()); }
  static float time() { return static_cast<float>(Engine::Current().time()); }
  static double realtimeSinceStartup() { return Engine::Current().realtimeSinceStartup(); }
  static std::int64_t frameCount() { return Engine::Current().frameCount(); }
};

struct Random {
  static int Range(int min, int max) { return Engine::Current().RandomRange(min, max); }
  static float Range(float min, float max) { return Engine::Current().RandomRange(min, max); }
};

struct SceneManager {
  static bool LoadScene(int buildIndex) { return Engine::Current().LoadScene(buildIndex); }
  static bool LoadScene(std::string_view name) { return Engine::Current().LoadScene(name); }
  static SceneInfo GetActiveScene() { return Engine::Current().activeScene(); }
  static int sceneCountInBuildSettings() { return Engine::Current().sceneCount(); }
};

struct Application {
  static const std::string& identifier() { return Engine::Current().identifier(); }
  static std::string persistentDataPath() {
    return Engine::Current().persistentDataPath().string();
  }
  static void OpenURL(const std::string& address) { Engine::Current().OpenURL(address); }
};

struct Screen {
  static int width() { return Engine::Current().screenWidth(); }
  static int height() { return Engine::Current().screenHeight(); }
  static ScreenOrientation orientation() { return Engine::Current().orientation(); }
};

// The stored 32-bit integer settings of the persistent data folder.
struct Settings {
  static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0);
  static void SetInt(std::string_view key, std::int32_t value);
  static bool HasKey(std::string_view key);
};

inline GameObject& Instantiate(GameObject& original, Transform* parent = nullptr) {
  return Engine::Current().Instantiate(original, parent);
}
inline GameObject& Instantiate(GameObject& original, const Vec3& position, const Quat& rotation,
                               Transform* parent = nullptr) {
  return Engine::Current().Instantiate(original, position, rotation, parent);
}
inline void Destroy(GameObject& object) {
  object.engine().Destroy(object);
}
inline void Destroy(Component& component) {
  component.engine().Destroy(component);
}
inline void Destroy(GameObject& object, float delaySeconds) {
  object.engine().Destroy(object, delaySeconds);
}
inline void DontDestroyOnLoad(GameObject& object) {
  object.engine().DontDestroyOnLoad(object);
}

// ---- the single-instance rules --------------------------------------------------

// What a newcomer does when a live instance already exists.
enum class OnDuplicate {
  RemoveComponent,  // removes its own component; its object stays
  RemoveObject,     // removes its own object
  Keep,             // stays, but does not become the instance
};

// Becomes the instance when there is no live one; returns false for a duplicate.
template <class T>
bool ClaimInstance(Ref<T>& instance, T& self, OnDuplicate rule) {
  if (T* live = instance.Get(); live && live != &self) {
    if (rule == OnDuplicate::RemoveComponent) Destroy(self);
    if (rule == OnDuplicate::RemoveObject) Destroy(self.gameObject());
    return false;
  }
  instance = Ref<T>(&self);
  return true;
}

// The last one created is the instance.
template <class T>
void TakeInstance(Ref<T>& instance, T& self) {
  instance = Ref<T>(&self);
}

}  // namespace gp

// The rest of this kind that game code uses, declared in its own headers.
#include "platform/core/object_io.h"
#include "platform/core/template_library.h"
