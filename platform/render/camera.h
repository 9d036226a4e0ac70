#pragma once
// A perspective camera. The renderer draws with the main camera: the enabled one of highest
// depth among the active and persistent scenes (the earliest made wins a tie).
//
// Screen coordinates are pixels of the window's drawable, origin at the top left, y down (the
// way SDL and the input module report them). Viewport coordinates are 0..1, same origin.

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace platform {

class Engine;

enum class CameraClear { Sky, SolidColor };

struct Ray {
  Vec3 origin{0};
  Vec3 direction{0, 0, 1};  // unit length
  Vec3 point(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
 public:
  float fieldOfView = 60;  // vertical, degrees; clamped to 1..179 when used
  float nearClip = 0.3f;   // metres; kept above 0.001 and below farClip
  float farClip = 1000;
  float depth = 0;  // the enabled camera of highest depth is the main one
  CameraClear clear = CameraClear::Sky;
  Vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1};  // used with CameraClear::SolidColor
  std::uint32_t cullingMask = 0xffffffffu;       // layer bits this camera draws

  static Camera* main(Engine& engine);
  // Listed with its scene while live, which is how main() finds it without a scan.
  void onEnable() final;
  void onDisable() final;

  // Drawable size in pixels; the renderer sets it on the main camera every frame (1280 x 800
  // until then). Other cameras keep what they were last given.
  void setPixelSize(int width, int height);
  int pixelWidth() const { return pixelWidth_; }
  int pixelHeight() const { return pixelHeight_; }
  float aspect() const;

  Mat4 viewMatrix() const;        // world to camera space (camera looks along +z)
  Mat4 projectionMatrix() const;  // camera space to clip space, OpenGL depth range
  Mat4 viewProjection() const { return projectionMatrix() * viewMatrix(); }
  float clampedFov() const;
  float clampedNear() const;
  float clampedFar() const;

  // x, y in pixels (see above) and z the distance in front of the camera in metres; z < 0
  // means the point is behind it.
  Vec3 worldToScreenPoint(const Vec3& world) const;
  Vec3 worldToViewportPoint(const Vec3& world) const;
  // The ray from the camera through the screen point (x, y in pixels).
  Ray screenPointToRay(const Vec2& screen) const;
  Ray viewportPointToRay(const Vec2& viewport) const;

 private:
  int pixelWidth_ = 1280;
  int pixelHeight_ = 800;
};

}  // namespace platform
