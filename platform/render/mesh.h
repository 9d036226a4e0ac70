#pragma once
// Geometry kept on the CPU side. A Mesh is plain data: the renderer uploads it the first time it
// is drawn and again whenever its version changes, so a headless run can build and inspect
// meshes with no graphics context at all.
//
// Winding: a triangle's front face is the one whose corners run clockwise when seen from the
// front (the side its normal points to). The renderer culls back faces.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace platform {

// Axis-aligned box by centre and half size.
struct Bounds {
  Vec3 center{0};
  Vec3 extents{0};

  Vec3 min() const { return center - extents; }
  Vec3 max() const { return center + extents; }
  Vec3 size() const { return extents * 2.0f; }
  static Bounds fromMinMax(const Vec3& lo, const Vec3& hi);
  // Grows the box to take in the point or the other box.
  void encapsulate(const Vec3& point);
  void encapsulate(const Bounds& other);
  bool contains(const Vec3& point) const;
  // The box that holds this one after the matrix is applied (still axis-aligned).
  Bounds transformed(const Mat4& m) const;
};

struct Vertex {
  Vec3 position{0};
  Vec3 normal{0, 1, 0};
  Vec4 color{1};  // RGBA 0..1, multiplied with the material colour
  Vec2 uv{0};     // texture coordinates
  Vec2 uv2{0};    // light-map coordinates (before the renderer's scale and offset)
};

class Mesh {
 public:
  Mesh() = default;
  Mesh(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices);

  const std::vector<Vertex>& vertices() const { return vertices_; }
  const std::vector<std::uint32_t>& indices() const { return indices_; }
  // Replaces the geometry; indices past the vertex count are dropped with their triangle, and a
  // trailing partial triangle is cut, so a bad build never reaches the graphics card.
  void setGeometry(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices);
  // For in-place edits through mutableVertices(); bumps the version and recomputes bounds.
  std::vector<Vertex>& mutableVertices() { return vertices_; }
  void markChanged();

  std::size_t vertexCount() const { return released_ ? releasedVertices_ : vertices_.size(); }
  std::size_t indexCount() const { return released_ ? releasedIndices_ : indices_.size(); }
  std::size_t triangleCount() const { return indexCount() / 3; }
  const Bounds& bounds() const { return bounds_; }
  void recalculateBounds();
  // Smooth normals from the triangles (area weighted). Low-poly builders set flat normals
  // themselves by giving each face its own corners.
  void recalculateNormals();
  // Every vertex colour multiplied by tint.
  void tint(const Vec4& tint);

  // Static geometry that nothing reads back may let the renderer drop this copy once it has
  // uploaded it (a software renderer keeps its own copy in the game's memory as well). Counts,
  // bounds and version stay; vertices() and indices() then read empty, edits in place do
  // nothing, and setGeometry brings geometry back.
  void setReleaseAfterUpload(bool on) { releaseAfterUpload_ = on; }
  bool releaseAfterUpload() const { return releaseAfterUpload_; }
  bool geometryReleased() const { return released_; }
  // Renderer side, after the upload.
  void releaseGeometry();

  // Changes each time the geometry changes; the renderer re-uploads when it differs.
  std::uint64_t version() const { return version_; }
  std::string_view name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }

 private:
  void sanitize();
  std::vector<Vertex> vertices_;
  std::vector<std::uint32_t> indices_;
  Bounds bounds_;
  std::uint64_t version_ = 1;
  std::string name_;
  bool releaseAfterUpload_ = false;
  bool released_ = false;
  std::size_t releasedVertices_ = 0, releasedIndices_ = 0;
};

}  // namespace platform
