// The parking bus on a flat floor: its gear table read once a frame, reverse on the current
// gear's torque, the brake and idle sounds, and the roll of the steering-wheel scheme.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "game/state/global_values.h"
#include "game/vehicle/bus_catalogue.h"
#include "game/vehicle/bus_manual_setting.h"
#include "game/vehicle/bus_physics.h"
#include "game/vehicle/cars_controller.h"
#include "game/vehicle/vehicle_controller.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/prefs/preferences.h"
#include "platform/ui/steering_wheel.h"

namespace {

// Drives the parking bus in a small hand-built world: each test makes its own ParkingBus, works
// the pedals, direction or steering through CarsController and the on-screen wheel, steps whole
// frames and reads the result from VehicleController, its audio sources and the physics body. The
// direction is also kept in GlobalValues, which outlives a test, so the rig sets it at both ends
// of its life. Speeds are in tenths of a m/s, so 25 means 2.5 m/s.
constexpr double kFrame = 1.0 / 60.0;

// Speeds in the parking bus's unit (m/s x 10).
const std::vector<Gears> kTable = {{1, 0, 3000}, {2, 25, 2500}, {3, 40, 2000}};

// Holds one engine with a floor, the settings, the controls and a bus wired to its colliders. The
// raw pointers refer to objects made in the engine's scene, so they must not be used after the rig
// is gone.
class ParkingBus {
 public:
  ParkingBus() : scope_(prefs) {
    // These globals would otherwise keep whatever an earlier test in the same process left in
    // them.
    GlobalValues::sliderValue = 100;
    GlobalValues::dir = 1;
    engine.addModule(std::make_unique<platform::PhysicsWorld>());
    engine.addModule(std::make_unique<platform::Input>());
    engine.addModule(std::make_unique<platform::AudioSystem>(platform::AudioDevice::Silent));
    platform::Scene& s = engine.activeScene();
    auto* floor = s.createObject("Floor");
    auto* box = floor->addComponent<platform::BoxCollider>();
    box->setSize({2000, 1, 2000});
    // The box is 1 m thick and centred at -0.5, which puts its top face at y = 0, just under the
    // bus's starting height.
    floor->transform().setPosition({0, -0.5f, 0});
    s.createObject("Settings")->addComponent<BusManualSetting>()->Buses = {
        Buse{9000, kTable, 0, 0, 0}};
    cars = s.createObject("Cars")->addComponent<CarsController>();
    auto* wheelObject = s.createObject("SteeringWheel");
    wheel = wheelObject->addComponent<platform::SteeringWheel>();
    wheel->maxAngle = 450;
    wheel->returnSpeed = 0;  // the tests turn it and it stays turned

    busObject = s.createObject("Bus");
    busObject->transform().setPosition({0, 0.05f, 0});
    platform::GameObject* w[4];
    // The order matters: the wheel objects are handed to buildBusPhysics() by position, front
    // right first and back left last.
    const char* names[4] = {"FR", "FL", "BR", "BL"};
    for (int i = 0; i < 4; ++i) w[i] = s.createObject(names[i], &busObject->transform());
    bodyCar = s.createObject("BodyCar", &busObject->transform());
    const BusCatalogue catalogue =
        loadBusCatalogue(std::string(CITYBUS_SOURCE_DIR) + "/assets/buses.json");
    parts = buildBusPhysics(*busObject, {w[0], w[1], w[2], w[3]}, catalogue.physics);
    bus = busObject->addComponent<VehicleController>();
    bus->MaxSpeed = 55;
    bus->COM = parts.com->handle();
    bus->WheelColl_FR = parts.frontRight;
    bus->WheelColl_FL = parts.frontLeft;
    bus->WheelColl_BR = parts.backRight;
    bus->WheelColl_BL = parts.backLeft;
    bus->BodyCar = bodyCar->handle();
    // One second of sound, 8000 samples at 8000 Hz. The sources loop it, so isPlaying() turns
    // false because the bus stopped the sound and not because the clip ran out.
    auto clip = platform::AudioClip::fromFloat("loop", 8000, std::vector<float>(8000, 0.1f), true);
    for (auto* slot : {&bus->accelerateAudio, &bus->breakAudio, &bus->idleAudio}) {
      auto* src = busObject->addComponent<platform::AudioSource>();
      src->setClip(clip);
      src->setLoop(true);
      *slot = src;
    }
    run(1.0);  // settle on the springs
  }
  // The engine is shut down while the members are still alive, and the direction goes back to
  // forward for the next test.
  ~ParkingBus() {
    engine.shutdown();
    GlobalValues::dir = 1;
  }
  void run(double seconds) {
    // Rounds up to whole frames, so even a run of 0.01 s steps the engine once.
    for (int i = 0; i < static_cast<int>(std::ceil(seconds / kFrame)); ++i) engine.frame(kFrame);
  }

  // Declared before the engine and the scope, so it is built first and destroyed last. The scope's
  // constructor needs it to exist already.
  platform::Preferences prefs;
  platform::Engine engine;
  CarsController* cars;
  platform::SteeringWheel* wheel;
  platform::GameObject *busObject, *bodyCar;
  BusPhysicsParts parts;
  VehicleController* bus;

 private:
  platform::Preferences::Scope scope_;
};

TEST(ParkingBusGears, TheTableIsWalkedOneRowAtATimeWithoutHunting) {
  ParkingBus b;
  b.cars->toggleAccelerate(true);
  int last = b.bus->gearNumber;
  int changes = 0;
  bool holdSeen = false;
  for (int f = 0; f < 60 * 12; ++f) {
    b.engine.frame(kFrame);
    const int g = b.bus->gearNumber;
    // Stops at the first jump of more than one row in either direction and names the frame.
    ASSERT_LE(std::abs(g - last), 1) << "frame " << f;
    if (g != last) ++changes;
    if (b.bus->CurrentSpeed < 25) {
      EXPECT_EQ(g, 0) << "below the second row's speed";
    }
    // Collected with |= so that one upshift with the hold running is enough, and a later one
    // cannot clear the flag.
    if (g > last) holdSeen |= !b.bus->gearChangeCompleted();
    last = g;
  }
  EXPECT_EQ(last, 2) << "top gear once above 4 m/s";
  // Three rows need exactly two upshifts. Any hunting at a boundary would add a down and an up and
  // raise the count.
  EXPECT_EQ(changes, 2) << "two upshifts, no hunting";
  EXPECT_TRUE(holdSeen);
  EXPECT_LE(b.bus->CurrentSpeed, 55 + 3) << "no drive above the cap";
}

TEST(ParkingBusGears, AnUpshiftHoldsTheChangeFlagForHalfASecond) {
  ParkingBus b;
  b.cars->toggleAccelerate(true);
  while (b.bus->gearNumber == 0) b.engine.frame(kFrame);
  EXPECT_FALSE(b.bus->gearChangeCompleted());
  // The two runs bracket the half second: at about 0.45 s the change is still in progress, at
  // about 0.55 s it is over.
  b.run(0.45);
  EXPECT_FALSE(b.bus->gearChangeCompleted());
  b.run(0.1);
  EXPECT_TRUE(b.bus->gearChangeCompleted());
}

TEST(ParkingBusGears, ReversePushesWithTheCurrentGearsTorque) {
  ParkingBus b;
  b.cars->changeDirection();
  ASSERT_EQ(b.cars->Direction, -1);
  b.cars->toggleAccelerate(true);
  b.run(0.5);
  // 3000 is the torque of the table's first row, with the sign turned by the direction.
  EXPECT_FLOAT_EQ(b.parts.backLeft->motorTorque(), -3000) << "not twice a base torque";
  // A negative dot product means the body moves against the way the bus faces, whichever way that
  // is.
  EXPECT_LT(glm::dot(b.parts.body->velocity(), b.busObject->transform().forward()), 0);
}

TEST(ParkingBusSounds, BrakeHissStopsAtACrawlAndIdleWaitsForThePedalsUp) {
  ParkingBus b;
  b.cars->toggleAccelerate(true);
  b.run(3);
  EXPECT_TRUE(b.bus->accelerateAudio->isPlaying());
  b.cars->toggleAccelerate(false);
  b.cars->toggleBrake(true);
  // A single frame is enough for the sounds to change over, and it keeps the speed high enough for
  // the brake sound.
  b.engine.frame(kFrame);
  EXPECT_TRUE(b.bus->breakAudio->isPlaying()) << "above 3 units";
  EXPECT_FALSE(b.bus->accelerateAudio->isPlaying());
  b.run(4);
  EXPECT_LT(b.bus->CurrentSpeed, 3);
  EXPECT_FALSE(b.bus->breakAudio->isPlaying());
  // Standing still is not enough for the idle sound: it starts one frame after the brake is let
  // go, as the end of the test shows.
  EXPECT_FALSE(b.bus->idleAudio->isPlaying()) << "the brake is still held";
  b.cars->toggleBrake(false);
  b.engine.frame(kFrame);
  EXPECT_TRUE(b.bus->idleAudio->isPlaying());
}

TEST(ParkingBusSteering, WheelRightRollsAtStandstillAndWheelLeftDoesNot) {
  ParkingBus b;
  b.cars->controlChange(1);
  // The wheel's return speed is 0 in this rig, so the angle stays put while the frame reads it.
  b.wheel->setAngle(100);  // input +0.5
  b.engine.frame(kFrame);
  EXPECT_FLOAT_EQ(b.bus->horizontalInput(), 0.5f);
  EXPECT_EQ(b.bus->rollDirection(), 1);
  // The wheel is centred between the two turns, so the left turn starts from a roll of 0 and the
  // check cannot pick up the earlier one.
  b.wheel->setAngle(0);
  b.engine.frame(kFrame);
  EXPECT_EQ(b.bus->rollDirection(), 0);
  b.wheel->setAngle(-100);
  b.engine.frame(kFrame);
  EXPECT_EQ(b.bus->rollDirection(), 0) << "a left roll needs the bus moving";
  // If 100 degrees gives 0.5, the same rate would give 2.25 at 450, so this shows the input being
  // held at 1.
  b.wheel->setAngle(450);
  b.engine.frame(kFrame);
  EXPECT_FLOAT_EQ(b.bus->horizontalInput(), 1) << "the front wheels stop at full lock";
}

TEST(ParkingBusInputs, TheDirectionButtonFlipsEvenAfterALevelOpenedInReverse) {
  ParkingBus b;
  b.cars->changeDirection2(-1);
  // changeDirection2() sets the direction it is given, so a second -1 leaves the bus in reverse,
  // while changeDirection() flips it. One flip must therefore reach 1, both in the controls and in
  // the global.
  b.cars->changeDirection2(-1);  // the next level opens in reverse too
  b.cars->changeDirection();
  EXPECT_EQ(b.cars->Direction, 1);
  EXPECT_EQ(GlobalValues::dir, 1);
  b.cars->changeDirection();
  EXPECT_EQ(b.cars->Direction, -1);
}

TEST(ParkingBusInputs, AHeldBusTakesNoInputAndReadsStill) {
  ParkingBus b;
  b.cars->toggleAccelerate(true);
  b.run(2);
  // The accelerate pedal is still down when the bus is held, so the zero torque below shows that
  // the input is ignored and not just absent.
  b.bus->hold();
  b.run(0.5);
  EXPECT_EQ(b.bus->CurrentSpeed, 0);
  EXPECT_TRUE(b.parts.body->isKinematic());
  EXPECT_FLOAT_EQ(b.parts.backLeft->motorTorque(), 0);
}

}  // namespace
