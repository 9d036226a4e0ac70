#pragma once
// A game controller made by SDL itself (a virtual joystick with a standard pad's buttons and
// axes), so tests send real controller events through SDL's mapping layer with no device.
// Needs SDL's joystick and game controller subsystems; the dummy video driver is enough.
#include <SDL.h>

#include <string>

namespace test_support {

class VirtualPad {
 public:
  // True once SDL's game controller subsystem is up; the first call starts it.
  static bool startSdl() {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    return SDL_WasInit(SDL_INIT_GAMECONTROLLER) || SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  }

  VirtualPad() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "citybus test pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index >= 0) joystick_ = SDL_JoystickOpen(index);
    trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0);
    trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
  }
  ~VirtualPad() { unplug(); }
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;

  bool ok() const { return joystick_ != nullptr; }
  SDL_JoystickID id() const { return joystick_ ? SDL_JoystickInstanceID(joystick_) : -1; }

  // Axis values in SDL's range (-32768..32767; triggers 0..32767).
  void axis(SDL_GameControllerAxis a, int value) {
    if (joystick_) SDL_JoystickSetVirtualAxis(joystick_, a, static_cast<Sint16>(value));
  }
  // A trigger's travel 0..1. The raw axis spans SDL's whole range, which the controller
  // mapping folds onto 0..32767, so a trigger at rest is the raw minimum.
  void trigger(SDL_GameControllerAxis a, float amount) {
    axis(a, static_cast<int>(-32768 + amount * 65535));
  }
  void button(SDL_GameControllerButton b, bool down) {
    if (joystick_) SDL_JoystickSetVirtualButton(joystick_, b, down ? 1 : 0);
  }
  void unplug() {
    if (!joystick_) return;
    // Device indices shift as other pads go; find this one's by its instance id.
    const SDL_JoystickID me = SDL_JoystickInstanceID(joystick_);
    SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
      if (SDL_JoystickGetDeviceInstanceID(i) == me) SDL_JoystickDetachVirtual(i);
    }
  }

 private:
  SDL_Joystick* joystick_ = nullptr;
};

// Polls SDL and hands every event to a sink (Input::handleSdlEvent).
template <typename Sink>
void pumpSdl(Sink&& sink) {
  SDL_JoystickUpdate();
  SDL_Event e;
  while (SDL_PollEvent(&e)) sink(e);
}

}  // namespace test_support
