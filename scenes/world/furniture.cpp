/*
 * Places the street furniture: it walks the pavement runs for lamps, trees and benches, then the
 * bays for shelters and signs, then the junctions for traffic lights. Props are assembled from one
 * set of piece meshes and the shared city materials, and all but the benches get a box collider.
 * Lamp positions are also collected for the night light. Places and sizes follow from the network
 * and a hash, without random state, so repeated builds agree.
 */
#include "scenes/world/furniture.h"

#include <algorithm>
#include <cmath>

#include "game/environment/lod_initializer.h"
#include "platform/physics/collider.h"
#include "platform/render/lod_group.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/mesh_renderer.h"
#include "scenes/world/layers.h"

namespace scenes::world {

namespace {

// Screen-height fractions below which props are culled: a 6 m tree or lamp at about 260 m, a
// shelter or stop sign at about 90 m, well inside the fog.
constexpr float kPropCull = 0.02f;
constexpr float kSmallPropCull = 0.03f;

using platform::GameObject;
using platform::Mat4;
using platform::Mesh;
using platform::MeshRenderer;
using platform::Transform;
namespace meshes = platform::meshes;

Mat4 at(const Vec3& p, const Vec3& scale = Vec3(1)) {
  return glm::scale(glm::translate(Mat4(1), p), scale);
}

// One mesh per kind of piece, shared by all its instances. Standing pieces such as the lamp post
// have their origin at the foot, while the trunk and the sign pole are centred on theirs and have
// to be lifted when placed.
struct PieceMeshes {
  std::shared_ptr<Mesh> lampPost, lampHead, trunk, crown, bench, shelterFrame, shelterGlass,
      signPole, signPlate, signalPole, signalLamp;

  PieceMeshes() {
    const Vec4 white(1);
    lampPost = meshes::merge({{meshes::cylinder(0.16f, 0.3f, 8), at({0, 0.15f, 0})},
                              {meshes::cylinder(0.08f, 6.0f, 8), at({0, 3.0f, 0})},
                              {meshes::box({0.08f, 0.08f, 1.3f}), at({0, 5.95f, 0.6f})}});
    lampHead = meshes::box({0.36f, 0.14f, 0.6f}, white);
    trunk = meshes::cylinder(0.16f, 2.4f, 6);
    crown = meshes::sphere(1.6f, 4, 7);
    const Vec4 wood(0.66f, 0.50f, 0.34f, 1), iron(0.32f, 0.33f, 0.35f, 1);
    bench = meshes::merge({{meshes::box({1.8f, 0.08f, 0.45f}, wood), at({0, 0.45f, 0})},
                           {meshes::box({1.8f, 0.4f, 0.06f}, wood), at({0, 0.72f, -0.22f})},
                           {meshes::box({0.06f, 0.45f, 0.4f}, iron), at({-0.8f, 0.22f, 0})},
                           {meshes::box({0.06f, 0.45f, 0.4f}, iron), at({0.8f, 0.22f, 0})}});
    const Vec4 steel(0.40f, 0.43f, 0.48f, 1), roof(0.22f, 0.42f, 0.66f, 1);
    shelterFrame = meshes::merge(
        {{meshes::box({4.2f, 0.12f, 1.7f}, roof), at({0, 2.5f, 0})},
         {meshes::box({0.08f, 2.45f, 0.08f}, steel), at({-2.0f, 1.22f, -0.7f})},
         {meshes::box({0.08f, 2.45f, 0.08f}, steel), at({2.0f, 1.22f, -0.7f})},
         {meshes::box({0.08f, 2.45f, 0.08f}, steel), at({-2.0f, 1.22f, 0.4f})},
         {meshes::box({0.08f, 2.45f, 0.08f}, steel), at({2.0f, 1.22f, 0.4f})},
         {meshes::box({1.6f, 0.06f, 0.4f}, {0.66f, 0.5f, 0.34f, 1}), at({0, 0.45f, -0.45f})},
         {meshes::box({0.06f, 0.45f, 0.4f}, steel), at({-0.7f, 0.22f, -0.45f})},
         {meshes::box({0.06f, 0.45f, 0.4f}, steel), at({0.7f, 0.22f, -0.45f})}});
    shelterGlass = meshes::merge({{meshes::box({4.0f, 2.1f, 0.04f}), at({0, 1.3f, -0.72f})},
                                  {meshes::box({0.04f, 2.1f, 1.0f}), at({-2.0f, 1.3f, -0.2f})}});
    signPole = meshes::cylinder(0.05f, 2.8f, 6);
    signPlate = meshes::merge(
        {{meshes::box({0.7f, 0.5f, 0.05f}), at({0, 0, 0})},
         {meshes::box({0.34f, 0.2f, 0.06f}, Vec4(3.0f, 3.0f, 3.0f, 1)), at({0, 0.02f, 0})}});
    signalPole = meshes::merge(
        {{meshes::cylinder(0.08f, 3.2f, 8), at({0, 1.6f, 0})},
         {meshes::box({0.34f, 0.95f, 0.26f}, {0.2f, 0.2f, 0.22f, 1}), at({0, 3.35f, 0})}});
    signalLamp = meshes::sphere(0.11f, 3, 6);
  }
};

GameObject* piece(platform::Scene& scene, const char* name, Transform* parent, const Vec3& pos,
                  float yawDeg, const std::shared_ptr<Mesh>& mesh,
                  const std::shared_ptr<platform::Material>& mat, const Vec3& scale = Vec3(1)) {
  GameObject* o = scene.createObject(name, parent);
  o->transform().setPosition(pos);
  o->transform().setEulerAngles({0, yawDeg, 0});
  o->transform().setLocalScale(scale);
  o->addComponent<MeshRenderer>(mesh, mat);
  return o;
}

// Small props leave the picture once they are a sliver of the screen: the prop and its parts
// (the object's renderer and its children's) form a detail group culled below `val` of the
// screen height. Set on the first frame, once the parts are all there.
void detail(GameObject* o, float val) {
  o->addComponent<platform::LodGroup>()->setLevels({{1.0f, {}}, {val, {}}});
  o->addComponent<LodInitializer>()->val = val;
}

// The centre is relative to the object's origin: a lamp post standing on its origin takes half its
// height, a centred pole takes zero. Props share the buildings' layer, so whatever collides with
// that layer hits them too.
void solid(GameObject* o, const Vec3& size, const Vec3& centre) {
  auto* box = o->addComponent<platform::BoxCollider>();
  box->setSize(size);
  box->setCenter(centre);
  o->setLayer(layers::kBuildings);
}

// Hash-style jitter so every run places the same trees.
float jitter(int a, int b) {
  // Unsigned arithmetic makes the overflow wrap, as the hash needs, and turns negative inputs such
  // as a left-hand side of -1 into large values. The result is at least 0 and below 1, and
  // swapping a and b generally gives another value.
  std::uint32_t h = std::uint32_t(a) * 73856093u ^ std::uint32_t(b) * 19349663u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return float(h % 10000u) / 10000.0f;
}

// A bus pulls into a pavement bay from its lane over the stretch before the cut, its nearside
// corner sweeping the kerb edge of the pavement there: no lamp post may stand in that sweep.
constexpr float kBayApproach_m = 30;

// True when `along` lies in the 30 m before a pavement bay on the same side of this segment. Bays
// with no lane have no segment to compare and are passed over.
bool inBayApproach(const ::world::RoadNetwork& net, const ::world::Segment& seg, int side,
                   float along) {
  for (const ::world::Bay& bay : net.bays()) {
    if (bay.placement != ::world::BayPlacement::Pavement || bay.lane < 0) continue;
    if (net.lanes()[bay.lane].segment != seg.id) continue;
    const ::world::Projection p = seg.centre.project(bay.centre);
    if ((p.lateral > 0 ? 1 : -1) != side) continue;
    // The bay's traffic runs along the segment's direction or against it.
    const bool withSegment =
        glm::dot(::world::headingVector(bay.headingDeg), seg.centre.directionAt(p.along)) > 0;
    // The end of the bay that its traffic reaches first. For a bay 20 m long centred at 100 m this
    // is 90 m with the segment and 110 m against it, so lamps at 70 m and at 130 m respectively
    // are both 20 m before it and are rejected.
    const float start = withSegment ? p.along - bay.length_m / 2 : p.along + bay.length_m / 2;
    const float before = withSegment ? start - along : along - start;
    if (before >= 0 && before <= kBayApproach_m) return true;
  }
  return false;
}

// A bus turning out of a junction swings its front corner over the far pavement for a few
// metres past the corner: no lamp post stands that close to a pavement's end.
constexpr float kCornerClear_m = 10;

}  // namespace

// Returns the counts and appends to lampSpots without clearing it. Without a highway root, highway
// lamps and trees are left out and highway stops go under the city's. The runs' segment indices
// must belong to net.
FurnitureCounts buildFurniture(platform::Scene& scene, const ::world::RoadNetwork& net,
                               const std::vector<PavementRun>& runs, const CityStyle& style,
                               const CityMaterials& mats, Transform* city, Transform* highway,
                               std::vector<LampSpot>& lampSpots) {
  FurnitureCounts n;
  const PieceMeshes m;
  const ::world::RoadStyle& road = net.style();
  const CityDimensions& d = style.dims;
  const float kerbTop = d.kerbHeight_m;
  auto root = [&](const char* name, Transform* parent) {
    return &scene.createObject(name, parent)->transform();
  };
  Transform* lamps = root("Street Lamps", city);
  Transform* trees = root("Trees", city);
  Transform* benches = root("Benches", city);
  Transform* stops = root("Bus Stops", city);
  Transform* signals = root("Traffic Lights", city);
  Transform* hwLamps = highway ? root("Highway Lamps", highway) : nullptr;
  Transform* hwTrees = highway ? root("Highway Trees", highway) : nullptr;

  // toRoad must be a unit vector, since it both aims the post and carries the lamp spot 1.15 m out
  // from the foot, to the point under the head.
  auto lamp = [&](Transform* parent, const Vec3& foot, const Vec3& toRoad, bool onHighway) {
    const float yaw = ::world::headingOf(toRoad);
    GameObject* post = piece(scene, "Lamp", parent, foot, yaw, m.lampPost, mats.metal);
    solid(post, {0.3f, 6.0f, 0.3f}, {0, 3.0f, 0});
    GameObject* head = scene.createObject("Lamp Head", &post->transform());
    head->transform().setLocalPosition({0, 5.86f, 1.15f});
    head->addComponent<MeshRenderer>(m.lampHead, mats.lampGlow);
    detail(post, kPropCull);
    lampSpots.push_back({foot + toRoad * 1.15f, onHighway});
    ++n.lamps;
  };
  // Scale runs from 0.8 to just under 1.3, and the swapped seeds give a turn of its own. The
  // seeds' sum must not be negative, because its remainder picks one of the three leaf materials.
  auto tree = [&](Transform* parent, const Vec3& foot, int seedA, int seedB) {
    const float s = 0.8f + 0.5f * jitter(seedA, seedB);
    GameObject* t = piece(scene, "Tree", parent, foot, 360 * jitter(seedB, seedA), m.trunk,
                          mats.trunk, Vec3(s));
    // The trunk is 2.4 m long and centred, so it is raised by half its scaled length: 1.2 m at
    // scale 1. This replaces the position set in piece.
    t->transform().setPosition(foot + Vec3(0, 1.2f * s, 0));
    solid(t, {0.35f, 2.4f, 0.35f}, {0, 0, 0});
    GameObject* crown = scene.createObject("Crown", &t->transform());
    crown->transform().setLocalPosition({0, 2.6f, 0});
    crown->transform().setLocalScale({1, 1.15f, 1});
    crown->addComponent<MeshRenderer>(m.crown, mats.leaves[(seedA + seedB) % 3]);
    detail(t, kPropCull);
    ++n.trees;
  };

  for (std::size_t i = 0; i < runs.size(); ++i) {
    const PavementRun& r = runs[i];
    const ::world::Segment& seg = net.segments()[r.segment];
    const float length = r.to_m - r.from_m;
    if (r.highway) {
      if (!hwLamps) continue;
      // Lamps stand every 60 m on each side, offset by 30 m between sides: the right at 20, 80 and
      // 140 m from its run's start, the left at 50, 110 and 170 m.
      for (float a = r.from_m + (r.side > 0 ? 20.0f : 50.0f); a < r.to_m - 5; a += 60.0f) {
        const Vec3 p = seg.centre.pointAt(a),
                   right = ::world::rightOf(seg.centre.directionAt(a)) * float(r.side);
        lamp(hwLamps, p + right * (r.kerbOffset_m + 1.3f), -right, true);
      }
      for (float a = r.from_m + 15; a < r.to_m - 5; a += 35.0f) {
        const int k = int(a);
        if (jitter(k, r.side + 7) < 0.45f) continue;
        const Vec3 p = seg.centre.pointAt(a),
                   right = ::world::rightOf(seg.centre.directionAt(a)) * float(r.side);
        // With the default 8 m verge, trees stand from 11 m to just under 25 m beyond the kerb
        // line.
        const float out = r.kerbOffset_m + d.highwayVerge_m + 3 + 14 * jitter(r.side, k);
        tree(hwTrees, p + right * out, k, r.side + 11);
        if (jitter(k, 3) > 0.5f)
          tree(hwTrees, p + right * (out + 3.5f) + seg.centre.directionAt(a) * 3.0f, k + 1, r.side);
      }
      continue;
    }
    if (length < 8) continue;
    const float lampAt = r.kerbOffset_m + road.kerbWidth_m + 0.45f;
    const float treeAt =
        r.kerbOffset_m + road.kerbWidth_m + road.pavementWidth_m + road.lotSetback_m * 0.5f;
    const float spacing = d.lampSpacing_m;
    const int count = std::max(1, int(length / spacing));
    // Centres the row in the run: 100 m at a spacing of 28 m gives three lamps at 22, 50 and 78 m.
    // The left side is shifted by half a spacing to 36, 64 and 92 m, where the last falls inside
    // the 10 m corner clearance and is dropped. Runs shorter than 20 m end up with no lamps.
    const float first = r.from_m + (length - (count - 1) * spacing) / 2;
    for (int k = 0; k < count; ++k) {
      const float a = first + k * spacing + (r.side < 0 ? spacing / 2 : 0);
      if (a > r.to_m - 3) break;
      if (a < r.from_m + kCornerClear_m || a > r.to_m - kCornerClear_m) continue;
      if (inBayApproach(net, seg, r.side, a)) continue;
      const Vec3 p = seg.centre.pointAt(a),
                 right = ::world::rightOf(seg.centre.directionAt(a)) * float(r.side);
      lamp(lamps, p + right * lampAt + Vec3(0, kerbTop, 0), -right, false);
    }
    for (float a = r.from_m + spacing / 4; a < r.to_m - 3; a += spacing / 2) {
      const Vec3 p = seg.centre.pointAt(a),
                 right = ::world::rightOf(seg.centre.directionAt(a)) * float(r.side);
      tree(trees, p + right * treeAt + Vec3(0, kerbTop, 0), int(i), int(a));
    }
    // Every third run by index, highway runs counted, when it is long enough. The bench sits 11 m
    // past the middle at the default spacing, which fits because half of a run over 40 m is over
    // 20 m.
    if (length > 40 && i % 3 == 0) {
      const float a = (r.from_m + r.to_m) / 2 + spacing / 4 + 4;
      const Vec3 p = seg.centre.pointAt(a),
                 right = ::world::rightOf(seg.centre.directionAt(a)) * float(r.side);
      piece(scene, "Bench", benches, p + right * (treeAt - 0.9f) + Vec3(0, kerbTop, 0),
            ::world::headingOf(-right), m.bench, mats.props);
      ++n.benches;
    }
  }

  for (const ::world::Bay& bay : net.bays()) {
    if (bay.lane < 0) continue;
    const ::world::Lane& lane = net.lanes()[bay.lane];
    if (lane.segment < 0) continue;
    const ::world::Segment& seg = net.segments()[lane.segment];
    const Vec3 f = ::world::headingVector(bay.headingDeg), r = ::world::rightOf(f);
    const bool cut = bay.placement == ::world::BayPlacement::Pavement;
    // Pavement bays take most of the pavement: the shelter stands just past the bay's front,
    // where the bus's front door opens; beside a painted bay it stands right behind it.
    const Vec3 spot = cut ? bay.centre + f * (bay.length_m / 2 + 2.6f) : bay.centre;
    // Projecting the spot gives a centre-line point and the side the spot lies on, so the shelter
    // is set back from the road at that point rather than at the bay's centre. A pavement bay 12 m
    // long puts the spot 8.6 m ahead of its centre, leaving 0.5 m between the 4.2 m roof and the
    // bay's end.
    const ::world::Projection pr = seg.centre.project(spot);
    const Vec3 segRight =
        ::world::rightOf(seg.centre.directionAt(pr.along)) * (pr.lateral > 0 ? 1.0f : -1.0f);
    const Vec3 base =
        pr.point + segRight * (seg.halfWidth_m + road.kerbWidth_m + road.pavementWidth_m * 0.62f) +
        Vec3(0, kerbTop, 0);
    const float yaw = ::world::headingOf(-segRight);
    Transform* parent = net.streets()[bay.street].highway && highway ? highway : stops;
    GameObject* shelter = piece(scene, ("Shelter " + bay.name).c_str(), parent, base, yaw,
                                m.shelterFrame, mats.props);
    // Just the back wall is solid, so the waiting area can be entered.
    solid(shelter, {4.2f, 2.6f, 0.2f}, {0, 1.3f, -0.72f});
    GameObject* glass = scene.createObject("Glass", &shelter->transform());
    glass->addComponent<MeshRenderer>(m.shelterGlass, mats.glass);
    detail(shelter, kSmallPropCull);
    ++n.shelters;
    const Vec3 signFoot =
        bay.centre + f * (bay.length_m / 2 - 0.6f) +
        r * (bay.width_m / 2 + (cut ? road.kerbWidth_m + 0.25f : road.kerbWidth_m + 0.6f)) +
        Vec3(0, kerbTop, 0);
    GameObject* sign =
        piece(scene, ("Sign " + bay.name).c_str(), parent, signFoot + Vec3(0, 1.4f, 0),
              bay.headingDeg + 90, m.signPole, mats.metal);
    solid(sign, {0.12f, 2.8f, 0.12f}, {0, 0, 0});
    GameObject* plate = scene.createObject("Plate", &sign->transform());
    plate->transform().setLocalPosition({0, 1.25f, 0});
    plate->addComponent<MeshRenderer>(m.signPlate, mats.signBlue);
    detail(sign, kSmallPropCull);
  }

  for (const ::world::Junction& j : net.junctions()) {
    if (j.mapEdge || j.arms.size() < 3) continue;
    for (const ::world::JunctionArm& a : j.arms) {
      const Vec3 da = ::world::headingVector(a.headingDeg), ra = ::world::rightOf(da);
      // Steps out along the arm beyond its setback, then sideways to the left of the outward
      // heading, which is the right-hand side for traffic coming in.
      const Vec3 foot = j.centre + da * (a.setback_m + 0.8f) -
                        ra * (a.halfWidth_m + road.kerbWidth_m + 0.5f) + Vec3(0, kerbTop, 0);
      GameObject* pole = piece(scene, ("Signal " + j.name).c_str(), signals, foot, a.headingDeg,
                               m.signalPole, mats.metal);
      solid(pole, {0.2f, 3.2f, 0.2f}, {0, 1.6f, 0});
      // North-south streets show green, east-west red: one consistent phase per junction.
      const bool green = std::abs(std::cos(a.headingDeg * platform::math::kDeg2Rad)) > 0.7f;
      // The array is red, amber and green from the top. A heading of 0 has a cosine of 1 and shows
      // green, 90 degrees has 0 and shows red; the middle lamp stays off.
      const std::shared_ptr<platform::Material>* lampMats[3] = {
          green ? &mats.signalOff : &mats.signalRed, &mats.signalOff,
          green ? &mats.signalGreen : &mats.signalOff};
      for (int k = 0; k < 3; ++k) {
        GameObject* l = scene.createObject("Signal Lamp", &pole->transform());
        l->transform().setLocalPosition({0, 3.65f - k * 0.3f, 0.13f});
        l->addComponent<MeshRenderer>(m.signalLamp, *lampMats[k]);
      }
      ++n.signals;
    }
  }
  return n;
}

}  // namespace scenes::world
