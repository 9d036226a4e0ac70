// The challenge content file and the menu's challenge list.
#include <gtest/gtest.h>

#include <set>

#include "game/environment/content_error.h"
#include "game/modes/challenge.h"
#include "game/modes/challenge_ui_controller.h"
#include "game/state/global_values.h"
#include "game/state/settings.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/prefs/preferences.h"
#include "platform/ui/image.h"

namespace {

using Kind = Challenge::Cmodes;

// Reads the real content file, so an edit to challenges.json can fail here. Rewards must grow
// strictly: two equal neighbours already break the check.
TEST(ChallengeContent, TheShippedListMixesEveryKindWithRewardsGrowing) {
  const auto list = loadChallenges(Settings::assetDirectory() / "challenges.json");
  ASSERT_GE(list.size(), 12u);
  std::set<Kind> kinds;
  for (std::size_t i = 0; i < list.size(); ++i) {
    // Objectives and conditions go into one set because neither place can hold every kind:
    // Collision is refused as an objective and Distance as a condition. The seven are reached only
    // across both.
    kinds.insert(list[i].objective().state);
    kinds.insert(list[i].condition().state);
    if (i > 0) {
      EXPECT_GT(list[i].Reward, list[i - 1].Reward) << "challenge " << i + 1;
    }
  }
  EXPECT_EQ(kinds.size(), 7u);
  // The first is a new player's: a minute of driving, nothing more.
  EXPECT_EQ(list[0].objective().state, Kind::Time);
  EXPECT_EQ(list[0].objective().Value, 1);
  EXPECT_EQ(list[0].condition().state, Kind::JustTime);
}

// A rejected input and a piece of the error text it must produce. The entry is placed alone in the
// list, so a path in the message has index 0.
struct BadCase {
  const char* entry;  // one challenge, as JSON
  const char* message;
};

TEST(ChallengeContent, ABadEntryIsNamedWithItsFault) {
  // Each row breaks one rule and is otherwise well formed, so the message can be pinned to that
  // fault: 1.5 lies inside 1..30 and is refused only for not being whole. A row with two faults
  // would depend on the order of the parser's checks.
  const BadCase cases[] = {
      {R"({"objective": {"kind": "Time", "value": 1}, "condition": {"kind": "JustTime"}, "reward": 5})",
       "challenges[0].title: is missing"},
      {R"({"title": "A", "objective": {"kind": "Tme", "value": 1}, "condition": {"kind": "JustTime"}, "reward": 5})",
       "challenges[0].objective.kind: \"Tme\" is not a challenge kind"},
      {R"({"title": "A", "objective": {"kind": "Collision", "value": 1}, "condition": {"kind": "JustTime"}, "reward": 5})",
       "challenges[0].objective.kind: Collision cannot be a primary objective"},
      {R"({"title": "A", "objective": {"kind": "Time", "value": 1}, "condition": {"kind": "Distance", "value": 2}, "reward": 5})",
       "challenges[0].condition.kind: Distance cannot be a condition"},
      {R"({"title": "A", "objective": {"kind": "Time", "value": 0}, "condition": {"kind": "JustTime"}, "reward": 5})",
       "challenges[0].objective.value: 0 is outside 1..30"},
      {R"({"title": "A", "objective": {"kind": "Time", "value": 1.5}, "condition": {"kind": "JustTime"}, "reward": 5})",
       "challenges[0].objective.value: 1.5 must be whole"},
      {R"({"title": "A", "objective": {"kind": "Time", "value": 2}, "condition": {"kind": "Collision", "value": 0}, "reward": 5})",
       "challenges[0].condition.value: 0 is outside 1..50"},
      {R"({"title": "A", "objective": {"kind": "Distance", "value": 2}, "condition": {"kind": "JustTime"}, "reward": 5})",
       "a distance with JustTime could never complete"},
      {R"({"title": "A", "objective": {"kind": "Distance", "value": 2}, "condition": {"kind": "Speed_Limited", "value": 30}, "reward": 5})",
       "a distance with Speed_Limited could never complete"},
      {R"({"title": "A", "objective": {"kind": "Time", "value": 2}, "condition": {"kind": "JustTime"}, "reward": -5})",
       "challenges[0].reward: -5 is outside 1..100000"},
      {R"({"title": "A", "objective": {"kind": "Time", "value": 2}, "condition": {"kind": "JustTime"}})",
       "challenges[0].reward: is missing"},
      {R"({"title": "A title far too long for the tile", "objective": {"kind": "Time", "value": 2}, "condition": {"kind": "JustTime"}, "reward": 5})",
       "challenges[0].title: is 33 characters"},
      {R"({"title": "A", "objective": {"kind": "Time", "value": 2}, "condition": {"kind": "JustTime"}, "reward": 5, "bonus": 1})",
       "challenges[0]: unknown entry \"bonus\""},
  };
  for (const BadCase& c : cases) {
    try {
      parseChallenges(std::string(R"({"challenges": [)") + c.entry + "]}", "challenges.json");
      // Reached only when the parser returns normally. An exception of another type is not caught
      // below and fails the test through GoogleTest, so the error type is checked too.
      ADD_FAILURE() << "accepted: " << c.entry;
    } catch (const world::ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
          << e.what() << "\n  wanted: " << c.message;
      // Searching backwards from position 0 can match only at the very start, so this demands the
      // source name as a prefix, not just somewhere in the text.
      EXPECT_EQ(std::string(e.what()).rfind("challenges.json: ", 0), 0u) << e.what();
    }
  }
}

TEST(ChallengeContent, AnEmptyOrOverlongListIsRefused) {
  EXPECT_THROW(parseChallenges(R"({"challenges": []})", "c.json"), world::ContentError);
  std::string many = R"({"challenges": [)";
  // A comma goes before each entry except the first, which keeps the text valid JSON; the refusal
  // then can't come from a syntax error.
  for (int i = 0; i < 16; ++i) {
    many +=
        std::string(i ? "," : "") +
        R"({"title": "A", "objective": {"kind": "Time", "value": 1}, "condition": {"kind": "JustTime"}, "reward": 5})";
  }
  EXPECT_THROW(parseChallenges(many + "]}", "c.json"), world::ContentError);
  EXPECT_THROW(parseChallenges("not json", "c.json"), world::ContentError);
}

// ---- the list ----------------------------------------------------------------------------------

struct ListWorld {
  // The order of these members matters: the scope refers to the store, and the engine, declared
  // last, is destroyed first, while both still exist.
  platform::Preferences store;
  platform::Preferences::Scope scope{store};
  platform::Engine engine;
  ChallengeUIController* list = nullptr;

  explicit ListWorld(int completeChallenges, int challenges = 12) {
    engine.scenes().add("UI", [](platform::SceneBuild&) {});
    engine.scenes().load(0);
    engine.frame(0.02);
    // Stored before the controller is created, so the progress is in place whenever the controller
    // first reads it.
    store.setInt("CompleteChallenges", completeChallenges);
    auto& scene = engine.activeScene();
    list = scene.createObject("ChallengeList")->addComponent<ChallengeUIController>();
    for (int i = 0; i < challenges; ++i) {
      list->ChallengesButtons.push_back(scene.createObject("Lock" + std::to_string(i))->handle());
      // A segment joins two neighbouring challenges, so there is one fewer than there are
      // challenges: 12 give 11, and segment i lies between challenges i + 1 and i + 2.
      if (i + 1 < challenges) {
        auto* fill =
            scene.createObject("Fill" + std::to_string(i))->addComponent<platform::Image>();
        // Starts empty so that a full segment can only be the controller's doing.
        fill->fillAmount = 0;
        list->fills.push_back(fill);
      }
    }
    // The controller was added before its lists were filled; this frame lets it run with them
    // complete.
    engine.frame(0.02);
  }
  // Takes the 1-based challenge number, while fill() takes a 0-based segment index. An active
  // object here means the challenge is still locked.
  bool locked(int challenge) const {
    return list->ChallengesButtons[static_cast<std::size_t>(challenge - 1)].get()->activeSelf();
  }
  float fill(int i) const { return list->fills[static_cast<std::size_t>(i)]->fillAmount; }
};

// The stored number is the highest open challenge, not a count of finished ones: 3 leaves 4 to 12
// locked and segments 2 to 10 empty.
TEST(ChallengeList, ThreeCompleteOpensOneToThreeAndFillsTheTwoSegmentsBetween) {
  ListWorld w(3);
  EXPECT_EQ(w.list->unlockedCount, 3);
  for (int c = 1; c <= 12; ++c) EXPECT_EQ(w.locked(c), c > 3) << "challenge " << c;
  EXPECT_EQ(w.fill(0), 1);
  EXPECT_EQ(w.fill(1), 1);
  for (int i = 2; i < 11; ++i) EXPECT_EQ(w.fill(i), 0) << "segment " << i;
}

TEST(ChallengeList, ANewPlayerHasOnlyTheFirstAndEveryoneBeyondTheListHasAll) {
  ListWorld fresh(1);
  EXPECT_FALSE(fresh.locked(1));
  EXPECT_TRUE(fresh.locked(2));
  EXPECT_EQ(fresh.fill(0), 0);
  // 16 exceeds the 12 challenges on show, so the controller must cope with progress past the end
  // of its lists.
  ListWorld done(16);
  for (int c = 1; c <= 12; ++c) EXPECT_FALSE(done.locked(c));
  for (int i = 0; i < 11; ++i) EXPECT_EQ(done.fill(i), 1);
}

TEST(ChallengeList, ThePreparationStoresTheChoiceAndTheMode) {
  platform::Preferences store;
  platform::Preferences::Scope scope{store};
  // The mode is a global that outlives the test, so it is put back at the end. The checks in
  // between are EXPECTs, which don't return early; an ASSERT could skip the restore.
  const int saved = VelstraPkg::MyGlobalValues::lvlmode;
  // The pairs sit on the edges of the weather bands: 3 is the last with weather 0, 4 and 6 bound
  // weather 1, and 7 is the first with weather 2.
  for (auto [index, weather] :
       {std::pair{3, 0}, std::pair{4, 1}, std::pair{6, 1}, std::pair{7, 2}}) {
    prepareChallenge(index);
    EXPECT_EQ(store.getInt("CurrentChallenge"), index);
    EXPECT_EQ(store.getInt("Weather"), weather) << index;
    EXPECT_EQ(store.getInt("PD_CurrentLevel"), 1);
    EXPECT_EQ(VelstraPkg::MyGlobalValues::lvlmode, static_cast<int>(LevelMode::Challenge));
  }
  VelstraPkg::MyGlobalValues::lvlmode = saved;
}

}  // namespace
