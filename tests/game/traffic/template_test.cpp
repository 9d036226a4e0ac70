// The shipped car templates: complete, different from each other, standing on their wheels,
// seen as "TrafficVehicle" by sensors and felt as "AICar" by whatever hits them.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <tuple>

#include "platform/audio/audio_source.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/mesh_renderer.h"
#include "traffic_fixture.h"

using platform::Vec3;
using traffic_test::bodyOf;
using traffic_test::pin;
using traffic_test::TrafficWorld;

namespace {

TEST(TrafficTemplates, AtLeastFiveThatDifferInSizeColourAndTopSpeed) {
  const auto models = trafficCarModels();
  ASSERT_GE(models.size(), 5u);
  std::set<std::tuple<float, float, float>> sizes;
  std::set<std::tuple<float, float, float>> colours;
  std::set<int> speeds;
  for (const auto& m : models) {
    sizes.insert({m.size_m.x, m.size_m.y, m.size_m.z});
    colours.insert({m.color.r, m.color.g, m.color.b});
    speeds.insert(m.maxSpeed_kmh);
  }
  EXPECT_GE(sizes.size(), 5u);
  EXPECT_EQ(colours.size(), models.size());
  EXPECT_EQ(speeds.size(), models.size());
  EXPECT_EQ(trafficCarTemplates().size(), models.size());
}

TEST(TrafficTemplates, EveryCarIsCompletelyWired) {
  TrafficWorld w;
  for (const auto& tmpl : trafficCarTemplates()) {
    platform::GameObject* car = w.scene().instantiate(tmpl);
    ASSERT_NE(car, nullptr) << tmpl.name;
    auto* d = car->getComponent<Vehicle_TrafficHandler>();
    ASSERT_NE(d, nullptr) << tmpl.name;
    EXPECT_EQ(car->tag(), "AICar");
    EXPECT_TRUE(d->WC_FL && d->WC_FR && d->WC_BL && d->WC_BR) << tmpl.name;
    EXPECT_TRUE(d->F_MidSensor && d->F_LeftSensor && d->F_RightSensor) << tmpl.name;
    ASSERT_TRUE(d->SafetyCollider) << tmpl.name;
    EXPECT_FALSE(d->SafetyCollider->gameObject().activeSelf());
    EXPECT_EQ(d->SafetyCollider->parent.get(), d);
    EXPECT_NE(car->getComponent<platform::RigidBody>(), nullptr);
    auto* sound = car->getComponent<platform::AudioSource>();
    ASSERT_NE(sound, nullptr);
    EXPECT_TRUE(sound->loop());
    EXPECT_NE(sound->clip(), nullptr);
    EXPECT_EQ(d->MaxTorque, 800);
    EXPECT_EQ(d->MaxBrakeTorque, 2150);
    int sensed = 0;
    for (auto* c : car->getComponentsInChildren<platform::Collider>(true)) {
      sensed += c->gameObject().compareTag("TrafficVehicle") && !c->isTrigger() ? 1 : 0;
    }
    EXPECT_EQ(sensed, 1) << tmpl.name;
    EXPECT_GE(car->getComponentsInChildren<platform::MeshRenderer>().size(), 8u);
    w.scene().destroy(car);
    w.frames(1);
  }
}

TEST(TrafficTemplates, EveryCarRestsLevelOnItsWheels) {
  for (const auto& tmpl : trafficCarTemplates()) {
    TrafficWorld w;
    auto nodes = w.chain({0, 0, 200}, 10, 2);
    auto* spawn = w.spawnPoint({0, 0, 0}, nodes[0]);
    auto* car = w.car(spawn, tmpl);
    car->MaxTorque = 0;  // stand still
    w.frames(120);
    const Vec3 e = car->transform().eulerAngles();
    EXPECT_LT(std::min(e.x, 360 - e.x), 1.5f) << tmpl.name;
    EXPECT_LT(std::min(e.z, 360 - e.z), 1.5f) << tmpl.name;
    EXPECT_NEAR(car->transform().position().y, 0, 0.08f) << tmpl.name;
    EXPECT_TRUE(car->WC_BL->isGrounded() && car->WC_FR->isGrounded()) << tmpl.name;
    EXPECT_GT(car->WC_BL->compression(), 0.2f) << tmpl.name;
    EXPECT_LT(car->WC_BL->compression(), 0.9f) << tmpl.name;
    EXPECT_LT(glm::length(bodyOf(car)->velocity()), 0.05f) << tmpl.name;
  }
}

// Remembers the tags of everything its body starts touching.
class ContactLog : public platform::Component {
 public:
  std::set<std::string> tags;
  void onCollisionEnter(const platform::Collision& c) override { tags.insert(c.tag); }
};

TEST(TrafficTemplates, SensorsSeeTrafficVehicleAndCrashesFeelAICar) {
  TrafficWorld w;
  auto nodes = w.chain({0, 0, 200}, 10, 2);
  auto* car = w.car(w.spawnPoint({0, 0, 0}, nodes[0]));
  car->MaxTorque = 0;
  w.frames(10);
  platform::RaycastHit hit;
  ASSERT_TRUE(w.physics->raycast({0, 0.9f, -10}, {0, 0, 1}, hit, 20));
  EXPECT_EQ(hit.gameObject()->tag(), "TrafficVehicle");
  EXPECT_EQ(hit.gameObject()->transform().parent(), &car->transform());

  // A heavy box sliding into the car's side, like a bus would.
  auto* ram = w.scene().createObject("Ram");
  ram->transform().setPosition({-6, 1.2f, 0});
  auto* body = ram->addComponent<platform::RigidBody>();
  body->setMass(5000);
  ram->addComponent<platform::BoxCollider>()->setSize({2, 2, 3});
  auto* log = ram->addComponent<ContactLog>();
  w.frames(1);
  body->setVelocity({8, 0, 0});
  w.frames(60);
  EXPECT_TRUE(log->tags.count("AICar"));
}

// A car a burst shows for the first time has no spawn safety period, so it may be put inside a
// car passing its spawn point. The two must end apart, both on their wheels on the ground, and
// not one riding on the other's roof.
struct PutInside {
  const char* name;
  float behind_m;  // how far behind the newcomer the car already there stands
  bool moving;     // the car already there drives through at its top speed
};

void PrintTo(const PutInside& c, std::ostream* os) {
  *os << c.name;
}

class CarPutInsideAnother : public ::testing::TestWithParam<PutInside> {};

TEST_P(CarPutInsideAnother, EndsApartOnTheGround) {
  const PutInside c = GetParam();
  TrafficWorld w;
  auto nodes = w.chain({0, 0, 20}, 6, 40);
  w.player->transform().setPosition({0, 0, 60});
  auto* there = w.car(w.spawnPoint({0, 0, 0}, nodes[0]), hatchbackCar());
  w.frames(1);
  if (c.moving) bodyOf(there)->setVelocity({0, 0, there->MaxSpeed / 3.6f});
  w.frames(1);
  const Vec3 at = there->transform().position() + Vec3(0, 0, c.behind_m);
  auto* newcomer = w.car(w.spawnPoint(at, nodes[1]), vanCar());
  float highest = 0;
  for (int i = 0; i < 60 * 5; ++i) {
    w.frames(1);
    if (i > 60) {
      highest =
          std::max({highest, there->transform().position().y, newcomer->transform().position().y});
    }
  }
  EXPECT_LT(highest, 0.3f) << "one car on top of the other";
  for (auto* car : {there, newcomer}) {
    const Vec3 e = car->transform().eulerAngles();
    EXPECT_LT(std::min(e.z, 360 - e.z), 10.0f) << car->gameObject().name();
    EXPECT_TRUE(car->WC_BL->isGrounded() && car->WC_FR->isGrounded());
  }
  const Vec3 d = newcomer->transform().position() - there->transform().position();
  EXPECT_GT(glm::length(Vec3(d.x, 0, d.z)), 1.7f);
}

INSTANTIATE_TEST_SUITE_P(Cases, CarPutInsideAnother,
                         ::testing::Values(PutInside{"NoseInTheOthersRear", 1, false},
                                           PutInside{"HalfWayIn", 2, false},
                                           PutInside{"BumpersOverlapping", 3, false},
                                           PutInside{"OvertakenFromBehind", 1, true},
                                           PutInside{"CaughtUpWithWhileMoving", 3, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A car standing ahead, offset sideways so that it overlaps the path of the one behind by only
// 0.1 m on either side, or not at all: the one behind brakes for it when they overlap, and
// passes it when they do not.
TEST(TrafficTemplates, SideRaysSeeACarAheadThatOverlapsThePathByALittle) {
  for (const TrafficCarModel& m : trafficCarModels()) {
    const TrafficCarModel ahead = sedanModel();
    const float touching = (m.size_m.x + ahead.size_m.x) / 2;
    for (float side : {-1.0f, 1.0f}) {
      for (float offset : {touching - 0.1f, touching + 0.3f}) {
        TrafficWorld w;
        auto nodes = w.chain({0, 0, 80}, 10, 2);
        auto* car = w.car(w.spawnPoint({0, 0, 0}, nodes[0]), trafficCarTemplate(m));
        pin(car);
        auto* other = w.car(w.spawnPoint({side * offset, 0, m.size_m.z / 2 + 5}, nodes[1]));
        pin(other);
        w.frames(3);
        const bool overlapping = offset < touching;
        EXPECT_EQ(car->currentBrakeTorque() > 0, overlapping)
            << m.name << " with a sedan " << offset << " m to the "
            << (side < 0 ? "left" : "right");
      }
    }
  }
}

}  // namespace

// A car that has braked for a vehicle sheds its braking drag once the way is clear and comes
// up to its top speed: a car that stays slow makes the queue behind it, the bus included, crawl.
TEST(TrafficTemplates, EveryCarReachesItsTopSpeedOnceTheWayClearsAfterBraking) {
  for (const auto& tmpl : trafficCarTemplates()) {
    TrafficWorld w;
    auto nodes = w.chain({0, 0, 400}, 10, 3);
    Vehicle_TrafficHandler* car = w.car(w.spawnPoint({0, 0, 0}, nodes[0]), tmpl);
    w.player->transform().setPosition({0, 0, 150});
    w.frames(1);
    auto* ahead = w.block({0, 1, 4}, {2, 2, 1}, "TrafficVehicle");
    w.frames(2);
    ASSERT_GT(car->currentBrakeTorque(), 0) << tmpl.name;
    w.scene().destroy(ahead);
    float fastest = 0;
    for (int i = 0; i < 60 * 20; ++i) {
      w.frames(1);
      if (i > 1) {
        ASSERT_FLOAT_EQ(car->AppliedDrag, 0.0f) << tmpl.name;
      }
      fastest = std::max(fastest, bodyOf(car)->velocity().z * 3.6f);
    }
    EXPECT_GT(fastest, 0.9f * static_cast<float>(car->MaxSpeed)) << tmpl.name;
  }
}
