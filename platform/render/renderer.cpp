// Frame drawing. Sections: set-up and teardown; drawing (the phases of draw_list.h, then the
// GL backend executes the list); the interface pass; read-back and screenshots.
#include "platform/render/renderer.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <fstream>

#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>
#include <stb_image_write.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/draw_list.h"
#include "platform/render/renderer_gl.h"
#include "platform/render/shadow_map.h"
#include "platform/render/window.h"

namespace platform {

struct RendererLists {
  Collected collected;
  DrawList drawList;
  std::vector<ShadowCaster> shadowCasters;
};

namespace {
// Long enough for any frame a player would sit through; a hung driver does not hang the game.
constexpr GLuint64 kFrameFenceTimeoutNs = 2'000'000'000;
}  // namespace

// --- Set-up and teardown --------------------------------------------------------------------

Renderer::Renderer(Window& window, RendererConfig config)
    : window_(window),
      config_(config),
      gl_(std::make_unique<RendererGl>()),
      lists_(std::make_unique<RendererLists>()) {
  window_.makeCurrent();
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const bool es = version && std::strstr(version, "OpenGL ES");
  gl_->versionLine = es ? "#version 300 es" : "#version 330 core";
  glGenVertexArrays(1, &gl_->emptyVao);
  glGenBuffers(1, &gl_->instanceBuffer);
  glGenTextures(1, &gl_->whiteTexture);
  glBindTexture(GL_TEXTURE_2D, gl_->whiteTexture);
  const std::uint8_t white[4] = {255, 255, 255, 255};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  width_ = window_.width();
  height_ = window_.height();
  const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  software_ = name && isSoftwareRenderer(name);
}

QualitySettings qualitySettings(int level, bool softwareRenderer) {
  level = std::clamp(level, kLowestQualityLevel, kHighestQualityLevel);
  QualitySettings q;
  q.perPixelLighting = level >= 2;
  q.msaaSamples = level == 0 ? 0 : 4;
  if (softwareRenderer && level < kHighestQualityLevel) q.msaaSamples = 0;
  if (level == kLowestQualityLevel || (softwareRenderer && level < kHighestQualityLevel)) {
    q.lodBias = 0.7f;
  }
  const ShadowSettings shadows = shadowSettings(level, softwareRenderer);
  q.shadowMapSize = shadows.size;
  q.shadowRadius_m = shadows.radius_m;
  q.shadowNearRadius_m = shadows.nearRadius_m;
  // A software rasteriser shades the vertices of every caster on the game's own thread: at the
  // default level the buildings, whose shadows the bake holds, stay out of the map.
  q.shadowBakedCasters = !(softwareRenderer && level < kHighestQualityLevel);
  // Beyond the fog's thickest at the low levels; the far blocks have long gone by then.
  q.drawDistance_m = level == 0 ? 600.0f : level == 1 ? 900.0f : 1500.0f;
  return q;
}

bool isSoftwareRenderer(std::string_view name) {
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const char* cpu : {"llvmpipe", "softpipe", "swiftshader", "swrast"}) {
    if (lower.find(cpu) != std::string::npos) return true;
  }
  return false;
}

void Renderer::setQualityLevel(int level) {
  config_.qualityLevel = std::clamp(level, kLowestQualityLevel, kHighestQualityLevel);
  shadowFailed_ = false;  // another map size may well work
}

int Renderer::msaaSamples() const {
  return config_.msaaSamples.value_or(qualitySettings(config_.qualityLevel, software_).msaaSamples);
}

float Renderer::lodBias() const {
  return config_.lodBias * qualitySettings(config_.qualityLevel, software_).lodBias;
}

bool Renderer::perPixelLighting() const {
  return config_.perPixelLighting.value_or(
      qualitySettings(config_.qualityLevel, software_).perPixelLighting);
}

int Renderer::shadowMapSize() const {
  return std::max(0, config_.shadowMapSize.value_or(
                         qualitySettings(config_.qualityLevel, software_).shadowMapSize));
}

Renderer::~Renderer() {
  // Releasing gl_ and shutting the ImGui backend down both need the context current. The backend
  // keeps its data in the current ImGui context, so it is shut down only when that is the one it
  // was initialised for.
  window_.makeCurrent();
  if (gl_->imguiContext && ImGui::GetCurrentContext() == gl_->imguiContext) {
    ImGui_ImplOpenGL3_Shutdown();
  }
  gl_.reset();
}

// Shuts the ImGui backend down ahead of the destructor. Clearing imguiContext afterwards is what
// stops the destructor from shutting it down a second time.
void Renderer::shutdown(Engine&) {
  if (gl_->imguiContext && ImGui::GetCurrentContext() == gl_->imguiContext) {
    ImGui_ImplOpenGL3_Shutdown();
  }
  gl_->imguiContext = nullptr;
}

ShaderWarmupReport Renderer::warmUpShaders() {
  const auto t0 = std::chrono::steady_clock::now();
  const int compiled0 = gl_->compiledStages, linked0 = gl_->linkedPrograms,
            failed0 = gl_->failedPrograms;
  ShaderWarmupReport report;
  // Only the lighting the quality level draws with, and only the instanced or the one-by-one
  // programs, whichever the renderer draws with: the rest wait for a change of setting. Each
  // program a software renderer compiles keeps about a megabyte.
  const bool vertexLit = !perPixelLighting();
  const bool shadows = shadowMapSize() > 0;
  for (int v = 0; v < shaders::kVariantCount; ++v) {
    if (((v & shaders::kVertexLit) != 0) != vertexLit) continue;
    if (((v & shaders::kInstanced) != 0) != config_.instancing) continue;
    // Shadowed variants only with shadows on, and never unlit (they would be the same). With
    // shadows on, of the lit ones without the look-up only the plain one: the wide floors that
    // take no shadow (Material::receivesShadows) have neither texture nor light-map.
    const bool shadowed = (v & shaders::kShadowed) != 0;
    if (shadowed && (!shadows || (v & shaders::kUnlit))) continue;
    const bool plain = !(v & (shaders::kTextured | shaders::kLightmapped));
    if (!shadowed && shadows && !(v & shaders::kUnlit) && !plain) continue;
    ++report.variants;
    SceneProgram& p = gl_->program(v);
    if (p.id) {
      // Drivers may defer real compilation to the first draw: one tiny draw makes it happen.
      glUseProgram(p.id);
    }
  }
  ++report.variants;
  gl_->ensureSky();
  if (shadows) {
    report.variants += 2;
    gl_->shadowPass.warmUp(*gl_);
  }
  glFinish();
  report.compiled = gl_->compiledStages - compiled0;
  report.linked = gl_->linkedPrograms - linked0;
  report.failed = gl_->failedPrograms - failed0;
  report.milliseconds =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  log::info("shader warm-up: " + std::to_string(report.variants) + " programs, " +
            std::to_string(report.linked) + " linked now, " + std::to_string(report.compiled) +
            " stages compiled, " + std::to_string(report.failed) + " failed, " +
            std::to_string(static_cast<int>(report.milliseconds)) + " ms");
  return report;
}

// --- Drawing --------------------------------------------------------------------------------

void Renderer::render(Engine& engine) {
  window_.makeCurrent();
  // The interface module builds its frame after this: its font texture must exist by then.
  if (ImGuiContext* ctx = ImGui::GetCurrentContext()) {
    if (gl_->imguiContext != ctx) {
      ImGui_ImplOpenGL3_Init(gl_->versionLine.c_str());
      gl_->imguiContext = ctx;
    }
    ImGui_ImplOpenGL3_NewFrame();
    // The backend has made the font texture from the atlas' pixels (an RGBA copy four times the
    // size of the glyphs); only the glyph metrics are needed after that, so the pixels go.
    ImFontAtlas* atlas = ImGui::GetIO().Fonts;
    if (atlas && atlas->TexID && (atlas->TexPixelsAlpha8 || atlas->TexPixelsRGBA32)) {
      // Every texel of that copy is white with the glyph coverage as alpha, so the coverage alone
      // samples the same, at a quarter of the driver's memory (a software renderer keeps
      // textures in the game's own memory: 17 MB for the game's fonts as RGBA).
      if (atlas->TexPixelsAlpha8) {
        gl_->storeAsCoverage(static_cast<GLuint>(reinterpret_cast<std::uintptr_t>(atlas->TexID)),
                             atlas->TexWidth, atlas->TexHeight, atlas->TexPixelsAlpha8);
      }
      atlas->ClearTexData();
    }
  }
  // With a query for a covering interface, the scene waits for endFrame, when this frame's
  // interface is laid out: asking about last frame's would show one blank frame as a panel
  // closes.
  if (!sceneHidden_) {
    drawScene(engine, false);
    frameDrawn_ = true;
  }
  sceneDeferred_ = sceneHidden_ != nullptr;
}

void Renderer::drawScene(Engine& engine, bool hidden) {
  stats_ = FrameStats{};
  width_ = window_.width();
  height_ = window_.height();
  if (!gl_->beginScene(width_, height_, msaaSamples())) return;
  Camera* camera = Camera::main(engine);
  sceneSkipped_ = camera && hidden;
  if (!camera || sceneSkipped_) {
    gl_->clear(Vec3(0));
    return;
  }
  camera->setPixelSize(width_, height_);
  const RenderSettings* found = RenderSettings::find(engine.activeScene());
  const RenderSettings& settings = found ? *found : gl_->fallbackSettings;
  gl_->clear(camera->clear == CameraClear::SolidColor ? Vec3(camera->backgroundColor)
                                                      : settings.sky.horizon);

  DrawView view;
  view.camera = camera;
  view.viewProj = camera->viewProjection();
  view.eye = camera->transform().position();
  view.frameId = framesRendered_;
  view.lodBias = lodBias();
  view.instancing = config_.instancing;
  view.vertexLit = !perPixelLighting();
  view.shadowed = shadowMapSize() > 0 && !shadowFailed_;
  view.shadowBakedCasters = qualitySettings(config_.qualityLevel, software_).shadowBakedCasters;
  view.drawDistance = qualitySettings(config_.qualityLevel, software_).drawDistance_m;
  buildDrawList(engine, view, settings);

  GlFrame frame;
  if (view.shadowed && !drawShadowMap(view, frame)) {
    // No map to sample: the frame is drawn again without shadows, and so are the next ones.
    shadowFailed_ = true;
    view.shadowed = false;
    buildDrawList(engine, view, settings);
  }
  // The shadow pass drew elsewhere: back to the scene's framebuffer, as cleared.
  if (frame.shadowMap) gl_->beginScene(width_, height_, msaaSamples());
  frame.list = &lists_->drawList;
  frame.settings = &settings;
  frame.viewProj = view.viewProj;
  frame.eye = view.eye;
  frame.frameId = view.frameId;
  frame.instancing = view.instancing;
  frame.sky = camera->clear == CameraClear::Sky;
  gl_->execute(frame, stats_);
  stats_.drawCalls = stats_.sceneDrawCalls;
  if (framesRendered_ % 120 == 119) gl_->sweep();
}

void Renderer::buildDrawList(Engine& engine, DrawView& view, const RenderSettings& settings) {
  Collected& collected = lists_->collected;
  DrawList& list = lists_->drawList;
  collected.clear();
  list.clear();
  collectDrawables(engine.activeScene(), collected);
  collectDrawables(engine.persistentScene(), collected);
  applyLevelsOfDetail(collected, view);
  if (!collected.sun || collected.sunPower <= 0) view.shadowed = false;
  cullAndBatch(collected, view, settings, list, stats_);
  sortBatches(list);
  placeInstances(list);
  list.lighting = frameLighting(collected, settings);
}

bool Renderer::drawShadowMap(const DrawView& view, GlFrame& frame) {
  const QualitySettings q = qualitySettings(config_.qualityLevel, software_);
  const ShadowSettings shadow;
  const int size = shadowMapSize();
  const Vec3 lightDir = lists_->drawList.lighting.lightDir;
  const Vec3 forward = view.camera->transform().forward();
  // The far cascade, then the near one (shadow_map.h).
  const float radius[2] = {q.shadowRadius_m, q.shadowNearRadius_m};
  Mat4 viewProj[2];
  std::vector<ShadowCaster>& casters = lists_->shadowCasters;
  for (int c = 0; c < 2; ++c) {
    const Vec3 focus = shadowFocus(view.eye, forward, radius[c]);
    viewProj[c] = shadowViewProjection(lightDir, focus, radius[c], shadow.depth_m, size);
    casters.clear();
    collectShadowCasters(lists_->collected, view, viewProj[c], casters);
    (c == 0 ? stats_.shadowCasters : stats_.shadowNearCasters) = static_cast<int>(casters.size());
    if (!gl_->shadowPass.draw(*gl_, casters, viewProj[c], size, c, config_.instancing,
                              stats_.shadowDrawCalls)) {
      return false;
    }
  }
  frame.shadowMap = gl_->shadowPass.depthTexture();
  frame.shadowViewProj = viewProj[0];
  frame.shadowViewProjNear = viewProj[1];
  // About a fifth of a texel in depth, and a texel along the surface's normal: the polygon
  // offset of the pass does the rest.
  auto texel = [&](float r) { return 2 * r / static_cast<float>(size); };
  frame.shadowBias = {0.2f * texel(radius[0]) / shadow.depth_m,
                      0.2f * texel(radius[1]) / shadow.depth_m};
  frame.shadowNormalOffset = {texel(radius[0]), texel(radius[1])};
  return true;
}

// --- Interface pass and presenting ----------------------------------------------------------

void Renderer::drawImGui() {
  ImGuiContext* ctx = ImGui::GetCurrentContext();
  if (!ctx) return;
  if (gl_->imguiContext != ctx) {
    ImGui_ImplOpenGL3_Init(gl_->versionLine.c_str());
    gl_->imguiContext = ctx;
  }
  ImDrawData* data = ImGui::GetDrawData();
  // Draw data stays valid after its frame; draw it only in the frame it was made.
  if (!data || !data->Valid || data->CmdListsCount == 0) return;
  if (ImGui::GetFrameCount() == gl_->lastImGuiFrame) return;
  gl_->lastImGuiFrame = ImGui::GetFrameCount();
  // The interface goes into the same framebuffer as the scene, before the resolve, so it shows up
  // in screenshots and readPixels too.
  glBindFramebuffer(GL_FRAMEBUFFER, gl_->drawFbo());
  ImGui_ImplOpenGL3_RenderDrawData(data);
  for (int i = 0; i < data->CmdListsCount; ++i)
    stats_.drawCalls += data->CmdLists[i]->CmdBuffer.Size;
}

void Renderer::endFrame(Engine& engine) {
  window_.makeCurrent();
  if (sceneDeferred_) {
    sceneDeferred_ = false;
    drawScene(engine, sceneHidden_ && sceneHidden_());
    frameDrawn_ = true;
  }
  if (!frameDrawn_) {
    // No render() this frame (a module order without it): still show a defined picture.
    if (gl_->ensureFramebuffers(window_.width(), window_.height(), msaaSamples())) {
      glBindFramebuffer(GL_FRAMEBUFFER, gl_->drawFbo());
      glClearColor(0, 0, 0, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
  }
  frameDrawn_ = false;
  if (gl_->resolveFbo) {
    drawImGui();
    gl_->resolve();
    ++framesRendered_;
    if (!screenshotPath_.empty()) {
      lastScreenshotOk_ = saveScreenshot(screenshotPath_);
      screenshotPath_.clear();
    }
    if (!window_.offscreen()) present();
  }
  if (window_.offscreen()) {
    glFlush();  // what a swap would do: the rasteriser starts on the frame now
  } else {
    window_.swap();
  }
  limitFramesInFlight();
}

void Renderer::limitFramesInFlight() {
  // A software renderer queues whole frames (Mesa's llvmpipe up to 64) when the game submits
  // faster than it rasterises, and keeps every queued frame's memory pooled afterwards: memory
  // then grows by hundreds of MB. Waiting for the frame before this one keeps one frame in
  // flight, so the game still works out the next frame while the last is being drawn.
  if (gl_->frameFence) {
    glClientWaitSync(static_cast<GLsync>(gl_->frameFence), GL_SYNC_FLUSH_COMMANDS_BIT,
                     kFrameFenceTimeoutNs);
    glDeleteSync(static_cast<GLsync>(gl_->frameFence));
  }
  gl_->frameFence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  glFlush();
}

void Renderer::present() {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, gl_->resolveFbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  const int w = window_.width(), h = window_.height();
  // Equal sizes copy pixel for pixel. If the window has changed size since the framebuffers were
  // made, the picture is stretched to fit with linear filtering.
  glBlitFramebuffer(0, 0, gl_->fbWidth, gl_->fbHeight, 0, 0, w, h, GL_COLOR_BUFFER_BIT,
                    gl_->fbWidth == w && gl_->fbHeight == h ? GL_NEAREST : GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// --- Read-back ------------------------------------------------------------------------------

Vec4 PixelImage::at(int x, int y) const {
  if (empty()) return Vec4(0);
  // Coordinates outside the image read the nearest edge pixel: in an image 4 wide, x = 9 reads
  // column 3. The empty check comes first because clamping needs width and height of at least 1.
  x = std::clamp(x, 0, width - 1);
  y = std::clamp(y, 0, height - 1);
  const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
  return Vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

// Returns the last resolved picture as RGBA bytes with the top row first, or an empty image when
// there is no framebuffer yet.
PixelImage Renderer::readPixels() {
  PixelImage img;
  if (!gl_->resolveFbo) return img;
  window_.makeCurrent();
  img.width = gl_->fbWidth;
  img.height = gl_->fbHeight;
  img.rgba.resize(static_cast<std::size_t>(img.width) * img.height * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, gl_->resolveFbo);
  // Rows are read tightly packed. A larger alignment left set elsewhere could pad them and overrun
  // the buffer sized above.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, img.width, img.height, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // GL rows start at the bottom; images start at the top.
  const std::size_t row = static_cast<std::size_t>(img.width) * 4;
  std::vector<std::uint8_t> tmp(row);
  // Swaps rows from both ends towards the middle. With height 5, rows 0 and 4 and rows 1 and 3
  // change places, and row 2 stays.
  for (int y = 0; y < img.height / 2; ++y) {
    std::uint8_t* a = &img.rgba[static_cast<std::size_t>(y) * row];
    std::uint8_t* b = &img.rgba[static_cast<std::size_t>(img.height - 1 - y) * row];
    std::memcpy(tmp.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, tmp.data(), row);
  }
  // The picture is opaque whatever blending left in the alpha channel.
  for (std::size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
  return img;
}

// Only stores the path; endFrame writes the file once the frame is complete and keeps the outcome
// in lastScreenshotOk_. A second request before then replaces the first.
void Renderer::requestScreenshot(std::string path) {
  screenshotPath_ = std::move(path);
}

bool Renderer::saveScreenshot(const std::string& path) {
  PixelImage img = readPixels();
  if (img.empty()) {
    log::error("screenshot " + path + ": no frame has been drawn yet");
    return false;
  }
  // Encoded through a stream we check: stbi_write_png ignores a failed fwrite (a full disk),
  // and a screenshot that was not written must say so.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  // The lambda captures nothing, so it converts to the plain function pointer stb needs; the
  // stream travels through the context argument.
  auto write = [](void* context, void* data, int size) {
    static_cast<std::ofstream*>(context)->write(static_cast<const char*>(data), size);
  };
  bool encoded = out && stbi_write_png_to_func(write, &out, img.width, img.height, 4,
                                               img.rgba.data(), img.width * 4) != 0;
  // Closing flushes what is still buffered, and a failure there sets the stream's error state. The
  // check below must therefore come after it, as the encoder's own result says nothing about the
  // writes.
  out.close();
  if (!encoded || !out) {
    log::error("screenshot " + path + ": could not write the file");
    return false;
  }
  log::info("screenshot written to " + path);
  return true;
}

// Returns the texture's GL name widened to 64 bits. The context is made current first because
// looking the texture up may need GL calls.
std::uint64_t Renderer::textureId(const std::shared_ptr<Texture>& texture) {
  window_.makeCurrent();
  return gl_->texture(texture);
}

}  // namespace platform
