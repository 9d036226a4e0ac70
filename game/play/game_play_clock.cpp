// The level clock: one tick per second of game time, so it stops while the game is paused.
// It also stands while a route's opening shot plays: the driving display is hidden then and
// the player cannot drive, so those seconds are not the player's to lose.

#include "game/camera/cinematic.h"
#include "game/play/game_play.h"
#include "game/play/play_helpers.h"
#include "platform/core/sequence.h"

using namespace play_detail;

namespace {
// Below this many seconds left the last-seconds warning shows.
constexpr int kWarningBelow_s = 10;

bool openingShotPlays() {
  return Cinematic::instance && Cinematic::instance->playing();
}
}  // namespace

std::string GamePlay::clockText(int r) {
  int seconds = r % 60;
  return "0" + std::to_string(r / 60) + (seconds >= 10 ? ":" : ":0") + std::to_string(seconds);
}

void GamePlay::stopClock() {
  if (clockSequence_ != 0) stopSequence(clockSequence_);
  clockSequence_ = 0;
}

void GamePlay::LevelTimeDisplay() {
  // One clock at a time: a second start would make the level run at double speed.
  stopClock();
  clockSequence_ = startSequence(levelClock());
}

platform::Sequence GamePlay::levelClock() {
  for (;;) {
    if (openingShotPlays()) co_await platform::WaitUntil{[] { return !openingShotPlays(); }};
    co_await platform::WaitSeconds{1};
    // A shot that began during this second (it starts on the level's first frame, after the
    // clock) takes the second back: the first tick comes a whole second after the shot ends.
    if (openingShotPlays()) continue;
    if (time <= 1) {
      if (shownSelf(CountDownTime)) show(CountDownTime, false);
      setText(TimeDisplay, "00:00");
      clockSequence_ = 0;
      LevelTimeOut();
      co_return;
    }
    time -= 1;
    int r = time;
    setText(TimeDisplay, clockText(r));
    show(CountDownTime, r < kWarningBelow_s);
  }
}
