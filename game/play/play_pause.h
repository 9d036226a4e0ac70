#pragma once
// PlayPause: pause and resume, and play held behind the panels that ask the player something.
// The time scale is the only pause flag: everything that waits in game time (the drive tick,
// the level clock, delayed calls, traffic) stops with it, while the city stays drawn behind
// the panel. Every panel that asks — the pause menu, the first level's control chooser, the
// revive offer, the fail and the completion panels — holds play the same way, and lets go of
// every pedal, so a finger held down before does not carry over.
//
// Lives on the GamePlay object; GamePlay::pause() adds one when the scene did not. The panels
// other than the pause menu are GamePlay's.

#include "platform/core/component.h"
#include "platform/core/handle.h"

class GamePlay;

class PlayPause : public platform::Component {
 public:
  platform::ObjectHandle Pause_Panel;

  void Pause();
  void Resume();
  // The first level's control chooser answered: the scheme, the panel closed, play released.
  void ChooseControls(int val);

  // A panel that asks the player something is up: time scale 0 and the pedals let go, so the
  // clock, the drive tick and traffic stand still and a held pedal does not carry over.
  void holdPlay();
  // Play goes on after a panel: time scale 1 and the pedals let go.
  void releasePlay();
  // The control chooser, the revive offer, or a fail or completion panel is shown.
  bool panelAsksPlayer() const;
  bool paused() const;  // the pause menu is up

 private:
  GamePlay* level() const;
};
