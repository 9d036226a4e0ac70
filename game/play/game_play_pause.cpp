// Pause and resume, and play held behind the panels that ask the player something. The time
// scale is the only pause flag: everything that waits in game time (the drive tick, the level
// clock, delayed calls, traffic) stops with it, while the city stays drawn behind the panel.

#include "game/audio/audio_manager.h"
#include "game/play/drive_controls.h"
#include "game/play/game_play.h"
#include "game/play/play_helpers.h"
#include "game/vehicle/simple_car_controller.h"
#include "platform/core/engine.h"

using namespace play_detail;

void GamePlay::Pause() {
  show(GamePlayCanvas, false);
  // The scenery stays drawn: the pause menu is a card over the stopped city.
  show(Pause_Panel, true);
  engine().time().setTimeScale(0);
  if (auto* bus = _currentCar.get()) bus->PauseAllSounds();
  if (auto* a = audio()) a->Engine(false);
}

void GamePlay::Resume() {
  show(Pause_Panel, false);
  // Paused over the control chooser (from the keyboard): the chooser still holds play.
  engine().time().setTimeScale(panelAsksPlayer() ? 0 : 1);
  show(env, true);
  // A finger held down before pausing must not keep the bus going.
  drive().releasePedals();
  show(GamePlayCanvas, true);
  ResumeEvent();
  if (auto* bus = _currentCar.get()) bus->ResumeAllSounds();
}

bool GamePlay::panelAsksPlayer() const {
  return shown(SelectControllerPanel) || shown(RevivePanel) || shown(Fail_Panel) ||
         shown(CompletePanel) || shown(CompleteCongratesPanel);
}

void GamePlay::holdPlay() {
  engine().time().setTimeScale(0);
  drive().releasePedals();
}

void GamePlay::releasePlay() {
  engine().time().setTimeScale(1);
  drive().releasePedals();
}

void GamePlay::ChooseControls(int val) {
  drive().ChangeControls(val);
  show(SelectControllerPanel, false);
  if (!panelAsksPlayer()) releasePlay();
}
