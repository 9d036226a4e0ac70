/*
 * Assembles the gameplay scene's sound sources, follow rig, orbit view and opening shot as trees
 * of objects with their components attached and tuned. The functions mostly set starting values
 * and hand over handles or small callbacks; the components do the work once the scene runs.
 * Callbacks look up the controller and the bus through their static instances at call time, so
 * nothing here needs either to exist yet. buildOrbitView has to come before
 * keepOrbitOffDrivingFingers, which looks for the CamRot it made and replaces one of its
 * callbacks.
 */
#include "scenes/gameplay/scene_parts.h"

#include "game/audio/audio_manager.h"
#include "game/camera/auto_cam.h"
#include "game/camera/cam_rot.h"
#include "game/camera/camera_wall_guard.h"
#include "game/camera/cinematic.h"
#include "game/camera/follow_cam.h"
#include "game/camera/speed_cameras.h"
#include "game/camera/tunnel_cam_settings.h"
#include "game/play/game_play.h"
#include "game/play/level_links.h"
#include "game/vehicle/simple_car_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/clip_library.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "platform/ui/steering_wheel.h"
#include "scenes/world/layers.h"

namespace scenes::gameplay {

namespace names = platform::clip_names;

// Works from a table: each row names a field of the component, a clip and whether it loops, and
// the loop below makes a source for the row and stores it in that field. A new sound needs a field
// in AudioManager and a row here; a field without a row gets no source from this function.
AudioManager* buildAudio(platform::Scene& scene) {
  platform::GameObject* o = scene.createObject("AudioManager");
  auto* audio = o->addComponent<AudioManager>();
  const platform::ClipLibrary& clips = platform::ClipLibrary::shared();

  // The first member is a pointer to a data member, so one loop can fill differently named fields
  // without a switch.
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
    // Turned off for loops too: engine, horn and rain sources are ready from the start but stay
    // silent until something plays them.
    source->setPlayOnAwake(false);
    (audio->*e.field) = source;
  }
  // Interface sounds go on through the pause panel.
  if (auto* s = audio->uiSfx.get()) s->setIgnoreListenerPause(true);
  if (auto* s = audio->ButtonClick.get()) s->setIgnoreListenerPause(true);
  // These two are bare clips with no source of their own. The level completed clip is also the one
  // loaded into uiSfx by the table.
  audio->LevelCompleted = clips.get(names::kLevelCompleted);
  audio->challengeComplete = clips.get(names::kChallengeComplete);
  return audio;
}

// Grows the chain from the root downwards. camParent is the deepest object so far: it starts at
// the pivot, moves to the tunnel object if there is one, and finally takes the camera. Returns the
// root, which carries AutoCam, not the camera object.
platform::GameObject* buildFollowRig(platform::Scene& scene, const char* rootName,
                                     const char* cameraName, const RigTuning& tuning) {
  platform::GameObject* root = scene.createObject(rootName);
  platform::GameObject* pivot = scene.createObject("Pivot", &root->transform());
  // With the default tuning the pivot is 3.0 m up and the camera another 1.7 m, so the camera sits
  // 4.7 m above the root and 13.5 m behind it.
  pivot->transform().setLocalPosition(tuning.pivot_m);
  platform::Transform* camParent = &pivot->transform();
  // A pull-back of zero leaves the component out altogether, so the pivot keeps the fixed position
  // set above.
  if (tuning.pullBack_m > 0) {
    auto* lerp = pivot->addComponent<CameraLerp>();
    lerp->MaxDistance = tuning.pullBack_m;
    lerp->LerpSpeed = 2;
    // Hands over functions rather than numbers, so the pull-back can follow the speed of a bus
    // that is created later.
    lerp->speed = busSpeed();
  }
  // The extra level lets the tunnel settings shift the camera through a parent of its own, without
  // touching the pivot that CameraLerp sits on.
  if (tuning.tunnelDrop) {
    platform::GameObject* drop = scene.createObject("TunnelDrop", camParent);
    drop->setLayer(layers::kCameraZones);
    auto* body = drop->addComponent<platform::RigidBody>();
    // Kinematic, so gravity and contacts do not move the body and it stays in its place in the
    // rig.
    body->setIsKinematic(true);
    auto* sense = drop->addComponent<platform::SphereCollider>();
    sense->setRadius(0.5f);
    sense->setIsTrigger(true);
    drop->addComponent<TunnelCamSettings>();
    // From here on the camera hangs under the drop object; without this line it would be a child
    // of the pivot and ignore the drop's movement.
    camParent = &drop->transform();
  }
  platform::GameObject* camObject = scene.createObject(cameraName, camParent);
  camObject->transform().setLocalPosition(tuning.camera_m);
  camObject->transform().setLocalEulerAngles({tuning.pitchDeg, 0, 0});
  auto* camera = camObject->addComponent<platform::Camera>();
  camera->fieldOfView = tuning.fieldOfView;
  camera->nearClip = 0.3f;
  camera->farClip = 1500;
  // A disabled camera still gets its whole rig, so switching views later only means enabling it.
  camera->setEnabled(tuning.cameraEnabled);

  auto* rig = root->addComponent<AutoCam>();
  rig->m_UpdateType = AbstractTargetFollower::UpdateType::LateUpdate;
  rig->cam = camera;
  rig->m_TurnSpeed = tuning.turnSpeed;
  // The same value as the camera's fieldOfView above; change both together so the rig and the
  // camera start out agreeing.
  rig->sceneval = tuning.fieldOfView;
  rig->tval = 0.05f;
  rig->timeval = 0.05f;
  rig->min = 1;
  // Added after the rig, so it runs after the rig has moved in late update.
  camObject->addComponent<CameraWallGuard>()->layerMask = layers::bit(layers::kBuildings);
  return root;
}

// The camera starts disabled and CamRot has no target yet. The target comes later through the
// setter registered below, once a bus has been chosen.
platform::GameObject* buildOrbitView(platform::Scene& scene, const char* rootName,
                                     const char* cameraName) {
  platform::GameObject* root = scene.createObject(rootName);
  platform::GameObject* o = scene.createObject(cameraName, &root->transform());
  auto* camera = o->addComponent<platform::Camera>();
  camera->fieldOfView = 55;
  camera->nearClip = 0.3f;
  camera->farClip = 1500;
  camera->setEnabled(false);
  auto* orbit = o->addComponent<CamRot>();
  orbit->targetOffset = {0, 1.8f, 0};
  orbit->distanceMin = 9;
  orbit->distanceMax = 24;
  // Has to lie between distanceMin and distanceMax, here 15 within 9 to 24.
  orbit->distanceInitial = 15;
  orbit->scrollSpeed = 1.5f;
  // Never below the road: the lowest view still looks down on the bus a little.
  orbit->yMinLimit = 4;
  orbit->yMaxLimit = 70;
  orbit->wallMask = layers::bit(layers::kBuildings);
  // Asked afresh on each call. With no GamePlay instance the answer is false, so touches are not
  // blocked.
  orbit->touchBlocked = [] { return GamePlay::instance && GamePlay::instance->istouchDisable; };
  // Captures nothing and works on the view it is given, so it holds no pointer to the rig built
  // here. A view without a CamRot is left alone.
  level_links::setOrbitTargetSetter([](platform::GameObject& view, platform::GameObject& bus) {
    if (auto* rot = view.getComponentInChildren<CamRot>(true)) rot->target = bus.handle();
  });
  return root;
}

// Makes two cameras on objects of their own and a Cinematic that holds handles to both and to the
// display. Returns the Cinematic's object; the cameras are reached through its cam and cam2.
platform::GameObject* buildOpeningShot(platform::Scene& scene, platform::GameObject& display) {
  platform::GameObject* o = scene.createObject("Cinematic");
  platform::GameObject* shot = scene.createObject("OpeningShotCamera");
  auto* camera = shot->addComponent<platform::Camera>();
  camera->fieldOfView = 50;
  camera->nearClip = 0.3f;
  camera->farClip = 1500;
  camera->depth = 10;  // over the chase and cab views while it plays
  auto* glide = shot->addComponent<SmoothFollow2>();
  glide->distance = 16;
  glide->height = 5;
  glide->damping = 0.45f;
  glide->rotationDamping = 4;
  // Inactive from the start, so neither the camera nor its follower runs until the shot is
  // switched on. The second camera is treated the same way.
  shot->setActive(false);
  // The second camera picks up where the first ends, behind the bus, and swings round its
  // right side to stand low in front of it, looking back along the bus at the depot.
  platform::GameObject* second = scene.createObject("OpeningShotCamera2");
  auto* camera2 = second->addComponent<platform::Camera>();
  camera2->fieldOfView = 45;
  camera2->nearClip = 0.3f;
  camera2->farClip = 1500;
  // One above the first camera's 10, so the second view is drawn on top if both are active at the
  // cut.
  camera2->depth = 11;
  auto* swing = second->addComponent<FollowCam>();
  swing->offset = {7, 2.2f, 15};
  swing->followSpeed = 0.9f;
  swing->lookSpeed = 4;
  second->setActive(false);
  auto* cut = o->addComponent<Cinematic>();
  cut->cam = shot->handle();
  cut->cam2 = second->handle();
  cut->UI = display.handle();
  // Far out on the left, so the glide to behind the bus sweeps round it at some 12 m.
  cut->startOffset = {-30, 12, 10};
  cut->duration_s = 6;
  // Two seconds to swing round, two to hold the bus in view: the whole opening is 10 s.
  cut->cam2Hold_s = 2;
  return o;
}

// Replaces the touchBlocked callback that buildOrbitView installed instead of adding to it, which
// is why the istouchDisable test is repeated here. Does nothing if the rig has no CamRot.
void keepOrbitOffDrivingFingers(platform::GameObject& orbitRoot, platform::GameObject& display) {
  auto* orbit = orbitRoot.getComponentInChildren<CamRot>(true);
  if (!orbit) return;
  platform::Ref<platform::SteeringWheel> wheel =
      display.getComponentInChildren<platform::SteeringWheel>(true);
  // The wheel is captured as a checked reference and resolved on each call. If the display has no
  // wheel, or it has since been destroyed, only the istouchDisable test counts.
  orbit->touchBlocked = [wheel] {
    const platform::SteeringWheel* w = wheel.get();
    return (GamePlay::instance && GamePlay::instance->istouchDisable) || (w && w->isHeld());
  };
}

// Both functions read SimpleCarController::Instance when called and return 0 while there is no
// bus. The maximum can therefore be 0 as well, which matters to any code that divides by it.
BusSpeed busSpeed() {
  BusSpeed s;
  s.current = [] {
    const SimpleCarController* bus = SimpleCarController::Instance;
    return bus ? bus->CurrentSpeed : 0.0f;
  };
  s.max = [] {
    const SimpleCarController* bus = SimpleCarController::Instance;
    return bus ? bus->MaxSpeed : 0.0f;
  };
  return s;
}

}  // namespace scenes::gameplay
