// Interface costs per frame: layout and hit-testing of a menu-sized widget tree, and a whole
// frame with ImGui drawing.
#include <benchmark/benchmark.h>

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widget_demo.h"
#include "platform/ui/widget_factory.h"

using namespace platform;

namespace {

// A level grid like the parking mode's: 30 buttons with labels and lock icons, plus the demo.
void buildMenu(Scene& scene) {
  // The demo and the grid go into the same scene, so every figure covers both widget sets.
  buildWidgetDemo(scene);
  Canvas* c = makeCanvas(scene, "Levels", 1);
  Panel* grid = makePanel(c->gameObject(), "Grid");
  layoutOf(*grid).stretch(60, 60, 60, 60);
  for (int i = 0; i < 30; ++i) {
    Button* b = makeButton(grid->gameObject(), "Level" + std::to_string(i), std::to_string(i + 1));
    // Ten buttons to a row: i % 10 picks the column and the integer division i / 10 the row, so
    // button 29 lands at x 1020, y 280.
    layoutOf(*b).place(Vec2(0, 0), Vec2(30 + (i % 10) * 110.0f, 40 + (i / 10) * 120.0f),
                       Vec2(96, 96));
    makeImage(b->gameObject(), "Lock", theme::kPanel);
  }
}

void BM_Layout(benchmark::State& state) {
  Engine engine;
  UiSystem* ui = engine.addModule(std::make_unique<UiSystem>(engine, UiConfig{.headless = true}));
  buildMenu(engine.activeScene());
  // Only layout() is timed; the tree is built once beforehand and nothing in it changes between
  // passes.
  for (auto _ : state) {
    ui->layout();
    benchmark::DoNotOptimize(ui->laidOut().size());
  }
}
BENCHMARK(BM_Layout);

void BM_HitTest(benchmark::State& state) {
  Engine engine;
  UiSystem* ui = engine.addModule(std::make_unique<UiSystem>(engine, UiConfig{.headless = true}));
  buildMenu(engine.activeScene());
  // Laid out once before the loop, so the hit tests have placed widgets to search and layout time
  // stays out of the figure.
  ui->layout();
  float x = 0;
  for (auto _ : state) {
    // Sweeps along y = 400 in steps of 7, from 0 to 1281, then starts over, so the result is not
    // that of a single spot.
    x = x > 1280 ? 0 : x + 7;
    benchmark::DoNotOptimize(ui->hitTest(Vec2(x, 400)));
  }
}
BENCHMARK(BM_HitTest);

void BM_FrameWithDrawing(benchmark::State& state) {
  Engine engine;
  engine.addModule(std::make_unique<Input>());
  UiSystem* ui = engine.addModule(std::make_unique<UiSystem>(engine, UiConfig{}));
  ui->setWindowSize(1920, 1080);
  buildMenu(engine.activeScene());
  // Unlike the two above, this runs every engine module for a frame, input included.
  for (auto _ : state) engine.frame(1.0 / 60);
}
BENCHMARK(BM_FrameWithDrawing);

}  // namespace

BENCHMARK_MAIN();
