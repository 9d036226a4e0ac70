/*
 * Switches between the main view (chase or cab), the orbit view and the bus-stop view, keeping the
 * dashboard and glass opacity in step. camIndex names the view the next ChangeCamera() enters, 0
 * for main and 1 for orbit, not the one on screen. A stop runs from EnablePickCam() through the
 * delayed OpenGate() to DisablePickCam(), which undoes the stop view and resumes the level. The
 * bus is fetched through GamePlay at each call, so it must be set there before the first switch.
 */
#include "game/play/play_camera.h"

#include "game/audio/audio_manager.h"
#include "game/camera/cinematic.h"
#include "game/play/drive_controls.h"
#include "game/play/game_play.h"
#include "game/play/level_links.h"
#include "game/play/play_helpers.h"
#include "game/state/pref_keys.h"
#include "game/vehicle/simple_car_controller.h"
#include "platform/core/scene.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"

using namespace play_detail;

namespace {
constexpr double kOpenGateDelay_s = 0.4;
// Glass opacity while the bus-stop camera looks through the bus, and from the cab.
constexpr float kStopViewGlassAlpha = 0.3f;
constexpr float kCabViewGlassAlpha = 0.12f;

void enableCamera(const platform::ObjectHandle& h, bool on) {
  if (auto* o = h.get()) {
    if (auto* cam = o->getComponentInChildren<platform::Camera>(true)) cam->setEnabled(on);
  }
}
void setGlassAlpha(SimpleCarController* bus, float alpha) {
  if (bus && bus->currentGlass) bus->currentGlass->setAlpha(alpha);
}
// Both switches have to be on: ChangeCamera() turns off the camera component, while the stop view
// hides the whole MainCam object.
bool cameraOn(const platform::ObjectHandle& h) {
  auto* o = h.get();
  if (!o || !o->activeInHierarchy()) return false;
  auto* cam = o->getComponentInChildren<platform::Camera>(true);
  return cam && cam->enabled();
}
}  // namespace

// The main view is the chase rig or, when the player chose it, the cab camera of the bus; the
// dashboard and the cab's frame show only with the cab view.
GamePlay* PlayCamera::level() const {
  return gameObject().getComponent<GamePlay>();
}

SimpleCarController* PlayCamera::bus() const {
  const GamePlay* gp = level();
  return gp ? gp->_currentCar.get() : nullptr;
}

void PlayCamera::awake() {
  camIndex = 0;
  cabView = getPref(prefs(), pref::kMainView) == 1;
}

void PlayCamera::ChangeCamera() {
  auto* bus = this->bus();
  // A bus without a cab camera gets the chase view, yet the player's saved choice stays for the
  // next bus.
  const bool cab = cabView && bus && bus->CabCam.get();
  if (camIndex == 0) {
    enableCamera(OrbitCam, false);
    // Chase and cab are set as opposites, so entering the main view leaves one of them on.
    enableCamera(MainCam, !cab);
    if (bus) {
      enableCamera(bus->CabCam, cab);
      show(bus->HudPanel, cab);
      show(bus->BusMesh, true);
    }
    setGlassAlpha(bus, cab ? kCabViewGlassAlpha : 1);
    camIndex = 1;
  } else {
    if (auto* a = audio()) a->ActiveExternalAudio();
    enableCamera(MainCam, false);
    if (bus) enableCamera(bus->CabCam, false);
    enableCamera(OrbitCam, true);
    setGlassAlpha(bus, 1);
    if (bus) show(bus->HudPanel, false);
    camIndex = 0;
  }
}

void PlayCamera::ToggleMainView() {
  cabView = !cabView;
  setPref(prefs(), pref::kMainView, cabView ? 1 : 0);
  camIndex = 0;  // into the main view, whichever view was on
  ChangeCamera();
}

// The first match wins when several cameras are on, so a cinematic hides every other answer and a
// stop camera comes before the cab. Chase is the answer when nothing else matches, even without a
// bus.
std::string PlayCamera::cameraView() const {
  if (Cinematic::instance && Cinematic::instance->playing()) return "cinematic";
  auto* bus = this->bus();
  if (bus) {
    for (const auto& pick : bus->PickCams) {
      if (cameraOn(pick)) return "stop";
    }
    if (cameraOn(bus->CabCam)) return "cab";
  }
  if (cameraOn(OrbitCam)) return "orbit";
  return "chase";
}

void PlayCamera::EnablePickCam() {
  GamePlay* gp = level();
  if (gp) {
    // Both pedals are released, or one held on arrival would still count as pressed during the
    // stop.
    gp->drive().Accelerate = false;
    gp->drive().Brake = false;
  }
  auto* bus = this->bus();
  if (bus) bus->BusSit();
  if (auto* a = audio()) a->BusStationSound();
  if (gp && !gp->PauseOn.empty()) show(gp->PauseOn[0], false);
  if (gp) show(gp->GamePlayCanvas, false);
  if (bus) {
    show(bus->PassengerAndSeats, true);
    bus->TogglePickCam(true);
  }
  setGlassAlpha(bus, kStopViewGlassAlpha);
  // Hides the object and leaves its camera component as ChangeCamera() set it, so showing it again
  // after a stop does not bring the chase view over a cab view.
  show(MainCam, false);
  // The passenger system hears of the stop 0.4 s after the view has changed, not at once.
  invoke(kOpenGateCall, kOpenGateDelay_s, [this] { OpenGate(); });
}

void PlayCamera::OpenGate() {
  level_links::busStationReached();
}

void PlayCamera::DisablePickCam() {
  GamePlay* gp = level();
  if (gp) {
    gp->drive().Accelerate = false;
    gp->drive().Brake = false;
  }
  auto* bus = this->bus();
  if (bus) bus->BusSit();
  if (gp && !gp->PauseOn.empty()) show(gp->PauseOn[0], true);
  if (bus) bus->TogglePickCam(false);
  show(MainCam, true);
  if (bus) {
    show(bus->PassengerAndSeats, false);
    // The seated figures: found by name among the shown objects, kept on the bus, hidden.
    platform::ObjectHandle* seats[] = {&bus->p1, &bus->p2, &bus->p3, &bus->p4, &bus->p5};
    const char* names[] = {"p1", "p2", "p3", "p4", "p5"};
    for (int i = 0; i < 5; ++i) {
      // A figure that is not found clears its handle, so the bus does not keep one from an earlier
      // stop.
      platform::GameObject* figure = scene().find(names[i]);
      *seats[i] = figure ? figure->handle() : platform::ObjectHandle{};
      if (figure) figure->setActive(false);
    }
  }
  // Comes after the stop camera is switched off, because cameraView() reads which cameras are on
  // and would otherwise still answer "stop", giving clear glass of 1 in the cab instead of 0.12.
  setGlassAlpha(bus, cameraView() == "cab" ? kCabViewGlassAlpha : 1);
  if (gp) {
    show(gp->GamePlayCanvas, true);
    gp->ResumeEvent();
  }
}
