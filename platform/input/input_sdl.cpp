// SDL backend of Input: translates polled SDL events into Input's device events. Only this
// file includes SDL, so headless builds and tests never touch a device.
#include <SDL.h>

#include <algorithm>

#include "platform/input/input.h"

namespace platform {

namespace {

// Count stands for "no such axis"; handleSdlEvent tests for it and drops the event.
GamepadAxis toAxis(Uint8 axis) {
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
      return GamepadAxis::LeftX;
    case SDL_CONTROLLER_AXIS_LEFTY:
      return GamepadAxis::LeftY;
    case SDL_CONTROLLER_AXIS_RIGHTX:
      return GamepadAxis::RightX;
    case SDL_CONTROLLER_AXIS_RIGHTY:
      return GamepadAxis::RightY;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
      return GamepadAxis::TriggerLeft;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
      return GamepadAxis::TriggerRight;
    default:
      return GamepadAxis::Count;
  }
}

// SDL reports the accelerometer in m/s^2 along the device's portrait axes, pointing away from
// the earth. We read it as felt gravity in g, turned into the axes of the screen as it is shown.
Vec3 accelerationInScreenAxes(const float* v) {
  // Upright in portrait at rest, SDL gives about (0, 9.8, 0), which becomes (0, -1, 0), the
  // reading Input documents for a level device.
  Vec3 d(-v[0] / SDL_STANDARD_GRAVITY, -v[1] / SDL_STANDARD_GRAVITY, -v[2] / SDL_STANDARD_GRAVITY);
  switch (SDL_GetDisplayOrientation(0)) {
    case SDL_ORIENTATION_LANDSCAPE:
      // Held upright in this orientation, gravity lies along the device's -x: d = (-1, 0, 0) turns
      // into (0, -1, 0). The flipped case mirrors it.
      return Vec3(-d.y, d.x, d.z);
    case SDL_ORIENTATION_LANDSCAPE_FLIPPED:
      return Vec3(d.y, -d.x, d.z);
    case SDL_ORIENTATION_PORTRAIT_FLIPPED:
      return Vec3(-d.x, -d.y, d.z);
    default:
      return d;
  }
}

}  // namespace

namespace {

SDL_GameController* pad(void* p) {
  return static_cast<SDL_GameController*>(p);
}

// Instance ids stay with a device while it is connected, unlike device indices, which shift as
// pads come and go. Events after opening carry the instance id too.
SDL_JoystickID padId(void* p) {
  return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad(p)));
}

}  // namespace

bool Input::startSdlGamepads() {
  // The subsystem has to be running before openSdlDevices, which otherwise skips the pads.
  if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER) && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    return false;
  }
  openSdlDevices();
  return true;
}

// Can be called repeatedly: pads already open are skipped and an open sensor is kept. Each
// hot-plug event relies on this to rescan everything.
void Input::openSdlDevices() {
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
      if (!SDL_IsGameController(i)) continue;
      const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(i);
      bool open = std::any_of(controllers_.begin(), controllers_.end(),
                              [&](void* c) { return padId(c) == id; });
      if (open) continue;
      // New pads go to the back, so plugging one in never takes control from the driving pad at
      // the front.
      if (SDL_GameController* c = SDL_GameControllerOpen(i)) controllers_.push_back(c);
    }
    gamepadConnected_ = !controllers_.empty();
  }
  if (!sensor_ && SDL_WasInit(SDL_INIT_SENSOR)) {
    for (int i = 0; i < SDL_NumSensors(); ++i) {
      if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
      sensor_ = SDL_SensorOpen(i);
      // If an accelerometer fails to open, the loop goes on to the next one.
      if (sensor_) break;
    }
  }
}

void Input::closeSdlDevices() {
  for (void* c : controllers_) SDL_GameControllerClose(pad(c));
  if (sensor_) SDL_SensorClose(static_cast<SDL_Sensor*>(sensor_));
  // Clearing the handles makes a second call harmless and lets openSdlDevices start afresh.
  controllers_.clear();
  sensor_ = nullptr;
  gamepadConnected_ = false;
}

bool Input::rumble(float low, float high, int milliseconds) {
  if (controllers_.empty()) return false;
  // Clamping comes before the conversion, since an out-of-range float to Uint16 is undefined; 0.5
  // becomes 32767. A negative duration is likewise raised to 0 so it cannot wrap to a huge
  // unsigned one.
  auto strength = [](float v) { return static_cast<Uint16>(std::clamp(v, 0.0f, 1.0f) * 0xFFFF); };
  return SDL_GameControllerRumble(pad(controllers_.front()), strength(low), strength(high),
                                  static_cast<Uint32>(std::max(0, milliseconds))) == 0;
}

void Input::handleSdlEvent(const SDL_Event& event) {
  const float ppu = pixelsPerUnit_;
  switch (event.type) {
    case SDL_KEYDOWN:
      // Auto-repeat is filtered here; otherwise repeats would fill the queue and any recording,
      // though apply would ignore them.
      if (!event.key.repeat) keyDownEvent(SDL_GetKeyName(event.key.keysym.sym));
      break;
    case SDL_KEYUP:
      keyUpEvent(SDL_GetKeyName(event.key.keysym.sym));
      break;
    case SDL_TEXTINPUT:
      textEvent(event.text.text);
      break;
    case SDL_MOUSEBUTTONDOWN:
      // Touch screens also send mouse events; the finger events already cover them.
      if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
        touchDownEvent(kMouseTouchId, Vec2(event.button.x, event.button.y) / ppu);
      }
      break;
    case SDL_MOUSEMOTION:
      // Motion is forwarded whether or not the button is down. Hovering has no effect because
      // apply finds no active mouse touch to move.
      if (event.motion.which != SDL_TOUCH_MOUSEID) {
        touchMoveEvent(kMouseTouchId, Vec2(event.motion.x, event.motion.y) / ppu);
      }
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
        touchUpEvent(kMouseTouchId);
      }
      break;
    case SDL_MOUSEWHEEL:
      wheelEvent(Vec2(event.wheel.preciseX, event.wheel.preciseY));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // SDL's 64-bit finger ids become small numbers counted up from 1, which cannot clash with
      // the negative mouse and script ids. The entry goes when the finger lifts, so the next press
      // gets a new number.
      auto [it, added] = fingerIds_.try_emplace(event.tfinger.fingerId, nextFingerId_);
      if (added) ++nextFingerId_;
      // SDL gives finger positions as 0..1 fractions of the window, unlike mouse pixels: x 0.5 in
      // a 1600-pixel window at 1.25 pixels per unit is 640.
      Vec2 pos = Vec2(event.tfinger.x * windowPx_.x, event.tfinger.y * windowPx_.y) / ppu;
      if (event.type == SDL_FINGERDOWN) {
        touchDownEvent(it->second, pos);
      } else if (event.type == SDL_FINGERMOTION) {
        touchMoveEvent(it->second, pos);
      } else {
        touchUpEvent(it->second);
        fingerIds_.erase(it);
      }
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
      openSdlDevices();
      break;
    case SDL_CONTROLLERDEVICEREMOVED: {
      auto it = std::find_if(controllers_.begin(), controllers_.end(),
                             [&](void* c) { return padId(c) == event.cdevice.which; });
      // The removed device may be one that was never opened here.
      if (it == controllers_.end()) break;
      // A pad pulled out mid-turn must not leave its stick or trigger held; the next pad
      // starts from rest.
      if (it == controllers_.begin()) releasePad();
      SDL_GameControllerClose(pad(*it));
      controllers_.erase(it);
      gamepadConnected_ = !controllers_.empty();
      break;
    }
    case SDL_CONTROLLERAXISMOTION: {
      // Only the front pad drives; input from the waiting ones is dropped.
      if (controllers_.empty() || event.caxis.which != padId(controllers_.front())) break;
      GamepadAxis axis = toAxis(event.caxis.axis);
      if (axis != GamepadAxis::Count) {
        // SDL's range is lopsided: -32768 / 32767 falls just below -1, so the low end is clamped.
        gamepadAxisEvent(axis, std::max(-1.0f, event.caxis.value / 32767.0f));
      }
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      if (controllers_.empty() || event.cbutton.which != padId(controllers_.front())) break;
      const char* name = SDL_GameControllerGetStringForButton(
          static_cast<SDL_GameControllerButton>(event.cbutton.button));
      // SDL returns null for a button it has no name for, and such a button is ignored.
      if (name) gamepadButtonEvent(name, event.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    }
    case SDL_SENSORUPDATE:
      // Other sensors can report through the same event type, so the instance id must match the
      // opened accelerometer.
      if (sensor_ &&
          event.sensor.which == SDL_SensorGetInstanceID(static_cast<SDL_Sensor*>(sensor_))) {
        accelerometerEvent(accelerationInScreenAxes(event.sensor.data));
      }
      break;
    default:
      break;
  }
}

}  // namespace platform
