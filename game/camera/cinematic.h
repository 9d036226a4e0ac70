#pragma once
// Cinematic: the opening shot of a route, in two cameras. When it starts, the driving display
// (`UI`) goes and the first camera (`cam`, drawn over the chase view) is placed at
// `startOffset` in the bus's own axes, from where the camera's own follow component glides it
// round to the bus. After `duration_s` of game time the first camera goes; then, when the
// scene gave a second camera (`cam2`), cam2Action() shows it where the first one left off and
// its follow component swings it round in front of the bus. `cam2Hold_s` later `a` is set (the
// second camera has had its time to settle), and `cam2Hold_s` after that the second camera
// goes too. The display comes back when the last camera of the shot goes. Any key or pad
// button, click or touch ends the whole shot at once.
//
// While paused (time scale 0) neither the shot's clock nor a skip runs, so a key pressed on
// the pause menu never brings the display up behind it. The level clock stands while the shot
// plays (see playing()).

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

class Cinematic : public platform::Component {
 public:
  static Cinematic* instance;
  static constexpr const char* kEndCall = "EndOpeningShot";
  static constexpr const char* kSettledCall = "SecondShotSettled";
  static constexpr const char* kEndSecondCall = "EndSecondShot";

  platform::ObjectHandle cam;               // the first camera object
  platform::ObjectHandle cam2;              // the second camera object (optional)
  platform::ObjectHandle UI;                // the driving display
  platform::Vec3 startOffset{-30, 12, 10};  // where the shot begins, in the bus's axes (metres)
  double duration_s = 6;                    // the first camera's time
  double cam2Hold_s = 5;                    // each of the second camera's two halves
  bool a = false;                           // the second camera has settled

  // The shot (either camera) is on screen.
  bool playing() const { return playing_; }
  // Ends the shot now (what a key, click or touch does).
  void skip();
  // Shows the second camera, sets `a` after cam2Hold_s and hides it cam2Hold_s later.
  void cam2Action();

  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;

 private:
  void firstShotOver();
  void end();
  bool playing_ = false;
  bool placed_ = false;
};
