/*
 * Builds the whole city into a scene: road geometry first, then buildings, furniture and light,
 * with one CityLightInputs gathering renderers, colliders and boxes along the way for the lighting
 * step at the end. A single snow accumulator runs through the build too, taking copies of the
 * ground and roofs until it is finished into the snow cover. The order matters because the ground
 * batches are moved into their meshes: whatever needs their triangles must read them before that.
 */
#include "scenes/world/city_builder.h"

#include <cmath>

#include "platform/physics/collider.h"
#include "platform/render/lod_group.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/mesh_renderer.h"
#include "scenes/world/buildings.h"
#include "scenes/world/layers.h"
#include "scenes/world/props.h"
#include "scenes/world/roads.h"

namespace scenes::world {

namespace {

using platform::GameObject;
using platform::MeshRenderer;
using platform::Transform;

constexpr Vec4 kSnow{0.93f, 0.95f, 0.98f, 1};

// Appends the source's triangles to `out`: those facing the sky turn snow white (lifted by
// `lift_m`), the rest keep their colour unless `skyOnly` leaves them out.
void snowCopy(MeshAccumulator& out, const MeshAccumulator& src, float lift_m, bool skyOnly) {
  const auto& v = src.vertices();
  const auto& idx = src.indices();
  for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
    const platform::Vertex& a = v[idx[i]];
    const platform::Vertex& b = v[idx[i + 1]];
    const platform::Vertex& c = v[idx[i + 2]];
    // The first corner's normal speaks for the whole triangle, so sources are expected to be flat
    // shaded. With unit normals 0.6 is a slope of about 53 degrees: a 45-degree roof (0.71) gets
    // snow, a wall (0) does not.
    const bool up = a.normal.y > 0.6f;
    if (!up && skyOnly) continue;
    const Vec3 lift(0, up ? lift_m : 0, 0);
    if (up) {
      out.triangle(a.position + lift, b.position + lift, c.position + lift, a.normal, kSnow);
    } else {
      // Sides are copied unlifted in their own colours, so a copy made with skyOnly off is
      // complete and can stand in for its source.
      out.triangle(a.position, b.position, c.position, a.normal, a.color, b.color, c.color);
    }
  }
}

// The city's batches are never read back or edited once built: the renderer may keep only its
// own copy.
std::shared_ptr<platform::Mesh> staticMesh(const MeshAccumulator& acc, const char* name) {
  // This overload leaves the accumulator intact: buildingsOf still reads triangle counts from its
  // batches after their meshes are made.
  auto mesh = acc.finish(name);
  mesh->setReleaseAfterUpload(true);
  return mesh;
}

std::shared_ptr<platform::Mesh> staticMesh(MeshAccumulator&& acc, const char* name) {
  auto mesh = std::move(acc).finish(name);
  mesh->setReleaseAfterUpload(true);
  return mesh;
}

MeshRenderer* batchObject(platform::Scene& scene, const char* name, Transform* parent,
                          MeshAccumulator&& acc, const std::shared_ptr<platform::Material>& mat,
                          int lightmapSlot, bool collider) {
  GameObject* o = scene.createObject(name, parent);
  if (collider) {
    auto* c = o->addComponent<platform::MeshCollider>();
    // Has to come before the move below: afterwards acc is empty and the collider would get no
    // triangles.
    c->setMesh(acc.positions(), acc.indices());
    o->setLayer(layers::kGround);
    o->setTag(layers::kGroundTag);
  }
  // The batch moves into its mesh: acc is empty from here.
  auto* r = o->addComponent<MeshRenderer>(staticMesh(std::move(acc), name), mat);
  r->lightmapIndex = lightmapSlot;
  // Ground batches lie flat: they take shadows, they cast none.
  r->castShadows = false;
  return r;
}

// Makes one level-of-detail block per lot out of merged meshes, while each building gets its own
// box collider. Roof snow goes to snowRoofs, and walls and building volumes go to light.
void buildingsOf(platform::Scene& scene, const ::world::RoadNetwork& net, Transform* parent,
                 const CityMaterials& mats, const CityBuildOptions& options, CityStats& stats,
                 MeshAccumulator& snowRoofs, CityLightInputs& light) {
  // Without lots the bounds below would keep their starting values, giving a radius of about 1.4e9
  // m.
  if (net.lots().empty()) return;
  Vec2 lo(1e9f), hi(-1e9f);
  for (const ::world::Lot& lot : net.lots()) {
    lo = glm::min(lo, lot.min);
    hi = glm::max(hi, lot.max);
  }
  const Vec2 centre = (lo + hi) * 0.5f;
  // Half the diagonal of the bounds of all lots: lots spanning 600 by 800 m give 500 m.
  const float radius = glm::length(hi - lo) * 0.5f;
  for (const ::world::Lot& lot : net.lots()) {
    const std::vector<BuildingShape> plan = planLotBuildings(lot, centre, radius);
    LotMeshes meshes;
    buildLotMeshes(plan, static_cast<std::uint32_t>(lot.id), meshes);
    // Clear of the roof by enough that depth precision still parts them at the fog's edge.
    snowCopy(snowRoofs, meshes.walls, 0.12f, true);
    GameObject* block = scene.createObject("Block " + std::to_string(lot.id), parent);
    auto part = [&](const char* name, const MeshAccumulator& acc,
                    const std::shared_ptr<platform::Material>& mat) -> platform::Ref<MeshRenderer> {
      // An empty batch makes no object and yields an empty reference, which is why the results are
      // tested before their renderers are touched.
      if (acc.empty()) return {};
      GameObject* o = scene.createObject(name, &block->transform());
      return platform::Ref<MeshRenderer>(o->addComponent<MeshRenderer>(staticMesh(acc, name), mat));
    };
    auto walls = part("Walls", meshes.walls, mats.walls);
    if (walls) light.walls.push_back(walls);
    auto lit = part("Windows Lit", meshes.windowsLit, mats.windowsLit);
    auto dark = part("Windows Dark", meshes.windowsDark, mats.windowsDark);
    // Panes lie flat on their walls: the walls cast their shadow.
    for (auto& pane : {lit, dark}) {
      if (auto* r = pane.get()) r->castShadows = false;
    }
    auto far = part("Far", meshes.far, mats.walls);
    if (far) light.walls.push_back(far);
    auto* lod = block->addComponent<platform::LodGroup>();
    // Each level applies down to its fraction. With the default options a block at 0.05 of the
    // screen height shows walls without windows, at 0.02 the plain boxes, and at 0.01 nothing.
    lod->setLevels({{options.windowsLodHeight, {walls, lit, dark}},
                    {options.farLodHeight, {walls}},
                    {options.cullLodHeight, {far}}});
    for (std::size_t i = 0; i < plan.size(); ++i) {
      const BuildingShape& b = plan[i];
      GameObject* o = scene.createObject("Building " + std::to_string(i), &block->transform());
      // On a flat roof the collider takes in the set-back top: 9 m plus 3 m gives 12 m, centred at
      // 6 m so that it stands on the ground. Under a pitched roof it ends at the top of the body.
      const float top = b.height_m + (b.pitchedRoof ? 0 : b.upperTier_m);
      o->transform().setPosition({(b.min.x + b.max.x) / 2, top / 2, (b.min.y + b.max.y) / 2});
      o->setLayer(layers::kBuildings);
      o->addComponent<platform::BoxCollider>()->setSize(
          {b.max.x - b.min.x, top, b.max.y - b.min.y});
      // Footprints are Vec2, so their y is world z. Unlike the collider, which fills the whole
      // footprint up to the top, these boxes follow the step back.
      light.buildingBoxes.push_back({{b.min.x, 0, b.min.y}, {b.max.x, b.height_m, b.max.y}});
      if (b.upperTier_m > 0) {
        // The set-back storeys on top (see buildLotMeshes).
        const Vec2 inset = (b.max - b.min) * 0.22f;
        light.buildingBoxes.push_back({{b.min.x + inset.x, b.height_m, b.min.y + inset.y},
                                       {b.max.x - inset.x, top, b.max.y - inset.y}});
      }
    }
    stats.buildings += static_cast<int>(plan.size());
    stats.buildingTriangles +=
        static_cast<std::int64_t>(meshes.walls.triangleCount() + meshes.windowsLit.triangleCount() +
                                  meshes.windowsDark.triangleCount());
    ++stats.lots;
  }
}

// Soft round pools of warm light around each lamp, in one transparent batch.
std::shared_ptr<platform::Mesh> lightPools(const std::vector<LampSpot>& lamps) {
  MeshAccumulator acc;
  // At 0.17 m the pools lie just above the default kerb height of 0.15 m, so they clear the
  // pavements as well as the roads. The lamp's own height is ignored.
  const float r = 7.0f, y = 0.17f;
  for (const LampSpot& l : lamps) {
    const Vec3 c(l.position.x, y, l.position.z);
    for (int k = 0; k < 12; ++k) {
      const float a0 = k * platform::math::kPi / 6, a1 = (k + 1) * platform::math::kPi / 6;
      // Full strength under the lamp, fading to nothing at the rim.
      acc.triangle(c, c + Vec3(std::cos(a0) * r, 0, std::sin(a0) * r),
                   c + Vec3(std::cos(a1) * r, 0, std::sin(a1) * r), {0, 1, 0}, Vec4(1),
                   Vec4(1, 1, 1, 0), Vec4(1, 1, 1, 0));
    }
  }
  return acc.finish("Night Light");
}

}  // namespace

// Runs the build steps in the order they depend on and hands back handles, materials, rig and
// counts. With an option off its step is skipped and the matching members keep their defaults.
CityObjects buildCity(platform::Scene& scene, const ::world::RoadNetwork& net,
                      const CityBuildOptions& options, const CityStyle& style) {
  CityObjects out;
  // On the heap so that the address stays the same when CityObjects is moved: the rig keeps
  // pointing into these materials.
  out.materials = std::make_unique<CityMaterials>(CityMaterials::make());
  const CityMaterials& mats = *out.materials;
  GameObject* env = scene.createObject("env");
  GameObject* highway = scene.createObject("Highway");
  out.env = env->handle();
  out.highway = highway->handle();

  RoadGeometry geo = buildRoadGeometry(net, style);
  CityLightInputs light;
  light.cityFrame = geo.cityFrame;
  light.highwayFrame = geo.highwayFrame;
  light.snowGrip = net.style().snowGrip;
  MeshAccumulator snow(geo.cityFrame);
  {
    // Grass to the horizon, just under the asphalt.
    const GroundFrame& f = geo.cityFrame;
    const GroundFrame& h = geo.highwayFrame;
    Vec2 lo = f.min, hi = f.min + f.size;
    if (h.size.x > 1) {
      lo = glm::min(lo, h.min);
      hi = glm::max(hi, h.min + h.size);
    }
    const float margin = style.dims.groundMargin_m;
    // The margin is added on both sides: a 2000 by 1000 m map with the default 1500 m becomes 5000
    // by 4000 m.
    const Vec2 size = hi - lo + Vec2(2 * margin);
    GameObject* g = scene.createObject("Ground", &env->transform());
    g->transform().setPosition({(lo.x + hi.x) / 2, -0.03f, (lo.y + hi.y) / 2});
    auto* grassRenderer = g->addComponent<MeshRenderer>(
        platform::meshes::plane(size.x, size.y, 1, style.colors.farGrass), mats.ground);
    grassRenderer->castShadows = false;
    light.snowHidden.push_back(grassRenderer);
    // The snow quad lies in the very plane of the grass, so the two would flicker if drawn
    // together; that is why the grass renderer is listed in snowHidden.
    const float y = -0.03f;
    const Vec2 c = (lo + hi) * 0.5f, e = size * 0.5f;
    snow.quad({c.x - e.x, y, c.y - e.y}, {c.x + e.x, y, c.y - e.y}, {c.x + e.x, y, c.y + e.y},
              {c.x - e.x, y, c.y + e.y}, {0, 1, 0}, kSnow);
    // Solid too: a bus shoved or driven off the pavement at the map's edge rolls on the grass
    // instead of dropping out of the world.
    g->setLayer(layers::kGround);
    g->setTag(layers::kGroundTag);
    auto* grass = g->addComponent<platform::BoxCollider>();
    grass->setSize({size.x, 1.0f, size.y});
    // Half the 1 m thickness down, so the top face coincides with the drawn grass.
    grass->setCenter({0, -0.5f, 0});
    light.surfaces.push_back(grass);
  }
  GameObject* roads = scene.createObject("Roads", &env->transform());
  out.roads = roads->handle();
  Transform* r = &roads->transform();
  auto surface = [&light](MeshRenderer* renderer) {
    if (auto* c = renderer->gameObject().getComponent<platform::MeshCollider>()) {
      light.surfaces.push_back(c);
    }
    return renderer;
  };
  // Counted and copied into the snow first: each batch then moves into its mesh.
  for (const GroundBatch* b : {&geo.city, &geo.highway}) {
    out.stats.groundTriangles +=
        static_cast<std::int64_t>(b->drivable.triangleCount() + b->kerbs.triangleCount() +
                                  b->paint.triangleCount() + b->lots.triangleCount());
  }
  // Full copies, kerb sides included, because the renderers of these batches go into snowHidden
  // below. Asphalt and paint are not copied, so the streets stay visible between the snow.
  snowCopy(snow, geo.city.kerbs, 0, false);
  snowCopy(snow, geo.city.lots, 0, false);
  if (!geo.highway.drivable.empty()) snowCopy(snow, geo.highway.kerbs, 0, false);
  surface(batchObject(scene, "Asphalt", r, std::move(geo.city.drivable), mats.ground,
                      kCityLightmapSlot, true));
  light.snowHidden.push_back(surface(batchObject(scene, "Pavements", r, std::move(geo.city.kerbs),
                                                 mats.ground, kCityLightmapSlot, true)));
  batchObject(scene, "Road Markings", r, std::move(geo.city.paint), mats.markings,
              kCityLightmapSlot, false);
  light.snowHidden.push_back(batchObject(scene, "Lot Floors", r, std::move(geo.city.lots),
                                         mats.ground, kCityLightmapSlot, false));
  Transform* hw = &highway->transform();
  // The highway's drivable batch is still whole here, since nothing has moved it yet; the test has
  // to stay ahead of the first move.
  if (!geo.highway.drivable.empty()) {
    surface(batchObject(scene, "Highway Asphalt", hw, std::move(geo.highway.drivable), mats.ground,
                        kHighwayLightmapSlot, true));
    light.snowHidden.push_back(
        surface(batchObject(scene, "Highway Verges", hw, std::move(geo.highway.kerbs), mats.ground,
                            kHighwayLightmapSlot, true)));
    batchObject(scene, "Highway Markings", hw, std::move(geo.highway.paint), mats.markings,
                kHighwayLightmapSlot, false);
  }

  if (options.buildings) {
    GameObject* b = scene.createObject("Buildings", &env->transform());
    out.buildings = b->handle();
    // Adds the roofs to snow, so it has to run before the snow cover is finished.
    buildingsOf(scene, net, &b->transform(), mats, options, out.stats, snow, light);
  }
  std::vector<LampSpot> lamps;
  if (options.furniture) {
    out.stats.furniture =
        buildFurniture(scene, net, geo.runs, style, mats, &env->transform(), hw, lamps);
    buildStreetProps(scene, net, *env);
  }
  if (options.lighting) {
    platform::ObjectHandle pools;
    if (!lamps.empty()) {
      GameObject* p = scene.createObject("Night Pools");
      p->addComponent<MeshRenderer>(lightPools(lamps), mats.lightPool);
      pools = p->handle();
    }
    light.lamps = lamps;
    light.snowCover = std::move(snow).finish("Snow Cover");
    out.rig = setupCityLighting(scene, light, *out.materials, pools);
    applyTimeOfDay(scene, out.rig, options.time);
  }
  return out;
}

}  // namespace scenes::world
