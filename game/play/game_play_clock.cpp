// The level clock: one tick per second of game time, so it stops while the game is paused.

#include "game/play/game_play.h"
#include "game/play/play_helpers.h"
#include "platform/core/sequence.h"

using namespace play_detail;

namespace {
// Below this many seconds left the last-seconds warning shows.
constexpr int kWarningBelow_s = 10;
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
    co_await platform::WaitSeconds{1};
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
