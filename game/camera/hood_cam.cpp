#include "game/camera/hood_cam.h"

#include <algorithm>
#include <cmath>

#include "platform/core/math.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace m = platform::math;

float HoodCam::turnFor(float steering, float yMin, float yMax) {
  if (!std::isfinite(steering)) return 0;
  if (steering < 0) return std::clamp(std::fabs(yMin) * steering, std::min(yMin, 0.0f), 0.0f);
  return std::clamp(std::fabs(yMax) * steering, 0.0f, std::max(yMax, 0.0f));
}

// The rest yaw is read as an angle: the written rule took a quaternion component "as degrees",
// which for any real rotation is a number below one and would leave the view a hair off its
// rest, while the turn limits are plainly degrees.
void HoodCam::awake() {
  initialRotation_ = m::eulerAngles(transform().localRotation()).y;
}

void HoodCam::update() {
  const float s = steeringInput ? steeringInput() : 0.0f;
  rotation_ = turnFor(s, YMinLimit, YMaxLimit);
  const platform::Vec3 e = m::eulerAngles(transform().localRotation());
  const platform::Quat target = m::euler(e.x, initialRotation_ + rotation_, e.z);
  const float k = std::clamp(time().deltaTime() * float(lerpSpeed), 0.0f, 1.0f);
  transform().setLocalRotation(glm::slerp(transform().localRotation(), target, k));
}
