/*
 * Renders casters' depth as seen from the sun into one double-width depth texture whose halves
 * hold the two cascades. Each draw makes sure of the programs and then the texture, sets the
 * depth-only state, groups the casters by mesh and issues one instanced call per group or one call
 * per caster. Cascade 0 has to be drawn before cascade 1, because it clears both halves. Failures
 * are remembered, so a driver that refuses is not asked again every frame.
 */
#include "platform/render/shadow_pass_gl.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "platform/core/log.h"
#include "platform/render/renderer_gl.h"
#include "platform/render/shaders.h"

namespace platform {

// The GL context must still be current here. The programs and the instance buffer go only now:
// release() leaves them alone, so turning shadows off and on again remakes just the map.
ShadowPassGl::~ShadowPassGl() {
  release();
  for (GLuint p : program_) {
    if (p) glDeleteProgram(p);
  }
  if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
}

void ShadowPassGl::release() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (depth_) glDeleteTextures(1, &depth_);
  fbo_ = depth_ = 0;
  size_ = 0;
}

bool ShadowPassGl::ensureTarget(int size) {
  if (size_ == size && fbo_) return true;
  // A size that failed is not tried again while it stays the same. Another size, or a release()
  // that zeroes size_, opens the way for a new attempt.
  if (targetFailed_ && size_ == size) return false;
  release();
  size_ = size;
  glGenTextures(1, &depth_);
  glBindTexture(GL_TEXTURE_2D, depth_);
  // The two cascades side by side.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, 2 * size, size, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_INT, nullptr);
  // Linear filtering of a compared depth texture gives a 2x2 filtered shadow edge.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Clamping acts at the outer edges of the double-width texture, not at the seam between the two
  // cascades.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // With comparison on, a shadow sampler returns the result of the test instead of the depth: 1
  // where the reference is no farther than the stored depth, 0 where something nearer to the sun
  // was drawn.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
  // There is no colour attachment, so drawing and reading colour are both switched off; desktop GL
  // may otherwise call the framebuffer incomplete.
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    log::error("shadow map of " + std::to_string(size) + " texels: framebuffer incomplete");
    release();
    // release() has just zeroed size_; it is set again so that the early return above recognises
    // the failed size.
    size_ = size;
    targetFailed_ = true;
    return false;
  }
  targetFailed_ = false;
  return true;
}

bool ShadowPassGl::ensurePrograms(RendererGl& gl) {
  // One attempt for the object's lifetime: a failed build is not repeated, and draw() then returns
  // false each time.
  if (!programsTried_) {
    programsTried_ = true;
    for (int i = 0; i < 2; ++i) {
      program_[i] = gl.buildProgram(shaders::shadowVertex(gl.versionLine, i == 1),
                                    shaders::shadowFragment(gl.versionLine),
                                    i ? "shadow#instanced" : "shadow");
      if (program_[i]) {
        viewProj_[i] = glGetUniformLocation(program_[i], "uViewProj");
        model_[i] = glGetUniformLocation(program_[i], "uModel");
      }
    }
    glGenBuffers(1, &instanceBuffer_);
  }
  // Both variants must have linked, even if the caller only uses one of them.
  return program_[0] && program_[1];
}

bool ShadowPassGl::draw(RendererGl& gl, std::vector<ShadowCaster>& casters,
                        const Mat4& lightViewProj, int size, int cascade, bool instancing,
                        int& drawCalls) {
  if (size <= 0 || !ensurePrograms(gl) || !ensureTarget(size)) return false;
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  // glClear obeys the depth mask, so writing must be on before the clear below.
  glDepthMask(GL_TRUE);
  if (cascade == 0) {
    glViewport(0, 0, 2 * size_, size_);
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  // With size 2048 the far cascade covers x 0..2047 and the near one x 2048..4095.
  glViewport(cascade == 0 ? 0 : size_, 0, size_, size_);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_BLEND);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CW);
  glCullFace(GL_FRONT);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depth away from the sun, more on steep slopes, so that surfaces do not
  // shadow themselves through rounding.
  glPolygonOffset(1.5f, 3.0f);

  // One batch per mesh.
  std::sort(casters.begin(), casters.end(), [](const ShadowCaster& a, const ShadowCaster& b) {
    // Sorting by address only serves to bring equal meshes together. It reorders the caller's
    // vector, which does not matter to a depth-only result.
    return a.mesh.get() < b.mesh.get();
  });
  const int p = instancing ? 1 : 0;
  glUseProgram(program_[p]);
  glUniformMatrix4fv(viewProj_[p], 1, GL_FALSE, &lightViewProj[0][0]);
  std::vector<float> instances;
  for (std::size_t i = 0; i < casters.size();) {
    std::size_t j = i;
    while (j < casters.size() && casters[j].mesh == casters[i].mesh) ++j;
    const GpuMesh* mesh = gl.mesh(casters[i].mesh);
    // A group whose mesh is not available on the GL side is skipped; the rest still draw.
    if (mesh) {
      glBindVertexArray(mesh->vao);
      if (instancing) {
        // Model columns at the instanced locations (5..8), 20 floats apart like the scene's.
        instances.assign((j - i) * 20, 0.0f);
        for (std::size_t k = i; k < j; ++k) {
          std::memcpy(&instances[(k - i) * 20], &casters[k].model[0][0], 16 * sizeof(float));
        }
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        const std::size_t bytes = instances.size() * sizeof(float);
        // Capacity at least doubles when it grows: 3 instances need 240 bytes, and a later batch
        // of 4 needs 320 and gets 480.
        if (bytes > instanceCapacity_) instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
        // Allocating anew before each upload lets the driver hand out fresh storage instead of
        // waiting for the previous batch's draw to finish reading.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr,
                     GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances.data());
        // The attribute pointers belong to the bound vertex array, so they are set for each mesh.
        for (int c = 0; c < 4; ++c) {
          const auto loc = static_cast<GLuint>(shaders::kAttrModel + c);
          glEnableVertexAttribArray(loc);
          glVertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, 20 * sizeof(float),
                                reinterpret_cast<const void*>(c * 4 * sizeof(float)));
        }
        glDrawElementsInstanced(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(j - i));
        ++drawCalls;
      } else {
        for (std::size_t k = i; k < j; ++k) {
          glUniformMatrix4fv(model_[p], 1, GL_FALSE, &casters[k].model[0][0]);
          glDrawElements(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr);
          ++drawCalls;
        }
      }
    }
    i = j;
  }
  glBindVertexArray(0);
  // Offset, culled side and colour mask are put back; the viewport, the disabled blending and the
  // depth function stay as set here.
  glDisable(GL_POLYGON_OFFSET_FILL);
  glCullFace(GL_BACK);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  return true;
}

}  // namespace platform
