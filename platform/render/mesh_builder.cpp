/*
 * Builds meshes from corner positions and intended normals, and cuts flat outlines into triangles.
 * The shape functions fill a Builder, whose triangle method settles the winding, and finish hands
 * the arrays to a Mesh and derives uv2 from its bounds. extrude cleans and orients its outline
 * before raising the walls, then uses triangulate for the caps. merge bypasses the Builder's
 * arrays, transforms existing meshes itself and spreads uv2 over the combined result.
 */
#include "platform/render/mesh_builder.h"

#include <algorithm>
#include <cmath>

namespace platform::meshes {

namespace {

constexpr float kMinSize = 1e-4f;

// Drops the sign and raises tiny values to kMinSize, so a zero radius or height still gives faces
// with some area and no division by zero in the texture coordinates.
float safeSize(float v) {
  return std::max(std::fabs(v), kMinSize);
}

// Collects faces; every triangle is put front-facing for its intended normal, so the shapes
// below only need to get the corners right, not their order.
struct Builder {
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;
  Vec4 color{1};

  std::uint32_t add(const Vec3& p, const Vec3& n, const Vec2& uv) {
    Vertex v;
    v.position = p;
    v.normal = n;
    v.color = color;
    v.uv = uv;
    vertices.push_back(v);
    return static_cast<std::uint32_t>(vertices.size() - 1);
  }
  // The three vertices must already have been added, as their positions decide the winding. If the
  // cross product points against the normal, swapping b and c turns the triangle round; a
  // collapsed triangle gives a dot product of 0 and keeps its order.
  void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, const Vec3& normal) {
    const Vec3 facing = glm::cross(vertices[b].position - vertices[a].position,
                                   vertices[c].position - vertices[a].position);
    if (glm::dot(facing, normal) < 0) std::swap(b, c);
    indices.insert(indices.end(), {a, b, c});
  }
  // Corners in order around the face (either way round).
  void quad(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, const Vec3& n) {
    // The face is split along the p0 to p2 diagonal, so the corners must follow the outline; a
    // crossed order would make the two triangles overlap.
    auto a = add(p0, n, {0, 0}), b = add(p1, n, {0, 1}), c = add(p2, n, {1, 1}),
         d = add(p3, n, {1, 0});
    triangle(a, b, c, n);
    triangle(a, c, d, n);
  }
  void flatTriangle(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec2& uv0,
                    const Vec2& uv1, const Vec2& uv2, const Vec3& outward) {
    Vec3 n = glm::cross(p1 - p0, p2 - p0);
    float len = glm::length(n);
    // A collapsed triangle has no usable cross product and takes the outward hint as its normal.
    // Otherwise the hint only decides the sign, so it needs to point to the right side but not be
    // exact.
    n = len > 1e-12f ? n / len : outward;
    if (glm::dot(n, outward) < 0) n = -n;
    // The add calls may run in any order; each returned index still names its own corner, so only
    // the storage order can vary.
    triangle(add(p0, n, uv0), add(p1, n, uv1), add(p2, n, uv2), n);
  }

  // Call once, as the last step: the arrays are moved into the mesh. The Mesh constructor has
  // computed the bounds by the time assignFootprintUv2 reads them.
  std::shared_ptr<Mesh> finish() {
    auto mesh = std::make_shared<Mesh>(std::move(vertices), std::move(indices));
    assignFootprintUv2(*mesh);
    return mesh;
  }

  // Light-map coordinates from the ground footprint (x, z), or (x, y) for flat upright shapes.
  static void assignFootprintUv2(Mesh& mesh) {
    const Bounds& b = mesh.bounds();
    // A flat axis has size 0; the minimum keeps the division below finite.
    const Vec3 lo = b.min(), size = glm::max(b.size(), Vec3(kMinSize));
    // A shape with no depth along z would put all its uv2 on a single line of the footprint, so y
    // takes the place of z.
    const bool upright = b.extents.z < kMinSize;
    for (Vertex& v : mesh.mutableVertices()) {
      // Maps the box to 0..1: with x running from -2 to 2, a vertex at x = 1 gets (1 + 2) / 4 =
      // 0.75.
      const Vec3 r = (v.position - lo) / size;
      v.uv2 = upright ? Vec2(r.x, r.y) : Vec2(r.x, r.z);
    }
    mesh.markChanged();
  }
};

Vec3 ringPoint(float radius, float angle, float y) {
  return Vec3(std::cos(angle) * radius, y, std::sin(angle) * radius);
}

// Shoelace sum: positive for a counter-clockwise outline, negative for a clockwise one. The
// corners (0,0), (1,0), (1,1), (0,1) give 1. An empty outline gives 0, because the loop ends
// before the wrapped j is used.
float signedArea(const std::vector<Vec2>& p) {
  float a = 0;
  for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
    a += p[j].x * p[i].y - p[i].x * p[j].y;
  }
  return a * 0.5f;
}

// Drops repeated neighbours and a closing point equal to the first.
std::vector<Vec2> cleanOutline(const std::vector<Vec2>& in) {
  std::vector<Vec2> out;
  for (const Vec2& p : in) {
    // Non-finite points are dropped first, so the distance tests only see real coordinates.
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
    if (out.empty() || glm::distance(out.back(), p) > 1e-6f) out.push_back(p);
  }
  while (out.size() > 1 && glm::distance(out.front(), out.back()) <= 1e-6f) out.pop_back();
  return out;
}

// The point is outside only when the three cross products have mixed signs. This works for either
// winding, and a point on an edge counts as inside.
bool pointInTriangle(const Vec2& p, const Vec2& a, const Vec2& b, const Vec2& c) {
  auto cross = [](const Vec2& o, const Vec2& u, const Vec2& v) {
    return (u.x - o.x) * (v.y - o.y) - (u.y - o.y) * (v.x - o.x);
  };
  float d1 = cross(a, b, p), d2 = cross(b, c, p), d3 = cross(c, a, p);
  bool neg = d1 < 0 || d2 < 0 || d3 < 0;
  bool pos = d1 > 0 || d2 > 0 || d3 > 0;
  return !(neg && pos);
}

}  // namespace

// Repeatedly cuts off a convex corner whose triangle holds no other outline point, until three
// corners remain. A simple outline of n points with no flat corners gives n - 2 triangles. Triples
// run counter-clockwise whichever way the input ran.
std::vector<std::uint32_t> triangulate(const std::vector<Vec2>& outline) {
  std::vector<std::uint32_t> out;
  const std::size_t n = outline.size();
  if (n < 3) return out;
  // Work counter-clockwise so an ear is a left turn.
  std::vector<std::uint32_t> idx(n);
  for (std::size_t i = 0; i < n; ++i) idx[i] = static_cast<std::uint32_t>(i);
  // Reversing the index list rather than the points keeps the returned indices valid for the
  // caller's own order.
  if (signedArea(outline) < 0) std::reverse(idx.begin(), idx.end());

  std::size_t guard = 0;
  // A pass either removes one corner or ends the loop, so the guard is a second limit on the work.
  while (idx.size() > 3 && guard < n * n) {
    ++guard;
    bool clipped = false;
    for (std::size_t i = 0; i < idx.size(); ++i) {
      // Adding the size before subtracting keeps the unsigned value from wrapping below zero:
      // corner 0 of 5 has 4 as its predecessor.
      const std::size_t ip = (i + idx.size() - 1) % idx.size(), in = (i + 1) % idx.size();
      const Vec2 &a = outline[idx[ip]], &b = outline[idx[i]], &c = outline[idx[in]];
      const float turn = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
      if (turn <= 1e-12f) continue;  // reflex or flat corner
      bool blocked = false;
      for (std::size_t k = 0; k < idx.size() && !blocked; ++k) {
        if (k == ip || k == i || k == in) continue;
        const Vec2& p = outline[idx[k]];
        // An outline may touch itself at a point. Since borders count as inside, a repeat of one
        // of the ear's own corners would block the ear.
        if (p == a || p == b || p == c) continue;
        blocked = pointInTriangle(p, a, b, c);
      }
      if (blocked) continue;
      out.insert(out.end(), {idx[ip], idx[i], idx[in]});
      idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
      clipped = true;
      break;
    }
    if (!clipped) break;  // degenerate (self-crossing) outline: keep what was found
  }
  if (idx.size() == 3) out.insert(out.end(), {idx[0], idx[1], idx[2]});
  return out;
}

std::shared_ptr<Mesh> box(const Vec3& size, const Vec4& color) {
  Builder b;
  b.color = color;
  const Vec3 h(safeSize(size.x) * 0.5f, safeSize(size.y) * 0.5f, safeSize(size.z) * 0.5f);
  const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int a = 0; a < 3; ++a) {
    for (float s : {-1.0f, 1.0f}) {
      const Vec3 n = axes[a] * s;
      // The remainders pick the other two axes: for a = 1 they are z and x. Multiplying by h then
      // leaves just the half size along the chosen axis.
      const Vec3 u = axes[(a + 1) % 3], v = axes[(a + 2) % 3];
      const Vec3 c = n * h;
      const Vec3 du = u * h, dv = v * h;
      b.quad(c - du - dv, c - du + dv, c + du + dv, c + du - dv, n);
    }
  }
  return b.finish();
}

std::shared_ptr<Mesh> cylinder(float radius, float height, int segments, const Vec4& color) {
  Builder b;
  b.color = color;
  const float r = safeSize(radius), y = safeSize(height) * 0.5f;
  segments = std::max(3, segments);
  const float step = 2 * math::kPi / segments;
  for (int i = 0; i < segments; ++i) {
    const float a0 = i * step, a1 = (i + 1) * step, mid = (a0 + a1) * 0.5f;
    // A flat side faces the middle of its arc: with 4 segments the first spans 0 to 90 degrees and
    // faces 45.
    const Vec3 n(std::cos(mid), 0, std::sin(mid));
    b.quad(ringPoint(r, a0, -y), ringPoint(r, a0, y), ringPoint(r, a1, y), ringPoint(r, a1, -y), n);
    for (float cap : {-1.0f, 1.0f}) {
      const Vec3 cn(0, cap, 0);
      // Maps -rr..rr to 0..1, so the cap's centre lands on 0.5.
      auto uvOf = [](const Vec3& p, float rr) { return Vec2(p.x, p.z) / (2 * rr) + 0.5f; };
      const Vec3 c(0, y * cap, 0), p0 = ringPoint(r, a0, y * cap), p1 = ringPoint(r, a1, y * cap);
      // Caps repeat their centre for each segment. With the side's 4 corners that makes 10
      // vertices per segment, or 120 for 12 segments.
      b.triangle(b.add(c, cn, {0.5f, 0.5f}), b.add(p0, cn, uvOf(p0, r)), b.add(p1, cn, uvOf(p1, r)),
                 cn);
    }
  }
  return b.finish();
}

std::shared_ptr<Mesh> disc(float radius, int segments, const Vec4& color) {
  Builder b;
  b.color = color;
  const float r = safeSize(radius);
  segments = std::max(3, segments);
  const float step = 2 * math::kPi / segments;
  const Vec3 up(0, 1, 0);
  auto uvOf = [r](const Vec3& p) { return Vec2(p.x, p.z) / (2 * r) + 0.5f; };
  // One centre vertex serves all segments, as they share its normal and uv; 12 segments need 1 +
  // 24 vertices.
  const std::uint32_t centre = b.add(Vec3(0), up, {0.5f, 0.5f});
  for (int i = 0; i < segments; ++i) {
    const Vec3 p0 = ringPoint(r, i * step, 0), p1 = ringPoint(r, (i + 1) * step, 0);
    b.triangle(centre, b.add(p0, up, uvOf(p0)), b.add(p1, up, uvOf(p1)), up);
  }
  return b.finish();
}

std::shared_ptr<Mesh> cone(float radius, float height, int segments, const Vec4& color) {
  Builder b;
  b.color = color;
  const float r = safeSize(radius), y = safeSize(height) * 0.5f;
  segments = std::max(3, segments);
  const float step = 2 * math::kPi / segments;
  const Vec3 apex(0, y, 0);
  for (int i = 0; i < segments; ++i) {
    const float a0 = i * step, a1 = (i + 1) * step, mid = (a0 + a1) * 0.5f;
    const Vec3 p0 = ringPoint(r, a0, -y), p1 = ringPoint(r, a1, -y);
    // The horizontal direction is just the outward hint; flatTriangle computes the slanted normal
    // from the corners.
    b.flatTriangle(p0, apex, p1, {0, 0}, {0.5f, 1}, {1, 0}, Vec3(std::cos(mid), 0, std::sin(mid)));
    const Vec3 down(0, -1, 0);
    b.triangle(b.add(Vec3(0, -y, 0), down, {0.5f, 0.5f}), b.add(p0, down, {0, 0}),
               b.add(p1, down, {1, 0}), down);
  }
  return b.finish();
}

std::shared_ptr<Mesh> sphere(float radius, int rings, int segments, const Vec4& color) {
  Builder b;
  b.color = color;
  const float r = safeSize(radius);
  rings = std::max(2, rings);
  segments = std::max(3, segments);
  auto at = [&](int ring, int seg) {
    const float theta = math::kPi * ring / rings;  // 0 at the top
    const float phi = 2 * math::kPi * seg / segments;
    return Vec3(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)) *
           r;
  };
  for (int ring = 0; ring < rings; ++ring) {
    for (int seg = 0; seg < segments; ++seg) {
      const Vec3 p00 = at(ring, seg), p01 = at(ring, seg + 1), p10 = at(ring + 1, seg),
                 p11 = at(ring + 1, seg + 1);
      const Vec3 out = glm::normalize(p00 + p01 + p10 + p11 + Vec3(1e-6f));
      const Vec2 uv00(float(seg) / segments, 1 - float(ring) / rings);
      const Vec2 uv11(float(seg + 1) / segments, 1 - float(ring + 1) / rings);
      // In the first ring p00 and p01 are both the top pole, and in the last ring p10 and p11 both
      // the bottom one, so a single triangle covers the cell. With 8 rings and 12 segments that
      // makes 2 * 12 + 6 * 12 * 2 = 168 triangles.
      if (ring == 0) {
        b.flatTriangle(p00, p11, p10, uv00, uv11, {uv00.x, uv11.y}, out);
      } else if (ring == rings - 1) {
        b.flatTriangle(p00, p01, p10, uv00, {uv11.x, uv00.y}, {uv00.x, uv11.y}, out);
      } else {
        const Vec3 n = out;
        auto a = b.add(p00, n, uv00), c = b.add(p01, n, {uv11.x, uv00.y}), d = b.add(p11, n, uv11),
             e = b.add(p10, n, {uv00.x, uv11.y});
        b.triangle(a, c, d, n);
        b.triangle(a, d, e, n);
      }
    }
  }
  return b.finish();
}

std::shared_ptr<Mesh> plane(float width, float depth, int cells, const Vec4& color) {
  Builder b;
  b.color = color;
  const float w = safeSize(width), d = safeSize(depth);
  // The upper limit bounds the grid at 513 * 513 vertices; at least one cell avoids dividing by
  // zero below.
  cells = std::clamp(cells, 1, 512);
  const Vec3 up(0, 1, 0);
  for (int row = 0; row <= cells; ++row) {
    for (int col = 0; col <= cells; ++col) {
      const float u = float(col) / cells, v = float(row) / cells;
      b.add(Vec3((u - 0.5f) * w, 0, (v - 0.5f) * d), up, {u, v});
    }
  }
  const auto stride = static_cast<std::uint32_t>(cells + 1);
  for (std::uint32_t row = 0; row < static_cast<std::uint32_t>(cells); ++row) {
    for (std::uint32_t col = 0; col < static_cast<std::uint32_t>(cells); ++col) {
      // Vertices lie row by row, and neighbouring cells share them. With 2 cells the stride is 3,
      // so the cell at row 1, column 0 uses 3, 6, 7 and 4.
      const std::uint32_t i = row * stride + col;
      b.triangle(i, i + stride, i + stride + 1, up);
      b.triangle(i, i + stride + 1, i + 1, up);
    }
  }
  return b.finish();
}

std::shared_ptr<Mesh> quad(float width, float height, const Vec4& color) {
  Builder b;
  b.color = color;
  const float x = safeSize(width) * 0.5f, y = safeSize(height) * 0.5f;
  // All corners have z = 0, so finish takes the upright branch and uv2 follows x and y.
  b.quad(Vec3(-x, -y, 0), Vec3(-x, y, 0), Vec3(x, y, 0), Vec3(x, -y, 0), Vec3(0, 0, -1));
  return b.finish();
}

std::shared_ptr<Mesh> extrude(const std::vector<Vec2>& outlineIn, float height, const Vec4& color,
                              bool bottomCap) {
  Builder b;
  b.color = color;
  std::vector<Vec2> outline = cleanOutline(outlineIn);
  // Too few points or almost no area would leave nothing to raise, so the result is a mesh without
  // geometry, not a null pointer.
  if (outline.size() < 3 || std::fabs(signedArea(outline)) < 1e-9f) {
    return std::make_shared<Mesh>();
  }
  // Counter-clockwise (x right, z up) from here on: the outside of each edge is on its right.
  if (signedArea(outline) < 0) std::reverse(outline.begin(), outline.end());
  const float h = safeSize(height);
  const std::size_t n = outline.size();
  float perimeter = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const Vec2 &p = outline[i], &q = outline[(i + 1) % n];
    const Vec2 e = q - p;
    const float len = glm::length(e);
    if (len < 1e-6f) continue;
    // Turns the edge direction a quarter to the right. For the edge (0,0) to (1,0) this gives (0,
    // 0, -1), away from an interior that lies towards +z.
    const Vec3 out(e.y / len, 0, -e.x / len);
    // The u coordinate continues along the walls in outline units: after a first wall 4 long, the
    // second starts at u = 4.
    auto a = b.add(Vec3(p.x, 0, p.y), out, {perimeter, 0});
    auto c = b.add(Vec3(p.x, h, p.y), out, {perimeter, h});
    auto d = b.add(Vec3(q.x, h, q.y), out, {perimeter + len, h});
    auto e0 = b.add(Vec3(q.x, 0, q.y), out, {perimeter + len, 0});
    b.triangle(a, c, d, out);
    b.triangle(a, d, e0, out);
    perimeter += len;
  }
  // Must use the cleaned, reoriented outline, since its indices are applied to cap vertices added
  // in that same order. Both caps reuse the list, and b.triangle flips the winding for the bottom
  // one.
  const std::vector<std::uint32_t> tris = triangulate(outline);
  for (int cap = 0; cap < (bottomCap ? 2 : 1); ++cap) {
    const float y = cap == 0 ? h : 0;
    const Vec3 n(0, cap == 0 ? 1.0f : -1.0f, 0);
    const auto base = static_cast<std::uint32_t>(b.vertices.size());
    for (const Vec2& p : outline) b.add(Vec3(p.x, y, p.y), n, p);
    for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
      b.triangle(base + tris[i], base + tris[i + 1], base + tris[i + 2], n);
    }
  }
  return b.finish();
}

std::shared_ptr<Mesh> merge(const std::vector<BatchPart>& parts) {
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;
  for (const BatchPart& part : parts) {
    if (!part.mesh) continue;
    const Mat4& m = part.transform;
    // The inverse transpose keeps normals perpendicular to their surface when the scale differs
    // between axes; the plain matrix would tilt them.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(m)));
    // A negative determinant means the matrix mirrors the part, which reverses the corner order;
    // swapping the last two indices below restores it.
    const bool mirrored = glm::determinant(glm::mat3(m)) < 0;
    // Shifts the part's indices past the vertices already merged: after a first part of 24
    // vertices, index 5 becomes 29.
    const auto base = static_cast<std::uint32_t>(vertices.size());
    // Works on copies, so the source mesh stays as it was. A mesh whose geometry was released
    // reads empty here and adds nothing.
    for (Vertex v : part.mesh->vertices()) {
      v.position = Vec3(m * Vec4(v.position, 1));
      const Vec3 n = normalMatrix * v.normal;
      const float len = glm::length(n);
      if (len > 1e-12f) v.normal = n / len;
      v.color *= part.tint;
      vertices.push_back(v);
    }
    const auto& src = part.mesh->indices();
    for (std::size_t i = 0; i + 2 < src.size(); i += 3) {
      if (mirrored) {
        indices.insert(indices.end(), {base + src[i], base + src[i + 2], base + src[i + 1]});
      } else {
        indices.insert(indices.end(), {base + src[i], base + src[i + 1], base + src[i + 2]});
      }
    }
  }
  auto mesh = std::make_shared<Mesh>(std::move(vertices), std::move(indices));
  // Replaces the uv2 copied from the parts, so that coordinates span the whole batch instead of
  // restarting for each part.
  Builder::assignFootprintUv2(*mesh);
  return mesh;
}

}  // namespace platform::meshes
