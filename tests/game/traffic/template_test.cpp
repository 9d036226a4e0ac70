// The shipped car templates: complete, different from each other, standing on their wheels,
// seen as "TrafficVehicle" by sensors and felt as "AICar" by whatever hits them.

#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "platform/audio/audio_source.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/mesh_renderer.h"
#include "traffic_fixture.h"

using platform::Vec3;
using traffic_test::bodyOf;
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

}  // namespace
