#pragma once
// The path vehicle templates: low-poly cars moved by a PathFollower (kinematic bodies, no
// wheel physics), each with the driver of its kind and a trigger zone ahead of its nose.
//
// Object tree of one vehicle (origin on the ground under the middle, +Z the front):
//   <name>        tag "AICar" on layer 2: kinematic RigidBody, the shell box the bus counts
//                 crashes with, PathFollower, the driver (AIMovement or KingAI)
//     Body        tag "TrafficVehicle": the same box on the ray-cast layers, so traffic
//                 sensors and the bus's watch see it
//     Model       lower body, cabin, windows, lamps
//     Wheel_FL Wheel_FR Wheel_BL Wheel_BR   the wheels the driver spins
//     Zone        the trigger box ahead: what stands in it holds the vehicle
//
// A to-and-fro vehicle (PathDriver::ToAndFro) has no driver: it shuttles forward and back in
// reverse between the two waypoints of its path without turning (start it by showing it), its
// wheels rolled by WheelRotation, and its zone stands round the whole vehicle, so the bus
// holds it from either end. Nothing senses it ("Body" is left out): it keeps off the lanes.

#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/template.h"

enum class PathDriver { Spawned, TurnBack, ToAndFro };

struct PathVehicleModel {
  std::string name = "PathSedan";
  platform::Vec3 size_m{1.8f, 1.45f, 4.4f};
  platform::Vec4 color{0.5f, 0.5f, 0.55f, 1};
  float speed_mps = 16;  // along the path
  float wheelRadius_m = 0.32f;
  platform::Vec3 zoneSize_m{2.4f, 2.0f, 9.0f};  // the trigger ahead of the nose
};

// Six of each: TrafficSystem picks from the first six templates of a list.
std::vector<PathVehicleModel> pathVehicleModels();

platform::Template pathVehicleTemplate(const PathVehicleModel& model, PathDriver driver);
std::vector<platform::Template> pathVehicleTemplates(PathDriver driver, float speed_mps);
