/*
 * Implements box arithmetic and the upkeep of a mesh's geometry, bounds and version. New geometry
 * goes through setGeometry, which filters the indices before markChanged raises the version and
 * refits the box. After releaseGeometry the arrays are empty, so the editing methods return early
 * on the released flag until setGeometry clears it.
 */
#include "platform/render/mesh.h"

#include <algorithm>
#include <cmath>

namespace platform {

Bounds Bounds::fromMinMax(const Vec3& lo, const Vec3& hi) {
  Bounds b;
  b.center = (lo + hi) * 0.5f;
  b.extents = glm::abs(hi - lo) * 0.5f;
  return b;
}

void Bounds::encapsulate(const Vec3& point) {
  *this = fromMinMax(glm::min(min(), point), glm::max(max(), point));
}

void Bounds::encapsulate(const Bounds& other) {
  *this = fromMinMax(glm::min(min(), other.min()), glm::max(max(), other.max()));
}

// Points exactly on a face count as inside.
bool Bounds::contains(const Vec3& p) const {
  Vec3 d = glm::abs(p - center);
  return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
}

Bounds Bounds::transformed(const Mat4& m) const {
  // The extents of a box under a linear map are the absolute matrix times the extents.
  Bounds out;
  // The w of 1 applies the matrix's translation to the centre; the 0 used for the extents below
  // leaves it out.
  out.center = Vec3(m * Vec4(center, 1));
  Mat4 a = m;
  for (int c = 0; c < 3; ++c) {
    for (int r = 0; r < 3; ++r) a[c][r] = std::fabs(m[c][r]);
  }
  out.extents = Vec3(a * Vec4(extents, 0));
  return out;
}

Mesh::Mesh(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices) {
  setGeometry(std::move(vertices), std::move(indices));
}

void Mesh::setGeometry(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices) {
  // Must be cleared before markChanged, which would otherwise return without a new version or
  // bounds.
  released_ = false;
  vertices_ = std::move(vertices);
  indices_ = std::move(indices);
  sanitize();
  markChanged();
}

void Mesh::sanitize() {
  indices_.resize(indices_.size() - indices_.size() % 3);
  const auto n = static_cast<std::uint32_t>(vertices_.size());
  // Compacts in place: out never runs ahead of i, so no triangle is overwritten before it is read.
  // With 4 vertices, the triples 0 1 2, 1 2 4, 0 2 3 shrink to the first and last.
  std::size_t out = 0;
  for (std::size_t i = 0; i < indices_.size(); i += 3) {
    if (indices_[i] >= n || indices_[i + 1] >= n || indices_[i + 2] >= n) continue;
    indices_[out++] = indices_[i];
    indices_[out++] = indices_[i + 1];
    indices_[out++] = indices_[i + 2];
  }
  indices_.resize(out);
}

void Mesh::releaseGeometry() {
  if (released_) return;
  // The counts must be saved before the swaps, since vertexCount and indexCount report them from
  // now on.
  releasedVertices_ = vertices_.size();
  releasedIndices_ = indices_.size();
  released_ = true;
  // Swapping with an empty temporary gives up the storage; clear() would keep the capacity.
  std::vector<Vertex>().swap(vertices_);
  std::vector<std::uint32_t>().swap(indices_);
}

void Mesh::markChanged() {
  // Nothing is left to edit, and a new version would ask for an upload of nothing.
  if (released_) return;
  ++version_;
  recalculateBounds();
}

void Mesh::recalculateBounds() {
  if (released_) return;
  if (vertices_.empty()) {
    bounds_ = Bounds{};
    return;
  }
  Vec3 lo = vertices_[0].position, hi = lo;
  for (const Vertex& v : vertices_) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  bounds_ = Bounds::fromMinMax(lo, hi);
}

void Mesh::recalculateNormals() {
  if (released_) return;
  std::vector<Vec3> acc(vertices_.size(), Vec3(0));
  for (std::size_t i = 0; i + 2 < indices_.size(); i += 3) {
    const Vec3& a = vertices_[indices_[i]].position;
    const Vec3& b = vertices_[indices_[i + 1]].position;
    const Vec3& c = vertices_[indices_[i + 2]].position;
    // Front faces run clockwise, for which this cross product points out of the face.
    Vec3 n = glm::cross(b - a, c - a);
    // The cross product is left unnormalised: its length is twice the triangle's area, so larger
    // faces weigh more.
    for (int k = 0; k < 3; ++k) acc[indices_[i + k]] += n;
  }
  for (std::size_t i = 0; i < vertices_.size(); ++i) {
    float len = glm::length(acc[i]);
    // A vertex with no triangle, or only collapsed ones, keeps its old normal.
    if (len > 1e-12f) vertices_[i].normal = acc[i] / len;
  }
  // Positions have not moved, so the version alone changes and the bounds stay.
  ++version_;
}

void Mesh::tint(const Vec4& t) {
  if (released_) return;
  for (Vertex& v : vertices_) v.color *= t;
  ++version_;
}

}  // namespace platform
