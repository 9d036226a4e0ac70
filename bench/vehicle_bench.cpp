// The player's bus on a flat floor: the cost of one second of driving (60 frames, 50 physics
// steps with 20 wheel sub-steps each, 100 drive ticks), with the Up key held.

#include <benchmark/benchmark.h>

#include <memory>

#include "game/vehicle/bus_physics.h"
#include "game/vehicle/simple_car_controller.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/prefs/preferences.h"

namespace {

void BM_BusDrivingSecond(benchmark::State& state) {
  platform::Preferences prefs;
  // Declared before the engine, so both the store and its scope outlive it when the locals are
  // destroyed in reverse order.
  platform::Preferences::Scope scope(prefs);
  platform::Engine engine;
  engine.addModule(std::make_unique<platform::PhysicsWorld>());
  auto* input = engine.addModule(std::make_unique<platform::Input>());
  platform::Scene& scene = engine.activeScene();
  auto* floor = scene.createObject("Floor");
  floor->addComponent<platform::BoxCollider>()->setSize({100000, 1, 100000});
  // The box is 1 thick, so its centre at -0.5 puts the driving surface at y = 0.
  floor->transform().setPosition({0, -0.5f, 0});
  auto* settings = scene.createObject("Settings")->addComponent<CurrentBusSetting>();
  settings->Buses = {fallbackBus()};
  auto* busObject = scene.createObject("Bus");
  platform::GameObject* w[4];
  for (auto*& o : w) o = scene.createObject("Wheel", &busObject->transform());
  BusPhysicsParts parts = buildBusPhysics(*busObject, {w[0], w[1], w[2], w[3]});
  auto* bus = busObject->addComponent<SimpleCarController>();
  bus->WheelColl_FR = parts.frontRight;
  bus->WheelColl_FL = parts.frontLeft;
  bus->WheelColl_BR = parts.backRight;
  bus->WheelColl_BL = parts.backLeft;
  bus->COM = parts.com->handle();
  // Pressed once and never released. The bus is not put back between iterations either: each
  // second carries on from the speed and place the last one reached, which is why the floor is so
  // large.
  input->scriptKeyDown("Up");
  for (auto _ : state) {
    // Sixty frames of 1/60 s make one simulated second, so a result under 1000 ms is faster than
    // real time.
    for (int i = 0; i < 60; ++i) engine.frame(1.0 / 60.0);
  }
  benchmark::DoNotOptimize(bus->CurrentSpeed);
  engine.shutdown();
}
BENCHMARK(BM_BusDrivingSecond)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
