#pragma once
// The menu's sound: its music, the button click, the card-shuffle loop and block click of the
// mode-selection clips, and the named one-shots of the menu's screens. The music and effects
// switches and the music and button volumes are read on the first frame only.
//
// One per menu scene, reached through MenuAudioManager::instance. Every source is optional.

#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace platform {
class AudioSource;
}

class MenuAudioManager : public platform::Component {
 public:
  static MenuAudioManager* instance;

  // Mix of the click and of the shuffle and block sounds against the button volume.
  static constexpr float kClickShare = 0.6f;
  static constexpr float kShuffleShare = 0.2f;

  using Source = platform::Ref<platform::AudioSource>;
  Source Music, uiSfx, ButtonClick, shufflingCards, blockClick;
  platform::ClipPtr busSelection, levelSelection, modeSelection, notifier, upgradeButton,
      ModeOpenSFX;

  int MusicVolume = 1;  // switches, non-zero on
  int FXVolume = 1;
  float musicVol = 0;
  float ButtonVol = 0;

  void awake() override;
  void start() override;
  void onDestroy() override;

  void PlayButtonClick();
  void PlayBlockClick();
  void Toggleshufflecard(bool on);
  // Plays the one-shot of that exact name (case matters); other names play nothing.
  void PlayUISFX(const std::string& soundName);
  void ToggleMusic(bool on);
  void PlayMusic();
  void SlowDownMusic();
  void HighUpMusic();
  void ApplyAllSoundSettings();
  void AdjustVolumes();
  void GetAudioSettings();
  void AdjustButton_SoundSettings();
  void AdjustMusic_SoundSettings();

 private:
  bool effectsOn() const { return FXVolume != 0; }
};
