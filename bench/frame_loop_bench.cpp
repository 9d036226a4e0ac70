// Cost of one frame of the engine loop with many objects, each with one updating component.
#include <benchmark/benchmark.h>

#include "platform/core/engine.h"

namespace {

struct Spinner : platform::Component {
  float angle = 0;
  void update() override {
    angle += 90.0f * time().deltaTime();
    transform().setLocalEulerAngles(platform::Vec3(0, angle, 0));
  }
};

void BM_FrameLoop(benchmark::State& state) {
  platform::Engine engine;
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    engine.activeScene().createObject("o" + std::to_string(i))->addComponent<Spinner>();
  }
  engine.frame(1.0 / 60);
  for (auto _ : state) engine.frame(1.0 / 60);
  state.SetLabel("time per frame, " + std::to_string(count) + " objects");
  state.counters["objects"] = static_cast<double>(count);
}

}  // namespace

BENCHMARK(BM_FrameLoop)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
