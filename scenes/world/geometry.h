#pragma once
// Accumulates flat-shaded triangles into one static mesh: the city's batches (roads, kerbs,
// markings, building blocks) are each built this way and drawn with a single draw call.
//
// Every face gets its own corners (flat normals) and is wound front-facing towards the normal
// it is given, whatever order the caller lists its corners in. Light-map coordinates (uv2) are
// the vertex's ground position mapped into the accumulator's frame, so one light-map texture
// covers a whole batch seen from above.

#include <cstdint>
#include <memory>
#include <vector>

#include "game/environment/polyline.h"
#include "platform/render/mesh.h"

namespace scenes::world {

using platform::Vec2;
using platform::Vec3;
using platform::Vec4;

// A rectangle of the ground plane (x, z) that light-map coordinates span.
struct GroundFrame {
  Vec2 min{0};
  Vec2 size{1};
  Vec2 uv(const Vec3& p) const;
};

class MeshAccumulator {
 public:
  explicit MeshAccumulator(GroundFrame frame = {}) : frame_(frame) {}

  void triangle(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& normal, const Vec4& color);
  // The same with a colour per corner (soft-edged transparent shapes).
  void triangle(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& normal, const Vec4& ca,
                const Vec4& cb, const Vec4& cc);
  // Four corners around the edge, either winding; split along a-c.
  void quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& normal,
            const Vec4& color);
  // A flat upward-facing polygon at height y (simple outline in x, z, either winding).
  void flatPolygon(const std::vector<Vec2>& outline, float y, const Vec4& color);
  // The ground strip between two sideways offsets of a polyline (metres to its right; left is
  // negative), at height y, facing up.
  void strip(const std::vector<Vec3>& line, float fromOffset, float toOffset, float y,
             const Vec4& color);
  // A raised strip: top at `top`, from `bottom`, with its two long sides and both ends.
  void raisedStrip(const std::vector<Vec3>& line, float fromOffset, float toOffset, float bottom,
                   float top, const Vec4& topColor, const Vec4& sideColor, bool ends = true);
  // A box turned by yawDeg about +Y, centre of its base at `base`.
  void box(const Vec3& base, const Vec3& size, float yawDeg, const Vec4& color,
           bool bottom = false);
  // A box of any rotation given by its three unit axes (right, up, forward).
  void orientedBox(const Vec3& centre, const Vec3& halfSize, const Vec3& right, const Vec3& up,
                   const Vec3& forward, const Vec4& sides, const Vec4& top, bool bottom);

  bool empty() const { return indices_.empty(); }
  std::size_t triangleCount() const { return indices_.size() / 3; }
  const std::vector<platform::Vertex>& vertices() const { return vertices_; }
  const std::vector<std::uint32_t>& indices() const { return indices_; }
  // Positions only, for a MeshCollider.
  std::vector<Vec3> positions() const;

  std::shared_ptr<platform::Mesh> finish(std::string name) const&;
  // Hands the geometry over without a copy and leaves this empty: a city-wide batch is
  // megabytes, and two copies of every batch were alive through the light bake.
  std::shared_ptr<platform::Mesh> finish(std::string name) &&;

 private:
  GroundFrame frame_;
  std::vector<platform::Vertex> vertices_;
  std::vector<std::uint32_t> indices_;
};

// Unit sideways (right-hand) directions at each point of a ground line, mitred at the corners
// so offset lines keep their spacing; same count as the line's points.
std::vector<Vec3> sideNormals(const std::vector<Vec3>& line);
// The piece of a polyline between two distances along it, as points.
std::vector<Vec3> slicePoints(const ::world::Polyline& line, float from, float to);

}  // namespace scenes::world
