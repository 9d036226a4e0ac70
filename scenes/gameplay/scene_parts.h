#pragma once
// Internal to the gameplay scene's builder: the parts that are not interface or bus.

#include "game/camera/speed_cameras.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/scene.h"

class AudioManager;

namespace scenes::gameplay {

// "AudioManager": the component and one 2D AudioSource per sound, each given its clip from the
// shared clip library (loops loop; nothing plays on its own).
AudioManager* buildAudio(platform::Scene& scene);

struct RigTuning {
  platform::Vec3 pivot_m{0, 3.0f, 0};        // pivot above the rig root
  platform::Vec3 camera_m{0, 1.7f, -13.5f};  // camera from the pivot
  float pitchDeg = 8;                        // camera looking down
  float fieldOfView = 58;
  float turnSpeed = 1.6f;  // AutoCam::m_TurnSpeed
  bool cameraEnabled = true;
  // The speed pull-back on the pivot (CameraLerp): metres further back at the top speed; 0 for
  // none.
  int pullBack_m = 0;
  // A "TunnelDrop" level between the pivot and the camera that lowers it in tunnels.
  bool tunnelDrop = false;
};

// The player's bus's speed and top speed, for the cameras that follow speed.
BusSpeed busSpeed();

// A follow rig: root (AutoCam, late update) / "Pivot" [/ "TunnelDrop"] / camera object.
platform::GameObject* buildFollowRig(platform::Scene& scene, const char* rootName,
                                     const char* cameraName, const RigTuning& tuning);

// The drifting orbit view: a root with one child, the camera (switched off) and CamRot; its target
// is set through level_links when the level's bus is made. Driving controls that hold the finger
// keep it from steering the view.
platform::GameObject* buildOrbitView(platform::Scene& scene, const char* rootName,
                                     const char* cameraName);

// The orbit view ignores a finger a driving control holds: the pedals and buttons that say so,
// and the on-screen steering wheel (so a second finger beside the wheel never zooms or swipes).
void keepOrbitOffDrivingFingers(platform::GameObject& orbitRoot, platform::GameObject& display);

// "Cinematic" with its "OpeningShotCamera" (drawn over the chase view, gliding round to
// behind the bus): hides the driving display while it plays.
platform::GameObject* buildOpeningShot(platform::Scene& scene, platform::GameObject& display);

}  // namespace scenes::gameplay
