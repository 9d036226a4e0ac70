/*
 * Runs the engine and renderer on a hidden window so that tests can check real pixels. The window
 * and the reason it could not be made are static and shared, while the engine and renderer are new
 * for each test. A test fills the scene through the helpers, calls frame(), then reads pixels or
 * counters; near() compares colours with a small tolerance.
 */
#pragma once
// One offscreen window shared by the tests of a suite (making a GL context costs more than the
// tests themselves). A suite whose context cannot be made skips itself.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/directional_light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"

namespace rendertest {

using namespace platform;

class GlTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (window_) return;
    WindowConfig config;
    config.mode = WindowMode::Offscreen;
    config.width = 320;
    config.height = 200;
    // The static pointer takes ownership here and TearDownTestSuite deletes it. On failure it
    // stays null and whyNot_ supplies the skip message.
    window_ = Window::create(config, &whyNot_).release();
  }
  static void TearDownTestSuite() {
    delete window_;
    window_ = nullptr;
  }
  void SetUp() override {
    if (!window_) GTEST_SKIP() << "no GL context: " << whyNot_;
    // An earlier test may have resized the shared window.
    window_->resize(320, 200);
    engine_ = std::make_unique<Engine>();
    RendererConfig config;
    config.msaaSamples = 0;  // exact pixel colours for the checks
    // The engine owns the renderer; renderer_ only points to it and is valid until TearDown.
    renderer_ = engine_->addModule(std::make_unique<Renderer>(*window_, config));
  }
  // The renderer uses the window, so it goes with the engine here, before the window is deleted.
  void TearDown() override { engine_.reset(); }

  Scene& scene() { return engine_->activeScene(); }
  void frame() { engine_->frame(1.0 / 60); }

  Camera* addCamera(Vec3 pos, Vec3 euler = Vec3(0)) {
    GameObject* o = scene().createObject("camera");
    o->transform().setPosition(pos);
    o->transform().setEulerAngles(euler);
    return o->addComponent<Camera>();
  }
  MeshRenderer* add(const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& mat,
                    Vec3 pos, const char* name = "thing") {
    GameObject* o = scene().createObject(name);
    o->transform().setPosition(pos);
    return o->addComponent<MeshRenderer>(mesh, mat);
  }
  DirectionalLight* addSun(Vec3 euler = Vec3(50, 30, 0)) {
    GameObject* o = scene().createObject("sun");
    o->transform().setEulerAngles(euler);
    return o->addComponent<DirectionalLight>();
  }
  // Reads back the whole frame on every call.
  Vec4 pixel(int x, int y) { return renderer_->readPixels().at(x, y); }

  static Window* window_;
  static std::string whyNot_;
  std::unique_ptr<Engine> engine_;
  Renderer* renderer_ = nullptr;
};

inline Window* GlTest::window_ = nullptr;
inline std::string GlTest::whyNot_;

// Within 3/255 per channel.
inline ::testing::AssertionResult near(const Vec4& got, const Vec3& want, float tol = 3 / 255.0f) {
  // Alpha is not compared.
  for (int i = 0; i < 3; ++i) {
    if (std::abs(got[i] - want[i]) > tol) {
      return ::testing::AssertionFailure()
             << "got (" << got.r << ", " << got.g << ", " << got.b << ") want (" << want.r << ", "
             << want.g << ", " << want.b << ")";
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace rendertest
