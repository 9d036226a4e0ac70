// The panels that ask the player something, in the whole gameplay scene: they say why a level is
// being lost, play stands still behind them (the clock keeps its time, the pedal and the keys
// move nothing), and the city stays in view behind their cards.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/play/bus_contacts.h"
#include "platform/ui/image.h"
#include "tests/scenes/gameplay/gameplay_fixture.h"

namespace gameplay_test {
namespace {

LevelSetup careerRouteOne(bool firstTime = false) {
  LevelSetup s;
  s.lvlmode = 2;
  s.careerLevel = 1;
  s.firstTime = firstTime;
  return s;
}

// The bus's own crash reaction at 20 km/h, as a collision with a traffic car starts it.
void crashIntoTraffic(GameplayWorld& w) {
  auto* contacts = w.bus()->gameObject().getComponent<BusContacts>();
  ASSERT_NE(contacts, nullptr);
  w.bus()->CurrentSpeed = 20;
  contacts->CrashWith("AICar");
}

// Crashes until the allowance is used up: the last one offers the revive or fails the level.
void crashUntilTheLast(GameplayWorld& w) {
  GamePlay* gp = w.gamePlay();
  gp->CollisionAmountDone = gp->CollisionAmountAllowed - 1;
  crashIntoTraffic(w);
}

std::string titleOf(GameplayWorld& w, const std::string& panel) {
  return w.textOf(panel + "Title");
}

TEST(GameplayPanels, TheReviveOfferAndTheFailPanelSayWhyTheLevelIsBeingLost) {
  {
    SCOPED_TRACE("out of time, offer declined");
    GameplayWorld w(careerRouteOne());
    w.run(1.5);
    w.gamePlay()->LevelTimeOut();
    w.frames(1);
    ASSERT_TRUE(w.shown("RevivePanel"));
    EXPECT_EQ(titleOf(w, "RevivePanel"), "OUT OF TIME");
    ASSERT_TRUE(w.press("NoThanks"));
    w.frames(1);
    ASSERT_TRUE(w.shown("FailPanel"));
    EXPECT_EQ(titleOf(w, "FailPanel"), "OUT OF TIME");
  }
  {
    SCOPED_TRACE("too many crashes with most of the clock left, offer declined");
    GameplayWorld w(careerRouteOne());
    w.run(1.5);
    crashUntilTheLast(w);
    w.frames(1);
    ASSERT_TRUE(w.shown("RevivePanel"));
    EXPECT_GT(w.gamePlay()->time, 60);
    EXPECT_EQ(titleOf(w, "RevivePanel"), "TOO MANY CRASHES");
    EXPECT_NE(w.textOf("ReviveOffer").find("crash"), std::string::npos) << w.textOf("ReviveOffer");
    ASSERT_TRUE(w.press("NoThanks"));
    w.frames(1);
    ASSERT_TRUE(w.shown("FailPanel"));
    EXPECT_EQ(titleOf(w, "FailPanel"), "TOO MANY CRASHES");
  }
  {
    SCOPED_TRACE("too many crashes, no revive left");
    GameplayWorld w(careerRouteOne());
    w.run(1.5);
    w.gamePlay()->OnceSpawn = w.gamePlay()->ReviveChancetoSpawn;
    crashUntilTheLast(w);
    w.frames(1);
    EXPECT_FALSE(w.shown("RevivePanel"));
    ASSERT_TRUE(w.shown("FailPanel"));
    EXPECT_EQ(titleOf(w, "FailPanel"), "TOO MANY CRASHES");
  }
  {
    SCOPED_TRACE("revived after the crashes, then out of time");
    GameplayWorld w(careerRouteOne());
    w.run(1.5);
    w.gamePlay()->ReviveChancetoSpawn = 3;  // WatchRewardedVideo counts a revive twice
    crashUntilTheLast(w);
    w.frames(1);
    ASSERT_TRUE(w.press("Revive"));
    w.watchAdvert();
    ASSERT_EQ(w.gamePlay()->levelResult(), "running");
    w.gamePlay()->LevelTimeOut();
    w.frames(1);
    ASSERT_TRUE(w.shown("RevivePanel"));
    EXPECT_EQ(titleOf(w, "RevivePanel"), "OUT OF TIME");
  }
}

struct HeldPanel {
  const char* name;
  const char* panel;                         // the panel object shown
  bool firstTime;                            // the world opens with the control chooser
  std::function<void(GameplayWorld&)> open;  // brings the panel up (nothing: already up)
  const char* answer;                        // the button that lets play go on, if any
};

TEST(GameplayPanels, BehindAPanelThatAsksTheClockStandsStillAndTheBusTakesNoInput) {
  const HeldPanel cases[] = {
      {"control chooser", "SelectControllerPanel", true, nullptr, "ChooseButtons"},
      {"revive offer, clock run out", "RevivePanel", false,
       [](GameplayWorld& w) { w.gamePlay()->LevelTimeOut(); }, "Revive"},
      {"revive offer, last crash", "RevivePanel", false, crashUntilTheLast, "Revive"},
      {"fail panel", "FailPanel", false,
       [](GameplayWorld& w) {
         w.gamePlay()->ReviveChancetoSpawn = 0;
         w.gamePlay()->LevelTimeOut();
       },
       nullptr},
      {"completion panel", "CompletePanel", false,
       [](GameplayWorld& w) { w.gamePlay()->FinishLevel(); }, nullptr},
  };
  for (const HeldPanel& c : cases) {
    SCOPED_TRACE(c.name);
    GameplayWorld w(careerRouteOne(c.firstTime));
    GamePlay* gp = w.gamePlay();
    ASSERT_NE(gp, nullptr);
    w.run(1.5);
    if (c.open) c.open(w);
    w.frames(1);
    ASSERT_TRUE(w.shown(c.panel));
    const int timeLeft = gp->time;
    const std::string clock = w.textOf("TimeDisplay");
    const platform::Vec3 at = w.busPosition();

    // Pedal and keys, for longer than a tick of the clock.
    w.hold("Accelerate");
    w.keyDown("Up");
    w.run(3.0);
    EXPECT_EQ(gp->time, timeLeft) << "the clock ran behind the panel";
    EXPECT_EQ(w.textOf("TimeDisplay"), clock);
    EXPECT_LT(glm::length(w.busPosition() - at), 0.02f) << "the bus moved behind the panel";
    EXPECT_TRUE(w.shown(c.panel));
    EXPECT_TRUE(w.shown("env")) << "the city stays drawn";

    if (c.answer) {
      // Answered: play goes on, and the key still held drives the bus.
      ASSERT_TRUE(w.press(c.answer));
      w.frames(1);
      if (std::string(c.answer) == "Revive") w.watchAdvert();
      EXPECT_FALSE(w.shown(c.panel));
      w.run(2.5);
      EXPECT_LT(gp->time, timeLeft + (std::string(c.answer) == "Revive" ? 180 : 0));
      EXPECT_GT(glm::length(w.busPosition() - at), 0.5f) << "the bus did not drive on";
    }
    w.release("Accelerate");
    w.keyUp("Up");
  }
}

TEST(GameplayPanels, TheCityShowsThroughEveryPanelBackdrop) {
  GameplayWorld w(careerRouteOne());
  for (const char* panel : {"PausePanel", "RevivePanel", "FailPanel", "CompletePanel",
                            "CompleteCongratesPanel", "SelectControllerPanel"}) {
    platform::GameObject* backdrop = w.object(std::string(panel) + "Backdrop");
    ASSERT_NE(backdrop, nullptr) << panel;
    auto* image = backdrop->getComponent<platform::Image>();
    ASSERT_NE(image, nullptr) << panel;
    EXPECT_LE(image->color.a, 0.3f) << panel << ": a tint, not a curtain";
  }
  ASSERT_TRUE(w.press("Pause"));
  w.frames(1);
  EXPECT_TRUE(w.shown("PausePanel"));
  EXPECT_TRUE(w.shown("env"));
  ASSERT_TRUE(w.press("Resume"));
  w.gamePlay()->FinishLevel();
  w.frames(1);
  EXPECT_TRUE(w.shown("CompletePanel"));
  EXPECT_TRUE(w.shown("env"));
}

}  // namespace
}  // namespace gameplay_test
