#pragma once
// Passenger figure sets: the figures that board, the ones that get off and the seated ones.

#include <vector>

#include "platform/core/template.h"

struct Passengers {
  std::vector<platform::Template> PickPassengers;
  std::vector<platform::Template> DropPassenger;
  std::vector<platform::Template> SittingPassengers;
};
