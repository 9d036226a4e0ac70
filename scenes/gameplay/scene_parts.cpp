#include "scenes/gameplay/scene_parts.h"

#include "game/audio/audio_manager.h"
#include "game/camera/auto_cam.h"
#include "game/camera/camera_wall_guard.h"
#include "game/play/level_links.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/clip_library.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "scenes/world/layers.h"

namespace scenes::gameplay {

namespace names = platform::clip_names;

AudioManager* buildAudio(platform::Scene& scene) {
  platform::GameObject* o = scene.createObject("AudioManager");
  auto* audio = o->addComponent<AudioManager>();
  const platform::ClipLibrary& clips = platform::ClipLibrary::shared();

  struct Entry {
    AudioManager::Source AudioManager::*field;
    const char* clip;
    bool loop;
  };
  const Entry entries[] = {
      {&AudioManager::Music, names::kMusic, true},
      {&AudioManager::EngineSound, names::kEngineLoop, true},
      {&AudioManager::EngineInternalSound, names::kEngineCab, true},
      {&AudioManager::engineStart, names::kEngineStart, false},
      {&AudioManager::engineOff, names::kEngineIdle, true},
      {&AudioManager::enginestop, names::kEngineStop, false},
      {&AudioManager::transmission, names::kTransmission, true},
      {&AudioManager::Wind, names::kWind, true},
      {&AudioManager::BrakeSound, names::kBrakeHiss, true},
      {&AudioManager::PressureRelease, names::kAirRelease, false},
      {&AudioManager::CollisionSound, names::kCrash, false},
      {&AudioManager::HornSound, names::kHorn, true},
      {&AudioManager::IndicatorSound, names::kIndicator, true},
      {&AudioManager::Reverse, names::kReverseBeep, true},
      {&AudioManager::gearShift, names::kGearShift, false},
      {&AudioManager::DoorOpen, names::kDoor, false},
      {&AudioManager::BusStop, names::kBusStopChime, false},
      {&AudioManager::Footsteps, names::kFootsteps, true},
      {&AudioManager::Ambient, names::kCityAmbience, true},
      {&AudioManager::InternalAmbient, names::kCabAmbience, true},
      {&AudioManager::GasFill, names::kGasFill, true},
      {&AudioManager::jump, names::kJump, false},
      {&AudioManager::uiSfx, names::kLevelCompleted, false},
      {&AudioManager::ButtonClick, names::kButtonClick, false},
      {&AudioManager::night, names::kNightAmbience, true},
      {&AudioManager::rain, names::kRain, true},
  };
  for (const Entry& e : entries) {
    auto* source = o->addComponent<platform::AudioSource>();
    source->setClip(clips.get(e.clip));
    source->setLoop(e.loop);
    source->setPlayOnAwake(false);
    (audio->*e.field) = source;
  }
  // Interface sounds go on through the pause panel.
  if (auto* s = audio->uiSfx.get()) s->setIgnoreListenerPause(true);
  if (auto* s = audio->ButtonClick.get()) s->setIgnoreListenerPause(true);
  audio->LevelCompleted = clips.get(names::kLevelCompleted);
  audio->challengeComplete = clips.get(names::kChallengeComplete);
  return audio;
}

platform::GameObject* buildFollowRig(platform::Scene& scene, const char* rootName,
                                     const char* cameraName, const RigTuning& tuning) {
  platform::GameObject* root = scene.createObject(rootName);
  platform::GameObject* pivot = scene.createObject("Pivot", &root->transform());
  pivot->transform().setLocalPosition(tuning.pivot_m);
  platform::GameObject* camObject = scene.createObject(cameraName, &pivot->transform());
  camObject->transform().setLocalPosition(tuning.camera_m);
  camObject->transform().setLocalEulerAngles({tuning.pitchDeg, 0, 0});
  auto* camera = camObject->addComponent<platform::Camera>();
  camera->fieldOfView = tuning.fieldOfView;
  camera->nearClip = 0.3f;
  camera->farClip = 1500;
  camera->setEnabled(tuning.cameraEnabled);

  auto* rig = root->addComponent<AutoCam>();
  rig->m_UpdateType = AbstractTargetFollower::UpdateType::LateUpdate;
  rig->cam = camera;
  rig->m_TurnSpeed = tuning.turnSpeed;
  rig->sceneval = tuning.fieldOfView;
  rig->tval = 0.05f;
  rig->timeval = 0.05f;
  rig->min = 1;
  // Added after the rig, so it runs after the rig has moved in late update.
  camObject->addComponent<CameraWallGuard>()->layerMask = layers::bit(layers::kBuildings);
  return root;
}

void supplyOrbitTargetSetter() {
  level_links::setOrbitTargetSetter([](platform::GameObject& orbitCam, platform::GameObject& bus) {
    if (auto* rig = orbitCam.getComponentInChildren<AbstractTargetFollower>(true)) {
      rig->targetObject(bus);
    }
  });
}

}  // namespace scenes::gameplay
