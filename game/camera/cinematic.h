#pragma once
// Cinematic: the opening shot of a route. When it starts, the driving display (`UI`) goes and
// the shot's camera (`cam`, drawn over the chase view) is placed at `startOffset` in the bus's
// own axes, from where the camera's own follow component glides it round to the bus. After
// `duration_s` of game time, or at once when the player presses any key or pad button, clicks
// or touches the screen, the shot's camera goes and the display comes back.
//
// While paused (time scale 0) neither the shot's clock nor a skip runs, so a key pressed on
// the pause menu never brings the display up behind it.

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

class Cinematic : public platform::Component {
 public:
  static Cinematic* instance;
  static constexpr const char* kEndCall = "EndOpeningShot";

  platform::ObjectHandle cam;              // the shot's camera object
  platform::ObjectHandle UI;               // the driving display
  platform::Vec3 startOffset{-30, 12, 10};  // where the shot begins, in the bus's axes (metres)
  double duration_s = 6;

  // The shot is on screen.
  bool playing() const { return playing_; }
  // Ends the shot now (what a key, click or touch does).
  void skip();

  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;

 private:
  void end();
  bool playing_ = false;
  bool placed_ = false;
};
