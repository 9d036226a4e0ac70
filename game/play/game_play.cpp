/*
 * Sets a level up, keeps its read-outs current and answers what state it is in. awake() publishes
 * the instance, creates the helper components and settles the time scale; start() then reads the
 * preferences, picks the mode and, for a career level, loads its limits and starts the clock.
 * After that lateUpdate() does the per-frame work. Whether the level is over is read from the
 * active panels, not from a flag.
 */
#include "game/play/game_play.h"

#include <cmath>

#include "game/audio/audio_manager.h"
#include "game/play/career_levels.h"
#include "game/play/drive_controls.h"
#include "game/play/play_helpers.h"
#include "game/state/global_values.h"
#include "game/state/pref_keys.h"
#include "game/state/shared_assets.h"
#include "game/state/traffic_density.h"
#include "game/vehicle/simple_car_controller.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/render/render_settings.h"
#include "platform/ui/slider.h"
#if __has_include("game/camera/auto_cam.h")
#include "game/camera/auto_cam.h"
#define CITYBUS_HAS_AUTO_CAM 1
#endif

using namespace play_detail;

GamePlay* GamePlay::instance = nullptr;

AudioManager* play_detail::audio() {
  return AudioManager::instance;
}

namespace {
constexpr int kSpeedReadoutFrames = 30;
constexpr double kMusicOnDelay_s = 1.5;
// Below this the bus has left the world over its edge (a long reverse from a start, say) and
// would fall for ever with the level running: the level fails as in a fail zone.
constexpr float kBelowTheWorld_m = -30;

void pauseAllAudio(platform::Engine& engine, bool paused) {
  if (auto* sys = engine.module<platform::AudioSystem>()) sys->setPaused(paused);
}
}  // namespace

void GamePlay::awake() {
  instance = this;
  drive();
  camera();
  pause();
  rewards();
  if (!routeHandler) routeHandler = &RouteHandler::instance();
  // The preference is written as the chooser opens, so later levels skip this branch for as long
  // as the preference is kept.
  if (!hasPref(prefs(), pref::kFirstTime)) {
    setPref(prefs(), pref::kFirstTime, 1);
    show(SelectControllerPanel, true);
  }
  // Full speed comes before the hold below; in the other order the level would run behind the
  // chooser.
  engine().time().setTimeScale(1);
  // The scheme is chosen before the first metre: the level waits behind the chooser.
  if (shown(SelectControllerPanel)) pause().holdPlay();
  pauseAllAudio(engine(), getPref(prefs(), pref::kSoundEnabled) == 0);
  // Inverse of SliderValueChange: a sliderValue of 100 puts the slider at (150 - 100) / 100 = 0.5.
  if (auto* s = slider.get()) s->setValue((150.0f - GlobalValues::sliderValue) / 100.0f);
}

void GamePlay::start() {
  pauseAllAudio(engine(), getPref(prefs(), pref::kSoundEnabled) == 0);
  if (auto* f = FuelBar.get()) f->setValue(5);

  mode = VelstraPkg::MyGlobalValues::lvlmode == static_cast<int>(LevelMode::Career) ? 2 : 1;
  if (mode == 1) {
    CollisionAmountAllowed = 5;
    setText(Crash, "0");
  } else {
    // The preference counts levels from 1 and the index from 0: a stored 1 loads record 0.
    level = getPref(prefs(), pref::kPdCurrentLevel) - 1;
    CareerLevelRecord record = careerLevelRecord(level);
    LevelTime = record.LevelTime;
    CollisionAmountAllowed = record.CollisionChances;
    time = LevelTime;
    // The whole limit shows until the first tick (which may wait behind the control chooser).
    setText(TimeDisplay, clockText(time));
    // The clock counts down from time, so time has to be filled first: a limit of 120 shows 02:00,
    // and 01:59 after the first tick.
    LevelTimeDisplay();
  }
  if (level == 0) {
    if (auto* f = FuelBar.get()) f->setValue(1);
  }
  // Comes after both branches because it prints the allowance they choose.
  CrashOccur();
  drive().ChangeControls(getPref(prefs(), pref::kSett));
  if (auto* a = audio()) a->ToggleFootSteps(false);

  platform::RenderSettings::of(scene()).fog = (level % 2) != 0;

  steerSense = getPref(prefs(), pref::kSteer);
  TrafficDensity = getPref(prefs(), pref::kTraffic);

  invoke(kMusicOnCall, kMusicOnDelay_s, [] {
    if (auto* a = audio()) a->ToggleMusic(true);
  });
#ifdef CITYBUS_HAS_AUTO_CAM
  AutoCam::isCamRotate = false;
#endif
}

void GamePlay::lateUpdate() {
  if (auto* bus = _currentCar.get()) {
    // The resultShown() test stops the level from failing again on each frame the bus stays below
    // the limit.
    if (bus->transform().position().y < kBelowTheWorld_m && !resultShown()) {
      explainFailure(FailReason::FailZone);
      failLevel();
    }
  }
  if (++updatetimer >= kSpeedReadoutFrames) {
    updatetimer = 0;
    if (auto* bus = _currentCar.get()) setText(Speed_txt, revsText(bus->engineRpm()));
  }
  if (routeHandler && getPref(prefs(), pref::kRouteData) != routeHandler->CurrentRoute) {
    setPref(prefs(), pref::kRouteData, routeHandler->CurrentRoute);
  }
}

std::string GamePlay::revsText(float rpm) {
  // To the nearest 10 rpm, as a digital tachometer shows it: the last digit would only flicker.
  if (!std::isfinite(rpm) || rpm <= 0) return "0";
  // 847 rpm gives 84.7, rounds to 85 and reads 850; anything under 5 rpm reads 0.
  const long rounded = std::lround(rpm / 10.0f) * 10;
  return std::to_string(rounded);
}

void GamePlay::onDestroy() {
  // Cleared only while it still points here, so a newer GamePlay that has taken the pointer keeps
  // it.
  if (instance == this) instance = nullptr;
}

void GamePlay::CrashOccur() {
  setText(Crash,
          std::to_string(CollisionAmountDone) + "/" + std::to_string(CollisionAmountAllowed));
}

void GamePlay::ResumeEvent() {
  for (const auto& h : PauseOn) show(h, true);
}

bool GamePlay::shown(const platform::ObjectHandle& panel) const {
  auto* o = panel.get();
  return o && o->activeSelf();
}

bool GamePlay::resultShown() const {
  return shown(Fail_Panel) || shown(CompletePanel);
}

std::string GamePlay::levelResult() const {
  // The order settles which answer wins when several panels are active: completion before failure,
  // failure before the revive offer.
  if (shown(CompletePanel) || shown(CompleteCongratesPanel)) return "complete";
  if (shown(Fail_Panel)) return "failed";
  if (shown(RevivePanel)) return "revive offered";
  return "running";
}
