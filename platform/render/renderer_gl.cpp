/*
 * Turns a draw list into OpenGL calls, building shader programs, GPU copies of meshes and
 * textures, and the scene framebuffer when a frame first needs them. A frame runs beginScene,
 * clear and execute in that order, and resolve then copies multisampled colour into the
 * framebuffer that is read back. Inside execute the instance data is uploaded first, then
 * drawBatch fetches mesh, program and uniforms batch by batch, with the sky between the opaque and
 * the blended ones. All of it, the destructor included, needs the GL context that owns the objects
 * to be current.
 */
#include "platform/render/renderer_gl.h"

#include <algorithm>
#include <cstddef>

#include "platform/core/log.h"

namespace platform {

namespace {

// Texture unit of the sun's shadow map (0 the surface's texture, 1 its light map).
constexpr int kShadowUnit = 2;

// Returns 0 on failure, which GL never uses as a shader name, and leaves the driver's message in
// log. Only stages that compiled are counted.
GLuint compileStage(GLenum type, const std::string& source, int& compiled, std::string& log) {
  GLuint s = glCreateShader(type);
  const char* src = source.c_str();
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char buf[2048];
    GLsizei n = 0;
    glGetShaderInfoLog(s, sizeof buf, &n, buf);
    // n leaves out the terminating zero, so the message is cut at its real length, at most 2047
    // characters.
    log.assign(buf, static_cast<std::size_t>(n));
    glDeleteShader(s);
    return 0;
  }
  ++compiled;
  return s;
}

// Runs compile, link and clean-up as one path, so both stages are released whichever step fails.
// Returns 0 on failure; the caller owns a program that linked.
GLuint linkProgram(const std::string& vs, const std::string& fs, const char* what, RendererGl& gl) {
  std::string err;
  GLuint v = compileStage(GL_VERTEX_SHADER, vs, gl.compiledStages, err);
  // With a broken vertex stage the fragment stage is not tried, so err still holds the message of
  // the stage that failed first.
  GLuint f = v ? compileStage(GL_FRAGMENT_SHADER, fs, gl.compiledStages, err) : 0;
  GLuint p = 0;
  if (v && f) {
    p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
      char buf[2048];
      GLsizei n = 0;
      glGetProgramInfoLog(p, sizeof buf, &n, buf);
      err.assign(buf, static_cast<std::size_t>(n));
      glDeleteProgram(p);
      p = 0;
    }
  }
  // Detached, the stages are freed now rather than with the program: the driver keeps their
  // compiled form in the game's memory otherwise (a software renderer's is megabytes).
  if (p) {
    glDetachShader(p, v);
    glDetachShader(p, f);
  }
  // A shader still attached to a program is only flagged for deletion, so this has to follow the
  // detaching. After a failed link the program is already gone, and its hold on the stages with
  // it.
  if (v) glDeleteShader(v);
  if (f) glDeleteShader(f);
  if (p) {
    ++gl.linkedPrograms;
  } else {
    ++gl.failedPrograms;
    log::error(std::string("shader ") + what + " failed: " + err);
  }
  return p;
}

}  // namespace

// Members that were never created are still 0 and are skipped or ignored by GL, so a renderer that
// drew nothing can be destroyed as well.
RendererGl::~RendererGl() {
  for (auto& p : scene) {
    if (p.id) glDeleteProgram(p.id);
  }
  if (skyProgram) glDeleteProgram(skyProgram);
  if (frameFence) glDeleteSync(static_cast<GLsync>(frameFence));
  if (emptyVao) glDeleteVertexArrays(1, &emptyVao);
  if (instanceBuffer) glDeleteBuffers(1, &instanceBuffer);
  if (whiteTexture) glDeleteTextures(1, &whiteTexture);
  // An entry can hold zero names, when mesh() made it for geometry already released elsewhere; GL
  // ignores zeros in these calls.
  for (auto& [k, m] : meshes) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  for (auto& [k, t] : textures) glDeleteTextures(1, &t.id);
  destroyFramebuffers();
}

GLuint RendererGl::buildProgram(const std::string& vertex, const std::string& fragment,
                                const char* what) {
  return linkProgram(vertex, fragment, what, *this);
}

// Builds a variant on its first use. variant indexes scene directly, so it must lie in 0 to
// kVariantCount - 1, and versionLine must be set before the first call. The result may have id 0,
// which the caller has to check.
SceneProgram& RendererGl::program(int variant) {
  SceneProgram& p = scene[variant];
  if (p.tried) return p;
  // Set before the build, so that a variant that fails is compiled and logged once and not again
  // at each draw.
  p.tried = true;
  const std::string name = "scene#" + std::to_string(variant);
  p.id = linkProgram(shaders::sceneVertex(versionLine, variant),
                     shaders::sceneFragment(versionLine, variant), name.c_str(), *this);
  if (!p.id) return p;
  // A uniform that the variant doesn't declare, or that the linker dropped, gives -1, and
  // glUniform calls ignore that location.
  auto u = [&](const char* n) { return glGetUniformLocation(p.id, n); };
  p.viewProj = u("uViewProj");
  p.texScale = u("uTexScale");
  p.model = u("uModel");
  p.lightmapST = u("uLightmapST");
  p.color = u("uColor");
  p.emission = u("uEmission");
  p.ambientSky = u("uAmbientSky");
  p.ambientGround = u("uAmbientGround");
  p.lightDir = u("uLightDir");
  p.lightColor = u("uLightColor");
  p.cameraPos = u("uCameraPos");
  p.fog = u("uFog");
  p.fogColor = u("uFogColor");
  p.texture = u("uTexture");
  p.lightmap = u("uLightmap");
  p.shadowViewProj = u("uShadowViewProj");
  p.shadowMap = u("uShadowMap");
  p.shadowBias = u("uShadowBias");
  p.shadowViewProjNear = u("uShadowViewProjNear");
  p.shadowNormalOffset = u("uShadowNormalOffset");
  // glUniform acts on the current program, hence the bind. Sampler units are kept by the program,
  // so once is enough; left at the default 0, the shadow sampler would share a unit with the
  // surface's texture, which GL refuses for samplers of different types.
  glUseProgram(p.id);
  if (p.texture >= 0) glUniform1i(p.texture, 0);
  if (p.lightmap >= 0) glUniform1i(p.lightmap, 1);
  if (p.shadowMap >= 0) glUniform1i(p.shadowMap, kShadowUnit);
  return p;
}

// Like program(), tries once and remembers a failure; a sky that didn't build is then left out of
// each frame without further errors.
bool RendererGl::ensureSky() {
  if (!skyTried) {
    skyTried = true;
    skyProgram = linkProgram(shaders::skyVertex(versionLine), shaders::skyFragment(versionLine),
                             "sky", *this);
    if (skyProgram) {
      auto u = [&](const char* n) { return glGetUniformLocation(skyProgram, n); };
      skyInvViewProj = u("uInvViewProj");
      skyTop = u("uSkyTop");
      skyHorizon = u("uSkyHorizon");
      skyBottom = u("uSkyBottom");
      skyExponent = u("uSkyExponent");
      skyFog = u("uFogSky");
      skyGrid = u("uSkyGrid");
    }
  }
  return skyProgram != 0;
}

// Returns the GPU copy, uploading it when the entry is new, stale or left by another mesh at this
// address. Null means nothing to draw. The pointer stays valid while other meshes are added, as
// unordered_map doesn't move its elements, but not past a sweep that erases the entry.
const GpuMesh* RendererGl::mesh(const std::shared_ptr<Mesh>& m) {
  if (!m || m->indexCount() == 0) return nullptr;
  GpuMesh& g = meshes[m.get()];
  const bool sameOwner = !g.owner.expired() && g.owner.lock() == m;
  // A new entry has an empty owner, so it is uploaded even if the mesh's version is also 0. This
  // test precedes the one for released geometry: a mesh released after its upload here still has a
  // good copy.
  if (sameOwner && g.version == m->version()) return &g;
  // Released by another renderer (another GL context): nothing left to upload here.
  if (m->geometryReleased()) return nullptr;
  // An entry taken over from a dead mesh keeps its GL names and just gets new contents.
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
  }
  g.owner = m;
  g.version = m->version();
  // Draws use this count, taken before the CPU arrays can be released below.
  g.indexCount = static_cast<GLsizei>(m->indices().size());
  // The vertex array records the index buffer binding and the attribute pointers, so it must be
  // bound before either is set.
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m->vertices().size() * sizeof(Vertex)),
               m->vertices().data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(m->indices().size() * sizeof(std::uint32_t)),
               m->indices().data(), GL_STATIC_DRAW);
  auto attr = [](int loc, int n, std::size_t offset) {
    glEnableVertexAttribArray(static_cast<GLuint>(loc));
    glVertexAttribPointer(static_cast<GLuint>(loc), n, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offset));
  };
  attr(shaders::kAttrPosition, 3, offsetof(Vertex, position));
  attr(shaders::kAttrNormal, 3, offsetof(Vertex, normal));
  attr(shaders::kAttrColor, 4, offsetof(Vertex, color));
  attr(shaders::kAttrUv, 2, offsetof(Vertex, uv));
  attr(shaders::kAttrUv2, 2, offsetof(Vertex, uv2));
  // Five vec4 attributes advance once per instance: four matrix columns and the light map's scale
  // and offset. Only the divisor is fixed here; drawBatch sets the pointers, as they depend on the
  // batch.
  for (int i = 0; i < 5; ++i)
    glVertexAttribDivisor(static_cast<GLuint>(shaders::kAttrModel + i), 1);
  // Unbound so that a later index buffer binding can't replace the one recorded in this mesh's
  // vertex array.
  glBindVertexArray(0);
  // Comes last because glBufferData has copied the arrays by now.
  if (m->releaseAfterUpload()) m->releaseGeometry();
  return &g;
}

// Same caching as mesh(), but the fallback is the white texture, so a shader that multiplies by
// the sample still works without an image. An upload binds to the active unit, which the caller
// must have chosen.
GLuint RendererGl::texture(const std::shared_ptr<Texture>& t) {
  if (!t) return whiteTexture;
  GpuTexture& g = textures[t.get()];
  const bool sameOwner = !g.owner.expired() && g.owner.lock() == t;
  if (sameOwner && g.version == t->version()) return g.id;
  // Released by another renderer (another GL context): nothing left to upload here.
  if (t->pixelsReleased()) return whiteTexture;
  if (!g.id) glGenTextures(1, &g.id);
  g.owner = t;
  g.version = t->version();
  glBindTexture(GL_TEXTURE_2D, g.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width(), t->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
               t->pixels().data());
  // Linear blends between mipmaps, Bilinear filters the one level, and the rest is nearest. The
  // minifying filter has to be set in each case: GL's default expects mipmaps, and a texture
  // without them would count as incomplete. Filter and wrap are read only during an upload, so
  // changing them alone doesn't affect a copy that is up to date.
  const bool mipmapped = t->filter == TextureFilter::Linear;
  const bool linear = mipmapped || t->filter == TextureFilter::Bilinear;
  if (mipmapped) glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                  mipmapped ? GL_LINEAR_MIPMAP_LINEAR
                  : linear  ? GL_LINEAR
                            : GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
  const GLint wrap = t->wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  if (t->releaseAfterUpload()) t->releasePixels();
  return g.id;
}

// Frees the copies whose CPU object has died. The GL names go before the entry, which holds them,
// and erase hands back the next iterator so the walk can go on.
void RendererGl::sweep() {
  for (auto it = meshes.begin(); it != meshes.end();) {
    if (it->second.owner.expired()) {
      glDeleteVertexArrays(1, &it->second.vao);
      glDeleteBuffers(1, &it->second.vbo);
      glDeleteBuffers(1, &it->second.ibo);
      it = meshes.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = textures.begin(); it != textures.end();) {
    if (it->second.owner.expired()) {
      glDeleteTextures(1, &it->second.id);
      it = textures.erase(it);
    } else {
      ++it;
    }
  }
}

// Works on a half-built set too, since GL skips zero names. Zeroing resolveFbo is what makes
// ensureFramebuffers build again.
void RendererGl::destroyFramebuffers() {
  GLuint fbos[] = {msFbo, resolveFbo};
  GLuint rbs[] = {msColor, msDepth, resolveColor, resolveDepth};
  glDeleteFramebuffers(2, fbos);
  glDeleteRenderbuffers(4, rbs);
  msFbo = msColor = msDepth = resolveFbo = resolveColor = resolveDepth = 0;
  fbWidth = fbHeight = 0;
}

// Keeps the current set when size and sample count match, otherwise rebuilds it whole. On failure
// nothing is kept, so the next call tries again. It may leave another framebuffer bound, which is
// why beginScene binds its own afterwards.
bool RendererGl::ensureFramebuffers(int width, int height, int wantedSamples) {
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // The clamped count is what gets stored and compared: asking for 8 where the driver allows 4
  // gives 4 each time, so no rebuild follows. A request of 1 or less becomes 0, plain rendering.
  const int s = wantedSamples > 1 ? std::min(wantedSamples, static_cast<int>(maxSamples)) : 0;
  if (resolveFbo && width == fbWidth && height == fbHeight && s == samples) return true;
  destroyFramebuffers();
  fbWidth = width;
  fbHeight = height;
  samples = s;
  auto renderbuffer = [&](GLenum format, int n) {
    GLuint rb = 0;
    glGenRenderbuffers(1, &rb);
    glBindRenderbuffer(GL_RENDERBUFFER, rb);
    if (n > 1) {
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, n, format, width, height);
    } else {
      glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
    }
    return rb;
  };
  glGenFramebuffers(1, &resolveFbo);
  glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo);
  resolveColor = renderbuffer(GL_RGBA8, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColor);
  // Without multisampling the scene is drawn straight into resolveFbo, which then needs its own
  // depth. Otherwise depth lives only in msFbo.
  if (samples <= 1) {
    resolveDepth = renderbuffer(GL_DEPTH_COMPONENT24, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, resolveDepth);
  }
  bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (ok && samples > 1) {
    glGenFramebuffers(1, &msFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, msFbo);
    msColor = renderbuffer(GL_RGBA8, samples);
    msDepth = renderbuffer(GL_DEPTH_COMPONENT24, samples);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msDepth);
    ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }
  if (!ok) {
    log::error("scene framebuffer " + std::to_string(width) + "x" + std::to_string(height) +
               " is incomplete");
    destroyFramebuffers();
  }
  return ok;
}

// Does nothing without multisampling, as the scene is already in resolveFbo. Source and target
// rectangles are equal because a multisampled blit can't scale. Depth isn't copied, and the read
// and draw bindings stay split afterwards.
void RendererGl::resolve() {
  if (samples <= 1 || !msFbo) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo);
  glBlitFramebuffer(0, 0, fbWidth, fbHeight, 0, 0, fbWidth, fbHeight, GL_COLOR_BUFFER_BIT,
                    GL_NEAREST);
}

// --- Executing a draw list ------------------------------------------------------------------

bool RendererGl::beginScene(int width, int height, int wantedSamples) {
  if (!ensureFramebuffers(width, height, wantedSamples)) return false;
  glBindFramebuffer(GL_FRAMEBUFFER, drawFbo());
  glViewport(0, 0, width, height);
  // glClear obeys the depth mask, the colour mask and the scissor test, so state left by earlier
  // drawing would make the clear partial.
  glDepthMask(GL_TRUE);
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  return true;
}

// alpha must hold width * height bytes, packed row by row. One byte a pixel replaces four, and the
// swizzle below lets shaders keep sampling it as RGBA: a stored 128 reads as (1, 1, 1, 0.5).
void RendererGl::storeAsCoverage(GLuint id, int width, int height, const unsigned char* alpha) {
  if (!id || width <= 0 || height <= 0 || !alpha) return;
  GLint bound = 0;
  // The binding is put back at the end, so the caller's texture on the active unit survives.
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  glBindTexture(GL_TEXTURE_2D, id);
  // At GL's default alignment of 4, a row 5 pixels wide would be read as 8 bytes and the image
  // would shear.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, alpha);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
}

void RendererGl::clear(const Vec3& color) {
  glClearColor(color.r, color.g, color.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// frame.list and frame.settings must not be null. The list has to come with its opaqueCount opaque
// batches first, as the position in it alone decides blending and where the sky goes.
void RendererGl::execute(const GlFrame& frame, FrameStats& stats) {
  uploadInstances(*frame.list, frame.instancing);
  if (frame.shadowMap) {
    glActiveTexture(GL_TEXTURE0 + kShadowUnit);
    glBindTexture(GL_TEXTURE_2D, frame.shadowMap);
    // Back to unit 0, because texture uploads and binds during the frame go to the active unit.
    glActiveTexture(GL_TEXTURE0);
  }
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // Front faces run clockwise on screen (see mesh.h).
  glFrontFace(GL_CW);
  const std::vector<DrawBatch>& batches = frame.list->batches;
  // 0 stands for unknown, so the first batch binds its program whatever was current before; the
  // same reset follows the sky, which binds its own.
  GLuint currentProgram = 0;
  for (std::size_t i = 0; i < batches.size(); ++i) {
    // The sky last among the opaque draws, on the far plane behind the depth test: it shades
    // only the pixels the scene left open, not the whole screen.
    if (i == frame.list->opaqueCount) {
      drawSky(frame, stats);
      currentProgram = 0;
    }
    drawBatch(frame, batches[i], i >= frame.list->opaqueCount, currentProgram, stats);
  }
  // With no blended batch the loop never reaches opaqueCount, so the sky is drawn here, also for
  // an empty list. With 5 batches of which 3 are opaque, it was drawn before index 3 instead.
  if (frame.list->opaqueCount == batches.size()) drawSky(frame, stats);
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  // Blended batches and the sky turn depth writes off; left so, the next depth clear would have no
  // effect.
  glDepthMask(GL_TRUE);
}

// Puts the whole list's instances into one buffer, each batch at its own first, which drawBatch
// uses as its offset. The ranges must fit within instanceCount.
void RendererGl::uploadInstances(const DrawList& list, bool instancing) {
  if (!instancing || list.instanceCount == 0) return;
  const std::size_t bytes = list.instanceCount * sizeof(InstanceData);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  // Doubling keeps growth rare: at a capacity of 6400 bytes, a need for 8000 gives 12800. The
  // capacity never shrinks.
  if (bytes > instanceCapacity) instanceCapacity = std::max(bytes, instanceCapacity * 2);
  // Orphaning the store lets the driver keep drawing last frame's copy meanwhile.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity), nullptr, GL_STREAM_DRAW);
  for (const DrawBatch& b : list.batches) {
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(b.first * sizeof(InstanceData)),
                    static_cast<GLsizeiptr>(b.instances.size() * sizeof(InstanceData)),
                    b.instances.data());
  }
}

// Draws the grid without vertex data, its corners coming from gl_VertexID. It changes program,
// depth mask and vertex array; the callers count on that and set their own.
void RendererGl::drawSky(const GlFrame& frame, FrameStats& stats) {
  if (!frame.sky || !ensureSky()) return;
  const RenderSettings& settings = *frame.settings;
  glEnable(GL_DEPTH_TEST);
  // The sky lies at depth 1.0, the value a default clear leaves, so a plain less-than test would
  // reject it everywhere.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  // The grid's triangles run counter-clockwise on screen, which counts as back-facing here, so
  // culling would remove them all.
  glDisable(GL_CULL_FACE);
  glUseProgram(skyProgram);
  const Mat4 inv = glm::inverse(frame.viewProj);
  glUniformMatrix4fv(skyInvViewProj, 1, GL_FALSE, &inv[0][0]);
  glUniform3fv(skyTop, 1, &settings.sky.top[0]);
  glUniform3fv(skyHorizon, 1, &settings.sky.horizon[0]);
  glUniform3fv(skyBottom, 1, &settings.sky.bottom[0]);
  glUniform1f(skyExponent, settings.sky.exponent);
  glUniform4f(skyFog, settings.fogColor.r, settings.fogColor.g, settings.fogColor.b,
              settings.fog ? 1.0f : 0.0f);
  // The shader splits gl_VertexID by these columns, so they must match the cell count drawn below.
  glUniform2i(skyGrid, shaders::kSkyColumns, shaders::kSkyRows);
  // A core profile refuses to draw without a vertex array bound, even one with no attributes.
  glBindVertexArray(emptyVao);
  constexpr int kCells = shaders::kSkyColumns * shaders::kSkyRows;
  glDrawArrays(GL_TRIANGLES, 0, kCells * 6);
  ++stats.sceneDrawCalls;
  stats.triangles += kCells * 2;
  glEnable(GL_CULL_FACE);
}

// Loads what a frame's batches share once per program, since uniforms stay with the program. p
// must be current. Two executes with different cameras or lights need different frameIds, or the
// second keeps the first's values.
void RendererGl::setFrameUniforms(const GlFrame& frame, SceneProgram& p) {
  if (p.frameUniformsSet == frame.frameId) return;
  p.frameUniformsSet = frame.frameId;
  const FrameLighting& l = frame.list->lighting;
  glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, &frame.viewProj[0][0]);
  glUniform3fv(p.ambientSky, 1, &l.ambientSky[0]);
  glUniform3fv(p.ambientGround, 1, &l.ambientGround[0]);
  glUniform3fv(p.lightDir, 1, &l.lightDir[0]);
  glUniform3fv(p.lightColor, 1, &l.lightColor[0]);
  glUniform3fv(p.cameraPos, 1, &frame.eye[0]);
  glUniform3fv(p.fogColor, 1, &frame.settings->fogColor[0]);
  if (p.shadowViewProj >= 0) {
    glUniformMatrix4fv(p.shadowViewProj, 1, GL_FALSE, &frame.shadowViewProj[0][0]);
    glUniformMatrix4fv(p.shadowViewProjNear, 1, GL_FALSE, &frame.shadowViewProjNear[0][0]);
    glUniform2f(p.shadowBias, frame.shadowBias.x, frame.shadowBias.y);
    glUniform2f(p.shadowNormalOffset, frame.shadowNormalOffset.x, frame.shadowNormalOffset.y);
  }
}

void RendererGl::setMaterial(const GlFrame& frame, const DrawBatch& b, SceneProgram& p) {
  const RenderSettings& settings = *frame.settings;
  const Material& m = *b.material;
  // An opaque material's own alpha is replaced by 1, so a stray value in its colour doesn't reach
  // the output.
  const Vec4 color = m.transparent() ? m.color : Vec4(Vec3(m.color), 1.0f);
  glUniform4fv(p.color, 1, &color[0]);
  glUniform3fv(p.emission, 1, &m.emission[0]);
  glUniform2fv(p.texScale, 1, &m.textureScale[0]);
  // Mode 0 switches fog off in the shader, so a material can opt out without another program.
  glUniform4f(p.fog, settings.fogStart, settings.fogEnd, settings.fogDensity,
              m.receivesFog ? frame.list->lighting.fogMode : 0.0f);
  if (b.variant & shaders::kTextured) {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture(m.texture));
  }
  // b.lightmap must be a valid index here; batches without this bit never use it. The unit is
  // chosen before texture() runs, since an upload binds there too.
  if (b.variant & shaders::kLightmapped) {
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D,
                  texture(settings.lightmaps[static_cast<std::size_t>(b.lightmap)].color));
    glActiveTexture(GL_TEXTURE0);
  }
}

// Skips a batch whose mesh or program is unavailable. frame.instancing must agree with kInstanced
// in b.variant: the instanced programs read the matrix from attributes and have no uModel.
void RendererGl::drawBatch(const GlFrame& frame, const DrawBatch& b, bool blended,
                           GLuint& currentProgram, FrameStats& stats) {
  const GpuMesh* gpu = mesh(b.mesh);
  if (!gpu) return;
  SceneProgram& p = program(b.variant);
  if (!p.id) return;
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
  setFrameUniforms(frame, p);
  setMaterial(frame, b, p);
  // Bound only now, as mesh() leaves no vertex array bound after an upload.
  glBindVertexArray(gpu->vao);
  const auto count = static_cast<GLsizei>(b.instances.size());
  // Widened before multiplying, so large batches don't overflow: 36 indices and 10 instances add
  // 120.
  stats.triangles += static_cast<std::int64_t>(gpu->indexCount / 3) * count;
  if (!frame.instancing) {
    for (const InstanceData& d : b.instances) {
      glUniformMatrix4fv(p.model, 1, GL_FALSE, d.model);
      glUniform4fv(p.lightmapST, 1, d.lightmapST);
      glDrawElements(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr);
      ++stats.sceneDrawCalls;
    }
    return;
  }
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  // The draw call always starts at instance 0, so the batch's place in the shared buffer goes into
  // the pointers. For first = 3 the matrix starts at 3 * sizeof(InstanceData), and the light map's
  // vec4 64 bytes after it.
  const std::size_t base = b.first * sizeof(InstanceData);
  for (int c = 0; c < 5; ++c) {
    const auto loc = static_cast<GLuint>(shaders::kAttrModel + c);
    glEnableVertexAttribArray(loc);
    glVertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                          reinterpret_cast<const void*>(base + c * 4 * sizeof(float)));
  }
  glDrawElementsInstanced(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr, count);
  ++stats.sceneDrawCalls;
  if (count > 1) ++stats.instancedBatches;
}

}  // namespace platform
