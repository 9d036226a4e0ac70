#include "game/menu/showroom_turntable.h"

#include <cmath>

#include "platform/core/math.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

void ShowroomTurntable::update() {
  // Kept as an angle of our own: reading Euler angles back from the rotation would wander.
  yaw = std::fmod(yaw + degreesPerSecond * time().deltaTime(), 360.0f);
  transform().setLocalEulerAngles(platform::Vec3(0, yaw, 0));
}
