// The city drawn for real, offscreen: what a street view costs and what it looks like. Set
// CITYBUS_CITY_PNG to a folder to keep screenshots of each view.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "game/environment/road_network.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"
#include "scenes/world/city_demo.h"

using namespace scenes::world;

namespace {

// Applies as it stands to the street view; the overview test allows twice this, 300 draws.
constexpr int kStreetDrawCallBudget = 150;

// The window is created once and shared by the suite, while each test gets its own engine,
// renderer and road network, so scene changes such as night lighting don't carry over to the next
// test.
class CityRender : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    platform::WindowConfig config;
    config.mode = platform::WindowMode::Offscreen;
    config.width = 1280;
    config.height = 800;
    // The raw static pointer takes ownership here, so TearDownTestSuite must delete it. A null
    // result isn't an error: whyNot_ is reported by SetUp instead.
    window_ = platform::Window::create(config, &whyNot_).release();
  }
  static void TearDownTestSuite() {
    delete window_;
    window_ = nullptr;
  }
  void SetUp() override {
    // The skip returns from SetUp and the test body never runs, so nothing below needs a null
    // check. TearDown still runs, and resetting an empty engine_ does nothing.
    if (!window_) GTEST_SKIP() << "no GL context: " << whyNot_;
    engine_ = std::make_unique<platform::Engine>();
    // The engine owns the renderer and renderer_ only borrows it. The renderer is built on the
    // shared window, so the engine has to go first, which TearDown ensures.
    renderer_ = engine_->addModule(std::make_unique<platform::Renderer>(*window_));
    net_ = std::make_unique<::world::RoadNetwork>(
        ::world::RoadNetwork::load(std::string(CITYBUS_SOURCE_DIR) + "/assets/world/city.json"));
  }
  void TearDown() override { engine_.reset(); }

  void frameAndKeep(const std::string& name) {
    engine_->frame(1.0 / 60);
    engine_->frame(1.0 / 60);
    if (const char* dir = std::getenv("CITYBUS_CITY_PNG")) {
      EXPECT_TRUE(renderer_->saveScreenshot(std::string(dir) + "/" + name + ".png"));
    }
  }

  static platform::Window* window_;
  static std::string whyNot_;
  std::unique_ptr<platform::Engine> engine_;
  platform::Renderer* renderer_ = nullptr;
  std::unique_ptr<::world::RoadNetwork> net_;
};
platform::Window* CityRender::window_ = nullptr;
std::string CityRender::whyNot_;

}  // namespace

TEST_F(CityRender, StreetViewStaysWithinTheDrawCallBudget) {
  CityDemo demo = buildCityDemo(engine_->activeScene(), *net_, DemoView::Street);
  frameAndKeep("street_day");
  const platform::FrameStats& s = renderer_->stats();
  platform::log::info("city street view: " + std::to_string(s.sceneDrawCalls) + " draws, " +
                      std::to_string(s.triangles) + " triangles, " +
                      std::to_string(s.renderersVisible) + " renderers");
  EXPECT_LE(s.sceneDrawCalls, kStreetDrawCallBudget);
  EXPECT_GT(s.instancedBatches, 3);  // lamps, trees, signals at least
  // Asphalt fills the bottom middle of the view: dark grey, not sky or grass.
  const platform::Vec4 road = renderer_->readPixels().at(640, 780);
  // Grey means red and blue nearly match: 0.30 against 0.35 passes, 0.40 against 0.60 fails.
  EXPECT_LT(std::abs(road.r - road.b), 0.08f);
  EXPECT_LT(road.g, 0.5f);
}

TEST_F(CityRender, EveryViewByDayAndNight) {
  CityDemo demo = buildCityDemo(engine_->activeScene(), *net_, DemoView::Junction);
  frameAndKeep("junction_day");
  // Kept as the baseline for the night check at the end, which is why the camera must return to
  // this same junction view before comparing.
  const int dayDraws = renderer_->stats().sceneDrawCalls;
  const platform::Vec4 daySky = renderer_->readPixels().at(640, 5);
  placeDemoCamera(engine_->activeScene(), *net_, DemoView::Overview);
  frameAndKeep("overview_day");
  EXPECT_LE(renderer_->stats().sceneDrawCalls, 2 * kStreetDrawCallBudget);
  // Night is applied to the city already built, through its rig, so the day and night figures
  // describe the same scene.
  applyTimeOfDay(engine_->activeScene(), demo.city.rig, TimeOfDay::Night);
  frameAndKeep("overview_night");
  placeDemoCamera(engine_->activeScene(), *net_, DemoView::Street);
  frameAndKeep("street_night");
  placeDemoCamera(engine_->activeScene(), *net_, DemoView::Junction);
  frameAndKeep("junction_night");
  EXPECT_LE(renderer_->stats().sceneDrawCalls, dayDraws + 4);  // the light pools
  const platform::Vec4 nightSky = renderer_->readPixels().at(640, 5);
  EXPECT_LT(nightSky.r + nightSky.g + nightSky.b, daySky.r + daySky.g + daySky.b);
}
