#include "game/environment/night_lamps.h"

#include "game/environment/light_map_switcher.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"

using platform::Vec3;
using platform::Vec4;

bool sceneIsNight(const platform::Scene& scene) {
  const auto* switcher = scene.findObjectOfType<LightMapSwitcher>(true);
  if (!switcher) return false;
  // Before its first frame a switcher has not installed anything yet: what it will install.
  const LightingSet set = switcher->hasInstalled() ? switcher->installed() : switcher->startSet;
  return set == LightingSet::Night;
}

void NightLamps::start() {
  apply();
}

void NightLamps::onEnable() {
  apply();
}

void NightLamps::apply() {
  lit_ = sceneIsNight(gameObject().scene());
  for (const auto& h : nightOnly) {
    if (auto* o = h.get()) o->setActive(lit_);
  }
}

namespace {

// A triangle fan strip from the near edge to the far one, the far corners faded to nothing.
void pool(std::vector<platform::Vertex>& v, std::vector<std::uint32_t>& idx, Vec3 nearL, Vec3 nearR,
          Vec3 farL, Vec3 farR, float nearAlpha, float farAlpha) {
  const auto base = static_cast<std::uint32_t>(v.size());
  auto add = [&](Vec3 p, float a) {
    platform::Vertex x;
    x.position = p;
    x.normal = {0, 1, 0};
    x.color = Vec4(1, 1, 1, a);
    v.push_back(x);
  };
  add(nearL, nearAlpha);
  add(nearR, nearAlpha);
  add(farR, farAlpha);
  add(farL, farAlpha);
  // Clockwise seen from above (front faces run clockwise, see mesh.h).
  idx.insert(idx.end(), {base, base + 3, base + 2, base, base + 2, base + 1});
}

constexpr float kLift_m = 0.02f;

}  // namespace

std::shared_ptr<platform::Mesh> headBeamMesh(float halfWidth_m, float front_m, float reach_m) {
  std::vector<platform::Vertex> v;
  std::vector<std::uint32_t> idx;
  const float y = kLift_m;
  const float mid = front_m + reach_m * 0.4f;
  // Bright near the car, widening and fading along the road.
  pool(v, idx, {-halfWidth_m, y, front_m}, {halfWidth_m, y, front_m}, {-halfWidth_m * 1.8f, y, mid},
       {halfWidth_m * 1.8f, y, mid}, 0.55f, 0.3f);
  pool(v, idx, {-halfWidth_m * 1.8f, y, mid}, {halfWidth_m * 1.8f, y, mid},
       {-halfWidth_m * 2.6f, y, front_m + reach_m}, {halfWidth_m * 2.6f, y, front_m + reach_m},
       0.3f, 0.0f);
  auto m = std::make_shared<platform::Mesh>(std::move(v), std::move(idx));
  m->setName("Head Beam");
  return m;
}

std::shared_ptr<platform::Mesh> tailGlowMesh(float halfWidth_m, float back_m) {
  std::vector<platform::Vertex> v;
  std::vector<std::uint32_t> idx;
  const float y = kLift_m;
  pool(v, idx, {halfWidth_m, y, back_m}, {-halfWidth_m, y, back_m},
       {halfWidth_m * 1.3f, y, back_m - 1.6f}, {-halfWidth_m * 1.3f, y, back_m - 1.6f}, 0.22f,
       0.0f);
  auto m = std::make_shared<platform::Mesh>(std::move(v), std::move(idx));
  m->setName("Tail Glow");
  return m;
}
