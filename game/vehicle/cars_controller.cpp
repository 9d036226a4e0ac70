#include "game/vehicle/cars_controller.h"

#include "game/camera/auto_cam.h"
#include "game/state/global_values.h"
#include "game/state/pref_keys.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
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

BusControls CarsController::controlsFrom(const CarsController* in, const platform::Input* input) {
  auto key = [input](const char* name) { return input && input->key(name); };
  BusControls c;
  c.brake = (in && in->Brake) || key("Down");
  c.accelerate = (in && in->Accelerate) || key("Up");
  c.throttle = c.accelerate ? 1.0f : 0.0f;
  c.steerLeft = (in && in->Left) || key("Left");
  c.steerRight = (in && in->Right) || key("Right");
  c.tilt = input ? input->acceleration().x : 0.0f;
  c.direction = in ? in->Direction : 1;
  const int scheme = in ? in->AssignedControl : 0;
  c.scheme = scheme == 0   ? SteerScheme::Paddle
             : scheme == 1 ? SteerScheme::Steering
                           : SteerScheme::Tilt;
  return c;
}

BusControls CarsController::busControls() const {
  return controlsFrom(this, engine().module<platform::Input>());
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
