/*
 * Turns held buttons into bar fills, stores a fill on release and hands the values to a running
 * level. A press records the button's name, update() moves the matching bar frame by frame, and
 * the release writes the preference. barFor() is the one table tying button names to bars and
 * keys, so a new hold button needs a row there. Traffic density moves by one step per call and is
 * stored as a whole number, while the control scheme is stored as soon as it is chosen.
 */
#include "game/menu/setting_controller.h"

#include <algorithm>
#include <cmath>

#include "game/audio/audio_manager.h"
#include "game/menu/menu_audio_manager.h"
#include "game/menu/ui_manager.h"
#include "game/play/drive_controls.h"
#include "game/play/game_play.h"
#include "game/state/pref_keys.h"
#include "game/state/traffic_density.h"
#include "game/vehicle/simple_car_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/prefs/preferences.h"
#include "platform/ui/image.h"

namespace {

// The size test must come first: with a shorter string the subtraction would wrap around and
// compare() would throw.
bool endsWith(const std::string& s, std::string_view tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// A missing bar reads as 0, and that 0 is what the callers pass on.
float fill(const SettingController::Bar& bar) {
  auto* b = bar.get();
  return b ? b->fillAmount : 0.0f;
}

}  // namespace

void SettingController::awake() {
  if (!GamePlay::instance) {
    auto& prefs = platform::Preferences::instance();
    if (auto* b = musicVolLevelImages.get()) b->fillAmount = getPref(prefs, pref::kMusicVol);
    if (auto* b = buttonVolLevelImages.get()) b->fillAmount = getPref(prefs, pref::kButtonVol);
  }
  scene_ = gameObject().scene().buildIndex();
  engine().time().setTimeScale(1);
}

void SettingController::start() {
  InitializeSettings();
}

void SettingController::InitializeSettings() {
  auto& prefs = platform::Preferences::instance();
  // The first run stores scheme 1; the stored scheme then takes the same path as a player's
  // choice, which sets the marks and the controls.
  if (!hasPref(prefs, pref::kSett)) setPref(prefs, pref::kSett, 1);
  selectControllerType(getPref(prefs, pref::kSett));
}

platform::Image* SettingController::barFor(const std::string& name,
                                           const FloatPrefKey** key) const {
  struct Row {
    const char* up;
    const char* down;
    const FloatPrefKey* key;
    const Bar* bar;
  };
  const Row rows[] = {
      {"musicUp", "musicDown", &pref::kMusicVol, &musicVolLevelImages},
      {"envirUp", "envirDown", &pref::kAmbientVol, &environmentVolLevelImages},
      {"engineUp", "engineDown", &pref::kEngineVol, &engineVolLevelImages},
      {"busFxUp", "busFxDown", &pref::kBusFxVol, &busFXVolLevelImages},
      {"buttonFxUp", "buttonFxDown", &pref::kButtonVol, &buttonVolLevelImages},
      {"SteeringSenUp", "SteeringSenDown", &pref::kSteer, &sensitivityLevelImages},
  };
  for (const auto& r : rows) {
    if (name == r.up || name == r.down) {
      // update() needs just the bar and passes null here. The key is set even when the bar
      // reference is empty, so the release handler tests both.
      if (key) *key = r.key;
      return r.bar->get();
    }
  }
  return nullptr;
}

// Works as a latch: the name and flag set here drive update() until VolBtnUpPressed() clears the
// flag.
void SettingController::VolBtnPressed(const std::string& name) {
  BtnName = name;
  IsPressed = true;
  engine().time().setTimeScale(1);
}

void SettingController::update() {
  if (!IsPressed) return;
  platform::Image* bar = barFor(BtnName, nullptr);
  if (!bar) return;
  float dt = time().deltaTime();
  // The name's ending gives the direction; names that pass barFor() without "Up" end in "Down".
  // The fill is capped, so 0.95 plus a 0.1 s frame gives 1, not 1.05.
  if (endsWith(BtnName, "Up")) {
    if (bar->fillAmount < 1) bar->fillAmount = std::min(1.0f, bar->fillAmount + dt);
  } else if (bar->fillAmount > 0) {
    bar->fillAmount = std::max(0.0f, bar->fillAmount - dt);
  }
  // Music follows the bar while the button is held; the other values reach the level on release.
  if (BtnName == "musicUp" || BtnName == "musicDown") {
    platform::Ref<platform::AudioSource> music;
    if (scene_ == kMenuScene) {
      if (auto* m = MenuAudioManager::instance) music = m->Music;
    } else if (auto* a = AudioManager::instance) {
      music = a->Music;
    }
    if (auto* source = music.get()) source->setVolume(bar->fillAmount);
  }
}

// Looks the bar up by the name given here, not by BtnName. In the gameplay scene all four effect
// volumes and the steering value are copied, whichever button was released.
void SettingController::VolBtnUpPressed(const std::string& name) {
  IsPressed = false;
  const FloatPrefKey* key = nullptr;
  platform::Image* bar = barFor(name, &key);
  if (bar && key) setPref(*key, bar->fillAmount);
  if (scene_ != kGameplayScene) return;
  if (auto* audio = AudioManager::instance) {
    audio->AmbientVol = fill(environmentVolLevelImages);
    audio->EngineVol = fill(engineVolLevelImages);
    audio->BusVol = fill(busFXVolLevelImages);
    audio->ButtonVol = fill(buttonVolLevelImages);
  }
  if (auto* gp = GamePlay::instance) gp->steerSense = fill(sensitivityLevelImages);
}

void SettingController::storeTraffic() {
  // Rounding absorbs float error in the thirds: a fill of 0.6666 divided by the step is about
  // 1.9998 and becomes 2, where truncation would give 1.
  const int density =
      std::clamp(static_cast<int>(std::lround(fill(trafficOpacityVolLevelImages) / kTrafficStep)),
                 traffic_density::kNone, traffic_density::kHeavy);
  setPref(pref::kTraffic, density);
  if (scene_ == kGameplayScene) {
    if (auto* gp = GamePlay::instance) gp->TrafficDensity = density;
  }
}

void SettingController::TrafficOpacity_plus() {
  if (auto* b = trafficOpacityVolLevelImages.get()) {
    // The small tolerance treats a fill just short of 1 after three steps as already full.
    if (b->fillAmount < 1 - 1e-3f) b->fillAmount = std::min(1.0f, b->fillAmount + kTrafficStep);
  }
  storeTraffic();
}

void SettingController::TrafficOpacity_minus() {
  if (auto* b = trafficOpacityVolLevelImages.get()) {
    if (b->fillAmount > 1e-3f) b->fillAmount = std::max(0.0f, b->fillAmount - kTrafficStep);
  }
  storeTraffic();
}

void SettingController::selectControllerType(int SelectedIndex) {
  for (int j = 0; j < static_cast<int>(controlSelectionBtns.size()); ++j) {
    auto* button = controlSelectionBtns[j].get();
    if (!button) continue;
    const auto& children = button->transform().children();
    if (!children.empty()) children.front()->gameObject().setActive(j == SelectedIndex);
    // Stored inside the loop, so an index with no button behind it clears the marks but leaves the
    // stored choice as it was.
    if (j == SelectedIndex) setPref(pref::kSett, SelectedIndex);
  }
  if (auto* gp = GamePlay::instance) {
    gp->drive().ChangeControls(SelectedIndex);
    for (int j = 0; j < static_cast<int>(greenBtns.size()); ++j) {
      setShown(greenBtns[j], j == SelectedIndex);
    }
  }
}

void SettingController::SaveAudioSettingsAtGamePlayScene() {
  if (auto* audio = AudioManager::instance) audio->ApplyAllSoundSettings();
  if (auto* car = SimpleCarController::Instance) {
    if (auto* gp = GamePlay::instance) car->steeringSensitivity = gp->steerSense;
  }
}
