#pragma once
// PlayCamera: the level's views. The main view is the chase rig or, when the player chose it,
// the bus's cab camera ("MainView"); the camera button alternates it with the orbit view. At a
// stop the bus-stop view takes over: the driving display hides, the bus kneels, one of the bus's
// stop cameras looks on while the passengers board, and 0.4 s later the passenger system is
// told the bus has arrived (OpenGate).
//
// Lives on the GamePlay object; GamePlay::camera() adds one when the scene did not. The bus is
// GamePlay's `_currentCar`; every step skips what is not wired.

#include <string>

#include "platform/core/component.h"
#include "platform/core/handle.h"

class GamePlay;
class SimpleCarController;

class PlayCamera : public platform::Component {
 public:
  platform::ObjectHandle MainCam, OrbitCam;  // camera objects (Camera component on each)
  int camIndex = 0;      // the view the next ChangeCamera selects (0 follow, 1 orbit)
  bool cabView = false;  // the main view is the cab, not the chase camera ("MainView")

  void awake() override;

  void ChangeCamera();
  // Chase <-> cab as the main view, kept for the next level; from the orbit view it goes back
  // to the main view.
  void ToggleMainView();
  // "chase", "cab", "orbit", "stop" (the bus-stop camera) or "cinematic" (the opening shot).
  std::string cameraView() const;

  // The bus-stop view opens (the bus has come to rest in a bay) and closes (boarding done).
  void EnablePickCam();
  void DisablePickCam();
  void OpenGate();  // 0.4 s after EnablePickCam: the passenger system's BusStationReached

  static constexpr const char* kOpenGateCall = "OpenGate";

 private:
  GamePlay* level() const;
  SimpleCarController* bus() const;
};
