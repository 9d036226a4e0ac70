// The RuleBreaks component in a level: it counts the player's bus's breaks into the level
// controller in every mode and shows the driving display's notice for a while after each.
#include <gtest/gtest.h>

#include <memory>

#include "../environment/city_fixture.h"
#include "../play/play_fixture.h"
#include "game/rules/rule_breaks.h"
#include "platform/core/transform.h"

namespace {

TEST(RuleNotice, AWrongSideDriveCountsOnceAndShowsItsNoticeForAWhile) {
  for (int mode : {static_cast<int>(LevelMode::FreeDrive), static_cast<int>(LevelMode::Career)}) {
    play_test::PlayWorld w(play_test::PlayOptions{mode});
    SimpleCarController* bus = w.addBus();
    auto* rb = w.object("RuleBreaks")->addComponent<rules::RuleBreaks>();
    rb->network = std::make_shared<const world::RoadNetwork>(world::RoadNetwork::build(
        world::parseCityLayout(world::testing::kSmallCity, "small.json")));
    auto* notice = w.object("RuleBreakNotice", false);
    rb->noticePanel = notice->handle();
    rb->noticeText = notice->addComponent<platform::Text>();
    w.frames(1);
    bus->r_body = nullptr;  // moved by hand below
    // East along Centre Rd on the north half (the westbound lane), 5 m/s.
    bus->transform().setEulerAngles({0, 90, 0});
    bus->CurrentSpeed = 18;
    const int before = w.gp->trafficRulesBreakAmountDone;
    for (int i = 0; i < 60; ++i) {  // 3 s
      bus->transform().setPosition({10 + i * 0.25f, 0, 81.75f});
      w.frames(1, 0.05);
    }
    EXPECT_EQ(w.gp->trafficRulesBreakAmountDone, before + 1) << "mode " << mode;
    EXPECT_EQ(rb->count(), 1);
    EXPECT_EQ(rb->lastBreak(), "wrong_side");
    EXPECT_TRUE(notice->activeSelf());
    EXPECT_EQ(rb->noticeText->text, "Wrong side!");
    // Back in its own lane: the notice goes after its 2.5 s.
    bus->transform().setPosition({30, 0, 78.25f});
    w.frames(40, 0.05);
    EXPECT_FALSE(notice->activeSelf());
    EXPECT_EQ(rb->count(), 1);
  }
}

}  // namespace
