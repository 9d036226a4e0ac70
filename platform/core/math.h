#pragma once
// Vector algebra and the small interpolation helpers game code leans on.
// Conventions: Y up, Z forward, X right (left-handed); angles in degrees unless a name says
// radians; Euler angles apply Z, then X, then Y.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

namespace math {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;
constexpr float kEpsilon = 1e-6f;

inline const Vec3 kForward{0, 0, 1};
inline const Vec3 kUp{0, 1, 0};
inline const Vec3 kRight{1, 0, 0};

float clamp(float v, float lo, float hi);
float clamp01(float v);
float lerp(float a, float b, float t);  // t clamped to [0, 1]
float lerpUnclamped(float a, float b, float t);
float inverseLerp(float a, float b, float v);  // 0 when a == b
float repeat(float t, float length);           // t wrapped into [0, length)
float pingPong(float t, float length);
float deltaAngle(float current, float target);  // shortest signed difference, degrees
float lerpAngle(float a, float b, float t);     // degrees, takes the short way round
float moveTowards(float current, float target, float maxDelta);
float moveTowardsAngle(float current, float target, float maxDelta);
float sign(float v);  // 1 for v >= 0, else -1

// Critically damped spring towards target; velocity is carried between calls by the caller.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = 1e30f);
Vec3 smoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime,
                float deltaTime, float maxSpeed = 1e30f);
float smoothDampAngle(float current, float target, float& velocity, float smoothTime,
                      float deltaTime, float maxSpeed = 1e30f);

Vec3 lerp(const Vec3& a, const Vec3& b, float t);
Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDistance);
Vec3 slerp(const Vec3& a, const Vec3& b, float t);  // spherical, magnitudes interpolated
float distance(const Vec3& a, const Vec3& b);
float magnitude(const Vec3& v);
Vec3 normalized(const Vec3& v);                 // zero stays zero
float angle(const Vec3& from, const Vec3& to);  // unsigned, degrees
float signedAngle(const Vec3& from, const Vec3& to, const Vec3& axis);

// Quaternions.
Quat euler(float xDeg, float yDeg, float zDeg);  // Z, then X, then Y
Quat euler(const Vec3& deg);
Vec3 eulerAngles(const Quat& q);  // each in [0, 360)
Quat angleAxis(float deg, const Vec3& axis);
Quat lookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));
Quat slerp(const Quat& a, const Quat& b, float t);  // t clamped
Quat lerp(const Quat& a, const Quat& b, float t);   // normalised lerp
Quat rotateTowards(const Quat& from, const Quat& to, float maxDeg);
float angle(const Quat& a, const Quat& b);  // degrees
Quat identity();

Mat4 trs(const Vec3& position, const Quat& rotation, const Vec3& scale);

}  // namespace math
}  // namespace platform
