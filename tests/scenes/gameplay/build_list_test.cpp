// The build list opens a level straight away for --mode and --route, with the level mode and
// career level the gameplay scene reads already written.

#include "scenes/build_list.h"
#include "tests/scenes/gameplay/gameplay_fixture.h"

namespace gameplay_test {
namespace {

// Starts an engine from a RunSetup and checks which scene, level mode and start point come out of
// it. DirectRun does the whole start in its constructor: preferences and modules first, then the
// build list, then the first scene and two frames, so the tests mostly just read the resulting
// state. The level mode and level links outlive the engine, so the destructor resets them for the
// next test.
struct DirectRun {
  explicit DirectRun(const scenes::RunSetup& setup) : scope(prefs) {
    Settings::setAssetDirectory(std::filesystem::path(CITYBUS_SOURCE_DIR) / "assets");
    prefs.setInt("FirstTime", 1);
    // Cleared before the start, so a 1 or 2 seen by a test was written by this start and not left
    // by an earlier one.
    VelstraPkg::MyGlobalValues::lvlmode = 0;
    engine.addModule(std::make_unique<platform::Input>());
    engine.addModule(std::make_unique<platform::PhysicsWorld>());
    platform::UiConfig ui;
    ui.headless = true;
    engine.addModule(std::make_unique<platform::UiSystem>(engine, ui));
    engine.addModule(std::make_unique<platform::AudioSystem>(platform::AudioDevice::Silent));
    scenes::registerBuildList(engine, setup);
    started = scenes::startFirstScene(engine);
    engine.frame(kFrame);
    engine.frame(kFrame);
  }
  ~DirectRun() {
    // Shut down by hand because members are destroyed only after this body, which would be after
    // the shared state below is reset.
    engine.shutdown();
    VelstraPkg::MyGlobalValues::lvlmode = 0;
    level_links::reset();
  }
  // Measures on the ground plane only, so the height of the bus above its spawn point does not
  // count. A missing bus or object gives 1e9, which fails the callers' "less than 1" checks
  // instead of dereferencing null.
  float distanceTo(const char* name) {
    auto* bus = SimpleCarController::Instance;
    auto* o = engine.activeScene().findAny(name);
    if (!bus || !o) return 1e9f;
    platform::Vec3 d = bus->transform().position() - o->transform().position();
    return std::hypot(d.x, d.z);
  }

  // Declaration order matters: scope is built from prefs, and destruction runs backwards, so the
  // engine goes first and prefs last.
  platform::Preferences prefs;
  platform::Preferences::Scope scope;
  platform::Engine engine;
  bool started = false;
};

TEST(GameplayBuildList, GameplaySitsAtPositionTwoAndServesTheCareerAndNightScenes) {
  platform::Engine engine;
  scenes::registerBuildList(engine, {});
  EXPECT_EQ(engine.scenes().nameAt(2), "GamePlay");
  EXPECT_GE(engine.scenes().indexOf("off"), 0);
  EXPECT_GE(engine.scenes().indexOf("GamePlay Bake Night"), 0);
  engine.shutdown();
}

TEST(GameplayBuildList, ModeChallengeOpensTheGameplaySceneOnTheFreeRunStart) {
  scenes::RunSetup setup;
  setup.mode = "challenge";
  DirectRun run(setup);
  ASSERT_TRUE(run.started);
  EXPECT_EQ(run.engine.activeScene().name(), "GamePlay");
  EXPECT_EQ(VelstraPkg::MyGlobalValues::lvlmode, 1);
  EXPECT_LT(run.distanceTo("FreeRunSpawnPoint"), 1.0f);
  ASSERT_NE(SimpleCarController::Instance, nullptr);
  EXPECT_TRUE(SimpleCarController::Instance->OvertakeCollider->activeInHierarchy());
  EXPECT_TRUE(run.engine.activeScene().findAny("ChallengeModeController")->activeInHierarchy());
}

TEST(GameplayBuildList, ModeFreeOpensTheHighway) {
  scenes::RunSetup setup;
  setup.mode = "free";
  DirectRun run(setup);
  EXPECT_EQ(run.engine.activeScene().name(), "GamePlay");
  EXPECT_EQ(VelstraPkg::MyGlobalValues::lvlmode, 0);
  EXPECT_LT(run.distanceTo("HighwaySpawnPoint"), 1.0f);
}

TEST(GameplayBuildList, RouteOpensThatCareerLevelAtItsStart) {
  scenes::RunSetup setup;
  setup.route = 4;
  DirectRun run(setup);
  EXPECT_EQ(run.engine.activeScene().name(), "off");
  EXPECT_EQ(VelstraPkg::MyGlobalValues::lvlmode, 2);
  EXPECT_EQ(run.prefs.getInt("PD_CurrentLevel", 0), 4);
  auto* init = LevelInitializer::Instance;
  ASSERT_NE(init, nullptr);
  // Routes count from 1 and this list from 0, so route 4 is entry 3; every other level object must
  // be inactive.
  for (std::size_t i = 0; i < init->CurrentLevel.size(); ++i) {
    EXPECT_EQ(init->CurrentLevel[i]->activeInHierarchy(), i == 3) << i;
  }
  EXPECT_LT(run.distanceTo("LevelStart 4"), 1.0f);
  EXPECT_TRUE(run.engine.activeScene().findAny("Timer")->activeInHierarchy());
  // The level object holds its route's stops.
  EXPECT_GT(init->CurrentLevel[3]->transform().childCount(), 0);
}

TEST(GameplayBuildList, RouteOutOfRangeFallsBackToRouteOne) {
  scenes::RunSetup setup;
  setup.route = 40;
  DirectRun run(setup);
  // A number out of range still counts as asking for a route: the career scene opens, with only
  // the level replaced.
  EXPECT_EQ(run.engine.activeScene().name(), "off");
  EXPECT_EQ(run.prefs.getInt("PD_CurrentLevel", 0), 1);
}

TEST(GameplayBuildList, NoModeStartsAtTheStartUpScene) {
  DirectRun run(scenes::RunSetup{});
  EXPECT_EQ(run.engine.activeScene().buildIndex(), 0);
  // This also relies on earlier gameplay scenes in the same process having cleared their instance
  // on shutdown.
  EXPECT_EQ(GamePlay::instance, nullptr);
}

}  // namespace
}  // namespace gameplay_test
