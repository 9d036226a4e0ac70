// The chase camera lowering inside a tunnel: a sensor on a kinematic body carried through two
// "TunnelIn" zones, on a tiny scene with physics.

#include <gtest/gtest.h>

#include <memory>

#include "game/camera/tunnel_cam_settings.h"
#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

namespace {

using platform::Vec3;
constexpr double kFrame = 1.0 / 60;
constexpr int kCameraLayer = 13;

// The test moves Rig, while the camera component moves its child TunnelDrop in local space. The
// two motions stay apart, and height() reads the drop alone whatever the rig's own height of 4 is.
struct TunnelScene {
  platform::Engine engine;
  platform::PhysicsWorld* physics = engine.addModule(std::make_unique<platform::PhysicsWorld>());
  platform::GameObject* rig = nullptr;
  platform::GameObject* drop = nullptr;
  TunnelCamSettings* tunnel = nullptr;

  TunnelScene() {
    engine.replaceActiveScene(std::make_unique<platform::Scene>(engine, "Level", 1));
    rig = engine.activeScene().createObject("Rig");
    rig->transform().setPosition({0, 4, -50});
    drop = engine.activeScene().createObject("TunnelDrop", &rig->transform());
    drop->setLayer(kCameraLayer);
    // A kinematic body is not pulled down by gravity, so the sensor goes where the rig carries it.
    drop->addComponent<platform::RigidBody>()->setIsKinematic(true);
    auto* sense = drop->addComponent<platform::SphereCollider>();
    sense->setRadius(0.5f);
    sense->setIsTrigger(true);
    tunnel = drop->addComponent<TunnelCamSettings>();
  }
  ~TunnelScene() { engine.shutdown(); }
  void zone(float z, const char* tag, int layer) {
    platform::GameObject* o = engine.activeScene().createObject(std::string(tag) + " zone");
    o->setTag(tag);
    o->setLayer(layer);
    // The zone is centred at the rig's height and spans y 0 to 8. A camera lowered by 1.1 passes
    // at y 2.9, still inside, so the second zone is met as surely as the first.
    o->transform().setPosition({0, 4, z});
    auto* box = o->addComponent<platform::BoxCollider>();
    box->setSize({12, 8, 4});
    box->setIsTrigger(true);
  }
  // Carries the rig to z at 20 m/s, then waits a few seconds there.
  void driveTo(float z) {
    while (rig->transform().position().z < z) {
      // One step is a third of a metre. With a zone 4 m deep and a sensor 0.5 m in radius they
      // overlap for 5 m, about 15 frames, so no zone is skipped between steps.
      rig->transform().setPosition(rig->transform().position() + Vec3(0, 0, 20 * kFrame));
      engine.frame(kFrame);
    }
    // Six seconds at rest let the height finish easing before it is read.
    for (int i = 0; i < 360; ++i) engine.frame(kFrame);
  }
  float height() const { return drop->transform().localPosition().y; }
};

TEST(TunnelCamSettings, TheFirstZoneLowersTheCameraAndTheSecondRestoresIt) {
  TunnelScene s;
  s.zone(0, "TunnelIn", kCameraLayer);
  s.zone(60, "TunnelIn", kCameraLayer);
  // The first zone begins at z -2, so the sensor has not touched it yet.
  s.driveTo(-20);
  EXPECT_FALSE(s.tunnel->inside());
  EXPECT_FLOAT_EQ(s.height(), 0);
  // At z 30 the sensor has left the first zone entirely and is still counted as inside. Entering a
  // zone flips the state and leaving one does not, so the zones must come in pairs.
  s.driveTo(30);
  EXPECT_TRUE(s.tunnel->inside());
  EXPECT_NEAR(s.height(), -1.1f, 0.01f) << "YMin by default";
  s.driveTo(90);
  EXPECT_FALSE(s.tunnel->inside());
  EXPECT_NEAR(s.height(), 0, 0.01f);
}

TEST(TunnelCamSettings, OnlyTunnelZonesOnItsOwnLayerMoveIt) {
  struct Case {
    const char* name;
    const char* tag;
    int layer;
  };
  // Each case gets one of the two conditions right and the other wrong, so both tag and layer are
  // shown to be needed.
  const Case cases[] = {
      {"another zone's tag", "BusStop", kCameraLayer},
      {"a tunnel tag on the road's zone layer", "TunnelIn", 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TunnelScene s;
    s.zone(0, c.tag, c.layer);
    s.driveTo(30);
    EXPECT_FALSE(s.tunnel->inside());
    EXPECT_FLOAT_EQ(s.height(), 0);
  }
}

}  // namespace
