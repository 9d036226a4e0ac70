/*
 * Checks the game's process-wide values: what they hold at program start, and that they outlive a
 * scene change. Both tests read the same statics, so the one that writes them saves the old values
 * first and puts them back.
 */
#include <gtest/gtest.h>

#include "game/state/global_values.h"
#include "game/state/shared_assets.h"
#include "platform/core/engine.h"

namespace {

// Holds only while nothing earlier in the same process has changed these statics.
TEST(StaticValues, StartWithTheirInitialValues) {
  EXPECT_EQ(GlobalValues::current, 0);
  EXPECT_EQ(GlobalValues::sliderValue, 100.0f);
  EXPECT_FALSE(GlobalValues::stop1);
  EXPECT_FALSE(GlobalValues::stop2);
  EXPECT_FALSE(GlobalValues::stop3);
  EXPECT_EQ(GlobalValues::dir, 1);
  EXPECT_FALSE(GlobalValues::engineStart);

  EXPECT_EQ(VelstraPkg::MyGlobalValues::rewardType, "doublecoins");
  EXPECT_EQ(VelstraPkg::MyGlobalValues::selectedLvl, 1);
  EXPECT_FALSE(VelstraPkg::MyGlobalValues::isAdsBlock);
  EXPECT_EQ(VelstraPkg::MyGlobalValues::lvlmode, static_cast<int>(LevelMode::FreeDrive));
}

TEST(SharedAssets, OneInstanceEachThatKeepsItsValuesAcrossASceneLoad) {
  ASSERT_EQ(&LevelHandler::instance(), &LevelHandler::instance());
  ASSERT_EQ(&RouteHandler::instance(), &RouteHandler::instance());
  // A copy, not a reference, so the write to CurrentRoute below leaves it untouched.
  RouteHandler saved = RouteHandler::instance();
  int savedMode = VelstraPkg::MyGlobalValues::lvlmode;

  platform::Engine engine;
  engine.scenes().add("Menu", [](platform::SceneBuild&) {});
  engine.scenes().add("Gameplay", [](platform::SceneBuild&) {});
  RouteHandler::instance().CurrentRoute = 7;
  VelstraPkg::MyGlobalValues::lvlmode = 2;
  ASSERT_TRUE(engine.scenes().load("Gameplay"));
  engine.frame(1.0 / 60.0);
  engine.frame(1.0 / 60.0);
  // Proves the switch really happened; without it the two checks below could pass with no scene
  // change at all.
  ASSERT_EQ(engine.activeScene().name(), "Gameplay");
  EXPECT_EQ(RouteHandler::instance().CurrentRoute, 7);
  EXPECT_EQ(VelstraPkg::MyGlobalValues::lvlmode, 2);

  RouteHandler::instance() = saved;
  VelstraPkg::MyGlobalValues::lvlmode = savedMode;
}

}  // namespace
