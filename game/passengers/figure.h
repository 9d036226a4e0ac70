#pragma once
// Low-poly people for bus stops: a body of boxes and cylinders with four limbs hung from pivots,
// and FigureAnimator, the small animation controller that poses them. The states are those the
// passenger components ask for: "Walk" (legs and arms swing), "Sitting (1)" (hips and knees
// bent 90 degrees, forearms on the lap) and "Idle" (standing, a slow sway). Any other name
// keeps the current state.
//
// Units: metres, degrees, seconds. Rotations are about each limb's local X axis (pitch), so a
// positive angle swings the limb forward.

#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace platform {
class GameObject;
class Scene;
class Transform;
class Material;
}  // namespace platform

class FigureAnimator : public platform::Component {
 public:
  static constexpr const char* kWalk = "Walk";
  static constexpr const char* kSitting = "Sitting (1)";
  static constexpr const char* kIdle = "Idle";

  // The limb pivots (children of the figure), found by name on the first frame when not set.
  platform::ObjectHandle leftLeg, rightLeg, leftArm, rightArm, hips;
  float speed = 1;           // playback speed; 1 = one stride per walkCycle_s
  float walkCycle_s = 1.0f;  // one full stride at speed 1
  float legSwing_deg = 28;   // each way
  float armSwing_deg = 22;
  float sitDrop_m = 0.45f;  // how far the hips sink when seated

  void Play(const std::string& state);
  const std::string& state() const { return state_; }
  // Seconds spent in the current state, scaled by speed.
  float stateTime() const { return phase_; }

  void start() override;
  void update() override;

 private:
  void applyPose();
  std::string state_ = kIdle;
  float phase_ = 0;
  platform::Vec3 hipsRest_{0};
  bool hipsRestKnown_ = false;
};

struct FigureStyle {
  platform::Vec4 shirt{0.2f, 0.4f, 0.8f, 1};
  platform::Vec4 trousers{0.15f, 0.15f, 0.2f, 1};
  platform::Vec4 skin{0.93f, 0.78f, 0.65f, 1};
  float height_m = 1.75f;
};

// A few distinct looks, picked by index (wraps round).
FigureStyle figureStyle(int index);

// Builds a figure standing with its feet at the object's origin, facing +Z: the root carries a
// FigureAnimator; "Hips" holds the torso and head, "LeftLeg", "RightLeg", "LeftArm" and
// "RightArm" are pivots at the hip and shoulder joints. Meshes only, no colliders.
platform::GameObject* buildFigure(platform::Scene& scene, const std::string& name,
                                  const FigureStyle& style, platform::Transform* parent = nullptr);
