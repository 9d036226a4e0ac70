/*
 * Turns ground lines, outlines and boxes into triangles gathered in two growing arrays, then hands
 * those arrays to a mesh. Each shape is broken down, directly or through quad, into the
 * single-colour triangle call, the one place that appends vertices and indices. That call also
 * settles the winding, so the shapes above it pass corners in whatever order is handy and only
 * have to get the normal right. Offset shapes take their sideways directions from sideNormals,
 * which lets neighbouring pieces share corners.
 */
#include "scenes/world/geometry.h"

#include <algorithm>
#include <cmath>

#include "platform/render/mesh_builder.h"

namespace scenes::world {

// The floor on the size keeps an empty frame from dividing by zero. Points outside the frame are
// not clamped: with min.x = -100 and size.x = 200, x = 50 gives 0.75 and x = 150 gives 1.25.
Vec2 GroundFrame::uv(const Vec3& p) const {
  return {(p.x - min.x) / std::max(size.x, 1e-3f), (p.z - min.y) / std::max(size.y, 1e-3f)};
}

void MeshAccumulator::triangle(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& normal,
                               const Vec4& color) {
  const auto base = static_cast<std::uint32_t>(vertices_.size());
  const Vec3 geometric = glm::cross(b - a, c - a);
  // A negative dot product means the corners run the wrong way for the wanted normal, so the loop
  // below stores them as a, c, b. The indices can then stay in plain order from base.
  const bool flip = glm::dot(geometric, normal) < 0;
  for (const Vec3* p : {&a, flip ? &c : &b, flip ? &b : &c}) {
    platform::Vertex v;
    v.position = *p;
    v.normal = normal;
    v.color = color;
    v.uv = Vec2(p->x, p->z);
    v.uv2 = frame_.uv(*p);
    vertices_.push_back(v);
  }
  indices_.insert(indices_.end(), {base, base + 1, base + 2});
}

void MeshAccumulator::triangle(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& normal,
                               const Vec4& ca, const Vec4& cb, const Vec4& cc) {
  const std::size_t first = vertices_.size();
  triangle(a, b, c, normal, ca);
  // The call above may have stored c before b, so its test is repeated to find which corner sits
  // in which slot. The two tests have to stay the same, or colours land on the wrong corners.
  const bool flip = glm::dot(glm::cross(b - a, c - a), normal) < 0;
  vertices_[first + 1].color = flip ? cc : cb;
  vertices_[first + 2].color = flip ? cb : cc;
}

void MeshAccumulator::quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d,
                           const Vec3& normal, const Vec4& color) {
  triangle(a, b, c, normal, color);
  triangle(a, c, d, normal, color);
}

void MeshAccumulator::flatPolygon(const std::vector<Vec2>& outline, float y, const Vec4& color) {
  if (outline.size() < 3) return;
  const std::vector<std::uint32_t> tris = platform::meshes::triangulate(outline);
  const Vec3 up(0, 1, 0);
  for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
    const Vec2 &a = outline[tris[t]], &b = outline[tris[t + 1]], &c = outline[tris[t + 2]];
    triangle({a.x, y, a.y}, {b.x, y, b.y}, {c.x, y, c.y}, up, color);
  }
}

std::vector<Vec3> sideNormals(const std::vector<Vec3>& line) {
  std::vector<Vec3> out(line.size(), Vec3(1, 0, 0));
  const std::size_t n = line.size();
  if (n < 2) return out;
  auto rightOfPiece = [&](std::size_t i) {
    Vec3 d = line[i + 1] - line[i];
    d.y = 0;
    const float len = glm::length(d);
    // Repeated points, or points straight above each other, have no horizontal direction; +x
    // stands in for a division by almost zero.
    return len < 1e-6f ? Vec3(1, 0, 0) : ::world::rightOf(d / len);
  };
  for (std::size_t i = 0; i < n; ++i) {
    if (i == 0) {
      out[i] = rightOfPiece(0);
    } else if (i == n - 1) {
      out[i] = rightOfPiece(n - 2);
    } else {
      const Vec3 a = rightOfPiece(i - 1), b = rightOfPiece(i);
      Vec3 m = a + b;
      const float len = glm::length(m);
      // The line doubles back on itself here, so the two sides cancel out and leave no middle
      // direction to normalise.
      if (len < 1e-3f) {
        out[i] = a;
      } else {
        m /= len;
        // Dividing by the cosine of half the turn lengthens the vector, so an offset line keeps
        // its distance from both pieces. At a 90 degree bend the cosine is 0.707 and the length
        // 1.414; the floor of 0.25 stops a hairpin corner from shooting out beyond 4 times the
        // offset.
        out[i] = m / std::max(glm::dot(m, a), 0.25f);
      }
    }
  }
  return out;
}

std::vector<Vec3> slicePoints(const ::world::Polyline& line, float from, float to) {
  if (line.empty() || to <= from) return {};
  return line.slice(from, to).points();
}

void MeshAccumulator::strip(const std::vector<Vec3>& line, float fromOffset, float toOffset,
                            float y, const Vec4& color) {
  if (line.size() < 2) return;
  const std::vector<Vec3> side = sideNormals(line);
  const Vec3 up(0, 1, 0);
  for (std::size_t i = 0; i + 1 < line.size(); ++i) {
    // The quads before and after an inner point use the same side vector there, so they meet edge
    // to edge round a bend.
    Vec3 a = line[i] + side[i] * fromOffset, b = line[i] + side[i] * toOffset;
    Vec3 c = line[i + 1] + side[i + 1] * toOffset, d = line[i + 1] + side[i + 1] * fromOffset;
    a.y = b.y = c.y = d.y = y;
    quad(a, b, c, d, up, color);
  }
}

void MeshAccumulator::raisedStrip(const std::vector<Vec3>& line, float fromOffset, float toOffset,
                                  float bottom, float top, const Vec4& topColor,
                                  const Vec4& sideColor, bool ends) {
  if (line.size() < 2) return;
  strip(line, fromOffset, toOffset, top, topColor);
  const std::vector<Vec3> side = sideNormals(line);
  auto at = [&](std::size_t i, float off, float y) {
    Vec3 p = line[i] + side[i] * off;
    p.y = y;
    return p;
  };
  // The walls need to know which offset lies further right, because the hi wall faces right and
  // the lo wall left. Offsets 5 and 2 therefore build the same walls as 2 and 5.
  const float lo = std::min(fromOffset, toOffset), hi = std::max(fromOffset, toOffset);
  for (std::size_t i = 0; i + 1 < line.size(); ++i) {
    Vec3 r = glm::normalize(side[i] + side[i + 1]);
    quad(at(i, hi, bottom), at(i, hi, top), at(i + 1, hi, top), at(i + 1, hi, bottom), r,
         sideColor);
    quad(at(i, lo, bottom), at(i, lo, top), at(i + 1, lo, top), at(i + 1, lo, bottom), -r,
         sideColor);
  }
  if (!ends) return;
  const std::size_t n = line.size() - 1;
  Vec3 back = line[0] - line[1], front = line[n] - line[n - 1];
  back.y = front.y = 0;
  // The first and last pieces need some horizontal length, since their directions are normalised
  // to face the end caps outwards.
  back = glm::normalize(back);
  front = glm::normalize(front);
  quad(at(0, lo, bottom), at(0, lo, top), at(0, hi, top), at(0, hi, bottom), back, sideColor);
  quad(at(n, lo, bottom), at(n, lo, top), at(n, hi, top), at(n, hi, bottom), front, sideColor);
}

void MeshAccumulator::orientedBox(const Vec3& c, const Vec3& h, const Vec3& r, const Vec3& u,
                                  const Vec3& f, const Vec4& sides, const Vec4& topColor,
                                  bool bottom) {
  auto p = [&](float x, float y, float z) {
    return c + r * (x * h.x) + u * (y * h.y) + f * (z * h.z);
  };
  quad(p(-1, 1, -1), p(-1, 1, 1), p(1, 1, 1), p(1, 1, -1), u, topColor);
  if (bottom) quad(p(-1, -1, -1), p(-1, -1, 1), p(1, -1, 1), p(1, -1, -1), -u, sides);
  quad(p(1, -1, -1), p(1, 1, -1), p(1, 1, 1), p(1, -1, 1), r, sides);
  quad(p(-1, -1, -1), p(-1, 1, -1), p(-1, 1, 1), p(-1, -1, 1), -r, sides);
  quad(p(-1, -1, 1), p(-1, 1, 1), p(1, 1, 1), p(1, -1, 1), f, sides);
  quad(p(-1, -1, -1), p(-1, 1, -1), p(1, 1, -1), p(1, -1, -1), -f, sides);
}

void MeshAccumulator::box(const Vec3& base, const Vec3& size, float yawDeg, const Vec4& color,
                          bool bottom) {
  const Vec3 f = ::world::headingVector(yawDeg);
  const Vec3 r = ::world::rightOf(f);
  // The absolute value lets a caller pass a negative dimension. A size of (2, 4, 6) gives half
  // sizes (1, 2, 3), and the centre is lifted by 2 so the box stands on its base.
  const Vec3 h = glm::abs(size) * 0.5f;
  orientedBox(base + Vec3(0, h.y, 0), Vec3(h.x, h.y, h.z), r, Vec3(0, 1, 0), f, color, color,
              bottom);
}

std::vector<Vec3> MeshAccumulator::positions() const {
  std::vector<Vec3> out;
  out.reserve(vertices_.size());
  for (const platform::Vertex& v : vertices_) out.push_back(v.position);
  return out;
}

std::shared_ptr<platform::Mesh> MeshAccumulator::finish(std::string name) const& {
  auto mesh = std::make_shared<platform::Mesh>(vertices_, indices_);
  mesh->setName(std::move(name));
  return mesh;
}

std::shared_ptr<platform::Mesh> MeshAccumulator::finish(std::string name) && {
  auto mesh = std::make_shared<platform::Mesh>(std::move(vertices_), std::move(indices_));
  // A moved-from vector is only promised to be valid, not empty, and the next triangle's base
  // index is taken from the vertex count.
  vertices_.clear();
  indices_.clear();
  mesh->setName(std::move(name));
  return mesh;
}

}  // namespace scenes::world
