/*
 * Works out sky and sun visibility for light-map texels on the CPU and keeps the result in a file.
 * Meshes are added to the atlas first, which gives each face a cell and writes its coordinates;
 * the atlas then yields one sample per texel, and the bake casts rays from those samples through a
 * grid of boxes. The grid is only read once built, so the worker threads share it without locks.
 * The cache stands apart from this: it runs whatever bake function it is given when the file does
 * not match the key and size.
 */
#include "platform/render/light_bake.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <fstream>
#include <system_error>
#include <thread>

#include "platform/core/log.h"

namespace platform {

// --- Occluders --------------------------------------------------------------------------------

OccluderGrid::OccluderGrid(std::vector<BakeBox> boxes, float cell_m)
    : boxes_(std::move(boxes)), cell_(std::max(cell_m, 1.0f)) {
  // With no boxes the grid stays at zero columns and rows, so cellAt() returns null for any cell
  // and topAt() answers 0.
  if (boxes_.empty()) return;
  Vec2 lo(1e30f), hi(-1e30f);
  for (const BakeBox& b : boxes_) {
    lo = glm::min(lo, Vec2(b.min.x, b.min.z));
    hi = glm::max(hi, Vec2(b.max.x, b.max.z));
    top_ = std::max(top_, b.max.y);
  }
  origin_ = lo;
  // The extra column holds a box edge lying exactly on the far border: 32 m of boxes in 16 m cells
  // gives 3 columns, and an edge at 32 m falls in column 2.
  columns_ = std::max(1, static_cast<int>(std::ceil((hi.x - lo.x) / cell_)) + 1);
  rows_ = std::max(1, static_cast<int>(std::ceil((hi.y - lo.y) / cell_)) + 1);
  cells_.resize(static_cast<std::size_t>(columns_) * rows_);
  for (std::size_t i = 0; i < boxes_.size(); ++i) {
    const BakeBox& b = boxes_[i];
    // Truncation is enough here because no box starts before the origin, so the quotients are not
    // negative. A box is listed in each cell its footprint touches.
    const int x0 = static_cast<int>((b.min.x - lo.x) / cell_);
    const int x1 = static_cast<int>((b.max.x - lo.x) / cell_);
    const int z0 = static_cast<int>((b.min.z - lo.y) / cell_);
    const int z1 = static_cast<int>((b.max.z - lo.y) / cell_);
    for (int z = z0; z <= z1; ++z) {
      for (int x = x0; x <= x1; ++x) {
        cells_[static_cast<std::size_t>(z) * columns_ + x].push_back(static_cast<int>(i));
      }
    }
  }
}

const std::vector<int>* OccluderGrid::cellAt(int cx, int cz) const {
  if (cx < 0 || cz < 0 || cx >= columns_ || cz >= rows_) return nullptr;
  return &cells_[static_cast<std::size_t>(cz) * columns_ + cx];
}

namespace {

// Entry distance of the ray into the box (0 when it starts inside), or -1 when it misses.
float slab(const BakeBox& b, const Vec3& o, const Vec3& inv, float maxT) {
  // Starting t0 at 0 makes a ray that begins inside the box report 0, and starting t1 at maxT
  // drops boxes beyond the range.
  float t0 = 0, t1 = maxT;
  for (int a = 0; a < 3; ++a) {
    float n = (b.min[a] - o[a]) * inv[a];
    float f = (b.max[a] - o[a]) * inv[a];
    // A negative direction meets the max face first, so the two distances are swapped to keep n as
    // the entry.
    if (n > f) std::swap(n, f);
    // A ray parallel to a slab and outside it gives inf/-inf or NaN: reject it either way.
    if (!(f >= t0) || !(n <= t1)) return -1;
    t0 = std::max(t0, n);
    t1 = std::min(t1, f);
  }
  return t0 <= t1 ? t0 : -1;
}

}  // namespace

float OccluderGrid::hit(const Vec3& o, const Vec3& d, float maxDistance) const {
  // A return of -1 means nothing was hit; 0 is a real hit, so callers have to test the sign and
  // not for zero.
  if (boxes_.empty() || maxDistance <= 0) return -1;
  // Nothing stands above the highest top or below the ground.
  if (d.y > 1e-6f) maxDistance = std::min(maxDistance, (top_ - o.y) / d.y);
  // The ground is y = 0: a ray from 3 m up with d.y = -0.5 is cut at 6 m.
  if (d.y < -1e-6f) maxDistance = std::min(maxDistance, -o.y / d.y);
  // A ray that starts above the highest top and climbs gets a negative limit from the cut above
  // and ends here.
  if (maxDistance <= 0) return -1;
  const Vec3 inv(1.0f / d.x, 1.0f / d.y, 1.0f / d.z);
  // The ray in pieces a cell long, nearest first; each piece tests the boxes of the cells its
  // footprint covers, so the first piece that hits holds the nearest hit.
  const int pieces = std::max(1, static_cast<int>(std::ceil(maxDistance / cell_)));
  // A 40 m ray over 16 m cells makes 3 pieces of about 13.3 m, so a piece is never longer than a
  // cell and covers few of them.
  for (int p = 0; p < pieces; ++p) {
    const float ta = maxDistance * p / pieces, tb = maxDistance * (p + 1) / pieces;
    const Vec3 a = o + d * ta, b = o + d * tb;
    // Rays may start or leave outside the grid, so this needs floor: a cast would turn -0.5 into
    // column 0. The loops below clamp the range, which also keeps cellAt() from returning null.
    const int x0 = static_cast<int>(std::floor((std::min(a.x, b.x) - origin_.x) / cell_));
    const int x1 = static_cast<int>(std::floor((std::max(a.x, b.x) - origin_.x) / cell_));
    const int z0 = static_cast<int>(std::floor((std::min(a.z, b.z) - origin_.y) / cell_));
    const int z1 = static_cast<int>(std::floor((std::max(a.z, b.z) - origin_.y) / cell_));
    float best = -1;
    for (int z = std::max(z0, 0); z <= std::min(z1, rows_ - 1); ++z) {
      for (int x = std::max(x0, 0); x <= std::min(x1, columns_ - 1); ++x) {
        for (int i : *cellAt(x, z)) {
          // The test runs over the whole ray and not just this piece, so a box that reaches into
          // these cells can report a hit further on.
          const float t = slab(boxes_[static_cast<std::size_t>(i)], o, inv, maxDistance);
          if (t >= 0 && (best < 0 || t < best)) best = t;
        }
      }
    }
    // With pieces ending at 16 and 32 m, a hit at 20 m found in the first piece has to wait, since
    // a box in a later cell might be hit at 18 m.
    if (best >= 0 && best <= tb) return best;
    // A hit beyond this piece is confirmed (or beaten) by a later piece.
  }
  return -1;
}

float OccluderGrid::topAt(float x, float z) const {
  const auto* cell = cellAt(static_cast<int>(std::floor((x - origin_.x) / cell_)),
                            static_cast<int>(std::floor((z - origin_.y) / cell_)));
  float top = 0;
  if (!cell) return top;
  for (int i : *cell) {
    const BakeBox& b = boxes_[static_cast<std::size_t>(i)];
    // A cell also lists boxes that cover only part of it, so the footprint is checked against the
    // point itself; edges count as inside.
    if (x >= b.min.x && x <= b.max.x && z >= b.min.z && z <= b.max.z) top = std::max(top, b.max.y);
  }
  return top;
}

// --- Visibility -------------------------------------------------------------------------------

namespace {

// Cosine-weighted directions over the hemisphere around +Z, spread on a golden-angle spiral:
// the same pattern for every sample, so neighbouring texels agree and no noise shows.
std::vector<Vec3> hemisphere(int count) {
  std::vector<Vec3> out;
  const float golden = 2.39996323f;
  for (int i = 0; i < count; ++i) {
    // The square root spreads the points evenly over the unit disc, and lifting them onto the
    // hemisphere gives the cosine weighting, so callers can take a plain average. With 16 rays the
    // first has r = 0.18 and z = 0.98, the last r = 0.98 and z = 0.18.
    const float r = std::sqrt((i + 0.5f) / count);
    const float a = golden * i;
    out.emplace_back(r * std::cos(a), r * std::sin(a), std::sqrt(std::max(0.0f, 1 - r * r)));
  }
  return out;
}

std::uint8_t toByte(float v) {
  // Adding 0.5 before the cast rounds to the nearest step: 0.5 becomes 128.
  return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace

// Where over a texel the sun is looked for, in texels from its centre: a rotated grid, so an
// edge at any angle crosses the four at different places.
constexpr Vec2 kSunTaps[4] = {
    {-0.125f, -0.375f}, {0.375f, -0.125f}, {0.125f, 0.375f}, {-0.375f, 0.125f}};

std::vector<std::uint8_t> bakeVisibility(const std::vector<BakeSample>& samples,
                                         const OccluderGrid& occluders,
                                         const BakeOptions& options) {
  const std::size_t channels = 1 + options.sunDirections.size();
  // The 255 fill is what unused samples, and suns behind a face, keep: the loops below skip them
  // without writing.
  std::vector<std::uint8_t> out(samples.size() * channels, 255);
  const std::vector<Vec3> rays = hemisphere(std::max(1, options.skyRays));
  std::vector<Vec3> toSun;
  // The options give the way light travels, while the rays have to run from the surface back
  // towards the sun.
  for (const Vec3& s : options.sunDirections) toSun.push_back(-glm::normalize(s));
  auto work = [&](std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
      const BakeSample& s = samples[i];
      if (!s.used) continue;
      const Vec3 n = glm::normalize(s.normal);
      const Vec3 o = s.position + n * options.surfaceOffset_m;
      // A frame around the normal for the hemisphere pattern.
      const Vec3 helper = std::abs(n.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
      // The helper is never nearly parallel to n, so the cross product has a length that can be
      // normalized.
      const Vec3 tx = glm::normalize(glm::cross(helper, n));
      const Vec3 ty = glm::cross(n, tx);
      float occlusion = 0;
      for (const Vec3& r : rays) {
        const Vec3 d = tx * r.x + ty * r.y + n * r.z;
        const float t = occluders.hit(o, d, options.skyReach_m);
        // Darkening fades linearly with distance: with a 30 m reach, a box at 15 m counts half and
        // one at 30 m nothing. Four of 16 rays hitting at 15 m give 1 - 2/16 = 0.875, stored as
        // 223.
        if (t >= 0) occlusion += 1 - t / options.skyReach_m;
      }
      std::uint8_t* dst = &out[i * channels];
      dst[0] = toByte(1 - occlusion / static_cast<float>(rays.size()));
      // A sample without spans is a lone point, where the four taps would coincide, so one ray
      // from its centre decides.
      const bool spread = glm::dot(s.spanU, s.spanU) + glm::dot(s.spanV, s.spanV) > 0;
      for (std::size_t k = 0; k < toSun.size(); ++k) {
        // A face turned from the sun is in its own shadow; the lighting handles that.
        if (glm::dot(n, toSun[k]) <= 0) continue;
        if (!spread) {
          dst[1 + k] = occluders.hit(o, toSun[k], 1e4f) < 0 ? 255 : 0;
          continue;
        }
        int seen = 0, lit = 0;
        for (const Vec2& tap : kSunTaps) {
          const Vec3 p = o + s.spanU * tap.x + s.spanV * tap.y;
          // Inside a box (ground by a wall): that part of the texel is never seen.
          if (occluders.topAt(p.x, p.z) > p.y) continue;
          ++seen;
          if (occluders.hit(p, toSun[k], 1e4f) < 0) ++lit;
        }
        // Each tap lies inside a box, so there is no share to take and a division by zero is
        // avoided; the centre ray decides instead.
        if (seen == 0) {
          dst[1 + k] = occluders.hit(o, toSun[k], 1e4f) < 0 ? 255 : 0;
        } else {
          // Only taps outside boxes count: 3 lit of 4 store 191, while 2 lit of 3, with one tap
          // inside a wall, store 170.
          dst[1 + k] = toByte(static_cast<float>(lit) / static_cast<float>(seen));
        }
      }
    }
  };
  // hardware_concurrency() may return 0 when the count is unknown; the inner max keeps the upper
  // limit at 1 or more.
  const int threads = std::clamp(
      options.threads, 1, std::max(1, static_cast<int>(std::thread::hardware_concurrency())));
  if (threads == 1 || samples.size() < 4096) {
    work(0, samples.size());
    return out;
  }
  std::vector<std::thread> pool;
  // Interleaved blocks: the dense parts of the city spread over every thread.
  const std::size_t block = 2048;
  std::atomic<std::size_t> next{0};
  for (int t = 0; t < threads; ++t) {
    pool.emplace_back([&] {
      for (;;) {
        // Each fetch_add hands out a different range, and a worker writes only the bytes of its
        // own samples, so the output needs no lock. The counter runs past the end, which is how
        // the workers learn to stop.
        const std::size_t from = next.fetch_add(block);
        if (from >= samples.size()) return;
        work(from, std::min(samples.size(), from + block));
      }
    });
  }
  for (auto& t : pool) t.join();
  return out;
}

// --- Atlas ------------------------------------------------------------------------------------

LightmapAtlas::LightmapAtlas(int width, int cellTexels, int bigCellTexels, float bigCell_m)
    : width_(std::max(width, 8)),
      cell_(std::clamp(cellTexels, 2, width_)),
      bigCell_(std::clamp(bigCellTexels, cell_, width_)),
      bigCell_m_(bigCell_m) {}

// Cells fill a shelf from left to right. The first call also opens a shelf, because rowHeight_ is
// still 0 and differs from any size. In a 1024 wide atlas a shelf takes 256 cells of 4 texels, and
// the next one starts 4 rows higher. A cell must not be wider than the atlas, which the
// constructor's clamps ensure.
void LightmapAtlas::place(int size, int& x, int& y) {
  if (cursorX_ + size > width_ || size != rowHeight_) {
    // A new shelf: one cell size per shelf keeps the rows full.
    cursorY_ += rowHeight_;
    cursorX_ = 0;
    rowHeight_ = size;
  }
  x = cursorX_;
  y = cursorY_;
  cursorX_ += size;
}

// Finds the faces, sorts them by cell size, then places each and writes its coordinates. Since uv2
// lives in the vertex, faces must not share vertices across cells, or the later face overwrites
// the earlier one's coordinates.
void LightmapAtlas::add(Mesh& mesh) {
  std::vector<Vertex>& v = mesh.mutableVertices();
  const std::vector<std::uint32_t>& idx = mesh.indices();
  const std::size_t tris = idx.size() / 3;
  struct Pending {
    std::size_t tri;
    bool pair;
    int size;
  };
  std::vector<Pending> faces;
  auto longest = [&](std::size_t t) {
    const Vec3& a = v[idx[t * 3]].position;
    const Vec3& b = v[idx[t * 3 + 1]].position;
    const Vec3& c = v[idx[t * 3 + 2]].position;
    return std::max({glm::distance(a, b), glm::distance(b, c), glm::distance(c, a)});
  };
  // Corners are matched by position and not by index, since the two halves of a quad may have
  // their own copies of the shared vertices. Exactly two must match, and the normals may differ by
  // about 2.5 degrees at most.
  auto shared = [&](std::size_t t, std::size_t u) {
    int same = 0;
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) {
        if (glm::distance(v[idx[t * 3 + i]].position, v[idx[u * 3 + j]].position) < 1e-4f) ++same;
      }
    }
    return same == 2 && glm::dot(v[idx[t * 3]].normal, v[idx[u * 3]].normal) > 0.999f;
  };
  // Only neighbours in the index list can pair, so both triangles of a quad must follow each other
  // there.
  for (std::size_t t = 0; t < tris; ++t) {
    const bool pair = t + 1 < tris && shared(t, t + 1);
    const float len = pair ? std::max(longest(t), longest(t + 1)) : longest(t);
    // The diagonal counts as an edge: a 10 m square quad measures 14.14 m and so passes a 14 m
    // limit.
    faces.push_back({t, pair, len > bigCell_m_ ? bigCell_ : cell_});
    if (pair) ++t;
  }
  // Big cells first, so each shelf holds one size.
  std::stable_sort(faces.begin(), faces.end(),
                   [](const Pending& a, const Pending& b) { return a.size > b.size; });
  for (const Pending& f : faces) {
    Cell c{};
    c.size = f.size;
    c.pair = f.pair;
    place(f.size, c.x, c.y);
    // Corners sit on the centres of the outermost texels, 0.5 to 3.5 in a cell of 4, so bilinear
    // filtering inside the face never reads a neighbouring cell.
    const float lo = 0.5f, hi = f.size - 0.5f;
    auto uvAt = [&](Vec2 corner) {
      return Vec2(c.x + lo + corner.x * (hi - lo), c.y + lo + corner.y * (hi - lo));
    };
    const std::uint32_t* a = &idx[f.tri * 3];
    c.normal = v[a[0]].normal;
    if (!f.pair) {
      c.s0 = v[a[0]].position;
      c.u0 = v[a[1]].position;
      c.s1 = v[a[2]].position;
      c.u1 = c.s0;
      v[a[0]].uv2 = uvAt({0, 0});
      v[a[1]].uv2 = uvAt({1, 0});
      v[a[2]].uv2 = uvAt({1, 1});
    } else {
      const std::uint32_t* b = &idx[(f.tri + 1) * 3];
      // The corner of each triangle the other lacks; the shared two are the diagonal.
      auto lone = [&](const std::uint32_t* t, const std::uint32_t* other) {
        for (int i = 0; i < 3; ++i) {
          bool found = false;
          for (int j = 0; j < 3; ++j) {
            if (glm::distance(v[t[i]].position, v[other[j]].position) < 1e-4f) found = true;
          }
          if (!found) return i;
        }
        return 0;
      };
      // For a = (p0, p1, p2) and b = (p0, p2, p3) the lone corners are p1 and p3; s0 becomes p2
      // and s1 becomes p0, the ends of the diagonal.
      const int ia = lone(a, b), ib = lone(b, a);
      const Vec3 s0 = v[a[(ia + 1) % 3]].position, s1 = v[a[(ia + 2) % 3]].position;
      c.s0 = s0;
      c.s1 = s1;
      c.u0 = v[a[ia]].position;
      c.u1 = v[b[ib]].position;
      auto map = [&](std::uint32_t vi) {
        const Vec3& p = v[vi].position;
        if (glm::distance(p, s0) < 1e-4f) return uvAt({0, 0});
        if (glm::distance(p, s1) < 1e-4f) return uvAt({1, 1});
        if (glm::distance(p, c.u0) < 1e-4f) return uvAt({1, 0});
        return uvAt({0, 1});
      };
      for (int i = 0; i < 3; ++i) {
        v[a[i]].uv2 = map(a[i]);
        v[b[i]].uv2 = map(b[i]);
      }
    }
    cells_.push_back(c);
  }
  mesh.markChanged();
}

// Rounds up to whole fours, so 12 rows stay 12 and 13 become 16; an empty atlas still reports 4.
int LightmapAtlas::height() const {
  const int used = cursorY_ + rowHeight_;
  return std::max(4, (used + 3) / 4 * 4);
}

// The height grows as meshes are added, so take this after the last add(); an earlier value would
// scale v wrongly.
Vec4 LightmapAtlas::scaleOffset() const {
  return {1.0f / static_cast<float>(width_), 1.0f / static_cast<float>(height()), 0, 0};
}

std::vector<BakeSample> LightmapAtlas::samples() const {
  const int h = height();
  std::vector<BakeSample> out(static_cast<std::size_t>(width_) * h);
  for (const Cell& c : cells_) {
    for (int j = 0; j < c.size; ++j) {
      for (int i = 0; i < c.size; ++i) {
        // Texel centres run from corner to corner of the face (see uvAt in add()).
        const float s = static_cast<float>(i) / static_cast<float>(c.size - 1);
        float t = static_cast<float>(j) / static_cast<float>(c.size - 1);
        Vec3 p;
        if (s >= t || !c.pair) {
          // For a lone triangle the texels past the diagonal repeat the point on it, so filtering
          // along that edge blends with light from the face itself. Where s >= t already holds,
          // this changes nothing.
          t = std::min(t, s);
          p = c.s0 + s * (c.u0 - c.s0) + t * (c.s1 - c.u0);
        } else {
          p = c.s0 + t * (c.u1 - c.s0) + s * (c.s1 - c.u1);
        }
        BakeSample& dst = out[static_cast<std::size_t>(c.y + j) * width_ + c.x + i];
        dst.position = p;
        dst.normal = c.normal;
        dst.used = true;
        const float texels = static_cast<float>(c.size - 1);
        // One texel's step along the face: a 6 m edge in a cell of 4 gives 2 m. Both halves of a
        // pair use the first triangle's edges.
        dst.spanU = (c.u0 - c.s0) / texels;
        dst.spanV = (c.s1 - c.u0) / texels;
      }
    }
  }
  return out;
}

// --- Hash and cache ---------------------------------------------------------------------------

void ContentHash::add(const void* data, std::size_t bytes) {
  // FNV-1a over 8-byte words (the tail byte by byte): the city's samples are tens of MB.
  const auto* p = static_cast<const unsigned char*>(data);
  std::size_t i = 0;
  for (; i + 8 <= bytes; i += 8) {
    std::uint64_t w;
    // Copying the word out works for data of any alignment.
    std::memcpy(&w, p + i, 8);
    h_ ^= w;
    h_ *= 1099511628211ull;
  }
  // The split into calls is part of the hash: a Vec3 is one word and four single bytes, so the
  // same floats added one by one give another value. Feed a key's content through the same calls
  // each time.
  for (; i < bytes; ++i) {
    h_ ^= p[i];
    h_ *= 1099511628211ull;
  }
}

namespace {

constexpr char kMagic[8] = {'C', 'B', 'B', 'A', 'K', 'E', '1', '\n'};

// Written and read as raw memory, so changing a field changes the file format; kMagic must change
// with it for older files to be turned away.
struct FileHeader {
  char magic[8];
  std::uint64_t key;
  std::uint64_t bytes;
  std::uint64_t checksum;
};

std::uint64_t checksumOf(const std::vector<std::uint8_t>& data) {
  ContentHash h;
  h.add(data.data(), data.size());
  return h.value();
}

// Checks the size, then the header, then the key, and only then reads and hashes the data. Each
// failure returns nothing, so the caller bakes again; a file whose size can't be read, such as a
// missing one, does so without a log line.
std::optional<std::vector<std::uint8_t>> readBake(const std::filesystem::path& file,
                                                  std::uint64_t key, std::size_t bytes) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  if (ec) return std::nullopt;
  if (size != sizeof(FileHeader) + bytes) {
    log::warning("light bake " + file.string() + ": wrong size, baking again");
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  FileHeader header{};
  in.read(reinterpret_cast<char*>(&header), sizeof header);
  if (!in || std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 || header.bytes != bytes) {
    log::warning("light bake " + file.string() + ": not a bake file, baking again");
    return std::nullopt;
  }
  if (header.key != key) {
    log::info("light bake " + file.string() + ": the city changed, baking again");
    return std::nullopt;
  }
  std::vector<std::uint8_t> data(bytes);
  in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(bytes));
  if (!in || checksumOf(data) != header.checksum) {
    log::warning("light bake " + file.string() + ": damaged, baking again");
    return std::nullopt;
  }
  return data;
}

void writeBake(const std::filesystem::path& file, std::uint64_t key,
               const std::vector<std::uint8_t>& data) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  // The temporary file sits beside the target, so the rename stays within one file system and a
  // reader doesn't meet a partly written bake under the real name.
  const std::filesystem::path temp = file.string() + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    FileHeader header{};
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.key = key;
    header.bytes = data.size();
    header.checksum = checksumOf(data);
    out.write(reinterpret_cast<const char*>(&header), sizeof header);
    out.write(reinterpret_cast<const char*>(data.data()),
              static_cast<std::streamsize>(data.size()));
    // Closing flushes what is still buffered, so a full disk shows up in the check below and not
    // after the rename.
    out.close();
    if (!out) {
      // Not kept: the next load bakes again, which is all a missing cache costs.
      log::warning("light bake " + file.string() + ": could not be written");
      std::filesystem::remove(temp, ec);
      return;
    }
  }
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    // The message has to be read before the removal, which overwrites ec.
    log::warning("light bake " + file.string() + ": could not be kept (" + ec.message() + ")");
    std::filesystem::remove(temp, ec);
  }
}

}  // namespace

CachedBake cachedBake(const std::filesystem::path& file, std::uint64_t key, std::size_t bytes,
                      const std::function<std::vector<std::uint8_t>()>& bake) {
  CachedBake result;
  if (!file.empty()) {
    if (auto data = readBake(file, key, bytes)) {
      result.data = std::move(*data);
      result.fromCache = true;
      return result;
    }
  }
  result.data = bake();
  // Forces the size the caller asked for, padding with fully lit bytes; otherwise the file written
  // next would fail the size check on the following load.
  result.data.resize(bytes, 255);
  if (!file.empty()) writeBake(file, key, result.data);
  return result;
}

}  // namespace platform
