// The in-level settings and the display's small callbacks; the pedals, switches and the value
// the bus reads are DriveControls'.

#include <algorithm>
#include <cmath>

#include "game/audio/audio_manager.h"
#include "game/play/drive_controls.h"
#include "game/play/game_play.h"
#include "game/play/level_links.h"
#include "game/play/play_helpers.h"
#include "game/state/global_values.h"
#include "game/state/pref_keys.h"
#include "game/vehicle/simple_car_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/ui/slider.h"

using namespace play_detail;

namespace {
// Cars per traffic spawn burst by density setting; any other density gets the dense value.
constexpr int kBurstDensity1 = 2;
constexpr int kBurstDensity2 = 4;
constexpr int kBurstOther = 18;
}  // namespace

// Looks in the cached pointer, then on the object, and adds the component as a last resort, so the
// reference is valid even if the scene placed none. camera(), pause() and rewards() work the same
// way.
DriveControls& GamePlay::drive() {
  if (!drive_) drive_ = gameObject().getComponent<DriveControls>();
  if (!drive_) drive_ = gameObject().addComponent<DriveControls>();
  return *drive_;
}

// A const call can neither add the component nor fill the cache, so it may return null and callers
// have to check.
const DriveControls* GamePlay::drive() const {
  return drive_ ? drive_ : gameObject().getComponent<DriveControls>();
}

PlayCamera& GamePlay::camera() {
  if (!camera_) camera_ = gameObject().getComponent<PlayCamera>();
  if (!camera_) camera_ = gameObject().addComponent<PlayCamera>();
  return *camera_;
}

const PlayCamera* GamePlay::camera() const {
  return camera_ ? camera_ : gameObject().getComponent<PlayCamera>();
}

PlayPause& GamePlay::pause() {
  if (!pause_) pause_ = gameObject().getComponent<PlayPause>();
  if (!pause_) pause_ = gameObject().addComponent<PlayPause>();
  return *pause_;
}

const PlayPause* GamePlay::pause() const {
  return pause_ ? pause_ : gameObject().getComponent<PlayPause>();
}

LevelRewards& GamePlay::rewards() {
  if (!rewards_) rewards_ = gameObject().getComponent<LevelRewards>();
  if (!rewards_) rewards_ = gameObject().addComponent<LevelRewards>();
  return *rewards_;
}

void GamePlay::ButtonSoundClick() {
  if (auto* a = audio()) a->PlayButtonClick();
}

void GamePlay::touchscreen(bool count) {
  istouchDisable = count;
}

void GamePlay::SliderValueChange(float value) {
  // NaN or infinity would make the cast to int below undefined, and would spoil the shared
  // sliderValue.
  if (!std::isfinite(value)) return;
  // The scale runs backwards: 0 gives 150, 0.5 gives 100 and 1 gives 50. awake() undoes this
  // formula, so the two must change together.
  GlobalValues::sliderValue = 150.0f - 100.0f * value;
  // Rounded up, but a float that lands a hair above a whole percent (0.29f * 100) stays on it.
  int percent = static_cast<int>(std::ceil(value * 100.0f - 1e-3f));
  setText(sliderPercent, std::to_string(percent));
}

void GamePlay::SaveAudioSettings() {
  // The volumes are copied from the audio manager; without one, the stored values stay as they
  // were.
  if (auto* a = audio()) {
    setPref(prefs(), pref::kMusicVol, a->musicVol);
    setPref(prefs(), pref::kAmbientVol, a->AmbientVol);
    setPref(prefs(), pref::kEngineVol, a->EngineVol);
    setPref(prefs(), pref::kButtonVol, a->ButtonVol);
    setPref(prefs(), pref::kBusFxVol, a->BusVol);
  }
  setPref(prefs(), pref::kSteer, steerSense);
  setPref(prefs(), pref::kTraffic, TrafficDensity);
  if (auto* a = audio()) a->ApplyAllSoundSettings();
  // Density 1 gives bursts of 2 cars and density 2 bursts of 4; 0 or 3 falls through to 18.
  int burst = TrafficDensity == 1   ? kBurstDensity1
              : TrafficDensity == 2 ? kBurstDensity2
                                    : kBurstOther;
  level_links::setSpawnBurst(burst);
  // The bus already in play takes the new sensitivity at once; with no bus, just the preference is
  // updated.
  if (auto* bus = _currentCar.get()) bus->steeringSensitivity = steerSense;
}
