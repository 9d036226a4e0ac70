#pragma once
// The main menu's sound button. On start it reads "SoundEnabled" (absent is on), pauses or
// resumes all audio to match and shows the matching face; each press flips and stores it.
//
// Every reference is optional: without the icon only the sound changes.

#include <cstdint>
#include <string>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/ui/color.h"

namespace platform {
class Image;
}

class SoundSwitch : public platform::Component {
 public:
  // A face of the sound button: the icon's colour, texture and caption.
  struct Sprite {
    platform::Color color{1, 1, 1};
    std::uint64_t texture = 0;
    std::string caption;
  };

  Sprite SoundOn, SoundOff;
  platform::Ref<platform::Image> SoundImage;

  void awake() override;
  void ToggleSound();
  int soundEnabled() const { return SoundEnabled; }

 private:
  void apply();

  int SoundEnabled = 1;
};
