// The engine's own costs: a frame of many updating objects, copying a large template,
// and saving and loading it.
#include <benchmark/benchmark.h>

#include "platform/engine.h"

namespace {

// The update is one multiply and one add, so the frame benchmark mostly shows what the engine
// spends on reaching each object.
class Spinner : public gp::Component {
  GP_COMPONENT(Spinner)
 public:
  float angle = 0;
  // Scaled by the frame's duration, so the rate is 90 per second at any frame length: a 0.02 s
  // frame adds 1.8. The sum is never wrapped.
  void Update() override { angle += 90.0f * gp::Time::deltaTime(); }
  void Fields(gp::FieldVisitor& v) override { gp::Field(v, "angle", angle); }
};
GP_REGISTER_COMPONENT(Spinner);

// Gives copying, saving and loading both kinds of field to handle: a reference to another object
// and a plain number.
class Holder : public gp::Component {
  GP_COMPONENT(Holder)
 public:
  gp::Ref<gp::GameObject> target;
  int value = 3;
  void Fields(gp::FieldVisitor& v) override {
    gp::Field(v, "target", target);
    gp::Field(v, "value", value);
  }
};
GP_REGISTER_COMPONENT(Holder);

gp::EngineConfig QuietConfig() {
  gp::Log::SetEcho(false);
  gp::EngineConfig config;
  config.dataDir = "/tmp/gempaint-bench";
  return config;
}

void BM_FrameOf10000UpdatingObjects(benchmark::State& state) {
  gp::Engine engine(QuietConfig());
  for (int i = 0; i < 10000; ++i)
    engine.CreateGameObject("o").AddComponent<Spinner>();
  // One step before the loop keeps first-frame work for the new objects out of the timing.
  engine.Step();
  for (auto _ : state)
    engine.Step();
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_FrameOf10000UpdatingObjects)->Unit(benchmark::kMillisecond);

// A 1,000-object template: 250 parents with three children each, every object with a
// component that refers to a sibling.
gp::GameObject& MakeTemplate(gp::Engine& engine) {
  auto& root = engine.CreateTemplate("Big");
  for (int i = 0; i < 249; ++i) {
    auto& parent = root.CreateChild("p");
    auto& holder = parent.AddComponent<Holder>();
    for (int c = 0; c < 3; ++c) {
      auto& child = parent.CreateChild("c");
      child.AddComponent<Holder>().target = gp::Ref<gp::GameObject>(&parent);
      // Overwritten on each pass, so the parent ends up referring to its third child, while all
      // three children refer back to the parent.
      holder.target = gp::Ref<gp::GameObject>(&child);
    }
  }
  return root;
}

void BM_Copy1000ObjectTemplate(benchmark::State& state) {
  gp::Engine engine(QuietConfig());
  auto& tmpl = MakeTemplate(engine);
  for (auto _ : state) {
    auto& copy = gp::Instantiate(tmpl);
    benchmark::DoNotOptimize(&copy);
    state.PauseTiming();
    // Destruction completes at the end of a frame, so the untimed step is needed to keep copies
    // from piling up between iterations.
    gp::Destroy(copy);
    engine.Step();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Copy1000ObjectTemplate)->Unit(benchmark::kMillisecond);

void BM_Save1000ObjectTemplate(benchmark::State& state) {
  gp::Engine engine(QuietConfig());
  auto& tmpl = MakeTemplate(engine);
  std::size_t bytes = 0;
  for (auto _ : state) {
    auto text = gp::SaveObjectTrees(engine, {&tmpl});
    bytes = text.size();
    benchmark::DoNotOptimize(text);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_Save1000ObjectTemplate)->Unit(benchmark::kMillisecond);

void BM_Load1000ObjectTemplate(benchmark::State& state) {
  gp::Engine engine(QuietConfig());
  // Saved once ahead of the loop, so only loading is timed.
  const auto text = gp::SaveObjectTrees(engine, {&MakeTemplate(engine)});
  for (auto _ : state) {
    auto result = gp::LoadObjectTrees(engine, text, true);
    state.PauseTiming();
    for (auto* root : result.roots)
      engine.ReleaseTemplate(*root);
    // The result goes out of scope after this, so its own teardown is timed, unlike the release of
    // its templates.
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Load1000ObjectTemplate)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
