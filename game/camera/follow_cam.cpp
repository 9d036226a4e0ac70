/*
 * Each frame turns the camera towards the followed object and then moves it towards the offset
 * point, covering a share of the remaining gap set by frame time.
 */
#include "game/camera/follow_cam.h"

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace m = platform::math;

FollowCam* FollowCam::Instance = nullptr;

void FollowCam::awake() {
  Instance = this;
}

void FollowCam::onDestroy() {
  if (Instance == this) Instance = nullptr;
}

platform::Vec3 FollowCam::wantedPosition() const {
  const platform::GameObject* o = objectToFollow.get();
  if (!o) return transform().position();
  const platform::Transform& t = o->transform();
  // The default offset (0, 3, -8) gives a point 8 m behind the object and 3 m above it, along its
  // own axes, so it banks and pitches with the object.
  return t.position() + t.forward() * offset.z + t.right() * offset.x + t.up() * offset.y;
}

void FollowCam::update() {
  const platform::GameObject* o = objectToFollow.get();
  if (!o) return;
  const float dt = time().deltaTime();
  const platform::Vec3 way = o->transform().position() - transform().position();
  // Right above or on the object there is no way to look: keep the last look.
  if (m::magnitude(way) > 1e-4f) {
    transform().setRotation(
        m::slerp(transform().rotation(), m::lookRotation(way, m::kUp), lookSpeed * dt));
  }
  transform().setPosition(m::lerp(transform().position(), wantedPosition(), followSpeed * dt));
}
