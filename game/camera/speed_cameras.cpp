#include "game/camera/speed_cameras.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace m = platform::math;

namespace {
constexpr float kStretch = 2;      // metres of stretch at the top speed, before the cap
constexpr float kStretchCap = 1;   // the stretch never exceeds this
constexpr float kStretchRate = 5;  // per second
constexpr const char* kPlayerTag = "PlayerFollow";

platform::Quat lookAt(const platform::Vec3& from, const platform::Vec3& to,
                      const platform::Vec3& up) {
  const platform::Vec3 way = to - from;
  if (m::magnitude(way) < 1e-4f) return m::identity();
  return m::lookRotation(way, up);
}
}  // namespace

// ---- CameraLerp ------------------------------------------------------------------------------

void CameraLerp::start() {
  z_ = transform().localPosition().z;
  maxSpeed_ = static_cast<int>(speed.maxKmh());
}

void CameraLerp::update() {
  // The bus may arrive after this camera starts; until a top speed is known the camera rests
  // (dividing by a top speed of 0 would fling it away).
  if (maxSpeed_ <= 0) maxSpeed_ = static_cast<int>(speed.maxKmh());
  const float back = maxSpeed_ > 0 ? std::clamp(speed.currentKmh(), 0.0f, float(maxSpeed_)) *
                                         MaxDistance / maxSpeed_
                                   : 0.0f;
  platform::Vec3 local = transform().localPosition();
  const platform::Vec3 wanted{local.x, local.y, z_ - back};
  transform().setLocalPosition(m::lerp(local, wanted, time().deltaTime() * LerpSpeed));
}

// ---- SmoothFollow ----------------------------------------------------------------------------

void SmoothFollow::start() {
  actualdistance_ = distance;
}

void SmoothFollow::lateUpdate() {
  platform::GameObject* t = target.get();
  // The bus is made by the level set-up, after the scene's cameras.
  if (!t) {
    if (auto* bus = scene().findWithTag(kPlayerTag)) target = bus->handle();
    t = target.get();
    if (!t) return;
  }
  const float dt = time().deltaTime();
  const float top = speed.maxKmh();
  const float ratio = top > 0 ? std::max(0.0f, speed.currentKmh()) / top : 0.0f;
  distance = m::lerp(distance, actualdistance_ + kStretch * ratio, dt * kStretchRate);
  distance = std::min(distance, actualdistance_ + kStretchCap);

  const platform::Vec3 tp = t->transform().position();
  const float wantedYaw = m::eulerAngles(t->transform().rotation()).y;
  const float wantedHeight = tp.y + height;
  const platform::Vec3 own = transform().position();
  const float yaw =
      m::lerpAngle(m::eulerAngles(transform().rotation()).y, wantedYaw, rotationDamping * dt);
  const float h = m::lerp(own.y, wantedHeight, heightDamping * dt);
  platform::Vec3 p = tp - m::euler(0, yaw, 0) * m::kForward * distance;
  p.y = h;
  transform().setPosition(p);
  transform().setRotation(lookAt(p, tp, m::kUp));
}

// ---- SmoothFollow2 ---------------------------------------------------------------------------

void SmoothFollow2::awake() {
  if (!target.get()) {
    if (auto* bus = scene().findWithTag(kPlayerTag)) target = bus->handle();
  }
}

void SmoothFollow2::lateUpdate() {
  platform::GameObject* t = target.get();
  // The bus may be made after this camera (the level set-up creates it on its first frame).
  if (!t) {
    awake();
    t = target.get();
    if (!t) return;
  }
  const float dt = time().deltaTime();
  const platform::Transform& tt = t->transform();
  const platform::Vec3 wanted = tt.transformPoint({0, height, followBehind ? -distance : distance});
  transform().setPosition(m::lerp(transform().position(), wanted, dt * damping));
  const platform::Quat look = lookAt(transform().position(), tt.position(), tt.up());
  transform().setRotation(
      smoothRotation ? m::slerp(transform().rotation(), look, dt * rotationDamping) : look);
}
