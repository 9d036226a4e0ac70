/*
 * Scalar, vector and quaternion helpers for a left-handed space, with angles taken and returned in
 * degrees. Interpolation weights are clamped to 0..1 except in lerpUnclamped. Stepping and damping
 * of angles first restate the target as the equivalent nearest to the current angle, then reuse
 * the linear versions. Near-zero lengths and parallel directions get explicit fallbacks, since
 * dividing by them would spread NaN or infinity.
 */
#include "platform/core/math.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace platform::math {

float clamp(float v, float lo, float hi) {
  // If lo is greater than hi, the result is lo.
  return std::max(lo, std::min(hi, v));
}
float clamp01(float v) {
  return clamp(v, 0.0f, 1.0f);
}
float lerp(float a, float b, float t) {
  return a + (b - a) * clamp01(t);
}
float lerpUnclamped(float a, float b, float t) {
  return a + (b - a) * t;
}

float inverseLerp(float a, float b, float v) {
  // Endpoints that nearly coincide give 0 instead of a division by almost zero.
  if (std::fabs(b - a) < kEpsilon) return 0.0f;
  return clamp01((v - a) / (b - a));
}

float repeat(float t, float length) {
  if (length <= 0.0f) return 0.0f;
  // Floor rather than truncation makes negative input wrap upwards: repeat(-30, 360) is -30 + 360
  // = 330. The clamp absorbs rounding at the ends.
  return clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float pingPong(float t, float length) {
  t = repeat(t, length * 2.0f);
  // For pingPong(5, 3), t stays 5 within the period of 6, and 3 - |5 - 3| gives 1, on the way back
  // down.
  return length - std::fabs(t - length);
}

float deltaAngle(float current, float target) {
  float d = repeat(target - current, 360.0f);
  // Takes the short way round, in the range above -180 up to 180: from 10 to 350 the raw 340
  // becomes -20.
  if (d > 180.0f) d -= 360.0f;
  return d;
}

float lerpAngle(float a, float b, float t) {
  float d = repeat(b - a, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  // The result is not wrapped: halfway from 350 to 10 is 360, not 0.
  return a + d * clamp01(t);
}

float moveTowards(float current, float target, float maxDelta) {
  // Landing exactly on the target prevents overshoot. A negative maxDelta moves away from it.
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + sign(target - current) * maxDelta;
}

float moveTowardsAngle(float current, float target, float maxDelta) {
  float d = deltaAngle(current, target);
  // Within reach the caller's own target value is returned; otherwise the result continues from
  // current and may pass 360.
  if (-maxDelta < d && d < maxDelta) return target;
  return moveTowards(current, current + d, maxDelta);
}

float sign(float v) {
  return v >= 0.0f ? 1.0f : -1.0f;
}

float smoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
  // The usual closed-form approximation of a critically damped spring.
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  // Approximates e^-x without calling exp: at x = 1 both are about 0.368.
  float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float originalTo = target;
  float maxChange = maxSpeed * smoothTime;
  // Limiting the distance the spring sees limits its speed. The real target stays in originalTo
  // for the overshoot test below.
  change = clamp(change, -maxChange, maxChange);
  target = current - change;
  float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * exp;
  float output = target + (change + temp) * exp;
  // True when the output has reached or passed the real target from the side it started on; it
  // then stops there with zero velocity.
  if ((originalTo - current > 0.0f) == (output > originalTo)) {
    output = originalTo;
    velocity = deltaTime > 0.0f ? (output - originalTo) / deltaTime : 0.0f;
  }
  return output;
}

Vec3 smoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime,
                float deltaTime, float maxSpeed) {
  // Clamp the change as a whole vector so the spring keeps its direction.
  Vec3 change = current - target;
  float maxChange = maxSpeed * std::max(0.0001f, smoothTime);
  float len = glm::length(change);
  // With a limit of 2.5, a change of (3, 4, 0) has length 5 and is halved to (1.5, 2, 0). The
  // per-axis calls below therefore pass no maxSpeed.
  if (len > maxChange) change *= maxChange / len;
  Vec3 clampedTarget = current - change;
  Vec3 out;
  for (int i = 0; i < 3; ++i) {
    out[i] = smoothDamp(current[i], clampedTarget[i], velocity[i], smoothTime, deltaTime);
  }
  return out;
}

float smoothDampAngle(float current, float target, float& velocity, float smoothTime,
                      float deltaTime, float maxSpeed) {
  // Going from 350 to 10 damps towards 370, so the result may leave 0..360.
  target = current + deltaAngle(current, target);
  return smoothDamp(current, target, velocity, smoothTime, deltaTime, maxSpeed);
}

Vec3 lerp(const Vec3& a, const Vec3& b, float t) {
  return a + (b - a) * clamp01(t);
}

Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDistance) {
  Vec3 d = target - current;
  float len = glm::length(d);
  // The epsilon test also keeps the division below from a zero length when maxDistance is
  // negative.
  if (len <= maxDistance || len < kEpsilon) return target;
  return current + d / len * maxDistance;
}

Vec3 slerp(const Vec3& a, const Vec3& b, float t) {
  t = clamp01(t);
  float la = glm::length(a), lb = glm::length(b);
  if (la < kEpsilon || lb < kEpsilon) return lerp(a, b, t);
  Vec3 na = a / la, nb = b / lb;
  float dot = clamp(glm::dot(na, nb), -1.0f, 1.0f);
  float theta = std::acos(dot) * t;
  // The part of nb perpendicular to na. Once normalised, it forms with na a basis for the plane of
  // rotation, so the cosine and sine mix has unit length.
  Vec3 rel = nb - na * dot;
  float relLen = glm::length(rel);
  Vec3 dir;
  if (relLen < kEpsilon) {
    dir = dot > 0 ? na : lerp(na, nb, t);  // parallel: nothing to rotate through
    // Opposite directions cancel out at t = 0.5, leaving nothing to normalise.
    if (glm::length(dir) < kEpsilon) dir = na;
    dir = glm::normalize(dir);
  } else {
    rel /= relLen;
    dir = na * std::cos(theta) + rel * std::sin(theta);
  }
  // Length is blended separately from direction: halfway from (2, 0, 0) to (0, 4, 0) points at 45
  // degrees with length 3.
  return dir * lerpUnclamped(la, lb, t);
}

float distance(const Vec3& a, const Vec3& b) {
  return glm::length(a - b);
}
float magnitude(const Vec3& v) {
  return glm::length(v);
}

Vec3 normalized(const Vec3& v) {
  float len = glm::length(v);
  return len < 1e-5f ? Vec3(0) : v / len;
}

float angle(const Vec3& from, const Vec3& to) {
  float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
  if (denom < 1e-15f) return 0.0f;
  // Rounding can push the cosine slightly past 1, where acos returns NaN.
  return std::acos(clamp(glm::dot(from, to) / denom, -1.0f, 1.0f)) * kRad2Deg;
}

float signedAngle(const Vec3& from, const Vec3& to, const Vec3& axis) {
  float a = angle(from, to);
  // Left-handed: a positive turn about +Y takes +Z towards +X.
  float s = glm::dot(axis, glm::cross(from, to));
  return s < 0.0f ? -a : a;
}

Quat angleAxis(float deg, const Vec3& axis) {
  return glm::angleAxis(deg * kDeg2Rad, normalized(axis));
}

Quat euler(float xDeg, float yDeg, float zDeg) {
  // The rightmost factor acts first: Z, then X, then Y. eulerAngles relies on this order.
  return angleAxis(yDeg, kUp) * angleAxis(xDeg, kRight) * angleAxis(zDeg, kForward);
}

Quat euler(const Vec3& deg) {
  return euler(deg.x, deg.y, deg.z);
}

static float wrap360(float a) {
  a = std::fmod(a, 360.0f);
  if (a < 0) a += 360.0f;
  // Values just below 360 become 0, so a tiny negative rounding error does not read as a full
  // turn.
  if (a >= 360.0f - 1e-4f) a = 0.0f;
  return a;
}

Vec3 eulerAngles(const Quat& qIn) {
  // Inverse of euler(): R = Ry * Rx * Rz. From the rotation matrix m (column-major):
  // m[2][1] = -sin(x); m[2][0] = sin(y)cos(x); m[2][2] = cos(y)cos(x);
  // m[0][1] = cos(x)sin(z); m[1][1] = cos(x)cos(z).
  glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
  float sx = -m[2][1];
  sx = clamp(sx, -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  if (std::fabs(sx) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: fold everything into Y.
    y = std::atan2(-m[0][2], m[0][0]);
    // With X at 90 degrees either way, Y and Z turn about the same line and only their combination
    // can be recovered.
    z = 0.0f;
  }
  return Vec3(wrap360(x * kRad2Deg), wrap360(y * kRad2Deg), wrap360(z * kRad2Deg));
}

Quat lookRotation(const Vec3& forward, const Vec3& up) {
  Vec3 f = normalized(forward);
  if (glm::length(f) < kEpsilon) return identity();
  Vec3 r = glm::cross(up, f);  // left-handed: up x forward = right
  if (glm::length(r) < 1e-5f) {
    // Looking straight along up: pick any right that is perpendicular.
    r = glm::cross(Vec3(1, 0, 0), f);
    // Needed when forward itself lies along X, which makes the first substitute zero as well.
    if (glm::length(r) < 1e-5f) r = glm::cross(Vec3(0, 0, 1), f);
  }
  r = glm::normalize(r);
  // Recomputed from f and r, so the axes are perpendicular even when the given up is tilted.
  Vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);  // columns: where X, Y and Z go
  return glm::normalize(glm::quat_cast(m));
}

Quat slerp(const Quat& a, const Quat& b, float t) {
  return glm::slerp(a, b, clamp01(t));
}

Quat lerp(const Quat& a, const Quat& b, float t) {
  t = clamp01(t);
  // q and -q are the same rotation; flipping the sign blends along the shorter arc.
  Quat bb = glm::dot(a, b) < 0.0f ? -b : b;
  return glm::normalize(Quat(a.w + (bb.w - a.w) * t, a.x + (bb.x - a.x) * t, a.y + (bb.y - a.y) * t,
                             a.z + (bb.z - a.z) * t));
}

float angle(const Quat& a, const Quat& b) {
  float d = std::min(std::fabs(glm::dot(a, b)), 1.0f);
  // The dot product gives the cosine of half the angle, hence the doubling. Differences below
  // about 0.16 degrees count as zero, and rotateTowards then returns its target.
  return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * kRad2Deg;
}

Quat rotateTowards(const Quat& from, const Quat& to, float maxDeg) {
  float a = angle(from, to);
  if (a < 1e-4f) return to;
  // Turns the step into a fraction of the whole arc: 30 of 90 degrees is a third, and the cap
  // prevents overshoot.
  return glm::slerp(from, to, std::min(1.0f, maxDeg / a));
}

Quat identity() {
  return Quat(1, 0, 0, 0);
}

Mat4 trs(const Vec3& position, const Quat& rotation, const Vec3& scale) {
  Mat4 m = glm::mat4_cast(rotation);
  // Scaling the rotation's columns applies scale first, then rotation, then translation.
  m[0] *= scale.x;
  m[1] *= scale.y;
  m[2] *= scale.z;
  m[3] = Vec4(position, 1.0f);
  return m;
}

}  // namespace platform::math
