/*
 * Gives components their link to the engine that runs them, and keeps the table that creates them
 * by type name. Coroutine and delayed-call requests are passed on through the owning object to its
 * engine, with the component named as the owner, so they need an attached component. Enabling is
 * the one piece of state handled here: the flag changes first, and the engine hears of it only for
 * a live object that is active.
 */
#include "platform/core/component.h"

#include <map>

#include "platform/engine.h"

namespace gp {

void OperationList::Add(std::string_view name, std::function<void()> operation) {
  operations_.emplace_back(std::string(name), std::move(operation));
}

const std::function<void()>* OperationList::Find(std::string_view name) const {
  for (const auto& [n, op] : operations_) {
    // The first entry wins if a name was added twice. The pointer leads into the vector, so a
    // later Add may leave it dangling.
    if (n == name) return &op;
  }
  return nullptr;
}

namespace {
class ReferenceProbe final : public FieldVisitor {
 public:
  bool found = false;
  void Reference(std::string_view, RefAccess&) override { found = true; }
  void List(std::string_view, ListAccess&) override { found = true; }
};
}  // namespace

bool ProbeReferences(const Component& component) {
  ReferenceProbe probe;
  const_cast<Component&>(component).Fields(probe);  // the probe only looks
  return probe.found;
}

// The awoken, started and notified flags and the update slot keep their defaults, so a clone goes
// through its own lifecycle from the start.
Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

Transform& Component::transform() const {
  return gameObject_->transform();
}
Engine& Component::engine() const {
  return gameObject_->engine();
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && !IsDestroyed() && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // A detached or template component just keeps the flag, which its clones then take over.
  if (!gameObject_ || gameObject_->isTemplate() || IsDestroyed()) return;
  Engine& e = engine();
  e.NoteChange();
  if (!gameObject_->activeInHierarchy()) return;
  if (enabled) {
    e.NotifyEnabled(*this);
  } else {
    e.NotifyDisabled(*this);
  }
}

RoutineHandle Component::StartCoroutine(Routine routine) {
  return engine().StartRoutine(*this, {}, std::move(routine));
}
RoutineHandle Component::StartCoroutine(std::string name, Routine routine) {
  return engine().StartRoutine(*this, std::move(name), std::move(routine));
}
void Component::StopCoroutine(std::string_view name) {
  engine().StopRoutines(*this, name);
}
void Component::StopCoroutine(const RoutineHandle& routine) {
  engine().StopRoutine(routine);
}
void Component::StopAllCoroutines() {
  engine().StopAllRoutines(*this);
}

void Component::Invoke(std::string_view operation, float delaySeconds) {
  engine().ScheduleInvoke(*this, operation, delaySeconds, -1);
}
void Component::InvokeRepeating(std::string_view operation, float delaySeconds,
                                float repeatSeconds) {
  engine().ScheduleInvoke(*this, operation, delaySeconds, repeatSeconds);
}
void Component::CancelInvoke(std::string_view operation) {
  engine().CancelInvokes(*this, operation);
}
void Component::CancelInvoke() {
  engine().CancelAllInvokes(*this);
}
bool Component::IsInvoking(std::string_view operation) const {
  return engine().IsInvoking(*this, operation);
}

namespace {
std::map<std::string, ComponentRegistry::Factory, std::less<>>& Factories() {
  // Built on first use, because registrations run as static initialisers of other source files, in
  // no fixed order between them.
  static std::map<std::string, ComponentRegistry::Factory, std::less<>> factories;
  return factories;
}
}  // namespace

bool ComponentRegistry::AddFactory(std::string_view typeName, Factory factory) {
  // A name registered again replaces the earlier factory. The result is there to initialise the
  // static bool of GP_REGISTER_COMPONENT.
  Factories()[std::string(typeName)] = factory;
  return true;
}

std::shared_ptr<Component> ComponentRegistry::Create(std::string_view typeName) {
  auto& factories = Factories();
  auto it = factories.find(typeName);
  return it == factories.end() ? nullptr : it->second();
}

bool ComponentRegistry::Has(std::string_view typeName) {
  return Factories().find(typeName) != Factories().end();
}

}  // namespace gp
