// Frame drawing. Sections: set-up and teardown; collecting what to draw (level of detail,
// frustum, batching); drawing; the interface pass; read-back and screenshots.
#include "platform/render/renderer.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <fstream>
#include <limits>
#include <unordered_map>

#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>
#include <stb_image_write.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/directional_light.h"
#include "platform/render/frustum.h"
#include "platform/render/lod_group.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/renderer_gl.h"
#include "platform/render/window.h"

namespace platform {

namespace {
// Long enough for any frame a player would sit through; a hung driver does not hang the game.
constexpr GLuint64 kFrameFenceTimeoutNs = 2'000'000'000;
}  // namespace

// --- Set-up and teardown --------------------------------------------------------------------

Renderer::Renderer(Window& window, RendererConfig config)
    : window_(window), config_(config), gl_(std::make_unique<RendererGl>()) {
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
}

int Renderer::msaaSamples() const {
  return config_.msaaSamples.value_or(qualitySettings(config_.qualityLevel, software_).msaaSamples);
}

bool Renderer::perPixelLighting() const {
  return config_.perPixelLighting.value_or(
      qualitySettings(config_.qualityLevel, software_).perPixelLighting);
}

Renderer::~Renderer() {
  window_.makeCurrent();
  if (gl_->imguiContext && ImGui::GetCurrentContext() == gl_->imguiContext) {
    ImGui_ImplOpenGL3_Shutdown();
  }
  gl_.reset();
}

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
  // Only the lighting the quality level draws with: the other half waits for a level change.
  const bool vertexLit = !perPixelLighting();
  for (int v = 0; v < shaders::kVariantCount; ++v) {
    if (((v & shaders::kVertexLit) != 0) != vertexLit) continue;
    if (v & shaders::kShadowed) continue;
    ++report.variants;
    SceneProgram& p = gl_->program(v);
    if (p.id) {
      // Drivers may defer real compilation to the first draw: one tiny draw makes it happen.
      glUseProgram(p.id);
    }
  }
  ++report.variants;
  gl_->ensureSky();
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

// --- Collecting -----------------------------------------------------------------------------

namespace {

struct BatchKey {
  const Mesh* mesh;
  const Material* material;
  int lightmap;
  bool operator==(const BatchKey&) const = default;
};

struct BatchKeyHash {
  std::size_t operator()(const BatchKey& k) const {
    std::size_t h = std::hash<const void*>()(k.mesh);
    h ^= std::hash<const void*>()(k.material) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h ^ (static_cast<std::size_t>(k.lightmap) * 0x85ebca6bull);
  }
};

struct Batch {
  std::shared_ptr<Mesh> mesh;
  std::shared_ptr<Material> material;
  int lightmap = -1;
  int variant = 0;
  std::vector<InstanceData> instances;
  std::size_t first = 0;  // offset in the frame's instance buffer, in instances
  float nearest = std::numeric_limits<float>::max();  // metres from the eye to the nearest bounds
};

struct TransparentItem {
  MeshRenderer* renderer;
  InstanceData data;
  float distance;
};

InstanceData instanceOf(const Mat4& model, const Vec4& lightmapST) {
  InstanceData d;
  std::memcpy(d.model, &model[0][0], sizeof d.model);
  std::memcpy(d.lightmapST, &lightmapST[0], sizeof d.lightmapST);
  return d;
}

struct Collected {
  std::vector<MeshRenderer*> renderers;
  std::vector<LodGroup*> lodGroups;
  DirectionalLight* sun = nullptr;
  float sunPower = -1;
};

void collect(Scene& scene, Collected& out) {
  for (const auto& object : scene.objects()) {
    if (object->destroyPending() || !object->activeInHierarchy()) continue;
    for (const auto& c : object->components()) {
      if (!c->enabled()) continue;
      Component* raw = c.get();
      if (auto* r = dynamic_cast<MeshRenderer*>(raw)) {
        out.renderers.push_back(r);
      } else if (auto* g = dynamic_cast<LodGroup*>(raw)) {
        out.lodGroups.push_back(g);
      } else if (auto* l = dynamic_cast<DirectionalLight*>(raw)) {
        const Vec3 p = l->radiance();
        const float power = p.r + p.g + p.b;
        if (power > out.sunPower) {
          out.sun = l;
          out.sunPower = power;
        }
      }
    }
  }
}

int variantOf(const Material& m, bool lightmapped, bool instanced, bool vertexLit) {
  int v = vertexLit ? shaders::kVertexLit : 0;
  if (m.unlit) v |= shaders::kUnlit;
  if (m.texture) v |= shaders::kTextured;
  if (lightmapped && !m.unlit) v |= shaders::kLightmapped;
  if (instanced) v |= shaders::kInstanced;
  return v;
}

}  // namespace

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
  if (!gl_->ensureFramebuffers(width_, height_, msaaSamples())) return;
  glBindFramebuffer(GL_FRAMEBUFFER, gl_->drawFbo());
  glViewport(0, 0, width_, height_);
  glDepthMask(GL_TRUE);
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

  Camera* camera = Camera::main(engine);
  sceneSkipped_ = camera && hidden;
  if (!camera || sceneSkipped_) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return;
  }
  camera->setPixelSize(width_, height_);
  const RenderSettings* found = RenderSettings::find(engine.activeScene());
  const RenderSettings& settings = found ? *found : gl_->fallbackSettings;
  const Mat4 viewProj = camera->viewProjection();
  const Vec3 eye = camera->transform().position();
  const std::int64_t frameId = framesRendered_;

  if (camera->clear == CameraClear::SolidColor) {
    const Vec4& c = camera->backgroundColor;
    glClearColor(c.r, c.g, c.b, 1);
  } else {
    glClearColor(settings.sky.horizon.r, settings.sky.horizon.g, settings.sky.horizon.b, 1);
  }
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  Collected scene;
  collect(engine.activeScene(), scene);
  collect(engine.persistentScene(), scene);

  // Level of detail: hide every renderer of a group, then show the chosen level's.
  for (LodGroup* group : scene.lodGroups) {
    const int level = group->selectLevel(group->relativeHeight(*camera, config_.lodBias));
    group->setCurrentLevel(level);
    for (const LodLevel& l : group->levels()) {
      for (const Ref<MeshRenderer>& r : l.renderers) {
        if (r) r->lodHiddenFrame = frameId;
      }
    }
    if (level < 0) continue;
    for (const Ref<MeshRenderer>& r : group->levels()[static_cast<std::size_t>(level)].renderers) {
      if (r) r->lodHiddenFrame = -1;
    }
  }

  const bool vertexLit = !perPixelLighting();
  const Frustum frustum(viewProj);
  std::vector<Batch> batches;
  std::unordered_map<BatchKey, std::size_t, BatchKeyHash> byKey;
  std::vector<TransparentItem> transparent;
  const auto lightmapCount = static_cast<int>(settings.lightmaps.size());
  for (MeshRenderer* r : scene.renderers) {
    if (!r->mesh || !r->material || r->mesh->indices().empty()) continue;
    if (!(camera->cullingMask & (1u << (static_cast<unsigned>(r->gameObject().layer()) & 31u)))) {
      continue;
    }
    if (r->lodHiddenFrame == frameId) {
      ++stats_.lodCulled;
      continue;
    }
    const Mat4 model = r->transform().localToWorldMatrix();
    const Bounds world = r->mesh->bounds().transformed(model);
    if (!frustum.intersects(world)) {
      ++stats_.frustumCulled;
      continue;
    }
    ++stats_.renderersVisible;
    const int lightmap = (r->lightmapIndex >= 0 && r->lightmapIndex < lightmapCount &&
                          settings.lightmaps[static_cast<std::size_t>(r->lightmapIndex)].color)
                             ? r->lightmapIndex
                             : -1;
    const InstanceData data = instanceOf(model, r->lightmapScaleOffset);
    if (r->material->transparent()) {
      transparent.push_back({r, data, glm::distance(world.center, eye)});
      continue;
    }
    const BatchKey key{r->mesh.get(), r->material.get(), lightmap};
    auto [it, inserted] = byKey.try_emplace(key, batches.size());
    if (inserted) {
      Batch b;
      b.mesh = r->mesh;
      b.material = r->material;
      b.lightmap = lightmap;
      b.variant = variantOf(*r->material, lightmap >= 0, config_.instancing, vertexLit);
      batches.push_back(std::move(b));
    }
    Batch& batch = batches[it->second];
    batch.instances.push_back(data);
    batch.nearest = std::min(batch.nearest, std::max(0.0f, glm::distance(world.center, eye) -
                                                               glm::length(world.extents)));
  }
  // Near to far: what is drawn first hides what lies behind it from the depth test, so a
  // software rasteriser shades fewer hidden pixels. The order of programs matters far less
  // there than the pixels, and ties keep a stable order.
  std::sort(batches.begin(), batches.end(), [](const Batch& a, const Batch& b) {
    if (a.nearest != b.nearest) return a.nearest < b.nearest;
    if (a.variant != b.variant) return a.variant < b.variant;
    if (a.material != b.material) return a.material < b.material;
    return a.mesh < b.mesh;
  });
  // Far to near, each run of equal mesh and material one batch.
  std::stable_sort(
      transparent.begin(), transparent.end(),
      [](const TransparentItem& a, const TransparentItem& b) { return a.distance > b.distance; });
  const std::size_t opaqueBatches = batches.size();
  for (const TransparentItem& t : transparent) {
    MeshRenderer* r = t.renderer;
    const int lightmap = (r->lightmapIndex >= 0 && r->lightmapIndex < lightmapCount &&
                          settings.lightmaps[static_cast<std::size_t>(r->lightmapIndex)].color)
                             ? r->lightmapIndex
                             : -1;
    if (batches.size() > opaqueBatches) {
      Batch& last = batches.back();
      if (last.mesh == r->mesh && last.material == r->material && last.lightmap == lightmap) {
        last.instances.push_back(t.data);
        continue;
      }
    }
    Batch b;
    b.mesh = r->mesh;
    b.material = r->material;
    b.lightmap = lightmap;
    b.variant = variantOf(*r->material, lightmap >= 0, config_.instancing, vertexLit);
    b.instances.push_back(t.data);
    batches.push_back(std::move(b));
  }

  // One upload of every instance of the frame.
  std::size_t total = 0;
  for (Batch& b : batches) {
    b.first = total;
    total += b.instances.size();
  }
  if (config_.instancing && total > 0) {
    const std::size_t bytes = total * sizeof(InstanceData);
    glBindBuffer(GL_ARRAY_BUFFER, gl_->instanceBuffer);
    if (bytes > gl_->instanceCapacity) {
      gl_->instanceCapacity = std::max(bytes, gl_->instanceCapacity * 2);
    }
    // Orphaning the store lets the driver keep drawing last frame's copy meanwhile.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(gl_->instanceCapacity), nullptr,
                 GL_STREAM_DRAW);
    for (const Batch& b : batches) {
      glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(b.first * sizeof(InstanceData)),
                      static_cast<GLsizeiptr>(b.instances.size() * sizeof(InstanceData)),
                      b.instances.data());
    }
  }

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // Front faces run clockwise on screen (see mesh.h).
  glFrontFace(GL_CW);

  Vec3 lightDir(0, -1, 0), lightColor(0);
  if (scene.sun) {
    lightDir = scene.sun->direction();
    lightColor = scene.sun->radiance();
  }
  const Vec3 ambientSky = settings.ambientSky * std::max(0.0f, settings.ambientIntensity);
  const Vec3 ambientGround = settings.ambientGround * std::max(0.0f, settings.ambientIntensity);
  float fogMode = 0;
  if (settings.fog) {
    fogMode = settings.fogMode == FogMode::Linear        ? 1.0f
              : settings.fogMode == FogMode::Exponential ? 2.0f
                                                         : 3.0f;
  }

  // The sky last among the opaque draws, on the far plane behind the depth test: it shades
  // only the pixels the scene left open, not the whole screen.
  auto drawSky = [&] {
    if (camera->clear != CameraClear::Sky || !gl_->ensureSky()) return;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(gl_->skyProgram);
    const Mat4 inv = glm::inverse(viewProj);
    glUniformMatrix4fv(gl_->skyInvViewProj, 1, GL_FALSE, &inv[0][0]);
    glUniform3fv(gl_->skyTop, 1, &settings.sky.top[0]);
    glUniform3fv(gl_->skyHorizon, 1, &settings.sky.horizon[0]);
    glUniform3fv(gl_->skyBottom, 1, &settings.sky.bottom[0]);
    glUniform1f(gl_->skyExponent, settings.sky.exponent);
    glUniform4f(gl_->skyFog, settings.fogColor.r, settings.fogColor.g, settings.fogColor.b,
                settings.fog ? 1.0f : 0.0f);
    glUniform2i(gl_->skyGrid, shaders::kSkyColumns, shaders::kSkyRows);
    glBindVertexArray(gl_->emptyVao);
    constexpr int kCells = shaders::kSkyColumns * shaders::kSkyRows;
    glDrawArrays(GL_TRIANGLES, 0, kCells * 6);
    ++stats_.sceneDrawCalls;
    stats_.triangles += kCells * 2;
    glEnable(GL_CULL_FACE);
  };

  GLuint currentProgram = 0;
  bool skyDrawn = false;
  for (std::size_t i = 0; i < batches.size(); ++i) {
    const Batch& b = batches[i];
    if (i == opaqueBatches && !skyDrawn) {
      drawSky();
      skyDrawn = true;
      currentProgram = 0;
    }
    const GpuMesh* mesh = gl_->mesh(b.mesh);
    if (!mesh) continue;
    SceneProgram& p = gl_->program(b.variant);
    if (!p.id) continue;
    const bool blended = i >= opaqueBatches;
    if (blended) {
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
    } else {
      glDisable(GL_BLEND);
      glDepthMask(GL_TRUE);
    }
    if (currentProgram != p.id) {
      glUseProgram(p.id);
      currentProgram = p.id;
    }
    if (p.frameUniformsSet != frameId) {
      p.frameUniformsSet = frameId;
      glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, &viewProj[0][0]);
      glUniform3fv(p.ambientSky, 1, &ambientSky[0]);
      glUniform3fv(p.ambientGround, 1, &ambientGround[0]);
      glUniform3fv(p.lightDir, 1, &lightDir[0]);
      glUniform3fv(p.lightColor, 1, &lightColor[0]);
      glUniform3fv(p.cameraPos, 1, &eye[0]);
      glUniform3fv(p.fogColor, 1, &settings.fogColor[0]);
    }
    const Material& m = *b.material;
    const Vec4 color = m.transparent() ? m.color : Vec4(Vec3(m.color), 1.0f);
    glUniform4fv(p.color, 1, &color[0]);
    glUniform3fv(p.emission, 1, &m.emission[0]);
    glUniform2fv(p.texScale, 1, &m.textureScale[0]);
    glUniform4f(p.fog, settings.fogStart, settings.fogEnd, settings.fogDensity,
                m.receivesFog ? fogMode : 0.0f);
    if (b.variant & shaders::kTextured) {
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, gl_->texture(m.texture));
    }
    if (b.variant & shaders::kLightmapped) {
      glActiveTexture(GL_TEXTURE1);
      glBindTexture(GL_TEXTURE_2D,
                    gl_->texture(settings.lightmaps[static_cast<std::size_t>(b.lightmap)].color));
      glActiveTexture(GL_TEXTURE0);
    }
    glBindVertexArray(mesh->vao);
    const auto count = static_cast<GLsizei>(b.instances.size());
    const std::int64_t tris = static_cast<std::int64_t>(mesh->indexCount / 3) * count;
    stats_.triangles += tris;
    if (config_.instancing) {
      glBindBuffer(GL_ARRAY_BUFFER, gl_->instanceBuffer);
      const std::size_t base = b.first * sizeof(InstanceData);
      for (int c = 0; c < 5; ++c) {
        const auto loc = static_cast<GLuint>(shaders::kAttrModel + c);
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                              reinterpret_cast<const void*>(base + c * 4 * sizeof(float)));
      }
      glDrawElementsInstanced(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr, count);
      ++stats_.sceneDrawCalls;
      if (count > 1) ++stats_.instancedBatches;
    } else {
      for (const InstanceData& d : b.instances) {
        glUniformMatrix4fv(p.model, 1, GL_FALSE, d.model);
        glUniform4fv(p.lightmapST, 1, d.lightmapST);
        glDrawElements(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr);
        ++stats_.sceneDrawCalls;
      }
    }
  }
  if (!skyDrawn) drawSky();
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  stats_.drawCalls = stats_.sceneDrawCalls;
  if (framesRendered_ % 120 == 119) gl_->sweep();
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
  glBlitFramebuffer(0, 0, gl_->fbWidth, gl_->fbHeight, 0, 0, w, h, GL_COLOR_BUFFER_BIT,
                    gl_->fbWidth == w && gl_->fbHeight == h ? GL_NEAREST : GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// --- Read-back ------------------------------------------------------------------------------

Vec4 PixelImage::at(int x, int y) const {
  if (empty()) return Vec4(0);
  x = std::clamp(x, 0, width - 1);
  y = std::clamp(y, 0, height - 1);
  const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
  return Vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

PixelImage Renderer::readPixels() {
  PixelImage img;
  if (!gl_->resolveFbo) return img;
  window_.makeCurrent();
  img.width = gl_->fbWidth;
  img.height = gl_->fbHeight;
  img.rgba.resize(static_cast<std::size_t>(img.width) * img.height * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, gl_->resolveFbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, img.width, img.height, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // GL rows start at the bottom; images start at the top.
  const std::size_t row = static_cast<std::size_t>(img.width) * 4;
  std::vector<std::uint8_t> tmp(row);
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
  auto write = [](void* context, void* data, int size) {
    static_cast<std::ofstream*>(context)->write(static_cast<const char*>(data), size);
  };
  bool encoded = out && stbi_write_png_to_func(write, &out, img.width, img.height, 4,
                                               img.rgba.data(), img.width * 4) != 0;
  out.close();
  if (!encoded || !out) {
    log::error("screenshot " + path + ": could not write the file");
    return false;
  }
  log::info("screenshot written to " + path);
  return true;
}

std::uint64_t Renderer::textureId(const std::shared_ptr<Texture>& texture) {
  window_.makeCurrent();
  return gl_->texture(texture);
}

}  // namespace platform
