#pragma once
// The splash of the start-up scene: records the package's sound switches when created, then on
// its first frame waits 2 s of game time, shows the service object (adverts and analytics),
// waits 2 s more and opens the menu "UI" at once.

#include "platform/core/component.h"
#include "platform/core/handle.h"

class Splash : public platform::Component {
 public:
  // Seconds of game time before the service object shows, and again before the menu opens.
  static constexpr double kServiceDelay_s = 2.0;
  static constexpr double kMenuDelay_s = 2.0;

  platform::ObjectHandle pkgManagerObj;  // hidden in the scene until the splash shows it

  void awake() override;
  void start() override;

 private:
  platform::Sequence run();
};
