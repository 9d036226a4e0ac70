/*
 * Holds the GLSL for the scene, sky and shadow passes and assembles each stage's source as text. A
 * stage is a generated header plus one fixed body; the variant bits become #defines in the header,
 * and the body's #ifdef blocks choose inputs and lighting from them. Both stages of a program must
 * be built with the same version line and variant, because the varyings they declare depend on
 * those defines. Scene fragments also get the shadow lookup spliced in before main.
 */
#include "platform/render/shaders.h"

namespace platform::shaders {

namespace {

// The version line goes first because GLSL allows nothing but comments and blanks before #version.
// GLSL ES gives fragment shaders no default float precision, hence the block for it.
std::string header(const std::string& versionLine, int variant) {
  std::string s = versionLine + "\n";
  s += "#ifdef GL_ES\nprecision highp float;\nprecision mediump sampler2D;\n#endif\n";
  if (variant & kUnlit) s += "#define UNLIT 1\n";
  if (variant & kTextured) s += "#define TEXTURED 1\n";
  if (variant & kLightmapped) s += "#define LIGHTMAPPED 1\n";
  if (variant & kInstanced) s += "#define INSTANCED 1\n";
  if (variant & kVertexLit) s += "#define VERTEX_LIT 1\n";
  // Unlit surfaces take no light, so the shadow and the bake are dropped for them: kUnlit with
  // kShadowed and kLightmapped defines neither SHADOWED nor BAKED, and the map isn't sampled.
  if ((variant & kShadowed) && !(variant & kUnlit)) s += "#define SHADOWED 1\n";
  // A lit surface with a light map takes all its light from the map (see shaders.h).
  if ((variant & kLightmapped) && !(variant & kUnlit)) s += "#define BAKED 1\n";
  return s;
}

// The sun's shadow, for the fragment stage: 1 lit, 0 in shadow. Outside the map (and fading
// towards its edge) everything is lit, so the square it covers has no visible border.
const char* kShadowLookup = R"(
#ifdef SHADOWED
in vec3 vShadow;
uniform highp sampler2DShadow uShadowMap;
uniform float uShadowBias;
float sunShadow() {
  vec3 p = vShadow;
  vec2 edge = min(p.xy, 1.0 - p.xy);
  float fade = clamp(min(edge.x, edge.y) * 12.0, 0.0, 1.0);
  if (fade <= 0.0 || p.z >= 1.0) return 1.0;
  float s = texture(uShadowMap, vec3(p.xy, p.z - uShadowBias));
  return mix(1.0, s, fade);
}
#endif
)";

// Per-pixel variant. The literal attribute locations must match the kAttr constants that the mesh
// upload uses. With scale (2, 1, 1) a normal (1, 1, 0) becomes (0.25, 1, 0) and then (0.5, 1, 0),
// tilted as the stretched surface is; the 1e-12 floor avoids dividing by a zero scale. vNormal
// isn't unit length, so the fragment normalizes it. Dividing sp by w at the vertex interpolates
// exactly only when w is constant, as in an orthographic light matrix.
const char* kSceneVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in vec2 aUv2;
#ifdef INSTANCED
layout(location = 5) in vec4 iModel0;
layout(location = 6) in vec4 iModel1;
layout(location = 7) in vec4 iModel2;
layout(location = 8) in vec4 iModel3;
layout(location = 9) in vec4 iLightmapST;
#else
uniform mat4 uModel;
uniform vec4 uLightmapST;
#endif
uniform mat4 uViewProj;
uniform vec2 uTexScale;
#ifdef SHADOWED
uniform mat4 uShadowViewProj;
out vec3 vShadow;
#endif

#ifndef BAKED
out vec3 vNormal;
#endif
out vec4 vColor;
out vec2 vUv;
out vec2 vUv2;
out vec3 vWorld;

void main() {
#ifdef INSTANCED
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 lightmapST = iLightmapST;
#else
  mat4 model = uModel;
  vec4 lightmapST = uLightmapST;
#endif
  vec4 world = model * vec4(aPosition, 1.0);
#ifndef BAKED
  // For rotation times scale, M * (n / s^2) is the inverse-transpose normal, without inverse().
  mat3 m = mat3(model);
  vec3 invScale2 = vec3(1.0 / max(dot(m[0], m[0]), 1e-12), 1.0 / max(dot(m[1], m[1]), 1e-12),
                        1.0 / max(dot(m[2], m[2]), 1e-12));
  vNormal = m * (aNormal * invScale2);
#endif
  vColor = aColor;
  vUv = aUv * uTexScale;
  vUv2 = aUv2 * lightmapST.xy + lightmapST.zw;
  vWorld = world.xyz;
#ifdef SHADOWED
  vec4 sp = uShadowViewProj * world;
  vShadow = sp.xyz / sp.w * 0.5 + 0.5;
#endif
  gl_Position = uViewProj * world;
}
)";

// The fog mode arrives as a float, so it is compared at the halves between modes. Linear fog from
// 10 to 50 leaves half the colour at distance 30. The wrapped term gives 1 facing the sun, 0.2 at
// a right angle and 0 once the dot product reaches -0.25. A light-map texel of 0.5 means full
// light, as the map is doubled. Emission is added after lighting and shadow, but before fog, and
// fog leaves alpha alone.
const char* kSceneFragment = R"(
#ifndef BAKED
in vec3 vNormal;
#endif
in vec4 vColor;
in vec2 vUv;
in vec2 vUv2;
in vec3 vWorld;

uniform vec4 uColor;
uniform vec3 uEmission;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uLightDir;    // the way the light travels
uniform vec3 uLightColor;  // colour x intensity
uniform vec3 uCameraPos;
uniform vec4 uFog;         // start, end, density, mode (0 off, 1 linear, 2 exp, 3 exp2)
uniform vec3 uFogColor;
uniform sampler2D uTexture;
uniform sampler2D uLightmap;

out vec4 fragColor;

float fogVisibility(float d) {
  if (uFog.w < 0.5) return 1.0;
  if (uFog.w < 1.5) return clamp((uFog.y - d) / max(uFog.y - uFog.x, 1e-4), 0.0, 1.0);
  float k = uFog.z * d;
  if (uFog.w < 2.5) return clamp(exp(-k), 0.0, 1.0);
  return clamp(exp(-k * k), 0.0, 1.0);
}

void main() {
  vec4 albedo = uColor * vColor;
#ifdef TEXTURED
  albedo *= texture(uTexture, vUv);
#endif
  vec3 rgb = albedo.rgb;
#if defined(BAKED)
  // The map holds the sky's (and the lamps') light and the share of the sun that reaches this
  // point, its angle and the static shadows included: only the shadows of moving things,
  // from the shadow map, can take the sun away.
  vec4 baked = texture(uLightmap, vUv2);
  float sun = 1.0;
#ifdef SHADOWED
  sun = sunShadow();
#endif
  rgb *= baked.rgb * 2.0 + uLightColor * (baked.a * sun);
#elif !defined(UNLIT)
  vec3 n = normalize(vNormal);
  // Hemispherical ambient plus a wrapped diffuse term: soft light with no black sides.
  vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
  float wrapped = max((dot(n, -uLightDir) + 0.25) / 1.25, 0.0);
  float sun = 1.0;
#ifdef SHADOWED
  sun = sunShadow();
#endif
  rgb *= ambient + uLightColor * wrapped * sun;
#endif
  rgb += uEmission;
  rgb = mix(uFogColor, rgb, fogVisibility(distance(vWorld, uCameraPos)));
  fragColor = vec4(rgb, albedo.a);
}
)";

// The cheap variant: the vertex works out everything but the texture and light-map look-ups,
// so a pixel costs a multiply-add and the fog's clamp. colour = tex * vMul + vAdd, then fog.
const char* kVertexLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in vec2 aUv2;
#ifdef INSTANCED
layout(location = 5) in vec4 iModel0;
layout(location = 6) in vec4 iModel1;
layout(location = 7) in vec4 iModel2;
layout(location = 8) in vec4 iModel3;
layout(location = 9) in vec4 iLightmapST;
#else
uniform mat4 uModel;
uniform vec4 uLightmapST;
#endif
uniform mat4 uViewProj;
uniform vec2 uTexScale;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
#ifdef SHADOWED
uniform mat4 uShadowViewProj;
out vec3 vShadow;
#endif
#if defined(SHADOWED) || defined(BAKED)
out vec3 vDirect;  // the sun's share of the colour, added as the shadow (and the bake) allow
#endif

out vec4 vMul;
out vec3 vAdd;
out float vDepth;
#ifdef TEXTURED
out vec2 vUv;
#endif
#ifdef BAKED
out vec2 vUv2;
#endif

void main() {
#ifdef INSTANCED
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 lightmapST = iLightmapST;
#else
  mat4 model = uModel;
  vec4 lightmapST = uLightmapST;
#endif
  vec4 world = model * vec4(aPosition, 1.0);
  vec4 albedo = uColor * aColor;
#if defined(UNLIT)
  vMul = albedo;
#elif defined(BAKED)
  // Nothing to light here: the fragment takes the light from the map.
  vMul = albedo;
  vDirect = albedo.rgb * uLightColor;
#else
  mat3 m = mat3(model);
  vec3 invScale2 = vec3(1.0 / max(dot(m[0], m[0]), 1e-12), 1.0 / max(dot(m[1], m[1]), 1e-12),
                        1.0 / max(dot(m[2], m[2]), 1e-12));
  vec3 n = normalize(m * (aNormal * invScale2));
  vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
  float wrapped = max((dot(n, -uLightDir) + 0.25) / 1.25, 0.0);
#ifdef SHADOWED
  vMul = vec4(albedo.rgb * ambient, albedo.a);
  vDirect = albedo.rgb * uLightColor * wrapped;
#else
  vMul = vec4(albedo.rgb * (ambient + uLightColor * wrapped), albedo.a);
#endif
#endif
#ifdef SHADOWED
  vec4 sp = uShadowViewProj * world;
  vShadow = sp.xyz / sp.w * 0.5 + 0.5;
#endif
  vAdd = uEmission;
#ifdef TEXTURED
  vUv = aUv * uTexScale;
#endif
#ifdef BAKED
  vUv2 = aUv2 * lightmapST.xy + lightmapST.zw;
#endif
  gl_Position = uViewProj * world;
  vDepth = gl_Position.w;
}
)";

// Mirrors the per-pixel result, with the light already in vMul and vDirect. The shadow scales
// vDirect only, so ambient light stays in shadow. The texture multiplies after the sun is added
// and before vAdd, so emission isn't tinted by it. Fog uses clip-space w, which under a
// perspective projection is depth along the view and not the distance to the camera, so it is
// thinner towards the screen's edges than in the per-pixel variant. With density 0.02 at depth 50,
// k is 1 and both exponential modes keep about 0.37.
const char* kVertexLitFragment = R"(
in vec4 vMul;
in vec3 vAdd;
in float vDepth;
#if defined(SHADOWED) || defined(BAKED)
in vec3 vDirect;
#endif
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uTexture;
#endif
#ifdef BAKED
in vec2 vUv2;
uniform sampler2D uLightmap;
#endif
uniform vec4 uFog;  // start, end, density, mode (0 off, 1 linear, 2 exp, 3 exp2)
uniform vec3 uFogColor;

out vec4 fragColor;

void main() {
  vec4 c = vMul;
#ifdef BAKED
  // As the per-pixel variant: the map's light, and its sun share as the shadow map allows.
  vec4 baked = texture(uLightmap, vUv2);
  float sun = 1.0;
#ifdef SHADOWED
  sun = sunShadow();
#endif
  c.rgb = c.rgb * baked.rgb * 2.0 + vDirect * (baked.a * sun);
#elif defined(SHADOWED)
  c.rgb += vDirect * sunShadow();
#endif
#ifdef TEXTURED
  c *= texture(uTexture, vUv);
#endif
  c.rgb += vAdd;
  if (uFog.w > 0.5) {
    float v;
    if (uFog.w < 1.5) {
      v = clamp((uFog.y - vDepth) / max(uFog.y - uFog.x, 1e-4), 0.0, 1.0);
    } else {
      float k = uFog.z * vDepth;
      v = exp(uFog.w < 2.5 ? -k : -k * k);
    }
    c.rgb = mix(uFogColor, c.rgb, v);
  }
  fragColor = c;
}
)";

// The sky is a grid over the screen on the far plane, its colour worked out at the grid's
// corners: a software rasteriser then fills the open sky at the cost of a flat colour. The
// gradient changes slowly across a cell (48 rows over the screen), so no band shows.
const char* kSkyVertex = R"(
uniform mat4 uInvViewProj;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyBottom;
uniform float uSkyExponent;
uniform vec4 uFogSky;  // rgb fog colour, a 1 when fog is on
uniform ivec2 uSkyGrid;  // columns, rows
out vec3 vColor;
void main() {
  int cell = gl_VertexID / 6;
  int corner = gl_VertexID - cell * 6;
  // Two triangles a cell: corners (0,0) (1,0) (1,1) and (0,0) (1,1) (0,1).
  ivec2 offsets[6] = ivec2[6](ivec2(0, 0), ivec2(1, 0), ivec2(1, 1), ivec2(0, 0), ivec2(1, 1),
                              ivec2(0, 1));
  ivec2 xy = ivec2(cell - (cell / uSkyGrid.x) * uSkyGrid.x, cell / uSkyGrid.x) + offsets[corner];
  vec2 p = vec2(xy) / vec2(uSkyGrid) * 2.0 - 1.0;
  vec4 nearP = uInvViewProj * vec4(p, -1.0, 1.0);
  vec4 farP = uInvViewProj * vec4(p, 1.0, 1.0);
  vec3 ray = farP.xyz / farP.w - nearP.xyz / nearP.w;
  float y = ray.y * inversesqrt(dot(ray, ray));
  vec3 c;
  if (y >= 0.0) {
    c = mix(uSkyHorizon, uSkyTop, pow(y, 1.0 / max(uSkyExponent, 0.05)));
  } else {
    c = mix(uSkyHorizon, uSkyBottom, sqrt(-y));
  }
  // In fog the horizon melts into the fog colour, so fogged ground meets the sky seamlessly.
  float haze = uFogSky.a * (1.0 - smoothstep(0.0, 0.3, y));
  vColor = mix(c, uFogSky.rgb, haze);
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The colour was finished at the grid's corners, fog included, so interpolating it is all that
// remains.
const char* kSkyFragment = R"(
in vec3 vColor;
out vec4 fragColor;
void main() {
  fragColor = vec4(vColor, 1.0);
}
)";

// Uses the scene's locations for position and matrix, so the same vertex arrays serve both passes.
// The scene's uShadowViewProj has to be the matrix the map was drawn with here as uViewProj, and
// the world transform must stay the same in both, or the compared depths would disagree.
const char* kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
#ifdef INSTANCED
layout(location = 5) in vec4 iModel0;
layout(location = 6) in vec4 iModel1;
layout(location = 7) in vec4 iModel2;
layout(location = 8) in vec4 iModel3;
#else
uniform mat4 uModel;
#endif
uniform mat4 uViewProj;
void main() {
#ifdef INSTANCED
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
#else
  mat4 model = uModel;
#endif
  gl_Position = uViewProj * (model * vec4(aPosition, 1.0));
}
)";

// Depth is written without any help from the shader. The empty stage is still needed, since GLSL
// ES programs must have a fragment stage to link.
const char* kShadowFragment = R"(
void main() {
}
)";

}  // namespace

// Instancing is the one variant bit that this body tests, so the others have nothing to change
// here.
std::string shadowVertex(const std::string& v, bool instanced) {
  return header(v, instanced ? kInstanced : 0) + kShadowVertex;
}
std::string shadowFragment(const std::string& v) {
  return header(v, 0) + kShadowFragment;
}

// kVertexLit selects a different body, not just a define. Its varyings differ from the per-pixel
// ones, so sceneFragment has to be given the same bit or the program won't link.
std::string sceneVertex(const std::string& v, int variant) {
  return header(v, variant) + ((variant & kVertexLit) ? kVertexLitVertex : kSceneVertex);
}
std::string sceneFragment(const std::string& v, int variant) {
  const char* body = (variant & kVertexLit) ? kVertexLitFragment : kSceneFragment;
  // The lookup goes after the stage's own declarations, before main.
  std::string b(body);
  // Takes the first match, so each scene body must spell main exactly this way and not mention it
  // earlier, even in a comment. Without a match, substr would throw. The lookup can be added to
  // each variant, as its own #ifdef empties it when SHADOWED isn't defined.
  const std::size_t at = b.find("void main()");
  return header(v, variant) + b.substr(0, at) + kShadowLookup + b.substr(at);
}
// The sky has no variants, so the header carries just the version and precision lines.
std::string skyVertex(const std::string& v) {
  return header(v, 0) + kSkyVertex;
}
// Needs the header's precision lines even for so small a body: vColor is a float varying.
std::string skyFragment(const std::string& v) {
  return header(v, 0) + kSkyFragment;
}

}  // namespace platform::shaders
