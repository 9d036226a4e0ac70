// Pause and resume. The time scale is the only pause flag: everything that waits in game time
// (the drive tick, the level clock, delayed calls) stops with it.

#include "game/audio/audio_manager.h"
#include "game/play/game_play.h"
#include "game/play/play_helpers.h"
#include "game/vehicle/simple_car_controller.h"
#include "platform/core/engine.h"

using namespace play_detail;

void GamePlay::Pause() {
  show(GamePlayCanvas, false);
  show(env, false);
  show(Pause_Panel, true);
  engine().time().setTimeScale(0);
  if (auto* bus = _currentCar.get()) bus->PauseAllSounds();
  if (auto* a = audio()) a->Engine(false);
}

void GamePlay::Resume() {
  show(Pause_Panel, false);
  engine().time().setTimeScale(1);
  show(env, true);
  // A finger held down before pausing must not keep the bus going.
  Accelerate = false;
  Brake = false;
  Left = false;
  Right = false;
  show(GamePlayCanvas, true);
  ResumeEvent();
  if (auto* bus = _currentCar.get()) bus->ResumeAllSounds();
}
