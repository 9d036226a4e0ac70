// The free-drive sheet's weather cards: a bought weather is the look the level is drawn with,
// and the day card goes back to day. Played with widget presses from the first start.
#include "game_fixture.h"
#include "platform/render/render_settings.h"

namespace e2e {
namespace {

class WeatherFromMenu : public GameRun {
 protected:
  // From the main menu to the free-drive sheet, then the card; returns the set installed in
  // the gameplay scene it opens.
  std::string driveIn(const std::string& card) {
    if (!inScene("UI")) return "no menu";
    if (!pressWhenReady("PlayButton") || !pressWhenReady("FreeDriveMode") ||
        !pressWhenReady(card)) {
      return "no card";
    }
    if (!inScene("GamePlay")) return "no level";
    frame();
    frame();
    auto* rs = platform::RenderSettings::find(engine->activeScene());
    return rs ? rs->installedSet() : "none";
  }
  void backToMenu() {
    ASSERT_TRUE(pressWhenReady("Pause"));
    ASSERT_TRUE(pressWhenReady("MainMenu"));
    ASSERT_TRUE(inScene("UI"));
    frame();
  }
};

TEST_F(WeatherFromMenu, BoughtNightAndSnowAreDrawnAndDayGoesBack) {
  frame();
  ASSERT_TRUE(inScene("UI"));
  store.setInt("NightWeather", 1);
  store.setInt("SnowWeather", 1);

  EXPECT_EQ(driveIn("NightDrive"), "night");
  EXPECT_EQ(store.getInt("Weather"), 1);
  EXPECT_EQ(VelstraPkg::MyGlobalValues::lvlmode, 0);  // free drive, whatever was played last
  backToMenu();
  EXPECT_EQ(driveIn("SnowDrive"), "snow");
  EXPECT_EQ(store.getInt("Weather"), 2);
  backToMenu();
  EXPECT_EQ(driveIn("DayDrive"), "day");
  EXPECT_EQ(store.getInt("Weather"), 0);
}

TEST_F(WeatherFromMenu, AWeatherNotBoughtIsNeverDrawn) {
  frame();
  ASSERT_TRUE(inScene("UI"));
  store.setInt("Weather", 2);  // stored by a challenge choice or by hand, never bought
  EXPECT_EQ(store.getInt("SnowWeather"), 0);
  EXPECT_EQ(driveIn("DayDrive"), "day");
}

}  // namespace
}  // namespace e2e
