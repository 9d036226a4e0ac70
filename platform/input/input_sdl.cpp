// SDL backend of Input: translates polled SDL events into Input's device events. Only this
// file includes SDL, so headless builds and tests never touch a device.
#include <SDL.h>

#include "platform/input/input.h"

namespace platform {

namespace {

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
  // A device at rest with v = (0, 0, 9.80665) gives d = (0, 0, -1): the negation turns the push
  // away from the earth into the pull towards it.
  Vec3 d(-v[0] / SDL_STANDARD_GRAVITY, -v[1] / SDL_STANDARD_GRAVITY, -v[2] / SDL_STANDARD_GRAVITY);
  switch (SDL_GetDisplayOrientation(0)) {
    case SDL_ORIENTATION_LANDSCAPE:
      // Held with its portrait right edge up, the device reads v = (9.80665, 0, 0), so d = (-1, 0,
      // 0) and the result is (0, -1, 0), straight down the screen.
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

// May be called again while devices are open: one already held is kept, and a subsystem that SDL
// has not initialised is skipped. Each controller-added event comes through here, which also gives
// a missing accelerometer another try.
void Input::openSdlDevices() {
  if (!controller_ && SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
      if (!SDL_IsGameController(i)) continue;
      controller_ = SDL_GameControllerOpen(i);
      if (controller_) break;
    }
    gamepadConnected_ = controller_ != nullptr;
  }
  if (!sensor_ && SDL_WasInit(SDL_INIT_SENSOR)) {
    for (int i = 0; i < SDL_NumSensors(); ++i) {
      if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
      sensor_ = SDL_SensorOpen(i);
      if (sensor_) break;
    }
  }
}

void Input::closeSdlDevices() {
  if (controller_) SDL_GameControllerClose(static_cast<SDL_GameController*>(controller_));
  if (sensor_) SDL_SensorClose(static_cast<SDL_Sensor*>(sensor_));
  // Nulling the handles lets openSdlDevices open them afresh and makes the removal and sensor
  // cases in handleSdlEvent ignore late events.
  controller_ = nullptr;
  sensor_ = nullptr;
  gamepadConnected_ = false;
}

// Pointer positions leave here divided by pixelsPerUnit_, so it must not be zero. The left mouse
// button plays the part of one more touch under the fixed id kMouseTouchId.
void Input::handleSdlEvent(const SDL_Event& event) {
  const float ppu = pixelsPerUnit_;
  switch (event.type) {
    case SDL_KEYDOWN:
      // A held key sends further key-down events marked as repeats; skipping them leaves one down
      // event per press.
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
      // SDL's finger ids are arbitrary 64-bit values, so each finger gets a number from our own
      // counter, which advances only when the id was not in the map. A motion without an earlier
      // down is given one too.
      auto [it, added] = fingerIds_.try_emplace(event.tfinger.fingerId, nextFingerId_);
      if (added) ++nextFingerId_;
      // Finger positions are fractions of the window: x = 0.5 in a window 1000 pixels wide with
      // ppu = 2 becomes 250.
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
    case SDL_CONTROLLERDEVICEREMOVED:
      // Here which is an instance id, not a device index, so unplugging some other controller
      // leaves ours open.
      if (controller_ &&
          SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(
              static_cast<SDL_GameController*>(controller_))) == event.cdevice.which) {
        SDL_GameControllerClose(static_cast<SDL_GameController*>(controller_));
        controller_ = nullptr;
        gamepadConnected_ = false;
      }
      break;
    case SDL_CONTROLLERAXISMOTION: {
      GamepadAxis axis = toAxis(event.caxis.axis);
      if (axis != GamepadAxis::Count) gamepadAxisEvent(axis, event.caxis.value / 32767.0f);
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const char* name = SDL_GameControllerGetStringForButton(
          static_cast<SDL_GameControllerButton>(event.cbutton.button));
      // SDL has no name for an invalid button; such an event is dropped.
      if (name) gamepadButtonEvent(name, event.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    }
    case SDL_SENSORUPDATE:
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
