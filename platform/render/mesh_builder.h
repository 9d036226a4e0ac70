#pragma once
// Low-poly meshes made in code. Every shape is centred as its comment says, has flat normals
// (each face has its own corners, so light reads crisply), the given vertex colour, texture
// coordinates of 0..1 across each face and light-map coordinates (uv2) that map the shape's
// footprint so one small light-map texture can cover a whole static batch.
//
// Counts below 3 segments (or 2 rings) are raised to the minimum; sizes are taken as their
// absolute value, so a bad tuning value gives a small shape rather than a broken one.

#include <memory>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/mesh.h"

namespace platform::meshes {

// Size in metres along x, y, z, centred on the origin. 24 vertices, 12 triangles.
std::shared_ptr<Mesh> box(const Vec3& size = Vec3(1), const Vec4& color = Vec4(1));
// Upright along y, from -height/2 to +height/2, with caps.
std::shared_ptr<Mesh> cylinder(float radius = 0.5f, float height = 1, int segments = 12,
                               const Vec4& color = Vec4(1));
// A flat round of the ground plane at y = 0, facing up (a cylinder's top alone, no sides).
std::shared_ptr<Mesh> disc(float radius = 0.5f, int segments = 12, const Vec4& color = Vec4(1));
// Base disc at y = -height/2, apex at +height/2.
std::shared_ptr<Mesh> cone(float radius = 0.5f, float height = 1, int segments = 12,
                           const Vec4& color = Vec4(1));
// Faceted (flat-shaded) UV sphere.
std::shared_ptr<Mesh> sphere(float radius = 0.5f, int rings = 8, int segments = 12,
                             const Vec4& color = Vec4(1));
// Horizontal, facing up (+y), centred, width along x and depth along z, split into
// cells x cells squares.
std::shared_ptr<Mesh> plane(float width = 10, float depth = 10, int cells = 1,
                            const Vec4& color = Vec4(1));
// Upright, facing -z (towards a camera that looks along +z), centred.
std::shared_ptr<Mesh> quad(float width = 1, float height = 1, const Vec4& color = Vec4(1));
// A prism: the outline (x, z pairs on the ground, either winding, need not be convex, no
// self-crossings) raised from y = 0 to y = height, with a top cap and, if asked, a bottom cap.
// An outline of fewer than 3 distinct points gives an empty mesh.
std::shared_ptr<Mesh> extrude(const std::vector<Vec2>& outline, float height,
                              const Vec4& color = Vec4(1), bool bottomCap = false);

// One part of a static batch: a mesh placed by a matrix, its colours multiplied by tint.
struct BatchPart {
  std::shared_ptr<const Mesh> mesh;
  Mat4 transform{1};
  Vec4 tint{1};
};
// Merges the parts into one mesh in world space (normals transformed correctly, a mirrored
// part's winding kept front-facing). Missing meshes are skipped.
std::shared_ptr<Mesh> merge(const std::vector<BatchPart>& parts);

// Triangulates a simple polygon (ear clipping); returns index triples into the outline.
// Exposed for tests and for builders that lay out flat shapes (road markings, lots).
std::vector<std::uint32_t> triangulate(const std::vector<Vec2>& outline);

}  // namespace platform::meshes
