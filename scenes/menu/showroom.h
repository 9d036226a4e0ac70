#pragma once
// Internal to the menu builder: the 3D showroom behind the menu panels - a floor, a turning
// stage, lights and the camera - and display models of the garage buses. A display bus is one
// merged low-poly mesh in the bus's livery (the same looks the gameplay buses wear), with no
// physics or driving parts.
//
// Units: metres, degrees. A bus stands on y = 0 with its front towards +z.

#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/template.h"
#include "scenes/gameplay/bus_models.h"

namespace scenes::menu {

struct Showroom {
  platform::GameObject* holder = nullptr;          // BusesHolder: every showroom bus below it
  platform::GameObject* stage = nullptr;           // the turning stage the buses stand on
  std::vector<platform::GameObject*> buses;        // one per look, hidden
  platform::GameObject* catalogueStand = nullptr;  // a second stage for the catalogue viewer
};

// Floor, stage, sun and camera, and one hidden display bus per look on the stage.
Showroom buildShowroom(platform::Scene& scene, const std::vector<gameplay::BusLook>& looks);

// A display model of a look, as a template (the catalogue viewer places copies).
platform::Template displayBusTemplate(const gameplay::BusLook& look);

}  // namespace scenes::menu
