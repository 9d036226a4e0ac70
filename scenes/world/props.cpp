/*
 * Sets up three props beside the street that the depot's start pose lies on. buildStreetProps goes
 * from the pose's lane to its street, projects the depot's position on the street's centre line,
 * and places the sign, the works and the van by distance along that line plus a sideways step past
 * the kerb. The sign and the works build their boxes in the local space of an object already
 * turned along the street. The van's path is given in world points instead, so the van hangs from
 * the props' root.
 */
#include "scenes/world/props.h"

#include <cmath>
#include <string>

#include "game/traffic/path_vehicles.h"
#include "game/vehicle/prop_motion.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/path_follower.h"
#include "platform/render/material.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/mesh_renderer.h"
#include "scenes/world/layers.h"

namespace scenes::world {

namespace {

using platform::GameObject;
using platform::Vec3;
using platform::Vec4;

constexpr float kIntoPavement_m = 1.6f;  // beyond the kerb
constexpr float kSignAhead_m = 14;       // along the street from the depot start
constexpr float kWorksAhead_m = 36;
constexpr float kPost_m = 3.4f;
constexpr float kSignCube_m = 1.1f;
constexpr float kBarrierLength_m = 1.8f;
constexpr float kBarrierHeight_m = 1.0f;
const Vec4 kPostGrey{0.38f, 0.40f, 0.43f, 1};
const Vec4 kSignBlue{0.13f, 0.42f, 0.85f, 1};
const Vec4 kBarrierRed{0.86f, 0.20f, 0.16f, 1};
const Vec4 kBarrierWhite{0.94f, 0.94f, 0.92f, 1};
const Vec4 kAmber{1.0f, 0.62f, 0.08f, 1};
// The works van behind the barriers: out along the pavement and back in reverse.
constexpr float kVanFromWorks_m = -9;  // its two waypoints, along the street from the works
constexpr float kVanToWorks_m = 7;
constexpr float kVanBehindBarrier_m = 1.3f;  // further from the kerb than the barriers
constexpr float kVanSpeed_mps = 2.2f;
const Vec4 kVanWhite{0.93f, 0.93f, 0.88f, 1};

// `at` is the centre of the box in the parent's space, which is why callers pass half the height
// to stand a box on the ground. A solid part gets a collider of the same size as its mesh; the
// others get none.
GameObject* part(platform::Scene& scene, GameObject& parent, const std::string& name,
                 const Vec3& at, const Vec3& size, const Vec4& colour, bool solid,
                 bool unlit = false) {
  GameObject* o = scene.createObject(name, &parent.transform());
  o->transform().setLocalPosition(at);
  o->addComponent<platform::MeshRenderer>(
      platform::meshes::box(size),
      unlit ? platform::Material::makeUnlit(colour, name) : platform::Material::make(colour, name));
  if (solid) {
    o->setLayer(layers::kBuildings);
    o->addComponent<platform::BoxCollider>()->setSize(size);
  }
  return o;
}

// A place on the kerb side of the street, facing along it.
GameObject* placeBeside(platform::Scene& scene, GameObject& parent, const char* name,
                        const ::world::Street& street, float along) {
  const float heading = street.centre.headingAt(along);
  const float rad = heading * platform::math::kDeg2Rad;
  // Heading 0 looks along +z and gives right = (1, 0, 0); heading 90 looks along +x and gives (0,
  // 0, -1).
  const Vec3 right{std::cos(rad), 0, -std::sin(rad)};
  GameObject* o = scene.createObject(name, &parent.transform());
  o->transform().setPosition(street.centre.pointAt(along) +
                             right * (street.halfWidth_m + kIntoPavement_m));
  o->transform().setEulerAngles({0, heading, 0});
  return o;
}

void rotatingSign(platform::Scene& scene, GameObject& sign) {
  part(scene, sign, "Post", {0, kPost_m * 0.5f, 0}, {0.2f, kPost_m, 0.2f}, kPostGrey, true);
  // The cube's centre is at 3.4 + 0.66 = 4.06 m, so at rest its underside is at 3.51 m, 0.11 m
  // clear of the post.
  GameObject* cube = part(scene, sign, "Sign", {0, kPost_m + kSignCube_m * 0.6f, 0},
                          Vec3(kSignCube_m), kSignBlue, false);
  cube->addComponent<Rotation>()->rotSpeedAll = 25;
}

void roadWorks(platform::Scene& scene, GameObject& works) {
  for (int i = -1; i <= 1; ++i) {
    // Centres at -2.1, 0 and 2.1 m along the street, which leaves 0.3 m between barriers 1.8 m
    // long.
    const float z = i * (kBarrierLength_m + 0.3f);
    GameObject* barrier = part(scene, works, "Barrier", {0, kBarrierHeight_m * 0.5f, z},
                               {0.25f, kBarrierHeight_m, kBarrierLength_m}, kBarrierWhite, true);
    // A child of the barrier, so 0.2 counts from the barrier's middle: 0.7 m above the ground. The
    // stripe is slightly thicker and longer than the barrier; with equal sizes their faces would
    // coincide and flicker.
    part(scene, *barrier, "Stripe", {0, 0.2f, 0}, {0.27f, 0.22f, kBarrierLength_m * 1.01f},
         kBarrierRed, false);
  }
  // The lamps are 0.3 m cubes centred 0.15 m above the barriers, so they rest on the two outer
  // ones. Being unlit, they keep their amber in the dark.
  GameObject* lamp0 = part(scene, works, "Lamp Left", {0, kBarrierHeight_m + 0.15f, -2.0f},
                           {0.3f, 0.3f, 0.3f}, kAmber, false, true);
  GameObject* lamp1 = part(scene, works, "Lamp Right", {0, kBarrierHeight_m + 0.15f, 2.0f},
                           {0.3f, 0.3f, 0.3f}, kAmber, false, true);
  auto* lights = works.addComponent<Lights>();
  lights->light0 = lamp0->handle();
  lights->light1 = lamp1->handle();
}

// A point on the pavement `into` metres beyond the kerb, `along` the street.
Vec3 besideAt(const ::world::Street& street, float along, float into) {
  const float rad = street.centre.headingAt(along) * platform::math::kDeg2Rad;
  const Vec3 right{std::cos(rad), 0, -std::sin(rad)};
  return street.centre.pointAt(along) + right * (street.halfWidth_m + into);
}

void worksVan(platform::Scene& scene, GameObject& parent, const ::world::Street& street,
              float worksAt) {
  // A copy, so the name, colour and speed set below leave the shared model list as it was.
  PathVehicleModel van = pathVehicleModels()[1];  // the hatchback's size
  van.name = "Works Van";
  van.color = kVanWhite;
  van.speed_mps = kVanSpeed_mps;
  GameObject* o =
      scene.instantiate(pathVehicleTemplate(van, PathDriver::ToAndFro), &parent.transform());
  const float into = kIntoPavement_m + kVanBehindBarrier_m;
  const Vec3 from = besideAt(street, worksAt + kVanFromWorks_m, into);
  const Vec3 to = besideAt(street, worksAt + kVanToWorks_m, into);
  o->transform().setPosition(from);
  o->transform().setEulerAngles({0, street.centre.headingAt(worksAt), 0});
  // Shown again so its follower starts on the path it has now.
  o->setActive(false);
  o->getComponent<platform::PathFollower>()->setPath({from, to});
  o->setActive(true);
}

}  // namespace

GameObject* buildStreetProps(platform::Scene& scene, const ::world::RoadNetwork& net,
                             GameObject& parent) {
  const ::world::Pose& depot = net.depotStart();
  // Both ids are checked before they index anything, and before the root is made, so a failed
  // lookup leaves no empty object in the scene.
  if (depot.lane < 0 || depot.lane >= static_cast<int>(net.lanes().size())) return nullptr;
  const int streetId = net.lanes()[depot.lane].street;
  if (streetId < 0 || streetId >= static_cast<int>(net.streets().size())) return nullptr;
  const ::world::Street& street = net.streets()[streetId];
  // With the depot at 20 m along the street, the sign stands at 34 m and the works at 56 m.
  const float along = street.centre.project(depot.position).along;

  GameObject* root = scene.createObject("Street Props", &parent.transform());
  rotatingSign(scene, *placeBeside(scene, *root, "Rotating Sign", street, along + kSignAhead_m));
  roadWorks(scene, *placeBeside(scene, *root, "Road Works", street, along + kWorksAhead_m));
  worksVan(scene, *root, street, along + kWorksAhead_m);
  return root;
}

}  // namespace scenes::world
