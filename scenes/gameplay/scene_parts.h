#pragma once
// Internal to the gameplay scene's builder: the parts that are not interface or bus.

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
};

// A three-level follow rig: root (AutoCam, late update) / "Pivot" / camera object.
platform::GameObject* buildFollowRig(platform::Scene& scene, const char* rootName,
                                     const char* cameraName, const RigTuning& tuning);

// Gives the level's set-up its way to point the orbit rig at the chosen bus
// (level_links::setOrbitTarget): the rig's follower targets the bus and its rigid body.
void supplyOrbitTargetSetter();

}  // namespace scenes::gameplay
