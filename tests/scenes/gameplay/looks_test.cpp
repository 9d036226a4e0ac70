// The gameplay scene's looks as a level opens: the level's fog survives the lighting set's own,
// and at night the bus and the traffic cars have their lights on (by day they do not).
#include <gtest/gtest.h>

#include "game/environment/light_map_switcher.h"
#include "game/environment/night_lamps.h"
#include "game/traffic/traffic_pool.h"
#include "gameplay_fixture.h"
#include "platform/render/render_settings.h"

namespace gameplay_test {
namespace {

TEST(GameplayLooks, CareerFogFollowsTheLevelWhateverTheSet) {
  struct Case {
    int careerLevel;
    bool night, fog;
  } cases[] = {
      {1, false, false}, {2, false, true}, {3, false, false}, {2, true, true}, {1, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.careerLevel << (c.night ? " night" : ""));
    LevelSetup setup;
    setup.lvlmode = static_cast<int>(LevelMode::Career);
    setup.careerLevel = c.careerLevel;
    setup.night = c.night;
    GameplayWorld w(setup);
    w.frames(30);
    const auto* switcher = w.engine.activeScene().findObjectOfType<LightMapSwitcher>(true);
    ASSERT_TRUE(switcher && switcher->hasInstalled());
    EXPECT_EQ(switcher->installed(), c.night ? LightingSet::Night : LightingSet::Day);
    EXPECT_EQ(platform::RenderSettings::of(w.engine.activeScene()).fog, c.fog);
  }
}

TEST(GameplayLooks, AtNightTheBusAndTrafficHaveTheirLightsOn) {
  for (bool night : {false, true}) {
    SCOPED_TRACE(night ? "night" : "day");
    LevelSetup setup;
    setup.lvlmode = static_cast<int>(LevelMode::Career);
    setup.night = night;
    setup.traffic = true;
    GameplayWorld w(setup);
    w.frames(30);
    ASSERT_NE(w.bus(), nullptr);
    auto* lamps = w.bus()->gameObject().getComponent<NightLamps>();
    ASSERT_NE(lamps, nullptr);
    EXPECT_EQ(lamps->lit(), night);
    // The bus's own beam: the placed traffic's cars carry beams of the same name.
    const auto* beam = w.bus()->transform().find("HeadBeam");
    ASSERT_NE(beam, nullptr);
    EXPECT_EQ(beam->gameObject().activeInHierarchy(), night);
    // The lamps themselves (the interface's "HeadLights" is the LIGHTS button).
    for (const char* path : {"BodyCar/HeadLights", "BodyCar/TailLights"}) {
      const auto* lamp = w.bus()->transform().find(path);
      ASSERT_NE(lamp, nullptr) << path;
      EXPECT_EQ(lamp->gameObject().activeInHierarchy(), night) << path;
    }
    // The pool's cars wait hidden until the bus's route calls them: bring each into play as a
    // burst would.
    ASSERT_NE(TrafficPool::Instance, nullptr);
    int cars = 0, lit = 0;
    for (auto& h : TrafficPool::Instance->CarsInPool) {
      platform::GameObject* car = h.get();
      if (!car) continue;
      car->setActive(true);
      auto* l = car->getComponent<NightLamps>();
      ASSERT_NE(l, nullptr) << car->name();
      ++cars;
      lit += l->lit() ? 1 : 0;
      const auto* beam = car->transform().find("Model/HeadBeam");
      EXPECT_TRUE(beam && beam->gameObject().activeInHierarchy() == night) << car->name();
    }
    EXPECT_EQ(lit, night ? cars : 0);
  }
}

// The L key toggles what the head lamps show: after dark they are lit already, so its first
// press puts them out (with the beam they throw), and the LIGHTS button reads the lamps.
TEST(GameplayLooks, TheLightsKeyTogglesWhatTheHeadLampsShow) {
  for (bool night : {false, true}) {
    SCOPED_TRACE(night ? "night" : "day");
    LevelSetup setup;
    setup.lvlmode = static_cast<int>(LevelMode::Career);
    setup.night = night;
    GameplayWorld w(setup);
    w.frames(30);
    ASSERT_NE(w.bus(), nullptr);
    const auto* lamps = w.bus()->transform().find("BodyCar/HeadLights");
    const auto* beam = w.bus()->transform().find("HeadBeam");
    const auto* tail = w.bus()->transform().find("BodyCar/TailLights");
    ASSERT_TRUE(lamps && beam && tail);
    auto lit = [&] { return lamps->gameObject().activeInHierarchy(); };
    auto pressL = [&] {
      w.keyDown("L");
      w.frames(1);
      w.keyUp("L");
      w.frames(2);
    };
    ASSERT_EQ(lit(), night);
    EXPECT_EQ(w.gamePlay()->drive().headLightsOn(), night) << "the button reads the lamps";
    for (int press = 1; press <= 3; ++press) {
      SCOPED_TRACE(testing::Message() << "press " << press);
      pressL();
      const bool on = (press % 2 == 1) != night;
      EXPECT_EQ(lit(), on);
      EXPECT_EQ(w.gamePlay()->drive().headLightsOn(), on);
      // The beam on the road shows only after dark, and only with the lamps.
      EXPECT_EQ(beam->gameObject().activeInHierarchy(), on && night);
      EXPECT_EQ(tail->gameObject().activeInHierarchy(), night) << "the tail lamps stay as set";
    }
  }
}

}  // namespace
}  // namespace gameplay_test
