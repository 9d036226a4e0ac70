#pragma once
// Internal: GLSL sources of the scene and sky programs. Written to the common ground of GLSL
// 3.30 core and GLSL ES 3.00; the version line is chosen at run time.

#include <string>

namespace platform::shaders {

// Variant bits of the scene program.
enum : int {
  kUnlit = 1,
  kTextured = 2,
  // Baked light (light_bake.h): a lit surface takes all its light from its light map, whose
  // RGB is the sky's and the lamps' light halved (0..2 in a byte) and whose alpha is the share
  // of the sun that reaches it; the program adds the sun's colour times that share times the
  // shadow map. No sun direction, normal or sky colour is read, so changing a set only swaps
  // the maps.
  kLightmapped = 4,
  kInstanced = 8,
  // Light and fog worked out at the vertices (the cheap quality levels). The light is one
  // direction plus a hemisphere, so on the flat faces of the city's meshes it is exactly what
  // per-pixel lighting gives; fog follows the depth along the view, which interpolates exactly.
  kVertexLit = 16,
  // The sun's light looked up in the shadow map (shadow_map.h); never with kUnlit.
  kShadowed = 32,
  kVariantCount = 64,
};

std::string sceneVertex(const std::string& versionLine, int variant);
std::string sceneFragment(const std::string& versionLine, int variant);
// The shadow pass: depth only, from the sun.
std::string shadowVertex(const std::string& versionLine, bool instanced);
std::string shadowFragment(const std::string& versionLine);
std::string skyVertex(const std::string& versionLine);
std::string skyFragment(const std::string& versionLine);

// The sky's grid over the screen: columns and rows of cells, two triangles each.
constexpr int kSkyColumns = 16;
constexpr int kSkyRows = 48;

// Vertex attribute locations shared with the mesh upload code.
constexpr int kAttrPosition = 0;
constexpr int kAttrNormal = 1;
constexpr int kAttrColor = 2;
constexpr int kAttrUv = 3;
constexpr int kAttrUv2 = 4;
constexpr int kAttrModel = 5;  // four columns: 5, 6, 7, 8
constexpr int kAttrLightmapST = 9;

}  // namespace platform::shaders
