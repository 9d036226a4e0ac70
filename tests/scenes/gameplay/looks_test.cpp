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

}  // namespace
}  // namespace gameplay_test
