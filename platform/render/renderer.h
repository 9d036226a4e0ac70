#pragma once
// The renderer module. In render() it draws the active and persistent scenes' mesh renderers
// with the main camera (Camera::main): sky, then opaque geometry grouped by mesh and material
// into one instanced draw call per pair, then transparent geometry far to near. In endFrame()
// it draws Dear ImGui's draw data when an ImGui context exists (the interface module owns the
// context and calls ImGui::NewFrame / ImGui::Render in its gui() hook), writes a requested
// screenshot, then swaps the window.
//
// Only made when there is a window: headless runs add no Renderer, and nothing outside
// platform/render needs OpenGL. No GL header is included here.
//
// The frame is drawn into a framebuffer of our own, so the last frame can be read back
// (readPixels, screenshots) even after the swap; in a desktop window it is then copied to the
// window. An offscreen window shows nothing, so there it is neither copied nor swapped (drawing
// into Mesa's offscreen window itself grows memory by hundreds of MB a minute).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/module.h"
#include "platform/render/texture.h"

namespace platform {

class Window;
class Camera;
struct DrawView;
class RenderSettings;
struct RendererGl;
struct GlFrame;
struct RendererLists;

// Graphics quality levels: 0 low, 1 medium (what the game picks on a device with enough
// memory, and the default), 2 high.
constexpr int kLowestQualityLevel = 0;
constexpr int kHighestQualityLevel = 2;
constexpr int kDefaultQualityLevel = 1;

// What a quality level turns on.
struct QualitySettings {
  int msaaSamples = 0;            // 0 for none
  bool perPixelLighting = false;  // else light and fog at the vertices (see shaders.h)
  // Multiplies level-of-detail screen heights: below 1 a group drops to its plainer levels, and
  // small far things go, nearer the camera.
  float lodBias = 1;
  // The sun's shadow map (shadow_map.h): texels across a cascade, 0 for none, and the half
  // sides of the squares its far and near cascades cover.
  int shadowMapSize = 0;
  float shadowRadius_m = 60;
  float shadowNearRadius_m = 18;
  // Whether renderers whose shadow is baked (MeshRenderer::shadowBaked) cast into the map too.
  bool shadowBakedCasters = true;
  // Renderers whose bounds lie wholly further than this from the eye are not drawn.
  float drawDistance_m = 900;
};
// The settings of a level (clamped to the range) on a hardware or a software renderer. A
// software rasteriser pays for every sample and every pixel's shading on the CPU, and shades
// and bins every triangle on the game's own thread: below the highest level it gets no
// multisampling and keeps detail to 0.7 of the distance, as the lowest level does anywhere.
QualitySettings qualitySettings(int level, bool softwareRenderer);
// Whether a GL_RENDERER string names a CPU rasteriser (llvmpipe, softpipe, SwiftShader, swrast).
bool isSoftwareRenderer(std::string_view glRendererName);

struct RendererConfig {
  // Group renderers that share mesh and material into instanced draws. Off draws every
  // renderer on its own (for comparison and for drivers that lack instancing).
  bool instancing = true;
  int qualityLevel = kDefaultQualityLevel;
  // Overrides of what the quality level chooses. Multisampling of the scene framebuffer: 0 or
  // 1 for none, clamped to what GL allows.
  std::optional<int> msaaSamples;
  std::optional<bool> perPixelLighting;
  std::optional<int> shadowMapSize;  // 0 turns shadows off
  // Multiplies level-of-detail screen heights (above 1 keeps detail further away), on top of
  // what the quality level chooses.
  float lodBias = 1;
};

// What the last rendered frame cost.
struct FrameStats {
  int drawCalls = 0;       // scene draws (sky included) plus ImGui's command count
  int sceneDrawCalls = 0;  // scene draws only (sky included)
  std::int64_t triangles = 0;
  int renderersVisible = 0;  // renderers drawn
  int frustumCulled = 0;
  int lodCulled = 0;
  int instancedBatches = 0;   // draws that carried more than one instance
  int distanceCulled = 0;     // beyond the quality level's draw distance
  int shadowCasters = 0;      // renderers drawn into the shadow map's far cascade
  int shadowNearCasters = 0;  // and into its near one
  int shadowDrawCalls = 0;    // its draws, both cascades (not in drawCalls)
};

struct ShaderWarmupReport {
  int variants = 0;  // programs asked for
  int compiled = 0;  // shader stages compiled
  int linked = 0;    // programs linked
  int failed = 0;
  double milliseconds = 0;
};

// Pixels read back from the last frame: rows from the top, RGBA8.
struct PixelImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
  bool empty() const { return rgba.empty(); }
  // RGBA 0..1 at (x, y) from the top left; out-of-range coordinates clamp, empty gives 0.
  Vec4 at(int x, int y) const;
};

class Renderer : public EngineModule {
 public:
  // The window must outlive the renderer and its GL context must be current.
  explicit Renderer(Window& window, RendererConfig config = {});
  ~Renderer() override;

  void setInstancing(bool on) { config_.instancing = on; }
  bool instancing() const { return config_.instancing; }
  void setLodBias(float bias) { config_.lodBias = bias; }
  const RendererConfig& config() const { return config_; }

  // Applies a quality level from the next frame on (the overrides of the config still hold).
  void setQualityLevel(int level);
  int qualityLevel() const { return config_.qualityLevel; }
  // What the frames are drawn with now.
  int msaaSamples() const;
  bool perPixelLighting() const;
  float lodBias() const;  // the config's times the quality level's
  // Texels across a cascade of the sun's shadow map, 0 when there are no shadows.
  int shadowMapSize() const;
  bool softwareRenderer() const { return software_; }

  // Asked once per frame, after the interface pass: true when the interface covers the whole
  // window with opaque panels, so the scene would be hidden; the scene is then skipped (the
  // frame is only cleared). With a query set the scene is drawn in endFrame, before the
  // interface, instead of in render().
  void setSceneHiddenQuery(std::function<bool()> query) { sceneHidden_ = std::move(query); }
  bool sceneSkipped() const { return sceneSkipped_; }

  // Compiles and links every shader variant now, so the first frames do not stall.
  ShaderWarmupReport warmUpShaders();

  const FrameStats& stats() const { return stats_; }
  std::int64_t framesRendered() const { return framesRendered_; }

  // Written as PNG at the end of the current frame (after the interface is drawn). The result
  // is logged; lastScreenshotOk() tells whether the last one was written.
  void requestScreenshot(std::string path);
  bool lastScreenshotOk() const { return lastScreenshotOk_; }
  // Writes the last finished frame now. Returns false (and logs why) on failure.
  bool saveScreenshot(const std::string& path);
  PixelImage readPixels();

  // GL texture name of a code-made texture (uploaded if needed), for ImGui images.
  std::uint64_t textureId(const std::shared_ptr<Texture>& texture);

  // Drawable size the last frame was drawn at.
  int width() const { return width_; }
  int height() const { return height_; }

  // Module hooks.
  void render(Engine& engine) override;
  void endFrame(Engine& engine) override;
  void shutdown(Engine& engine) override;

 private:
  // hidden: the interface covers the window; the frame is only cleared.
  void drawScene(Engine& engine, bool hidden);
  // The backend-free phases (draw_list.h) into lists_->drawList.
  // Turns view.shadowed off when there is no sun to cast them.
  void buildDrawList(Engine& engine, DrawView& view, const RenderSettings& settings);
  // The sun's shadow map for this frame's list (shadow_map.h); false when none was drawn.
  bool drawShadowMap(const DrawView& view, GlFrame& frame);
  void drawImGui();
  void present();
  void limitFramesInFlight();

  Window& window_;
  RendererConfig config_;
  std::unique_ptr<RendererGl> gl_;
  std::unique_ptr<RendererLists> lists_;  // kept from frame to frame to reuse their storage
  FrameStats stats_;
  std::int64_t framesRendered_ = 0;
  std::string screenshotPath_;
  std::function<bool()> sceneHidden_;
  bool sceneSkipped_ = false;
  bool sceneDeferred_ = false;
  bool software_ = false;
  bool shadowFailed_ = false;  // the shadow map could not be made: drawn without
  bool lastScreenshotOk_ = false;
  bool frameDrawn_ = false;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace platform
