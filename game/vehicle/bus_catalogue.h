#pragma once
// assets/buses.json: the drive settings of every garage bus (gear table, brakes, bonuses), the
// bus component's own tuning and the bus physics, loaded into typed records for the scene
// builder. A bad file stops the load with world::ContentError, whose message reads
// "<file>: <entry>: <fault>", for example
//   "assets/buses.json: buses[1].Gears[2].speed: must be above the previous gear's speed (30)".
//
// Format (JSON with // comments; every section but "buses" is optional, and so is every key of
// "controller" and "physics", which default to the values in BusControllerTuning and
// BusPhysicsTuning; unknown keys are refused so a typo cannot pass silently):
//   { "buses": [ { "BusNo": 0, "DefaultBrakeForce": 9000, "TurnForce": 0,
//                  "BackToNormalTurnForce": 0, "UpgradedMaxSpeed": 0, "MaxSteerAngle": 35,
//                  "MaxSpeed": 60,
//                  "Gears": [ { "gearNo": 1, "speed": 0, "gearTorque": 4000 }, ... ] }, ... ],
//     "controller": { "MotorForce": 1500, ... },
//     "physics": { "mass_kg": 12000, ... },
//     "engine": { "idle_rpm": 750, ... } }
// Rules: BusNo equals the entry's position (buses are indexed by number); at least one gear;
// gearNo 1 to 4; the first gear starts at speed 0 and speeds rise strictly; torques, brake
// force and physics sizes are zero or more (sizes, mass and spring above zero); engine speeds
// rise from idle through launch and shift to governed and red line.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "game/vehicle/bus_physics.h"
#include "game/vehicle/bus_settings.h"
#include "game/vehicle/engine_revs.h"

class SimpleCarController;

// The scene values of the bus component that the file tunes.
struct BusControllerTuning {
  float MotorForce = 1500;          // N m per rear wheel; reverse pushes with twice this
  float Drag = 0.3f;                // 1/s, body drag while braking
  float AppliedDrag = 0.01f;        // 1/s, body drag while coasting (no pedal)
  float TurnForce = 3;              // paddle steering rate per tick (before / sensitivity)
  float BackToNormalTurnForce = 4;  // return to centre, hundredths of input per tick
  float MaxSteerAngle = 35;         // degrees at full input
  int MaxSpeed = 70;                // km/h before the +10 upgrade bonus
  float bodyTiltValue = 2;          // degrees of roll
  int xValueTilt = 3;               // pitch per roll direction, before / 3
  float tilttime = 0.05f;           // roll blend factor per frame (x bodyTiltValue)
  EngineRevsTuning engine;          // the rev read-out (the file's "engine" section)
};

struct BusCatalogue {
  std::vector<Buses> buses;
  BusControllerTuning controller;
  BusPhysicsTuning physics;
};

// Parses the text of a catalogue; fileName only names the file in error messages.
BusCatalogue parseBusCatalogue(std::string_view text, const std::string& fileName);
// Reads and parses a catalogue file.
BusCatalogue loadBusCatalogue(const std::filesystem::path& file);

// Copies the tuning into a bus component's scene fields. Call before the component wakes.
void applyControllerTuning(SimpleCarController& bus, const BusControllerTuning& tuning);

// The bus component's tuning for bus busNo: the shared "controller" values with the bus's own
// MaxSteerAngle and MaxSpeed in their place where the bus sets them (above 0). A bus number
// with no entry gets the shared values.
BusControllerTuning controllerTuningFor(const BusCatalogue& catalogue, int busNo);
