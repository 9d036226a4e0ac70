/*
 * Connects the sensitivity, music and effects sliders to the values they control and to their
 * number labels. start() sets up the sensitivity slider alone, and the other methods react to
 * later changes. The two volumes go straight to the audio source and the label and are not stored
 * here.
 */
#include "game/menu/settings_controller.h"

#include <cmath>

#include "game/state/global_values.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

void SettingsController::start() {
  auto* slider = Sensitivity.get();
  if (!slider) return;
  float value = (GlobalValues::sliderValue - 50.0f) / 100.0f;
  // Setting it silently keeps a change callback from writing GlobalValues::sliderValue back during
  // set-up.
  slider->setValueWithoutNotify(value);
  if (auto* t = sensitivityValue.get()) {
    t->text = std::to_string(static_cast<int>(std::lround(value * 100.0f)));
  }
}

void SettingsController::OnSensitivityChanged(float value) {
  GlobalValues::sliderValue = 150.0f - 100.0f * value;
  if (auto* t = sensitivityValue.get()) {
    // A hair of float noise must not round 25 up to 26.
    t->text = std::to_string(static_cast<int>(std::ceil(100.0f * value - 1e-4f)));
  }
}

void SettingsController::musicOnOff() {
  auto* slider = Music.get();
  if (!slider) return;
  if (auto* s = aud_BG.get()) s->setVolume(slider->value());
  if (auto* t = MusicVolume.get()) {
    // Truncating means 100 appears only at full volume; 0.999 shows 99.
    t->text = std::to_string(static_cast<int>(std::trunc(100.0f * slider->value())));
  }
}

void SettingsController::soundOnOff() {
  auto* slider = SFX.get();
  if (!slider) return;
  if (auto* s = aud.get()) s->setVolume(slider->value());
  if (auto* t = sfxVolume.get()) {
    t->text = std::to_string(static_cast<int>(std::trunc(100.0f * slider->value())));
  }
}
