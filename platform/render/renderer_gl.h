#pragma once
// Internal: the GL objects behind Renderer. GPU copies of meshes and textures are cached by the
// address of their CPU object and checked against a weak pointer, so an address reused by a new
// mesh is never mistaken for the old one; expired entries are swept now and then.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/render/draw_list.h"
#include "platform/render/gl.h"
#include "platform/render/mesh.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"
#include "platform/render/shaders.h"
#include "platform/render/shadow_pass_gl.h"
#include "platform/render/texture.h"

namespace platform {

struct SceneProgram {
  GLuint id = 0;
  bool tried = false;
  GLint viewProj = -1, texScale = -1, model = -1, lightmapST = -1, color = -1, emission = -1,
        ambientSky = -1, ambientGround = -1, lightDir = -1, lightColor = -1, cameraPos = -1,
        fog = -1, fogColor = -1, texture = -1, lightmap = -1, shadowViewProj = -1, shadowMap = -1,
        shadowBias = -1, shadowViewProjNear = -1, shadowNormalOffset = -1;
  std::int64_t frameUniformsSet = -1;  // frame whose shared uniforms are loaded
};

struct GpuMesh {
  std::weak_ptr<const Mesh> owner;
  std::uint64_t version = 0;
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
};

struct GpuTexture {
  std::weak_ptr<const Texture> owner;
  std::uint64_t version = 0;
  GLuint id = 0;
};

// What executing a draw list needs besides the list.
struct GlFrame {
  const DrawList* list = nullptr;
  const RenderSettings* settings = nullptr;
  Mat4 viewProj{1};
  Vec3 eye{0};
  std::int64_t frameId = 0;
  bool instancing = true;
  bool sky = false;  // the camera clears to the sky: draw it after the opaque batches
  // The sun's shadow map (0 for none) and where it lies.
  GLuint shadowMap = 0;
  Mat4 shadowViewProj{1}, shadowViewProjNear{1};  // the far cascade's, the near one's
  Vec2 shadowBias{0};                             // far, near
  Vec2 shadowNormalOffset{0};                     // far, near: metres along the normal
};

struct RendererGl {
  std::string versionLine;
  SceneProgram scene[shaders::kVariantCount];
  GLuint skyProgram = 0;
  bool skyTried = false;
  GLint skyInvViewProj = -1, skyTop = -1, skyHorizon = -1, skyBottom = -1, skyExponent = -1,
        skyFog = -1, skyGrid = -1;
  GLuint emptyVao = 0;
  GLuint instanceBuffer = 0;
  std::size_t instanceCapacity = 0;  // bytes
  GLuint whiteTexture = 0;

  // Scene framebuffer (multisampled when asked) and the resolved copy that is read back.
  GLuint msFbo = 0, msColor = 0, msDepth = 0;
  GLuint resolveFbo = 0, resolveColor = 0, resolveDepth = 0;
  int fbWidth = 0, fbHeight = 0, samples = 0;

  std::unordered_map<const Mesh*, GpuMesh> meshes;
  std::unordered_map<const Texture*, GpuTexture> textures;

  int compiledStages = 0, linkedPrograms = 0, failedPrograms = 0;

  void* imguiContext = nullptr;  // the context the ImGui backend was set up for
  int lastImGuiFrame = -1;
  void* frameFence = nullptr;  // GLsync of the last frame submitted

  RenderSettings fallbackSettings;
  ShadowPassGl shadowPass;

  ~RendererGl();
  SceneProgram& program(int variant);
  // Compiles and links a program (0 on failure, logged and counted).
  GLuint buildProgram(const std::string& vertex, const std::string& fragment, const char* what);
  bool ensureSky();
  const GpuMesh* mesh(const std::shared_ptr<Mesh>& mesh);
  GLuint texture(const std::shared_ptr<Texture>& texture);
  void sweep();
  bool ensureFramebuffers(int width, int height, int wantedSamples);
  GLuint drawFbo() const { return samples > 1 ? msFbo : resolveFbo; }
  void resolve();
  void destroyFramebuffers();

  // A frame: binds and sets up the scene framebuffer (false when it cannot be made), clears
  // it, then draws the list in its order (the sky after the opaque batches). Draws, triangles
  // and instanced batches are counted in stats.
  bool beginScene(int width, int height, int wantedSamples);
  // Re-stores a white texture with this coverage (alpha) as one 8-bit channel that reads back
  // as (1, 1, 1, coverage).
  void storeAsCoverage(GLuint texture, int width, int height, const unsigned char* coverage);
  void clear(const Vec3& color);
  void execute(const GlFrame& frame, FrameStats& stats);

 private:
  void uploadInstances(const DrawList& list, bool instancing);
  void drawSky(const GlFrame& frame, FrameStats& stats);
  void setFrameUniforms(const GlFrame& frame, SceneProgram& p);
  void setMaterial(const GlFrame& frame, const DrawBatch& b, SceneProgram& p);
  void drawBatch(const GlFrame& frame, const DrawBatch& b, bool blended, GLuint& currentProgram,
                 FrameStats& stats);
};

}  // namespace platform
