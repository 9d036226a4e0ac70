// A first start played with widget presses only: Play, the Challenges card, challenge 1; the
// autopilot drives its minute; Next brings back the challenge list with challenge 2 open, and
// challenge 2 starts from it.
#include "game/modes/challenge_mode_controller.h"
#include "game_fixture.h"

namespace e2e {
namespace {

// Adds nothing to the fixture; the name only gives these tests their own suite, and each TEST_F
// still starts from an empty store.
class ChallengeFromMenu : public GameRun {};

TEST_F(ChallengeFromMenu, CardThenChallengeOneCompletedThenChallengeTwoOpen) {
  frame();
  ASSERT_TRUE(inScene("UI"));
  ASSERT_TRUE(pressWhenReady("PlayButton"));
  ASSERT_TRUE(pressWhenReady("ChallengeMode"));
  ASSERT_TRUE(runUntil([&] { return shown("ChallengeListPanel"); }, 2));
  EXPECT_FALSE(shown("ChallengeLock1"));
  EXPECT_TRUE(shown("ChallengeLock2"));
  ASSERT_TRUE(pressWhenReady("Challenge1"));
  EXPECT_EQ(store.getInt("CurrentChallenge"), 1);
  EXPECT_EQ(VelstraPkg::MyGlobalValues::lvlmode, static_cast<int>(LevelMode::Challenge));
  ASSERT_TRUE(inScene("GamePlay"));
  // inScene returns as soon as the scene's name matches, so two frames let the level's first
  // callbacks run before its controller is read.
  frame();
  frame();
  ASSERT_NE(ChallengeModeController::Instante, nullptr);
  EXPECT_TRUE(ChallengeModeController::Instante->running());
  EXPECT_EQ(ChallengeModeController::Instante->currentMissionIndex, 1);
  EXPECT_TRUE(shown("ChallengePanel"));
  EXPECT_TRUE(shown("ChallengeClock"));

  const int coinsBefore = store.getInt("Coins");
  // Only "complete" ends the wait early; another outcome runs on to the bound, 200 * 60 = 12000
  // frames, and is then printed.
  ASSERT_TRUE(runUntil([&] { return levelResult() == "complete"; }, 200)) << levelResult();
  // One finished challenge leaves 2 here: the number of the challenge now open, not a count of
  // those finished.
  EXPECT_EQ(store.getInt("CompleteChallenges"), 2);
  EXPECT_EQ(store.getInt("Coins"), coinsBefore + 100);
  EXPECT_TRUE(shown("CompletePanel"));

  ASSERT_TRUE(pressWhenReady("Next"));
  EXPECT_EQ(store.getInt("CameFromScene"), 4);
  ASSERT_TRUE(inScene("UI"));
  // No menu button is pressed on this visit: the list has to open by itself after the return from
  // the level.
  ASSERT_TRUE(runUntil([&] { return shown("ChallengeListPanel"); }, 2));
  EXPECT_FALSE(shown("ChallengeLock2"));
  EXPECT_TRUE(shown("ChallengeLock3"));
  EXPECT_EQ(store.getInt("Coins"), coinsBefore + 100);  // paid once

  ASSERT_TRUE(pressWhenReady("Challenge2"));
  ASSERT_TRUE(inScene("GamePlay"));
  frame();
  frame();
  ASSERT_NE(ChallengeModeController::Instante, nullptr);
  // A controller left over from challenge 1 would still read 1.
  EXPECT_EQ(ChallengeModeController::Instante->currentMissionIndex, 2);
  EXPECT_EQ(levelResult(), "running");
}

}  // namespace
}  // namespace e2e
