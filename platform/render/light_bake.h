#pragma once
// Baked light for static geometry, worked out once on the CPU so no static mesh pays for it per
// frame. The bake answers two questions for every light-map texel (a "sample": a point on a
// surface and its normal): how much of the sky it sees, and whether the sun reaches it. Both
// come from rays against boxes (the city's buildings are boxes to a light ray); what a set then
// makes of them (tints, lamp pools) is cheap and left to the caller.
//
// Light-map atlas: a static mesh made of flat faces gets its own light-map coordinates, a
// square cell of texels per face (the two triangles of a quad share one cell), packed into a
// texture of a fixed width. Cells do not touch each other's texels, so bilinear filtering never
// bleeds one face's light into another's.
//
// Plain data and plain threads: no graphics context is needed, and a test bakes a small scene.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/mesh.h"

namespace platform {

struct BakeBox {
  Vec3 min{0}, max{0};
};

// Boxes in a grid of square columns over the ground plane, for ray queries.
class OccluderGrid {
 public:
  explicit OccluderGrid(std::vector<BakeBox> boxes, float cell_m = 16);
  // Distance along the unit direction to the first box within maxDistance, or -1.
  float hit(const Vec3& origin, const Vec3& direction, float maxDistance) const;
  // Height of the highest box top over the ground point, or 0 when no box stands there.
  float topAt(float x, float z) const;
  float highestTop() const { return top_; }
  const std::vector<BakeBox>& boxes() const { return boxes_; }

 private:
  const std::vector<int>* cellAt(int cx, int cz) const;
  std::vector<BakeBox> boxes_;
  std::vector<std::vector<int>> cells_;
  Vec2 origin_{0};
  int columns_ = 0, rows_ = 0;
  float cell_ = 16;
  float top_ = 0;
};

// A point to light: where, and which way the surface faces. Unused texels have used = false.
struct BakeSample {
  Vec3 position{0};
  Vec3 normal{0, 1, 0};
  bool used = false;
  // The texel's extent along the surface, one texel each way (zero for a lone point). The sun
  // is looked for from four points spread over it, so where a shadow's edge crosses the
  // texel it is partly lit: the edge runs smooth instead of stepping from texel to texel.
  Vec3 spanU{0}, spanV{0};
};

struct BakeOptions {
  int skyRays = 16;
  // Boxes further than this along a sky ray do not darken; nearer ones darken the more the
  // nearer they are, so corners and alleys are darkest.
  float skyReach_m = 30;
  // The ways sunlight travels (unit vectors, pointing down), one visibility channel each.
  std::vector<Vec3> sunDirections;
  // Rays start this far off the surface, clear of the box they lie on.
  float surfaceOffset_m = 0.06f;
  int threads = 4;
};

// Per sample, 1 + sunDirections.size() bytes: sky visibility, then each sun's, 0..255 (the
// share of the texel's points the sun reaches; points of it inside a box do not count).
// Unused samples read fully lit.
std::vector<std::uint8_t> bakeVisibility(const std::vector<BakeSample>& samples,
                                         const OccluderGrid& occluders, const BakeOptions& options);

// Charts flat-faced meshes into one light-map atlas (see the header comment).
class LightmapAtlas {
 public:
  // width: texels across; faces whose longest edge passes bigCell_m get bigger cells.
  explicit LightmapAtlas(int width = 1024, int cellTexels = 4, int bigCellTexels = 8,
                         float bigCell_m = 14);
  // Gives the mesh's faces cells: writes uv2 in texel units (scale them with scaleOffset()) and
  // bumps the mesh's version. A mesh may be added once.
  void add(Mesh& mesh);
  int width() const { return width_; }
  int height() const;  // rows used so far, rounded up to a multiple of 4
  // The renderer's light-map scale and offset that turn the texel units into 0..1.
  Vec4 scaleOffset() const;
  // One sample per texel of the atlas, rows from the bottom (uv2's v = 0), width() * height().
  std::vector<BakeSample> samples() const;

 private:
  struct Cell {
    int x, y, size;
    Vec3 s0, u0, s1, u1, normal;  // corners (0,0) (1,0) (1,1) (0,1); u1 = s0 for a lone triangle
    bool pair;
  };
  void place(int size, int& x, int& y);
  int width_, cell_, bigCell_;
  float bigCell_m_;
  int cursorX_ = 0, cursorY_ = 0, rowHeight_ = 0;
  std::vector<Cell> cells_;
};

// A 64-bit FNV-1a style hash (over 8-byte words), for keying a bake by the content that feeds
// it.
class ContentHash {
 public:
  void add(const void* data, std::size_t bytes);
  void add(float v) { add(&v, sizeof v); }
  void add(std::uint64_t v) { add(&v, sizeof v); }
  void add(const Vec3& v) { add(&v[0], sizeof(float) * 3); }
  std::uint64_t value() const { return h_; }

 private:
  std::uint64_t h_ = 1469598103934665603ull;
};

// A bake kept in a file under the data folder, keyed by a content hash. The file holds the key,
// the size and a checksum: a file of another key, a short file or a damaged one is ignored, the
// bake redone and the file rewritten (through a temporary file, so a crash mid-write leaves no
// half file behind). An empty folder keeps nothing and always bakes.
struct CachedBake {
  std::vector<std::uint8_t> data;
  bool fromCache = false;
};
CachedBake cachedBake(const std::filesystem::path& file, std::uint64_t key, std::size_t bytes,
                      const std::function<std::vector<std::uint8_t>()>& bake);

}  // namespace platform
