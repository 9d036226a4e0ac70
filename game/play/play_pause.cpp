#include "game/play/play_pause.h"

#include "game/audio/audio_manager.h"
#include "game/play/drive_controls.h"
#include "game/play/game_play.h"
#include "game/play/play_helpers.h"
#include "game/vehicle/simple_car_controller.h"
#include "platform/core/engine.h"

using namespace play_detail;

GamePlay* PlayPause::level() const {
  return gameObject().getComponent<GamePlay>();
}

bool PlayPause::paused() const {
  return shownSelf(Pause_Panel);
}

void PlayPause::Pause() {
  GamePlay* gp = level();
  if (gp) show(gp->GamePlayCanvas, false);
  // The scenery stays drawn: the pause menu is a card over the stopped city.
  show(Pause_Panel, true);
  engine().time().setTimeScale(0);
  if (auto* bus = gp ? gp->_currentCar.get() : nullptr) bus->PauseAllSounds();
  if (auto* a = audio()) a->Engine(false);
}

void PlayPause::Resume() {
  GamePlay* gp = level();
  show(Pause_Panel, false);
  // Paused over the control chooser (from the keyboard): the chooser still holds play.
  engine().time().setTimeScale(panelAsksPlayer() ? 0 : 1);
  if (!gp) return;
  show(gp->env, true);
  // A finger held down before pausing must not keep the bus going.
  gp->drive().releasePedals();
  show(gp->GamePlayCanvas, true);
  gp->ResumeEvent();
  if (auto* bus = gp->_currentCar.get()) bus->ResumeAllSounds();
}

bool PlayPause::panelAsksPlayer() const {
  const GamePlay* gp = level();
  return gp && (shownSelf(gp->SelectControllerPanel) || shownSelf(gp->RevivePanel) ||
                shownSelf(gp->Fail_Panel) || shownSelf(gp->CompletePanel) ||
                shownSelf(gp->CompleteCongratesPanel));
}

void PlayPause::holdPlay() {
  engine().time().setTimeScale(0);
  if (GamePlay* gp = level()) gp->drive().releasePedals();
}

void PlayPause::releasePlay() {
  engine().time().setTimeScale(1);
  if (GamePlay* gp = level()) gp->drive().releasePedals();
}

void PlayPause::ChooseControls(int val) {
  GamePlay* gp = level();
  if (gp) {
    gp->drive().ChangeControls(val);
    show(gp->SelectControllerPanel, false);
  }
  if (!panelAsksPlayer()) releasePlay();
}
