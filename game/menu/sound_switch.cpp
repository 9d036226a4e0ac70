/*
 * Keeps one on/off value in step with the preference, the audio system and the button's face.
 * awake() and ToggleSound() both set the value first and then call apply(), which pushes it to the
 * audio and the icon.
 */
#include "game/menu/sound_switch.h"

#include "game/state/pref_keys.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/prefs/preferences.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

void SoundSwitch::awake() {
  // A stored value other than 1 counts as off.
  SoundEnabled = getPref(pref::kSoundEnabled) == 1 ? 1 : 0;
  apply();
}

void SoundSwitch::ToggleSound() {
  SoundEnabled = SoundEnabled == 1 ? 0 : 1;
  setPref(pref::kSoundEnabled, SoundEnabled);
  apply();
}

void SoundSwitch::apply() {
  if (auto* audio = engine().module<platform::AudioSystem>()) audio->setPaused(SoundEnabled != 1);
  const Sprite& face = SoundEnabled == 1 ? SoundOn : SoundOff;
  auto* icon = SoundImage.get();
  if (!icon) return;
  icon->color = face.color;
  icon->texture = face.texture;
  // An empty caption leaves the label's present text.
  if (!face.caption.empty()) {
    if (auto* t = icon->gameObject().getComponentInChildren<platform::Text>(true)) {
      t->text = face.caption;
    }
  }
}
