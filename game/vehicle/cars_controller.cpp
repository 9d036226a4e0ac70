#include "game/vehicle/cars_controller.h"

#include "game/camera/auto_cam.h"
#include "game/state/global_values.h"
#include "game/state/pref_keys.h"
#include "platform/core/game_object.h"
#include "platform/prefs/preferences.h"

CarsController* CarsController::instance = nullptr;

namespace {
void show(const platform::ObjectHandle& h, bool on) {
  if (auto* o = h.get()) o->setActive(on);
}
}  // namespace

void CarsController::start() {
  instance = this;
  for (std::size_t i = 0; i < Controls.size(); ++i) {
    show(Controls[i], static_cast<int>(i) == AssignedControl);
  }
  auto& prefs = platform::Preferences::instance();
  controlChange(getPref(prefs, pref::kSett));
  prefs.save();
  changeDirection2(startDirection);
}

void CarsController::onDestroy() {
  if (instance == this) instance = nullptr;
}

void CarsController::controlChange(int a) {
  for (std::size_t i = 0; i < Controls.size(); ++i) {
    show(Controls[i], false);
    if (i < controllColor.size()) show(controllColor[i], false);
  }
  if (a >= 0 && a < static_cast<int>(Controls.size())) show(Controls[static_cast<size_t>(a)], true);
  if (a >= 0 && a < static_cast<int>(controllColor.size())) {
    show(controllColor[static_cast<size_t>(a)], true);
  }
  AssignedControl = a;
  setPref(pref::kSett, a);
}

void CarsController::showDirection() {
  show(Forward_button, Direction == 1);
  show(Backward_button, Direction != 1);
}

void CarsController::changeDirection() {
  Direction = -direction_temp;
  direction_temp = Direction;
  GlobalValues::dir = Direction;
  showDirection();
  AutoCam::isCamRotate = Direction != 1;
}

void CarsController::changeDirection2(int a) {
  Direction = a;
  // Taken as is, not multiplied into the old value: a level that opens in reverse after one
  // that also did would otherwise leave the D/R button doing nothing on its first press.
  direction_temp = a;
  // The static outlives the scene; a level opening forwards after one left in reverse must
  // not keep the reverse camera.
  GlobalValues::dir = Direction;
  showDirection();
}
