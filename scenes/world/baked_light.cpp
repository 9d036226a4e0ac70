#include "scenes/world/baked_light.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>
#include <unordered_map>

#include "platform/core/log.h"

namespace scenes::world {

namespace {

LightBakeConfig& config() {
  static LightBakeConfig c;
  return c;
}

// Bumped whenever the bake's maths change, so an old file is not taken for a new one.
constexpr std::uint64_t kBakeVersion = 4;
constexpr int kChannels = 4;  // sky, day sun, moon, snow sun
constexpr float kLampRadius_m = 7.0f;
constexpr float kLampHeight_m = 5.0f;

std::vector<platform::BakeSample> groundSamples(const GroundFrame& f, int n,
                                                const platform::OccluderGrid& grid) {
  std::vector<platform::BakeSample> out(static_cast<std::size_t>(n) * n);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      const float wx = f.min.x + (x + 0.5f) / n * f.size.x;
      const float wz = f.min.y + (y + 0.5f) / n * f.size.y;
      // Where a building stands, the texel lights its roof: the snow on the roofs samples the
      // same texel as the ground under them.
      platform::BakeSample& s = out[static_cast<std::size_t>(y) * n + x];
      s.position = {wx, grid.topAt(wx, wz), wz};
      s.normal = {0, 1, 0};
      s.used = true;
      s.spanU = {f.size.x / n, 0, 0};
      s.spanV = {0, 0, f.size.y / n};
    }
  }
  return out;
}

// Lamp feet by square cell, so a texel looks only at the lamps that can reach it.
class LampGrid {
 public:
  explicit LampGrid(const std::vector<Vec3>& lamps) {
    for (const Vec3& l : lamps) cells_[key(cellOf(l.x), cellOf(l.z))].push_back(l);
  }
  template <class F>
  void near(const Vec3& p, F&& f) const {
    const int cx = cellOf(p.x), cz = cellOf(p.z);
    for (int z = cz - 1; z <= cz + 1; ++z) {
      for (int x = cx - 1; x <= cx + 1; ++x) {
        auto it = cells_.find(key(x, z));
        if (it == cells_.end()) continue;
        for (const Vec3& l : it->second) f(l);
      }
    }
  }

 private:
  static constexpr float kCell = 10.0f;  // over the reach of a lamp's light
  static int cellOf(float v) { return static_cast<int>(std::floor(v / kCell)); }
  static std::int64_t key(int x, int z) {
    return (static_cast<std::int64_t>(x) << 32) ^ static_cast<std::uint32_t>(z);
  }
  std::unordered_map<std::int64_t, std::vector<Vec3>> cells_;
};

// The light-map value of a texel that sees `sky` of the sky and `sunVis` of the sun.
Vec4 litTexel(const CityBakeInputs::SetLight& set, const Vec3& n, float sky, float sunVis,
              Vec3 extra) {
  // As a moving thing is lit: a hemisphere of sky light, and the sun wrapped a little round
  // the sides so no face goes black.
  const Vec3 ambient = glm::mix(set.ambientGround, set.ambientSky, n.y * 0.5f + 0.5f);
  const float wrapped = std::max((glm::dot(n, -set.sunTravel) + 0.25f) / 1.25f, 0.0f);
  // Deep corners keep a little light: bounced light the rays do not follow.
  const float skyLight = 0.25f + 0.75f * sky;
  const Vec3 rgb = ambient * set.tint * skyLight + extra * skyLight;
  return {glm::min(rgb * 0.5f, Vec3(1)), std::min(wrapped, 1.0f) * sunVis};
}

// The light-map value of one texel of a set (see baked_light.h).
Vec4 texelOf(const platform::BakeSample& s, const std::uint8_t* vis, int sunChannel,
             const CityBakeInputs::SetLight& set, const LampGrid* lamps) {
  if (!s.used) return openTexel(set, {0, 1, 0});
  const float sky = vis[0] / 255.0f;
  const float sunVis = vis[sunChannel] / 255.0f;
  const Vec3 n = s.normal;
  Vec3 lampLight(0);
  if (lamps) {
    float glow = 0;
    lamps->near(s.position, [&](const Vec3& l) {
      const Vec3 head(l.x, kLampHeight_m, l.z);
      if (n.y > 0.9f) {
        // Ground and roofs: the round pool under the head.
        const float d = glm::length(Vec2(s.position.x - l.x, s.position.z - l.z));
        if (d < kLampRadius_m && s.position.y < 1)
          glow += (1 - d / kLampRadius_m) * (1 - d / kLampRadius_m);
      } else {
        const Vec3 to = head - s.position;
        const float d = glm::length(to);
        if (d < kLampRadius_m * 1.3f && d > 1e-3f) {
          const float f = 1 - d / (kLampRadius_m * 1.3f);
          glow += f * f * std::max(0.0f, glm::dot(n, to / d));
        }
      }
    });
    lampLight = std::min(glow, 1.0f) * kLampLight;
  }
  return litTexel(set, n, sky, sunVis, lampLight);
}

std::shared_ptr<platform::Texture> textureOf(const std::vector<platform::BakeSample>& samples,
                                             std::size_t first, int w, int h,
                                             const std::vector<std::uint8_t>& vis, int sunChannel,
                                             const CityBakeInputs::SetLight& set,
                                             const LampGrid* lamps, const char* name,
                                             platform::TextureFilter filter) {
  auto t = std::make_shared<platform::Texture>(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const std::size_t i = first + static_cast<std::size_t>(y) * w + x;
      // Rows go up as uv2's v does (the renderer uploads row 0 as v = 0).
      t->setPixel(x, y, texelOf(samples[i], &vis[i * kChannels], sunChannel, set, lamps));
    }
  }
  t->name = name;
  t->wrap = platform::TextureWrap::Clamp;
  t->filter = filter;
  t->markChanged();
  return t;
}

}  // namespace

Vec4 openTexel(const CityBakeInputs::SetLight& set, const Vec3& normal) {
  return litTexel(set, normal, 1, 1, Vec3(0));
}

void setLightBake(LightBakeConfig c) {
  config() = std::move(c);
}

const LightBakeConfig& lightBake() {
  return config();
}

CityBake bakeCityLight(CityBakeInputs& in, const LightBakeConfig& cfg) {
  const auto t0 = std::chrono::steady_clock::now();
  CityBake out;
  const platform::OccluderGrid grid(in.buildings);
  const int n = std::clamp(cfg.groundSize, 8, 2048);

  platform::LightmapAtlas atlas(1024);
  for (const auto& m : in.walls) {
    if (m) atlas.add(*m);
  }
  out.atlasScaleOffset = atlas.scaleOffset();

  std::vector<platform::BakeSample> samples = groundSamples(in.cityFrame, n, grid);
  {
    auto highway = groundSamples(in.highwayFrame, n, grid);
    samples.insert(samples.end(), highway.begin(), highway.end());
    auto walls = atlas.samples();
    samples.insert(samples.end(), walls.begin(), walls.end());
  }
  platform::BakeOptions options;
  options.sunDirections = {in.day.sunTravel, in.night.sunTravel, in.snow.sunTravel};
  options.threads = cfg.threads;

  platform::ContentHash key;
  key.add(kBakeVersion);
  key.add(static_cast<std::uint64_t>(n));
  key.add(static_cast<std::uint64_t>(options.skyRays));
  key.add(options.skyReach_m);
  for (const Vec3& s : options.sunDirections) key.add(s);
  for (const platform::BakeBox& b : in.buildings) {
    key.add(b.min);
    key.add(b.max);
  }
  for (const platform::BakeSample& s : samples) {
    if (!s.used) continue;
    key.add(s.position);
    key.add(s.normal);
  }

  const std::filesystem::path file =
      cfg.cacheFolder.empty() ? std::filesystem::path{} : cfg.cacheFolder / kLightBakeFile;
  platform::CachedBake vis =
      platform::cachedBake(file, key.value(), samples.size() * kChannels,
                           [&] { return platform::bakeVisibility(samples, grid, options); });
  out.fromCache = vis.fromCache;

  const std::size_t ground = static_cast<std::size_t>(n) * n;
  const LampGrid cityLamps(in.cityLamps), hwLamps(in.highwayLamps);
  using F = platform::TextureFilter;
  auto set = [&](const CityBakeInputs::SetLight& light, int channel, const char* name) {
    std::vector<std::shared_ptr<platform::Texture>> maps;
    const std::string base = std::string("City Lightmap ") + name;
    maps.push_back(textureOf(samples, 0, n, n, vis.data, channel, light,
                             light.lamps ? &cityLamps : nullptr, (base + " Ground").c_str(),
                             F::Linear));
    maps.push_back(textureOf(samples, ground, n, n, vis.data, channel, light,
                             light.lamps ? &hwLamps : nullptr, (base + " Highway").c_str(),
                             F::Linear));
    // The atlas: no mipmaps, which would mix neighbouring faces' cells.
    maps.push_back(textureOf(samples, 2 * ground, atlas.width(), atlas.height(), vis.data, channel,
                             light, light.lamps ? &cityLamps : nullptr, (base + " Walls").c_str(),
                             F::Bilinear));
    return maps;
  };
  // The three sets are independent: one thread each.
  {
    std::thread night([&] { out.night = set(in.night, 2, "Night"); });
    std::thread snow([&] { out.snow = set(in.snow, 3, "Snow"); });
    out.day = set(in.day, 1, "Day");
    night.join();
    snow.join();
  }
  out.milliseconds =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  platform::log::info(std::string("light bake: ") + (out.fromCache ? "from the cache" : "baked") +
                      ", " + std::to_string(samples.size()) + " texels, " +
                      std::to_string(static_cast<int>(out.milliseconds)) + " ms");
  return out;
}

}  // namespace scenes::world
