// Every text of the driving display and of the gameplay panels fits the box it is laid out in,
// measured with the interface's own fonts: one line (or the lines it wraps into, where it
// wraps) no wider and no taller than its rect, and the rect on screen. Each panel is checked
// with its hidden parts shown and its changing read-outs at their longest.

#include <string>
#include <utility>
#include <vector>

#include "platform/ui/canvas.h"
#include "tests/scenes/gameplay/gameplay_fixture.h"

namespace gameplay_test {
namespace {

// Allowance for rounding in the font metrics, reference units.
constexpr float kSlack = 0.5f;

struct PanelCase {
  const char* panel;                // shown for the check (with its parents)
  std::vector<const char*> extras;  // hidden parts shown as well
  std::vector<std::pair<const char*, const char*>> longest;  // read-out -> longest text
};

bool below(const platform::GameObject* o, const platform::GameObject* root) {
  for (const platform::Transform* t = &o->transform(); t; t = t->parent()) {
    if (&t->gameObject() == root) return true;
  }
  return false;
}

TEST(TextFit, EveryTextFitsItsBox) {
  const PanelCase cases[] = {
      {"GamePlayCanvas",
       {"TiltControls", "CountDownTime", "Arrows", "DoorsNotice", "NeutralIndicator",
        "ReverseDummy", "Reverse", "EngineStop"},
       {{"Revs", "2600"},
        {"SpeedValue", "188"},
        {"GearValue", "N"},
        {"CrashValue", "10/10"},
        {"TimeDisplay", "09:59"}}},
      {"PausePanel", {}, {{"SensitivityValue", "100"}}},
      {"RevivePanel", {}, {}},
      {"FailPanel", {}, {}},
      {"CompletePanel",
       {},
       {{"TripRewardAmount", "99999"},
        {"ParkingRewardAmount", "99999"},
        {"ChallengeRewardAmount", "99999"},
        {"TotalCoins", "9999999"}}},
      {"CompleteCongratesPanel", {}, {}},
      {"WeatherLevelsPanel", {}, {{"CurrentWeather", "Evening"}, {"NextWeather", "Evening"}}},
      {"SelectControllerPanel", {}, {}},
      {"Loading", {}, {}},
  };
  GameplayWorld w;
  for (const PanelCase& c : cases) {
    SCOPED_TRACE(c.panel);
    platform::GameObject* panel = w.object(c.panel);
    ASSERT_NE(panel, nullptr);
    panel->setActive(true);
    for (const char* name : c.extras) {
      platform::GameObject* o = w.object(name);
      ASSERT_NE(o, nullptr) << name;
      o->setActive(true);
    }
    for (const auto& [name, value] : c.longest) {
      platform::GameObject* o = w.object(name);
      auto* t = o ? o->getComponent<platform::Text>() : nullptr;
      ASSERT_NE(t, nullptr) << name;
      t->text = value;
    }
    w.ui->layout();

    int checked = 0;
    for (const platform::LaidOutWidget& lw : w.ui->laidOut()) {
      if (!lw.shown || !below(lw.object, panel)) continue;
      const auto* t = lw.object->getComponent<platform::Text>();
      if (!t || !t->enabled() || t->text.empty()) continue;
      ++checked;
      const platform::Vec2 size =
          w.ui->measureText(t->text, t->fontSize, t->bold, t->wrap ? lw.rect.width : 0);
      const std::string where = lw.object->name() + " \"" + t->text + "\"";
      EXPECT_LE(size.x, lw.rect.width + kSlack)
          << where << " is " << size.x << " wide in a box of " << lw.rect.width;
      EXPECT_LE(size.y, lw.rect.height + kSlack)
          << where << " is " << size.y << " tall in a box of " << lw.rect.height;
      // And the box itself is on the 1280 x 800 reference screen.
      EXPECT_GE(lw.rect.x, -kSlack) << where;
      EXPECT_GE(lw.rect.y, -kSlack) << where;
      EXPECT_LE(lw.rect.x + lw.rect.width, 1280 + kSlack) << where;
      EXPECT_LE(lw.rect.y + lw.rect.height, 800 + kSlack) << where;
    }
    EXPECT_GT(checked, 0) << "the panel has texts to check";

    // Put the driving display back to how the level shows it before the next panel.
    for (const char* name : c.extras) w.object(name)->setActive(false);
    if (std::string(c.panel) != "GamePlayCanvas") panel->setActive(false);
  }
}

}  // namespace
}  // namespace gameplay_test
