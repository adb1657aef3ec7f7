// Objects, templates, scenes and the application side of the engine.
#include "platform/engine.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "platform/core/contained.h"
#include "platform/core/engine_internal.h"
#include "platform/core/watched.h"
#include "platform/files.h"
#include "platform/settings.h"

namespace gp {
namespace {
// Set by the constructor and cleared at the end of the destructor, so hooks that run during
// teardown can still reach the engine.
Engine* gCurrent = nullptr;
// True on the thread that made the running engine: the one thread that runs it. Other
// threads (picture decoders, say) fill objects the engine does not hold yet, so their
// writes are nothing for it to note.
thread_local bool tEngineThread = false;

// Re-points references that name an object of the copied tree at its copy: each original
// notes where its copy is, so no map from originals to copies is needed.
class RemapVisitor final : public FieldVisitor {
 public:
  // Keeps a reference to the list, which therefore has to outlive the visitor.
  explicit RemapVisitor(const std::vector<Object*>& copies) : copies_(copies) {}
  void Reference(std::string_view, RefAccess& ref) override {
    const Object* target = ref.Target();
    // The index means something only while the note is set. A target outside the copied trees has
    // no note, so the copy goes on sharing it with the original.
    if (target && target->CopyNoted()) ref.Assign(copies_[target->CopyIndex()]->shared_from_this());
  }

 private:
  const std::vector<Object*>& copies_;
};

}  // namespace

// A variable that is set but empty counts as unset. With only HOME=/home/player the result is
// /home/player/.local/share/gempaint.
std::filesystem::path DefaultDataFolder() {
  std::filesystem::path base;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = std::filesystem::path(home) / ".local" / "share";
  } else {
    base = std::filesystem::temp_directory_path();
  }
  return base / "gempaint";
}

SteadyClock::SteadyClock()
    : startNanoseconds_(std::chrono::duration_cast<std::chrono::nanoseconds>(
                            std::chrono::steady_clock::now().time_since_epoch())
                            .count()) {}

double SteadyClock::Now() {
  const auto now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                       std::chrono::steady_clock::now().time_since_epoch())
                       .count();
  // The subtraction is done in whole nanoseconds before the conversion, since a double holds these
  // exactly only up to 2^53, about 104 days' worth.
  return static_cast<double>(now - startNanoseconds_) * 1e-9;
}

Engine::Engine(EngineConfig config)
    : config_(std::move(config)),
      random_(config_.seed),
      screenWidth_(config_.screenWidth),
      screenHeight_(config_.screenHeight) {
  // Throwing here means the destructor does not run for this object, so gCurrent still names the
  // engine that was there first.
  if (gCurrent) throw std::logic_error("only one Engine may live at a time");
  gCurrent = this;
  tEngineThread = true;
  if (config_.virtualClock) {
    clock_ = std::make_unique<VirtualClock>(config_.frameSeconds);
  } else {
    clock_ = std::make_unique<SteadyClock>();
  }
  lastFrameClock_ = clock_->Now();
  dataDir_ = config_.dataDir.empty() ? DefaultDataFolder() : config_.dataDir;
  std::error_code error;
  std::filesystem::create_directories(dataDir_, error);
  // A missing data folder is logged and does not stop the engine from starting.
  if (error) {
    Log::Error("Cannot create the persistent data folder " + dataDir_.string() + ": " +
               error.message());
  } else {
    // Of settings and saves whose writing was cut short.
    RemoveStaleTemporaries(dataDir_, TempNaming::Fixed, {"settings.json", ".save"});
  }
}

Engine::~Engine() {
  // Suspended routines go first, while the components and services their frames may refer to still
  // exist.
  for (auto& routine : routines_) {
    if (routine->handle) routine->handle.destroy();
  }
  routines_.clear();
  for (auto& entry : async_) {
    if (entry->handle) entry->handle.destroy();
  }
  async_.clear();
  calls_.clear();
  // Everything goes and the services go right after it: the components' hooks still run,
  // but no service is told of each component leaving (work nobody would see, a fifth of
  // the board tool's run at 128 x 128).
  tearingDown_ = true;
  // A copy, since the OnDisable and OnDestroy hooks called below may change roots_ during the
  // loop.
  auto roots = roots_;
  for (auto& root : roots)
    DestroyTree(*root);
  ReleasePending();
  roots_.clear();
  templates_.clear();
  pendingRelease_.clear();
  services_.clear();
  serviceOrder_.clear();
  settings_.reset();
  gCurrent = nullptr;
  tEngineThread = false;
}

Engine& Engine::Current() {
  if (!gCurrent) throw std::logic_error("no Engine is running");
  return *gCurrent;
}

Engine* Engine::CurrentOrNull() {
  return gCurrent;
}

void NoteWatchedWrite(const void* at) {
  // The thread flag is tested first, so a thread without it does not read gCurrent here.
  if (tEngineThread && gCurrent) gCurrent->NoteStateChange(at);
}

// ---- objects ----------------------------------------------------------------------

GameObject& Engine::CreateGameObject(std::string name) {
  auto object = std::make_shared<GameObject>(*this, std::move(name), false);
  roots_.push_back(object);
  NoteChange();
  return *object;
}

GameObject& Engine::CreateTemplate(std::string name) {
  auto object = std::make_shared<GameObject>(*this, std::move(name), true);
  templates_.push_back(object);
  return *object;
}

void Engine::ReleaseTemplate(GameObject& templateRoot) {
  // Only the root of a template can be released; a live object or a child inside a template is
  // left as it is.
  if (!templateRoot.isTemplate() || templateRoot.transform().parent()) return;
  copySizes_.erase(templateRoot.InstanceId());
  templateRoot.MarkDestroyed();
  // Keeps the object alive until the function returns, even when the list held the last other
  // reference.
  auto self = std::static_pointer_cast<GameObject>(templateRoot.shared_from_this());
  templates_.erase(std::remove(templates_.begin(), templates_.end(), self), templates_.end());
}

// The index stored in the original is the copy's position in copies: the third pair noted gets
// index 2. RemapVisitor looks the copy up by it, so nothing may be removed from or reordered in
// copies before the references are re-pointed.
void Engine::CopyNotes::Note(Object& original, Object& copy) {
  original.copyNoted_ = true;
  original.copyIndex_ = static_cast<std::uint32_t>(copies.size());
  originals.push_back(&original);
  copies.push_back(&copy);
}

void Engine::CopyNotes::Forget() {
  for (Object* original : originals)
    original->copyNoted_ = false;
  // Emptying the list makes a second call harmless: InstantiateTrees calls this before hooks run,
  // and the destructor calls it again.
  originals.clear();
}

Engine::CopyNotes::~CopyNotes() {
  Forget();
}

// Sorts each clone into the lists InstantiateTrees works through later: all components, those
// whose fields may need re-pointing, and one example of each concrete type. Ten clones of one type
// add ten components but a single kind.
void Engine::CopyTarget::Collect(Component& clone) {
  components.push_back(&clone);
  if (clone.MayHoldReferences()) referrers.push_back(&clone);
  const std::type_info* type = &typeid(clone);
  if (std::none_of(kinds.begin(), kinds.end(),
                   [&](const auto& kind) { return kind.first == type; }))
    kinds.emplace_back(type, &clone);
}

// Copies one object, then its components, then its children by recursion. Members are written
// directly, so nothing is announced and no hook runs. The returned copy has no parent and is in no
// engine list yet; the caller attaches it. References in the clones' fields are not re-pointed
// here either, since their targets may not have been copied yet.
std::shared_ptr<GameObject> Engine::CloneTree(GameObject& source, CopyTarget& target,
                                              bool aboveActive, CopyNotes& notes) {
  auto copy = std::make_shared<GameObject>(*this, source.name, target.isTemplate);
  notes.Note(source, *copy);
  target.objects.push_back(copy.get());
  copy->tag = source.tag;
  copy->layer_ = source.layer_;
  copy->activeSelf_ = source.activeSelf_;
  // Worked out on the way down: under an inactive parent the copy is inactive in the hierarchy
  // even if its own activeSelf_ is true.
  copy->activeInHierarchy_ = aboveActive && source.activeSelf_;
  const Transform& from = source.transform();
  copy->transform_.localPosition_ = from.localPosition_;
  copy->transform_.localRotation_ = from.localRotation_;
  copy->transform_.localScale_ = from.localScale_;
  copy->components_.reserve(source.components_.size());
  for (const auto& component : source.components_) {
    // Destroyed components stay in the list until ReleasePending, so they have to be passed over
    // here, as destroyed children are below.
    if (component->IsDestroyed()) continue;
    auto clone = component->Clone();
    clone->gameObject_ = copy.get();
    notes.Note(*component, *clone);
    target.Collect(*clone);
    copy->components_.push_back(std::move(clone));
  }
  copy->transform_.children_.reserve(source.transform_.children_.size());
  for (const auto& child : source.transform_.children_) {
    if (child->IsDestroyed()) continue;
    auto childCopy = CloneTree(*child, target, copy->activeInHierarchy_, notes);
    childCopy->transform_.parent_ = &copy->transform_;
    copy->transform_.children_.push_back(std::move(childCopy));
  }
  return copy;
}

GameObject& Engine::Instantiate(GameObject& original, Transform* parent) {
  return *InstantiateTrees({&original}, parent, false, nullptr).front();
}

GameObject& Engine::Instantiate(GameObject& original, const Vec3& position, const Quat& rotation,
                                Transform* parent) {
  const Placement placement{position, rotation};
  return *InstantiateTrees({&original}, parent, false, &placement).front();
}

std::vector<GameObject*> Engine::InstantiateScene(const std::vector<GameObject*>& originals) {
  return InstantiateTrees(originals, nullptr, true, nullptr);
}

// The shared path of all copying. The trees are cloned first and their references re-pointed
// together, so a reference from one scene root to another ends at the other's copy. Then the
// copies are attached and placed, their components join the services, and the hooks run last. Each
// stage relies on the one before it being done for every tree.
std::vector<GameObject*> Engine::InstantiateTrees(const std::vector<GameObject*>& originals,
                                                  Transform* parent, bool keepNames,
                                                  const Placement* placement) {
  CopyTarget target;
  // A copy made under a template's object becomes part of that template, so it joins no services
  // and runs no hooks.
  target.isTemplate = parent ? parent->gameObject().isTemplate() : false;
  const bool isTemplate = target.isTemplate;
  const bool parentActive = parent ? parent->gameObject().activeInHierarchy() : true;
  // The size of the last copy of the same templates, if any; a first copy grows as it goes.
  std::size_t objects = 0, components = 0;
  for (GameObject* original : originals) {
    if (auto it = copySizes_.find(original->InstanceId()); it != copySizes_.end()) {
      objects += it->second.first;
      components += it->second.second;
    }
  }
  // The notes on the originals go once the references are re-pointed, whatever happens
  // on the way.
  CopyNotes notes;
  notes.originals.reserve(objects + components);
  notes.copies.reserve(objects + components);
  target.objects.reserve(objects);
  target.components.reserve(components);
  std::vector<std::shared_ptr<GameObject>> copies;
  for (GameObject* original : originals) {
    const std::size_t objectsBefore = target.objects.size();
    const std::size_t componentsBefore = target.components.size();
    copies.push_back(CloneTree(*original, target, parentActive, notes));
    // A copy of 'Gem' is named 'Gem(Clone)'; scene loads keep the authored name.
    if (!keepNames) copies.back()->name = original->name + "(Clone)";
    if (original->isTemplate_) {
      // The lists grow across all originals, so the size of one tree is a difference: 3 objects
      // before and 8 after store 5.
      copySizes_[original->InstanceId()] = {target.objects.size() - objectsBefore,
                                            target.components.size() - componentsBefore};
    }
  }

  RemapVisitor remap(notes.copies);
  for (Component* component : target.referrers)
    component->Fields(remap);
  // Before any hook runs: a copy made from a hook notes afresh.
  notes.Forget();

  // The services a copy needs (asked of one component of each type) are made while it is
  // not in the scene yet, so that none of them finds it there when it starts and each
  // hears of every component once, as they join below.
  if (!isTemplate) {
    for (const auto& kind : target.kinds)
      kind.second->EnsureServices(*this);
  }

  std::vector<GameObject*> result;
  for (auto& copy : copies) {
    copy->transform_.parent_ = parent;
    if (parent) {
      parent->children_.push_back(copy);
    } else {
      (isTemplate ? templates_ : roots_).push_back(copy);
    }
    copy->transform_.worldDirty_ = false;
    copy->transform_.MarkDirty();
    result.push_back(copy.get());
  }
  // The copy has its world pose before any of its hooks runs.
  if (placement) {
    // Just the first copy is placed, which is enough because the overload that passes a placement
    // copies a single original.
    result.front()->transform_.SetPosition(placement->position);
    result.front()->transform_.SetRotation(placement->rotation);
  }
  if (!isTemplate) {
    // Every component joins before any hook runs, so that no hook sees a half-made copy.
    for (Component* component : target.components)
      JoinServices(*component);
    // Raw pointers are safe here: destruction is deferred to the end of the frame.
    for (GameObject* object : target.objects) {
      // Asked again for each object, because a hook of an earlier one may have destroyed or
      // deactivated it.
      if (!object->IsDestroyed() && object->activeInHierarchy_) ActivateTree(*object);
    }
  }
  return result;
}

// Registration comes before the hooks. Awake may disable or destroy the component, so both are
// checked again after it: one that calls SetEnabled(false) in Awake gets no OnEnable.
void Engine::OnAttached(Component& component) {
  RegisterComponent(component);
  if (component.gameObject_->activeInHierarchy_) {
    Awaken(component);
    if (component.enabled_ && !component.IsDestroyed()) NotifyEnabled(component);
  }
}

void Engine::Awaken(Component& component) {
  if (component.awoken_) return;
  // Set before the hook, so that enabling the component from inside Awake does not run Awake a
  // second time. Edit mode sets the flag too, though it runs no hook.
  component.awoken_ = true;
  if (!editMode()) RunContained(component, "Awake", [&] { component.Awake(); });
}

// Handles the components of this one object and does not go down to its children; InstantiateTrees
// calls it for every object of a copy.
void Engine::ActivateTree(GameObject& object) {
  // Looping by index and holding a shared pointer lets a hook add components to this object: the
  // vector may move, but the component in hand stays valid.
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    auto component = object.components_[i];
    if (component->IsDestroyed()) continue;
    Awaken(*component);
    if (component->enabled_ && !component->IsDestroyed() && object.activeInHierarchy_)
      NotifyEnabled(*component);
  }
}

// Safe to call repeatedly, as a component already announced returns at once. Services hear of the
// component before its own OnEnable runs, so the hook can count on them knowing it.
void Engine::NotifyEnabled(Component& component) {
  if (component.enableNotified_) return;
  Awaken(component);
  if (component.IsDestroyed()) return;
  // Set before the calls below, so that a component disabling itself in OnEnable gets a matching
  // NotifyDisabled, which ignores components not marked here.
  component.enableNotified_ = true;
  for (std::size_t i = 0; i < serviceOrder_.size(); ++i)
    serviceOrder_[i]->OnComponentEnabled(component);
  if (editMode()) return;
  RunContained(component, "OnEnable", [&] { component.OnEnable(); });
  if (component.started_) return;
  if (component.HookMask() == 0) {
    component.started_ = true;  // nothing to start and nothing to update
  } else {
    // Start is not called here; the component is queued for it.
    pendingStart_.emplace_back(&component);
  }
}

void Engine::NotifyDisabled(Component& component) {
  if (!component.enableNotified_) return;
  // Cleared first, so a hook that leads back here finds nothing left to announce.
  component.enableNotified_ = false;
  // The teardown test makes this loop end at once during engine shutdown, while OnDisable below
  // still runs.
  for (std::size_t i = 0; i < serviceOrder_.size() && !tearingDown_; ++i)
    serviceOrder_[i]->OnComponentDisabled(component);
  if (!editMode()) RunContained(component, "OnDisable", [&] { component.OnDisable(); });
}

void Engine::DeactivateObject(GameObject& object) {
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    auto component = object.components_[i];
    NotifyDisabled(*component);
    // Done for disabled components too, since disabling a component leaves its routines running.
    StopAllRoutines(*component);
  }
}

// Ends the life of an object and everything below it, parent before children, without unlinking
// anything. The objects stay in their lists until ReleasePending, so pointers to them hold for
// now.
void Engine::DestroyTree(GameObject& object) {
  if (object.IsDestroyed()) return;
  // Marked before any hook runs, so a hook that destroys the same object again returns straight
  // away.
  object.MarkDestroyed();
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    auto component = object.components_[i];
    // A component destroyed on its own earlier has had its hooks already.
    if (!component->IsDestroyed()) DestroyComponentNow(*component);
  }
  for (std::size_t i = 0; i < object.transform_.children_.size(); ++i) {
    auto child = object.transform_.children_[i];
    DestroyTree(*child);
  }
  NoteChange();
}

void Engine::DestroyComponentNow(Component& component) {
  NotifyDisabled(component);
  // A component that never awoke, such as one on an object that was never active, gets no
  // OnDestroy.
  if (component.awoken_ && !editMode())
    RunContained(component, "OnDestroy", [&] { component.OnDestroy(); });
  component.MarkDestroyed();
  UnregisterComponent(component);
  // Last, so that routines started by the hooks above are stopped as well.
  StopAllRoutines(component);
}

void Engine::Destroy(GameObject& object) {
  if (object.IsDestroyed()) return;
  if (object.isTemplate_) {
    // No hooks ran for a template's components, so there are none to pair with and the mark is
    // enough.
    object.MarkDestroyed();
  } else {
    DestroyTree(object);
  }
  // Just the top object is queued; its children are owned by it and go when it does.
  pendingRelease_.push_back(object.shared_from_this());
}

void Engine::Destroy(Component& component) {
  if (component.IsDestroyed()) return;
  if (component.gameObject_->isTemplate_) {
    component.MarkDestroyed();
  } else {
    DestroyComponentNow(component);
  }
  NoteChange();
  pendingRelease_.push_back(component.shared_from_this());
}

void Engine::Destroy(GameObject& object, float delaySeconds) {
  // A zero or negative delay destroys at once. Otherwise the due time is absolute: at time 10 a
  // delay of 0.5 is stored as 10.5.
  if (delaySeconds <= 0) {
    Destroy(object);
    return;
  }
  delayedDestroys_.push_back({Ref<GameObject>(&object), time_ + delaySeconds});
}

void Engine::DontDestroyOnLoad(GameObject& object) {
  // Marking the root instead would carry everything authored beside the object along.
  if (object.transform().parent()) {
    Log::Warning(
        "DontDestroyOnLoad only works for root GameObjects or components on root "
        "GameObjects; '" +
        object.name + "' has a parent and is not kept");
    return;
  }
  // Read by UnloadForPendingScene, which passes over roots that carry it.
  object.dontDestroyOnLoad_ = true;
}

void Engine::ReleasePending() {
  // Everything stays alive in `pending` until every detach is done.
  std::vector<std::shared_ptr<Object>> pending;
  // Anything queued while this runs lands in the emptied list and waits for the next call.
  pending.swap(pendingRelease_);
  for (auto& item : pending) {
    if (auto* object = dynamic_cast<GameObject*>(item.get())) {
      // Children leave through their parent, roots through the list that owns them. The parent may
      // be in pending itself and is still alive in that case.
      if (Transform* parent = object->transform_.parent_) {
        parent->DetachChild(*object);
        object->transform_.parent_ = nullptr;
      } else {
        auto& list = object->isTemplate_ ? templates_ : roots_;
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [&](const auto& r) { return r.get() == object; }),
                   list.end());
      }
    } else if (auto* component = dynamic_cast<Component*>(item.get())) {
      auto& list = component->gameObject_->components_;
      list.erase(std::remove_if(list.begin(), list.end(),
                                [&](const auto& c) { return c.get() == component; }),
                 list.end());
    }
  }
  // Comes before the clear, while the removed components still exist.
  CompactUpdatables();
  pending.clear();
}

std::vector<GameObject*> Engine::RootObjects() const {
  std::vector<GameObject*> roots;
  roots.reserve(roots_.size());
  for (const auto& root : roots_) {
    if (!root->IsDestroyed()) roots.push_back(root.get());
  }
  return roots;
}

// Visits parents before their children, in list order, until visit returns false. A destroyed
// object, or an inactive one when activeOnly is set, is skipped with everything below it. The
// stack holds plain pointers, so visit must not cause objects to be released.
void Engine::WalkLiveObjects(bool activeOnly, const std::function<bool(GameObject&)>& visit) const {
  std::vector<GameObject*> stack;
  for (auto it = roots_.rbegin(); it != roots_.rend(); ++it)
    stack.push_back(it->get());
  while (!stack.empty()) {
    GameObject* object = stack.back();
    stack.pop_back();
    if (object->IsDestroyed() || (activeOnly && !object->activeInHierarchy())) continue;
    if (!visit(*object)) return;
    auto& children = object->transform_.children_;
    // Pushed in reverse because the stack hands back the last one first: for children A and B, B
    // goes in before A, and A is visited first.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
      stack.push_back(it->get());
  }
}

void Engine::VisitLiveComponents(const std::function<void(Component&)>& visit) const {
  WalkLiveObjects(false, [&](GameObject& object) {
    // A range loop over the live vector, so visit must not add or remove components of the object
    // being visited.
    for (auto& c : object.components_) {
      if (!c->IsDestroyed()) visit(*c);
    }
    return true;
  });
}

// Finds the first match in hierarchy order among active objects; an inactive one is not found by
// name. Returns nullptr when there is none.
GameObject* Engine::Find(std::string_view name) const {
  GameObject* found = nullptr;
  WalkLiveObjects(true, [&](GameObject& object) {
    if (object.name == name) found = &object;
    return found == nullptr;
  });
  return found;
}

// ---- scenes -----------------------------------------------------------------------

int Engine::AddScene(std::string name, SceneBuilder builder) {
  scenes_.emplace_back(std::move(name), std::move(builder));
  // The build index is the position in the order of AddScene calls, starting at 0.
  return static_cast<int>(scenes_.size()) - 1;
}

bool Engine::LoadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= sceneCount()) {
    Log::Error("Scene with build index " + std::to_string(buildIndex) +
               " couldn't be loaded because it has not been added to the build settings");
    return false;
  }
  // Loading is only requested here. The current scene stays until UnloadForPendingScene, and a
  // later request before then replaces this one.
  pendingScene_ = buildIndex;
  return true;
}

bool Engine::LoadScene(std::string_view name) {
  for (int i = 0; i < sceneCount(); ++i) {
    // When scenes share a name, the one added first is loaded.
    if (scenes_[static_cast<std::size_t>(i)].first == name) return LoadScene(i);
  }
  Log::Error("Scene '" + std::string(name) +
             "' couldn't be loaded because it has not been added to the build settings");
  return false;
}

// First half of a scene change: takes the request, clears out the old scene and leaves the index
// for BuildPendingScene. Roots marked by DontDestroyOnLoad stay in place.
void Engine::UnloadForPendingScene() {
  if (!pendingScene_) return;
  const int index = *pendingScene_;
  // Cleared before any hook runs, so a LoadScene call from an OnDestroy is kept as a new request.
  pendingScene_.reset();
  NoteWork();
  auto roots = roots_;
  for (auto& root : roots) {
    if (!root->dontDestroyOnLoad_ && !root->IsDestroyed()) Destroy(*root);
  }
  // Unlinks the old objects now, so the next scene is not built beside destroyed ones.
  ReleasePending();
  activeScene_ = {index, scenes_[static_cast<std::size_t>(index)].first};
  sceneToBuild_ = index;
}

void Engine::BuildPendingScene() {
  if (!sceneToBuild_) return;
  const int index = *sceneToBuild_;
  // Cleared before the builder runs, so one request builds one time.
  sceneToBuild_.reset();
  scenes_[static_cast<std::size_t>(index)].second(*this);
}

// ---- notices, random numbers, application -----------------------------------------

void Engine::NotifyFocus(bool hasFocus) {
  NoteWork();
  ForEachActiveComponent([&](Component& c) {
    RunContained(c, "OnApplicationFocus", [&] { c.OnApplicationFocus(hasFocus); });
  });
}

void Engine::NotifyPause(bool paused) {
  NoteWork();
  ForEachActiveComponent([&](Component& c) {
    RunContained(c, "OnApplicationPause", [&] { c.OnApplicationPause(paused); });
  });
}

void Engine::NotifyQuit() {
  // Each hook is contained by itself, so one component that throws while saving does not cost the
  // others their turn.
  ForEachActiveComponent(
      [&](Component& c) { RunContained(c, "OnApplicationQuit", [&] { c.OnApplicationQuit(); }); });
}

int Engine::RandomRange(int min, int max) {
  // The upper end is excluded: (0, 3) gives 0, 1 or 2. An empty or reversed range returns min
  // without drawing, which leaves the random sequence where it was.
  if (max <= min) return min;
  std::uniform_int_distribution<int> draw(min, max - 1);
  return draw(random_);
}

float Engine::RandomRange(float min, float max) {
  // Both ends are reachable: a 24-bit fraction in [0, 1].
  const std::uint32_t bits = random_() >> 8;
  // Whole numbers of 24 bits are exact in a float, so the largest, 16777215, divides to exactly 1
  // and reaches max.
  const float fraction = static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
  return min + (max - min) * fraction;
}

void Engine::OpenURL(const std::string& address) {
  // Recorded whether or not opening succeeds, and also when no handler is configured.
  openedAddresses_.push_back(address);
  if (config_.openAddress && !config_.openAddress(address)) {
    Log::Error("Could not open the address " + address);
  }
}

void Engine::SetScreenSize(int width, int height) {
  screenWidth_ = width;
  screenHeight_ = height;
  NoteChange();
}

ScreenOrientation Engine::orientation() const {
  // A reported orientation wins over the one worked out from the size, where a square screen such
  // as 600 by 600 counts as portrait.
  if (reportedOrientation_) return *reportedOrientation_;
  return screenHeight_ >= screenWidth_ ? ScreenOrientation::Portrait : ScreenOrientation::Landscape;
}

SettingsStore& Engine::settings() {
  // Created on first use, inside the data folder the constructor settled on.
  if (!settings_) settings_ = std::make_unique<SettingsStore>(dataDir_ / "settings.json");
  return *settings_;
}

// These static calls use the running engine's store and throw std::logic_error through Current()
// when there is none.
std::int32_t Settings::GetInt(std::string_view key, std::int32_t defaultValue) {
  return Engine::Current().settings().GetInt(key, defaultValue);
}
void Settings::SetInt(std::string_view key, std::int32_t value) {
  Engine::Current().settings().SetInt(key, value);
}
bool Settings::HasKey(std::string_view key) {
  return Engine::Current().settings().HasKey(key);
}

}  // namespace gp
