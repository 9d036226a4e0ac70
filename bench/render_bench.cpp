// Frame cost of 5,000 boxes made of 20 distinct meshes, drawn offscreen with one material,
// with instancing on (one draw per mesh) and off (one draw per box). Reports draw calls and
// triangles per frame beside the frame time. The small window shows the per-draw cost once the
// software rasteriser's fill cost is out of the way.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/directional_light.h"
#include "platform/render/gl.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"

namespace {

using namespace platform;

constexpr int kBoxes = 5000;
constexpr int kMeshes = 20;

void buildCity(Engine& engine) {
  Scene& scene = engine.activeScene();
  std::vector<std::shared_ptr<Mesh>> meshes;
  for (int i = 0; i < kMeshes; ++i) {
    const float h = 1.0f + static_cast<float>(i % 5);
    const float hue = static_cast<float>(i) / kMeshes;
    meshes.push_back(meshes::box(Vec3(1.5f, h, 1.5f), Vec4(0.5f + 0.5f * hue, 0.7f, 1 - hue, 1)));
  }
  auto material = Material::make(Vec4(1));
  for (int i = 0; i < kBoxes; ++i) {
    GameObject* o = scene.createObject("box");
    o->transform().setPosition(Vec3((i % 100) * 2.5f - 125, 0, (i / 100) * 2.5f));
    o->transform().setEulerAngles(Vec3(0, static_cast<float>(i * 37 % 360), 0));
    o->addComponent<MeshRenderer>(meshes[static_cast<std::size_t>(i % kMeshes)], material);
  }
  GameObject* cam = scene.createObject("camera");
  cam->transform().setPosition(Vec3(0, 120, -60));
  cam->transform().setEulerAngles(Vec3(55, 0, 0));
  cam->addComponent<Camera>()->farClip = 500;
  scene.createObject("sun")->addComponent<DirectionalLight>();
  RenderSettings& rs = RenderSettings::of(scene);
  rs.fog = true;
  rs.fogStart = 100;
  rs.fogEnd = 400;
}

void BM_RenderBoxes(benchmark::State& state) {
  const bool instancing = state.range(0) != 0;
  WindowConfig wc;
  wc.mode = WindowMode::Offscreen;
  wc.width = static_cast<int>(state.range(1));
  wc.height = wc.width * 9 / 16;
  std::string why;
  auto window = Window::create(wc, &why);
  if (!window) {
    state.SkipWithError(("no GL context: " + why).c_str());
    return;
  }
  {
    Engine engine;
    RendererConfig rc;
    rc.instancing = instancing;
    rc.msaaSamples = 0;
    Renderer* renderer = engine.addModule(std::make_unique<Renderer>(*window, rc));
    renderer->warmUpShaders();
    buildCity(engine);
    for (int i = 0; i < 3; ++i) engine.frame(1.0 / 60);
    glFinish();
    for (auto _ : state) {
      engine.frame(1.0 / 60);
      glFinish();  // count the rasterising, not only the submission
    }
    const FrameStats& s = renderer->stats();
    state.counters["draw_calls"] = s.sceneDrawCalls;
    state.counters["triangles"] = static_cast<double>(s.triangles);
    state.counters["visible"] = s.renderersVisible;
    state.SetLabel(instancing ? "instanced" : "one draw per box");
  }
  window.reset();
}

}  // namespace

BENCHMARK(BM_RenderBoxes)
    ->ArgNames({"instancing", "width"})
    ->Args({1, 1280})
    ->Args({0, 1280})
    ->Args({1, 320})
    ->Args({0, 320})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_MAIN();
