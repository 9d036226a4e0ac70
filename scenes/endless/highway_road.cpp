/*
 * Builds the ring of road sections from a HighwayLayout in one pass and returns handles to its
 * parts in a HighwayRoad. The meshes are made first and shared between sections; each section root
 * then gets its renderers, colliders, triggers, lane nodes and spawn points as children. Positions
 * inside a section are local, from z 0 at its start to sectionLength_m at its end, so moving the
 * root carries its contents along. Within a section the lane nodes must exist before the spawn
 * points, which look up their first node in the finished lane lists.
 */
#include "scenes/endless/highway_road.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "game/modes/chunk_changing.h"
#include "game/traffic/traffic_node.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "scenes/world/geometry.h"
#include "scenes/world/layers.h"

namespace scenes::endless {

using platform::GameObject;
using platform::Vec3;
using platform::Vec4;
using world::MeshAccumulator;

namespace {

// Colours of the highway (linear RGB, alpha 1).
const Vec4 kAsphalt{0.27f, 0.28f, 0.30f, 1};
const Vec4 kShoulder{0.33f, 0.33f, 0.34f, 1};
const Vec4 kPaint{0.92f, 0.92f, 0.88f, 1};
const Vec4 kVergeGrass{0.36f, 0.55f, 0.25f, 1};
const Vec4 kFarField[2] = {{0.52f, 0.60f, 0.30f, 1}, {0.42f, 0.56f, 0.28f, 1}};
const Vec4 kRail{0.62f, 0.64f, 0.66f, 1};
const Vec4 kDivider{0.70f, 0.70f, 0.68f, 1};
const Vec4 kTrunk{0.38f, 0.27f, 0.17f, 1};
const Vec4 kCrown[2] = {{0.20f, 0.42f, 0.18f, 1}, {0.26f, 0.48f, 0.20f, 1}};
const Vec4 kPost{0.45f, 0.47f, 0.50f, 1};
constexpr float kDashLength_m = 6;
constexpr float kDashGap_m = 6;
constexpr float kLineWidth_m = 0.15f;
// Paint needs this small lift: at the asphalt's own height the two surfaces would flicker against
// each other in the depth buffer.
constexpr float kPaintLift_m = 0.01f;
constexpr float kMarkerDepth_m = 2;
constexpr float kZoneDepth_m = 3;
constexpr float kZoneHeight_m = 5;
constexpr float kGroundDepth_m = 1;

// Half the paved width, from the middle of the divider to the outer edge of the shoulder. The
// default layout gives 0.6 + 2 * 3.6 + 2.2 = 10 m. Meshes, colliders and triggers take their edges
// from this one value, so they stay in step when the layout changes.
float carriagewayHalf(const HighwayLayout& L) {
  return L.medianHalfWidth_m + L.lanesEachWay * L.laneWidth_m + L.shoulder_m;
}

std::vector<Vec3> line(float x, float z0, float z1) {
  return {{x, 0, z0}, {x, 0, z1}};
}

std::shared_ptr<platform::Mesh> roadMesh(const HighwayLayout& L) {
  MeshAccumulator acc;
  const float len = L.sectionLength_m;
  const float half = carriagewayHalf(L);
  const float lanesEdge = L.medianHalfWidth_m + L.lanesEachWay * L.laneWidth_m;
  const auto centre = line(0, 0, len);
  acc.strip(centre, -lanesEdge, lanesEdge, 0, kAsphalt);
  acc.strip(centre, lanesEdge, half, 0, kShoulder);
  acc.strip(centre, -half, -lanesEdge, 0, kShoulder);
  for (float side : {1.0f, -1.0f}) {
    // Solid edge lines at the kerb and by the divider; dashes between the lanes.
    for (float x : {L.medianHalfWidth_m + 0.2f, lanesEdge}) {
      acc.strip(line(side * x, 0, len), -kLineWidth_m / 2, kLineWidth_m / 2, kPaintLift_m, kPaint);
    }
    for (int k = 1; k < L.lanesEachWay; ++k) {
      const float x = side * (L.medianHalfWidth_m + k * L.laneWidth_m);
      // Only whole dashes are laid, so no paint sticks out past the section's end. At 100 m they
      // start at 0, 12, ... 84; one at 96 would end at 102 and is dropped.
      for (float z = 0; z + kDashLength_m <= len; z += kDashLength_m + kDashGap_m) {
        acc.strip(line(x, z, z + kDashLength_m), -kLineWidth_m / 2, kLineWidth_m / 2, kPaintLift_m,
                  kPaint);
      }
    }
  }
  return acc.finish("Highway Road");
}

std::shared_ptr<platform::Mesh> vergeMesh(const HighwayLayout& L, int look) {
  MeshAccumulator acc;
  const float len = L.sectionLength_m;
  const float half = carriagewayHalf(L);
  const auto centre = line(0, 0, len);
  acc.strip(centre, half, half + L.verge_m, -0.01f, kVergeGrass);
  acc.strip(centre, -half - L.verge_m, -half, -0.01f, kVergeGrass);
  // The two sides take opposite field colours, and the other look swaps them, so the colour
  // changes at each seam on both sides. By default the farmland runs from 24 m to 724 m out.
  acc.strip(centre, half + L.verge_m, half + L.verge_m + L.farmland_m, -0.02f, kFarField[look]);
  acc.strip(centre, -half - L.verge_m - L.farmland_m, -half - L.verge_m, -0.02f,
            kFarField[1 - look]);
  return acc.finish("Highway Verges");
}

std::shared_ptr<platform::Mesh> barrierMesh(const HighwayLayout& L) {
  MeshAccumulator acc;
  const float len = L.sectionLength_m;
  const float half = carriagewayHalf(L);
  for (float side : {1.0f, -1.0f}) {
    acc.box({side * (half + 0.3f), 0.45f, len / 2}, {0.1f, 0.35f, len}, 0, kRail);
    // Posts start half a spacing in, which keeps the 4 m rhythm across a seam: with 100 m sections
    // the last stands at 98 and the next section's first at 102.
    for (float z = 2; z < len; z += 4) {
      acc.box({side * (half + 0.38f), 0, z}, {0.12f, 0.75f, 0.12f}, 0, kPost);
    }
  }
  acc.box({0, 0, len / 2}, {0.5f, L.barrierHeight_m, len}, 0, kDivider);
  return acc.finish("Highway Barriers");
}

std::shared_ptr<platform::Mesh> sceneryMesh(const HighwayLayout& L, int look) {
  MeshAccumulator acc;
  const float len = L.sectionLength_m;
  const float half = carriagewayHalf(L);
  // Trees stand at varying distances from the rails; the two looks swap the pattern.
  int n = 0;
  for (float z = L.treeSpacing_m / 2; z < len; z += L.treeSpacing_m, ++n) {
    for (float side : {1.0f, -1.0f}) {
      // The remainder keeps this between 6 and 11 m beyond the paved edge. For look 0 the right
      // side gets 6, 7, 8, 9 and the left 11, 6, 7, 8.
      const float out = 6.0f + static_cast<float>((n * 7 + look * 3 + (side > 0 ? 0 : 5)) % 6);
      const float height = 5.0f + static_cast<float>((n + look) % 3);
      // Left-hand trees stand 6 m further along, so the two rows do not pair up. The loop tests z
      // without this shift; by default the last left tree is at 87.5 + 6 = 93.5, still inside the
      // section.
      const Vec3 foot{side * (half + out), 0, z + (side > 0 ? 0.0f : 6.0f)};
      acc.box(foot, {0.5f, height * 0.4f, 0.5f}, 0, kTrunk);
      acc.box(foot + Vec3(0, height * 0.35f, 0), {3.2f, height * 0.65f, 3.2f},
              static_cast<float>(n * 23 % 90), kCrown[(n + look) % 2]);
    }
  }
  // By default look 0 has lamps at 0 and 50 m, look 1 at 25 and 75 m. The end itself is excluded,
  // since it is the next section's start.
  for (float z = look == 0 ? 0.0f : L.lampSpacing_m / 2; z < len; z += L.lampSpacing_m) {
    for (float side : {1.0f, -1.0f}) {
      acc.box({side * (half + 1.2f), 0, z}, {0.2f, 8.5f, 0.2f}, 0, kPost);
      // The arm reaches from the post inwards over the road: with a half width of 10 m it spans x
      // 8.4 to 11.2, and the post stands at 11.2.
      acc.box({side * (half - 0.2f), 8.4f, z}, {2.8f, 0.15f, 0.25f}, 0, kPost);
    }
  }
  return acc.finish("Highway Scenery");
}

// One set serves the whole ring: the road and barrier meshes suit every section, while verges and
// scenery are indexed by look, 0 or 1.
struct SharedMeshes {
  std::shared_ptr<platform::Mesh> road, barriers;
  std::shared_ptr<platform::Mesh> verges[2], scenery[2];
  std::shared_ptr<platform::Material> material = platform::Material::make(Vec4(1), "Highway");
};

GameObject* child(platform::Scene& scene, GameObject& parent, const std::string& name,
                  const Vec3& at = Vec3(0)) {
  GameObject* o = scene.createObject(name, &parent.transform());
  o->transform().setLocalPosition(at);
  return o;
}

void solidBox(GameObject& o, const Vec3& size, const Vec3& centre) {
  auto* box = o.addComponent<platform::BoxCollider>();
  box->setSize(size);
  box->setCenter(centre);
}

// The box is centred on z, so half its depth lies before that point, and it stands on the ground
// from 0 to kZoneHeight_m.
GameObject* trigger(platform::Scene& scene, GameObject& parent, const std::string& name,
                    float width, float depth, float z) {
  GameObject* o = child(scene, parent, name, {0, 0, z});
  o->setLayer(scenes::layers::kZones);
  auto* box = o->addComponent<platform::BoxCollider>();
  box->setIsTrigger(true);
  box->setSize({width, kZoneHeight_m, depth});
  box->setCenter({0, kZoneHeight_m / 2, 0});
  return o;
}

}  // namespace

// With the default layout lanes 0 to 3 lie at x 2.4, 6.0, -2.4 and -6.0. The remainder gives the
// place counted from the divider, so lanesEachWay must not be 0.
float laneCentre(const HighwayLayout& L, int lane) {
  const int n = L.lanesEachWay;
  const int k = lane % n;
  const float x = L.medianHalfWidth_m + (static_cast<float>(k) + 0.5f) * L.laneWidth_m;
  return lane < n ? x : -x;
}

HighwayRoad buildHighwayRoad(platform::Scene& scene, const HighwayLayout& L) {
  HighwayRoad out;
  SharedMeshes m;
  m.road = roadMesh(L);
  m.barriers = barrierMesh(L);
  for (int look : {0, 1}) {
    m.verges[look] = vergeMesh(L, look);
    m.scenery[look] = sceneryMesh(L, look);
  }
  const int laneCount = 2 * L.lanesEachWay;
  for (int l = 0; l < laneCount; ++l) {
    out.laneDirections.push_back(l < L.lanesEachWay ? 1 : -1);
    out.laneX_m.push_back(laneCentre(L, l));
  }
  // Counts down because lane numbers grow outwards from the divider while this list starts at the
  // kerb: by default 6.0, then 2.4.
  for (int l = L.lanesEachWay - 1; l >= 0; --l) out.busWayLaneX_m.push_back(laneCentre(L, l));

  const float half = carriagewayHalf(L);
  const float len = L.sectionLength_m;
  GameObject* root = scene.createObject("Highway");
  out.root = root->handle();
  for (int k = 0; k < L.sections; ++k) {
    GameObject* s = child(scene, *root, "Section " + std::to_string(k),
                          {0, 0, L.startZ_m + static_cast<float>(k) * len});
    HighwaySections::Section section;
    section.root = s->handle();
    // Looks alternate round the ring only if the number of sections is even; with an odd number
    // the last and the first would share a look where they meet.
    const int look = k % 2;

    GameObject* road = child(scene, *s, "Road");
    road->addComponent<platform::MeshRenderer>(m.road, m.material);
    road->setLayer(scenes::layers::kGround);
    road->setTag(scenes::layers::kGroundTag);
    // The box is centred half its depth down, which puts its top face at y 0, level with the
    // asphalt mesh.
    solidBox(*road, {2 * half, kGroundDepth_m, len}, {0, -kGroundDepth_m / 2, len / 2});

    GameObject* verges = child(scene, *s, "Verges");
    verges->addComponent<platform::MeshRenderer>(m.verges[look], m.material);
    verges->setLayer(scenes::layers::kGround);
    verges->setTag(scenes::layers::kGroundTag);
    const float grass = L.verge_m + L.farmland_m;
    for (float side : {1.0f, -1.0f}) {
      solidBox(*verges, {grass, kGroundDepth_m, len},
               {side * (half + grass / 2), -kGroundDepth_m / 2 - 0.01f, len / 2});
    }

    GameObject* barriers = child(scene, *s, "Barriers");
    barriers->addComponent<platform::MeshRenderer>(m.barriers, m.material);
    barriers->setLayer(scenes::layers::kGround);
    for (float side : {1.0f, -1.0f}) {
      GameObject* rail = child(scene, *barriers, side > 0 ? "Rail Right" : "Rail Left");
      rail->setLayer(scenes::layers::kGround);
      solidBox(*rail, {0.3f, 1.2f, len}, {side * (half + 0.35f), 0.6f, len / 2});
    }
    GameObject* divider = child(scene, *barriers, "Divider");
    divider->setLayer(scenes::layers::kGround);
    solidBox(*divider, {0.5f, L.barrierHeight_m, len}, {0, L.barrierHeight_m / 2, len / 2});

    child(scene, *s, "Scenery")->addComponent<platform::MeshRenderer>(m.scenery[look], m.material);

    // Centred on the seam, so it is entered 1 m before the section's start.
    GameObject* marker = trigger(scene, *s, "Marker", 2 * half, kMarkerDepth_m, 0);
    auto* chunk = marker->addComponent<ChunkChanging>();
    chunk->A = k;
    section.marker = chunk;

    // Lane nodes, in driving order.
    GameObject* lanes = child(scene, *s, "Lanes");
    // Rounded so that float error in the division cannot lose a node. Nodes sit at half spacings,
    // 5 to 95 m by default, so the step across a seam is also 10 m.
    const int nodes = static_cast<int>(std::round(len / L.nodeSpacing_m));
    for (int l = 0; l < laneCount; ++l) {
      GameObject* lane = child(scene, *lanes, "Lane " + std::to_string(l));
      std::vector<platform::ObjectHandle> list;
      for (int i = 0; i < nodes; ++i) {
        // +Z lanes from the section's start; -Z lanes from its end.
        const float along = (static_cast<float>(i) + 0.5f) * L.nodeSpacing_m;
        const float z = out.laneDirections[l] > 0 ? along : len - along;
        GameObject* node = child(scene, *lane, "Node " + std::to_string(i), {out.laneX_m[l], 0, z});
        node->addComponent<Traffic_Node>();
        // Links the previous node to this one. The last node of a lane is given no follower here.
        if (!list.empty()) {
          list.back().get()->getComponent<Traffic_Node>()->NextNodes = {node->handle()};
        }
        list.push_back(node->handle());
      }
      section.lanes.push_back(std::move(list));
    }

    // The spawn zone: cars ahead of a bus crossing it the road's way, both directions taking
    // turns, nearest first.
    GameObject* zone = trigger(scene, *s, "SpawnZone", 2 * half, kZoneDepth_m, 0);
    zone->setTag("SpawnPoint");
    auto* list = zone->addComponent<SpawnLinkedList>();
    // By default an even section gets lanes 1, 2, 3 and an odd one 2, 3, as the kerb lane of the
    // bus's way is filled in every second section. The max guards the remainder against a zero
    // busWayTrafficEvery.
    std::vector<int> order;
    for (int k2 = 0; k2 < L.lanesEachWay; ++k2) {
      // The bus's way, kerb lane first; the oncoming way, inner lane first.
      if (k2 < L.busWayTrafficLanes && k % std::max(1, L.busWayTrafficEvery) == 0) {
        order.push_back(L.lanesEachWay - 1 - k2);
      }
      order.push_back(L.lanesEachWay + k2);
    }
    for (int p = 0; p < L.spawnPointsPerLane; ++p) {
      // Distance is the outer loop and lane the inner, so every lane in the order gets its nearest
      // point before any gets a second.
      const float ahead = L.spawnFirst_m + static_cast<float>(p) * L.spawnSpacing_m;
      for (int l : order) {
        const bool forward = out.laneDirections[l] > 0;
        GameObject* point =
            child(scene, *zone, "Forward " + std::to_string(list->ForwardPoints.size()),
                  {out.laneX_m[l], 0.1f, ahead});
        point->transform().setLocalEulerAngles({0, forward ? 0.0f : 180.0f, 0});
        auto* sp = point->addComponent<Traffic_SpawnPoint>();
        // The first node past the point in the lane's direction.
        const auto& nodesOfLane = section.lanes[static_cast<std::size_t>(l)];
        // The list is in driving order, so the first match is the nearest node ahead and the break
        // matters. For a point at 80 m a +Z lane finds 85 and a -Z lane, running 95, 85, 75, finds
        // 75. Both z values are local to the section because the parents in between sit at its
        // origin.
        for (const platform::ObjectHandle& h : nodesOfLane) {
          const float nz = h.get()->transform().localPosition().z;
          if (forward ? nz > ahead + 1 : nz < ahead - 1) {
            sp->FirstNode = h;
            break;
          }
        }
        list->ForwardPoints.push_back(point->handle());
        out.spawnPoints.push_back(point->handle());
      }
    }
    out.zones.push_back(zone->handle());
    // The section is moved from here, so this has to stay the last use of it in the loop.
    out.sections.push_back(std::move(section));
  }
  return out;
}

}  // namespace scenes::endless
