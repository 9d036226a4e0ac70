#pragma once
// Internal: the sun's shadow map on the GL side. A depth texture drawn from the sun with the
// casters' back faces (a closed mesh then shades its own lit side less), read by the scene's
// shadowed shaders with the hardware's depth comparison and its 2x2 filter.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/draw_list.h"
#include "platform/render/gl.h"
#include "platform/render/mesh.h"

namespace platform {

struct RendererGl;

class ShadowPassGl {
 public:
  ShadowPassGl() = default;
  ~ShadowPassGl();
  ShadowPassGl(const ShadowPassGl&) = delete;
  ShadowPassGl& operator=(const ShadowPassGl&) = delete;

  // Draws the casters' depth into cascade `cascade` (0 the far one, the map's left half; 1 the
  // near one, its right half) of a map of two cascades of `size` texels (made or remade as
  // needed); cascade 0 clears the whole map first. Leaves the map's framebuffer bound; the
  // caller binds its own again. False when GL could not make the map or its program, and then
  // nothing should sample it. drawCalls counts the draws.
  bool draw(RendererGl& gl, std::vector<ShadowCaster>& casters, const Mat4& lightViewProj, int size,
            int cascade, bool instancing, int& drawCalls);
  GLuint depthTexture() const { return depth_; }
  // Links the pass's programs now (shader warm-up).
  void warmUp(RendererGl& gl) { ensurePrograms(gl); }
  // Frees the map (shadows turned off).
  void release();

 private:
  bool ensureTarget(int size);
  bool ensurePrograms(RendererGl& gl);
  GLuint fbo_ = 0, depth_ = 0;
  int size_ = 0;
  bool targetFailed_ = false;
  bool programsTried_ = false;
  GLuint program_[2] = {0, 0};  // plain, instanced
  GLint viewProj_[2] = {-1, -1}, model_[2] = {-1, -1};
  GLuint instanceBuffer_ = 0;
  std::size_t instanceCapacity_ = 0;
};

}  // namespace platform
