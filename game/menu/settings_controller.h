#pragma once
// The simple settings panel: sliders for steering sensitivity (which sets the steering divisor
// GlobalValues::sliderValue = 150 - 100 x slider), music and effects volumes. Stores nothing.

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace platform {
class AudioSource;
class Slider;
class Text;
}  // namespace platform

class SettingsController : public platform::Component {
 public:
  platform::Ref<platform::Slider> Sensitivity, Music, SFX;
  platform::Ref<platform::Text> MusicVolume, sfxVolume, sensitivityValue;
  platform::Ref<platform::AudioSource> aud, aud_BG;

  void start() override;
  void OnSensitivityChanged(float value);
  void musicOnOff();
  void soundOnOff();
};
