#pragma once
// The control lessons of the first parking course. One TutorialManager sits on each lesson
// zone ("T1" to "T5", a trigger along the course); when the bus (tagged "PlayerFollow") drives
// into a zone, the zone's name picks its step:
//
//   T1  outline the accelerate hint UI[0] and blink it; hide the park hint UI[2]
//   T2  settle UI[0] (opaque white, no outline), outline and blink the brake hint UI[1]; stop1
//   T3  settle UI[1], show and blink the park hint UI[2]; stop2
//   T4  show the first steering hint UI[3], its four images lit green in turn
//   T5  hide UI[3], show the second steering hint UI[4], lit in turn
//
// A blinking hint alternates between half and no opacity every blinkInterval_s while its gate
// (GlobalValues::stop1 for UI[0], stop2 for UI[1], stop3 for UI[2]) is clear, and stays at half
// opacity while the parking scene's touches are off (a panel is open). Once its gate is set it
// is left as the next step made it. The gates outlive the scene, so a replayed first course
// does not blink the lessons already passed.
//
// On its first frame the component shows the lesson overlay tutorialsGO[0] for a beginner
// (fewer than kLessonLevels parking levels open) and hides every entry of tutorialsGO
// otherwise; the zones then do nothing either. Re-entering a zone restarts its blinker.

#include <functional>
#include <string>
#include <vector>

#include "game/state/shared_assets.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/ui/color.h"

namespace platform {
class Image;
}

class TutorialManager : public platform::Component {
 public:
  // A player with this many open parking levels has no lessons.
  static constexpr int kLessonLevels = 4;
  static constexpr int kHints = 5;

  LevelHandler* levelHandler = &LevelHandler::instance();
  platform::ObjectHandle Player;  // the bus (the zone knows it by its tag "PlayerFollow")
  // Tutorial overlays; entry 0 is the lesson overlay.
  std::vector<platform::ObjectHandle> tutorialsGO;
  // 0 accelerate, 1 brake, 2 park, 3 and 4 steering (each with four child images).
  std::vector<platform::Ref<platform::Image>> UI;
  // The parking scene's touches are off (NextlevelManager::istouchDisable); unset reads false.
  std::function<bool()> touchDisabled;

  // Scene data: the look of a turned-on outline and the hint timings.
  platform::Color outlineColor{1, 0.69f, 0.13f, 1};
  float outlineThickness = 4;  // reference units
  platform::Color steerLit{0.2f, 0.9f, 0.3f, 1};
  double firstBlink_s = 0.5;
  double blinkInterval_s = 0.7;
  double steerInterval_s = 0.3;

  bool check1 = true;  // blink phase: the next blink shows the hint
  int a = 0;           // the steering image lit next, 0 to 3

  void start() override;
  void onTriggerEnter(platform::Collider& other) override;

  // The repeating calls, public so a test can step them.
  void Forward();
  void Break();
  void Park();
  void Steer();
  void Steer2();

  // Runs the zone's step as if the bus had just entered (the trigger calls this).
  void enterZone();

 private:
  bool lessonsOpen() const;
  platform::Image* hint(int index) const;
  void blink(int index, bool gate);
  void cycle(int index);
  void outline(int index, bool on);
  void settle(int index);
  void showHint(int index, bool shown);
  void repeat(const std::string& name, double interval, void (TutorialManager::*step)());
};
