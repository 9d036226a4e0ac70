/*
 * Builds the city with default options apart from the time of day, then sets one camera for the
 * chosen view. The camera step reads the road network and not the built objects, so it can be
 * called again by itself to change the view. It finds its camera by name and makes one if there is
 * none.
 */
#include "scenes/world/city_demo.h"

#include <limits>

namespace scenes::world {

namespace {

const ::world::Junction* centralJunction(const ::world::RoadNetwork& net) {
  glm::vec3 mid(0);
  int count = 0;
  for (const ::world::Junction& j : net.junctions()) {
    // Map-edge junctions are left out of both the average and the choice, so they cannot pull the
    // middle outwards.
    if (j.mapEdge) continue;
    mid += j.centre;
    ++count;
  }
  // Also prevents a division by zero; the caller has to handle the null.
  if (count == 0) return nullptr;
  mid /= float(count);
  const ::world::Junction* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (const ::world::Junction& j : net.junctions()) {
    if (j.mapEdge) continue;
    // Prefer four-way crossings, then closeness to the middle.
    const float score = glm::length(j.centre - mid) + (j.arms.size() >= 4 ? 0.0f : 1000.0f);
    if (score < bestScore) {
      bestScore = score;
      best = &j;
    }
  }
  return best;
}

}  // namespace

platform::Camera* placeDemoCamera(platform::Scene& scene, const ::world::RoadNetwork& net,
                                  DemoView view) {
  platform::GameObject* o = scene.find("Demo Camera");
  if (!o) o = scene.createObject("Demo Camera");
  platform::Camera* cam = o->getComponent<platform::Camera>();
  if (!cam) cam = o->addComponent<platform::Camera>();
  cam->fieldOfView = 55;
  cam->nearClip = 0.3f;
  cam->farClip = 1500;
  platform::Transform& t = o->transform();
  switch (view) {
    case DemoView::Street: {
      const ::world::Pose& p = net.depotStart();
      const glm::vec3 f = ::world::headingVector(p.headingDeg);
      // Sits 9 m behind the start and aims 35 m ahead, so the view drops 3 m over 44 m.
      t.setPosition(p.position - f * 9.0f + glm::vec3(0, 4.0f, 0));
      t.lookAt(p.position + f * 35.0f + glm::vec3(0, 1.0f, 0));
      break;
    }
    case DemoView::Junction: {
      const ::world::Junction* j = centralJunction(net);
      // With no inner junction the camera looks at the world origin.
      const glm::vec3 c = j ? j->centre : glm::vec3(0);
      t.setPosition(c + glm::vec3(0, 42, -34));
      t.lookAt(c);
      break;
    }
    case DemoView::Overview: {
      glm::vec3 lo(1e9f), hi(-1e9f);
      for (const ::world::Lot& lot : net.lots()) {
        lo = glm::min(lo, glm::vec3(lot.min.x, 0, lot.min.y));
        hi = glm::max(hi, glm::vec3(lot.max.x, 0, lot.max.y));
      }
      // With no lots the bounds are still inverted, so both corners fall back to the origin.
      if (net.lots().empty()) lo = hi = glm::vec3(0);
      t.setPosition(lo + glm::vec3(-90, 160, -90));
      t.lookAt((lo + hi) * 0.5f);
      break;
    }
  }
  return cam;
}

CityDemo buildCityDemo(platform::Scene& scene, const ::world::RoadNetwork& net, DemoView view,
                       TimeOfDay time) {
  CityDemo demo;
  CityBuildOptions options;
  options.time = time;
  demo.city = buildCity(scene, net, options);
  demo.camera = platform::Ref<platform::Camera>(placeDemoCamera(scene, net, view));
  return demo;
}

}  // namespace scenes::world
