#pragma once
// Small components that record what the engine does to them.
#include <string>
#include <vector>

#include "platform/engine.h"

namespace gp::testing {

// Every hook appends "<name>.<Hook>" to a shared journal.
class Recorder : public Component {
  GP_COMPONENT(Recorder)
 public:
  std::string label = "r";
  std::vector<std::string>* journal = nullptr;
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* hook) {
    if (journal) journal->push_back(label + "." + hook);
  }
};

// A manager with the usual rule: a second live instance removes its own component.
class Manager : public Component {
  GP_COMPONENT(Manager)
 public:
  static inline Ref<Manager> Instance;
  int value = 0;
  void Awake() override { ClaimInstance(Instance, *this, OnDuplicate::RemoveComponent); }
  void Fields(FieldVisitor& v) override { Field(v, "value", value); }
};

// A manager that survives scene loads; a later duplicate removes its own object.
class Survivor : public Component {
  GP_COMPONENT(Survivor)
 public:
  static inline Ref<Survivor> Instance;
  void Awake() override {
    ClaimInstance(Instance, *this, OnDuplicate::RemoveObject);
    DontDestroyOnLoad(gameObject());
  }
};

// Holds references, to test how template copies treat them.
class Linker : public Component {
  GP_COMPONENT(Linker)
 public:
  Ref<GameObject> target;
  Ref<Linker> peer;
  std::vector<Ref<GameObject>> targets;
  int count = 0;
  void Fields(FieldVisitor& v) override {
    Field(v, "target", target);
    Field(v, "peer", peer);
    Field(v, "targets", targets);
    Field(v, "count", count);
  }
};

// Counts calls of its named operations; `tally`, when set, counts the ticks too and
// outlives the component (a destroyed component's own fields must not be read).
class Ticker : public Component {
  GP_COMPONENT(Ticker)
 public:
  int ticks = 0;
  int pings = 0;
  int* tally = nullptr;
  void Operations(OperationList& ops) override {
    ops.Add("Tick", [this] {
      ++ticks;
      if (tally) ++*tally;
    });
    ops.Add("Ping", [this] { ++pings; });
  }
};

}  // namespace gp::testing
