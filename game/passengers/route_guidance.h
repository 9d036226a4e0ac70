#pragma once
// Route guidance and level markers: the animated three-chevron direction arrow, the two marker
// components level scenes carry, and the rule that keeps two physics layers from colliding.

#include <functional>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"

#include <string>

#include "platform/core/math.h"

namespace platform {
class GameObject;
class MeshRenderer;
class Scene;
class Transform;
}  // namespace platform

// The arrow object has three children, each with a MeshRenderer of its own material (the
// "sprite"). From the first frame on, child 0's opacity fades up to 1 over 0.8 s, then child
// 1's, then child 2's, then child 0's again, for as long as the object lives. The starting
// opacities come from the scene; the fades only raise them.
class DirectionHelper : public platform::Component {
 public:
  std::vector<platform::Ref<platform::MeshRenderer>> TargetSprites;  // refilled before each fade
  float fadeDuration_s = 0.8f;

  void start() override;
  // The chevron being faded now (0..2), -1 before the first.
  int currentChevron() const { return current_; }

 private:
  void fadeNext(int index);
  void fetchSprites();
  static constexpr const char* kSkipCall = "NextChevron";
  int current_ = -1;
};

// Builds a direction arrow lying on the road, pointing along +Z: three flat chevrons one behind
// the other (children "Chevron0".."Chevron2", nearest first), each with its own unlit
// transparent material at startAlpha, and a DirectionHelper on the root.
platform::GameObject* buildDirectionArrow(platform::Scene& scene, const std::string& name,
                                          platform::Transform* parent = nullptr,
                                          const platform::Vec4& colour = {1.0f, 0.85f, 0.1f, 1},
                                          float startAlpha = 0.25f);

// A fade of one renderer's material opacity to a target, with a completion callback: the small
// tween the arrow needs. Runs as a timed sequence of `owner` (stops with it); a renderer that
// goes away mid-fade ends the fade without the callback.
void fadeOpacity(platform::Component& owner, platform::Ref<platform::MeshRenderer> target, float to,
                 float duration_s, std::function<void()> onComplete);

// When created, turns off collisions between physics layers 8 and 12 for the rest of the run.
class IgnoreCollision : public platform::Component {
 public:
  void awake() override;
};
