#pragma once
// A small demo scene: the whole city, its light and one camera, for screenshots and for
// measuring what the city costs to draw.

#include "game/environment/road_network.h"
#include "platform/core/scene.h"
#include "platform/render/camera.h"
#include "scenes/world/city_builder.h"

namespace scenes::world {

enum class DemoView {
  Street,    // chase-camera height (4 m) behind the depot start, looking down the street
  Junction,  // high above the busiest junction near the city's middle, looking down at it
  Overview,  // far above the city's south-west corner, looking across it
};

struct CityDemo {
  CityObjects city;
  platform::Ref<platform::Camera> camera;
};

// Places a camera object named "Demo Camera" for the view (moving it if it exists).
platform::Camera* placeDemoCamera(platform::Scene& scene, const ::world::RoadNetwork& net,
                                  DemoView view);

CityDemo buildCityDemo(platform::Scene& scene, const ::world::RoadNetwork& net, DemoView view,
                       TimeOfDay time = TimeOfDay::Day);

}  // namespace scenes::world
