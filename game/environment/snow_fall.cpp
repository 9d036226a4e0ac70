#include "game/environment/snow_fall.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"

platform::Vec3 SnowFall::boxPosition(const platform::Vec3& camera, double seconds, float cell_m,
                                     float height_m, float fallSpeed_mps) {
  const float cell = std::max(cell_m, 1.0f);
  const float height = std::max(height_m, 1.0f);
  const double drop = std::fmod(seconds * std::max(fallSpeed_mps, 0.0f), double(height));
  // Snapping to whole cells keeps each flake still in the world while the camera moves; the
  // mesh spans three cells each way, so the camera always stands inside it.
  return {std::round(camera.x / cell) * cell,
          std::floor(camera.y / height) * height - height / 2 - float(drop),
          std::round(camera.z / cell) * cell};
}

void SnowFall::lateUpdate() {
  fallen_s_ += time().deltaTime();
  platform::Camera* cam = platform::Camera::main(engine());
  auto* f = flakes.get();
  if (!cam || !f) return;
  f->transform().setPosition(
      boxPosition(cam->transform().position(), fallen_s_, cell_m, height_m, fallSpeed_mps));
}
