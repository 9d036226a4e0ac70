/*
 * Copies the sound preferences into fields, pushes the volumes to the audio sources and plays the
 * menu's sounds on request. start does the reading and pushing in one go; later effect calls check
 * the cached effects switch, while PlayMusic asks the preferences again.
 */
#include "game/menu/menu_audio_manager.h"

#include "game/state/pref_keys.h"
#include "platform/audio/audio_source.h"
#include "platform/prefs/preferences.h"

MenuAudioManager* MenuAudioManager::instance = nullptr;

void MenuAudioManager::awake() {
  instance = this;
}

void MenuAudioManager::onDestroy() {
  // A newer manager may already have taken the pointer in its awake, so only the current holder
  // clears it.
  if (instance == this) instance = nullptr;
}

void MenuAudioManager::start() {
  AdjustVolumes();
}

void MenuAudioManager::AdjustVolumes() {
  // The preferences must be read first, because the two calls below work from the fields this
  // fills.
  GetAudioSettings();
  AdjustButton_SoundSettings();
  AdjustMusic_SoundSettings();
}

void MenuAudioManager::GetAudioSettings() {
  auto& prefs = platform::Preferences::instance();
  // The effects switch is only trusted when the music switch was ever written with it.
  if (hasPref(prefs, pref::kGameMusic)) {
    MusicVolume = getPref(prefs, pref::kGameMusic);
    FXVolume = getPref(prefs, pref::kGameFx);
  } else {
    MusicVolume = 1;
    FXVolume = 1;
  }
  musicVol = getPref(prefs, pref::kMusicVol);
  ButtonVol = getPref(prefs, pref::kButtonVol);
}

void MenuAudioManager::AdjustButton_SoundSettings() {
  // With a button volume of 0.5 the click plays at 0.3, the shuffle and block sounds at 0.1.
  if (auto* s = ButtonClick.get()) s->setVolume(ButtonVol * kClickShare);
  if (auto* s = shufflingCards.get()) s->setVolume(ButtonVol * kShuffleShare);
  if (auto* s = blockClick.get()) s->setVolume(ButtonVol * kShuffleShare);
}

void MenuAudioManager::AdjustMusic_SoundSettings() {
  if (auto* s = Music.get()) s->setVolume(musicVol);
}

void MenuAudioManager::ApplyAllSoundSettings() {
  AdjustButton_SoundSettings();
  AdjustMusic_SoundSettings();
}

void MenuAudioManager::PlayButtonClick() {
  if (!effectsOn()) return;
  if (auto* s = ButtonClick.get()) s->play();
}

void MenuAudioManager::PlayBlockClick() {
  if (!effectsOn()) return;
  if (auto* s = blockClick.get()) s->play();
}

void MenuAudioManager::Toggleshufflecard(bool on) {
  auto* s = shufflingCards.get();
  if (!s) return;
  // Stopping ignores the effects switch, so a running shuffle can be ended at any time.
  if (!on) {
    s->stop();
  } else if (effectsOn()) {
    s->play();
  }
}

void MenuAudioManager::PlayUISFX(const std::string& soundName) {
  if (!effectsOn()) return;
  const platform::ClipPtr* clip = nullptr;
  if (soundName == "busSelection")
    clip = &busSelection;
  else if (soundName == "levelSelection")
    clip = &levelSelection;
  else if (soundName == "modeSelection")
    clip = &modeSelection;
  else if (soundName == "notifier")
    clip = &notifier;
  else if (soundName == "upgradeButton")
    clip = &upgradeButton;
  else if (soundName == "ModeOpenSFX")
    clip = &ModeOpenSFX;
  // The pointer is null for an unknown name; the clip it points to is null when none was assigned.
  if (!clip || !*clip) return;
  if (auto* s = uiSfx.get()) s->playOneShot(*clip);
}

// Starts or stops regardless of the stored music switch; PlayMusic is the call that honours it.
void MenuAudioManager::ToggleMusic(bool on) {
  auto* s = Music.get();
  if (!s) return;
  if (on) {
    s->play();
  } else {
    s->stop();
  }
}

void MenuAudioManager::PlayMusic() {
  auto* s = Music.get();
  if (!s) return;
  if (getPref(pref::kGameMusic) == 0) {
    s->pause();
    s->setVolume(0);
  } else {
    s->play();
    s->setVolume(1);
  }
}

void MenuAudioManager::SlowDownMusic() {
  // Lowers the volume, not the speed, to a fixed level that does not depend on musicVol.
  if (auto* s = Music.get()) s->setVolume(0.2f);
}

void MenuAudioManager::HighUpMusic() {
  if (auto* s = Music.get()) s->setVolume(0.5f);
}
