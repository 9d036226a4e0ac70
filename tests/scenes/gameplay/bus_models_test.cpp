// The garage bus templates: every part the game looks up is there and wired, the three looks
// really differ, and each copy owns its window glass.

#include <set>

#include "game/vehicle/bus_catalogue.h"
#include "game/vehicle/simple_car_controller.h"
#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "scenes/gameplay/bus_models.h"
#include "tests/scenes/gameplay/gameplay_fixture.h"

namespace gameplay_test {
namespace {

// Builds the bus templates from the catalogue asset and checks them at three levels: the parts
// wired into a copy, the differences between the looks, and driving in a full gameplay world. A
// template is not used directly; the tests instantiate it into a scene and look at the
// SimpleCarController of the copy. The index 0 to 2 that picks a template also picks the entry in
// busLooks() and the bus of a LevelSetup.
BusCatalogue catalogue() {
  return loadBusCatalogue(std::filesystem::path(CITYBUS_SOURCE_DIR) / "assets" / "buses.json");
}

class BusTemplates : public ::testing::TestWithParam<int> {};

TEST_P(BusTemplates, CarriesEveryPartWiredToTheController) {
  platform::Preferences prefs;
  platform::Preferences::Scope scope(prefs);
  platform::Engine engine;
  const BusCatalogue cat = catalogue();
  auto templates = scenes::gameplay::makeBusTemplates(cat);
  // An assert, since the test parameter indexes this list next; with fewer than three templates
  // the read would run past the end.
  ASSERT_EQ(templates.size(), 3u);
  platform::GameObject* bus = engine.activeScene().instantiate(templates[GetParam()]);
  ASSERT_NE(bus, nullptr);
  EXPECT_EQ(bus->tag(), "PlayerFollow");
  auto* c = bus->getComponent<SimpleCarController>();
  ASSERT_NE(c, nullptr);

  // Pairs each handle with the name its object must carry. A null check alone would miss crossed
  // wiring, such as Wheel_FR holding the Wheel_FL object.
  const std::pair<const char*, platform::ObjectHandle*> parts[] = {
      {"BodyCar", &c->BodyCar},
      {"BusMesh", &c->BusMesh},
      {"Steering", &c->Steering},
      {"LeftLights", &c->LeftLights},
      {"RightLights", &c->RightLights},
      {"HeadLights", &c->HeadLights},
      {"BrakeLights", &c->BrakeLights},
      {"ReverseLights", &c->ReverseLights},
      {"PassengerAndSeats", &c->PassengerAndSeats},
      {"HudPanel", &c->HudPanel},
      {"COM", &c->COM},
      {"OvertakeCollider", &c->OvertakeCollider},
      {"Wheel_FR", &c->Wheel_FR},
      {"Wheel_FL", &c->Wheel_FL},
      {"Wheel_BR", &c->Wheel_BR},
      {"Wheel_BL", &c->Wheel_BL},
      {"p1", &c->p1},
      {"p5", &c->p5},
      {"p7", &c->p7},
  };
  for (const auto& [name, handle] : parts) {
    SCOPED_TRACE(name);
    platform::GameObject* o = handle->get();
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->name(), name);
    // The handle must lead into this copy. One still pointing at the template's own part would
    // have the right name but fail here.
    EXPECT_TRUE(o->transform().isChildOf(bus->transform()));
  }
  // Found by name from anywhere in the scene, as the stop view does.
  for (const char* p : {"p1", "p2", "p3", "p4", "p5"}) {
    EXPECT_NE(engine.activeScene().findAny(p), nullptr) << p;
  }
  EXPECT_TRUE(c->WheelColl_FR && c->WheelColl_FL && c->WheelColl_BR && c->WheelColl_BL);
  EXPECT_TRUE(c->r_body);
  EXPECT_TRUE(c->DoorAnimator);
  EXPECT_GE(c->DoorAnimator->leaves.size(), 2u);
  EXPECT_TRUE(c->currentGlass);
  EXPECT_FALSE(c->WaypointsForPassengers.empty());

  // Hidden until the game shows them.
  for (const auto* h :
       {&c->LeftLights, &c->RightLights, &c->HeadLights, &c->BrakeLights, &c->ReverseLights,
        &c->PassengerAndSeats, &c->HudPanel, &c->OvertakeCollider}) {
    // Checks the part's own flag, not the hierarchy's, so a hidden parent cannot make a part that
    // was left on look hidden.
    EXPECT_FALSE((*h)->activeSelf()) << (*h)->name();
  }
  // Lamps glow: their material ignores the lights.
  for (const auto* h : {&c->HeadLights, &c->BrakeLights, &c->LeftLights}) {
    auto* r = (*h)->getComponent<platform::MeshRenderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->material && r->material->unlit);
  }
  auto* zone = c->OvertakeCollider->getComponent<platform::BoxCollider>();
  ASSERT_NE(zone, nullptr);
  EXPECT_TRUE(zone->isTrigger());

  // At least two stop cameras, outside the bus on the door side, looking at it.
  ASSERT_GE(c->PickCams.size(), 2u);
  for (const auto& cam : c->PickCams) {
    ASSERT_TRUE(cam);
    EXPECT_NE(cam->getComponent<platform::Camera>(), nullptr);
    EXPECT_FALSE(cam->activeSelf());
    // In the bus's own space the door side is +x and the origin is the bus itself, so the negated
    // position points from the camera back to the bus.
    const platform::Vec3 local =
        bus->transform().inverseTransformPoint(cam->transform().position());
    EXPECT_GT(local.x, 2.0f) << cam->name() << " is not outside the doors";
    const platform::Vec3 toBus = glm::normalize(-local);
    // For unit vectors 0.3 is the cosine of about 72 degrees, so the camera may aim well off the
    // bus origin but not sideways or away from it.
    EXPECT_GT(glm::dot(cam->transform().forward(), toBus), 0.3f);
  }
  // The cab wheel rests at the pitch the steering routine turns it about.
  EXPECT_NEAR(c->Steering->transform().localEulerAngles().x, 51.369f, 0.01f);
  engine.shutdown();
}

INSTANTIATE_TEST_SUITE_P(EveryBus, BusTemplates, ::testing::Values(0, 1, 2));

TEST(BusLooks, DifferInLengthColourRoofAndWindows) {
  const auto& looks = scenes::gameplay::busLooks();
  ASSERT_EQ(looks.size(), 3u);
  // Sets drop duplicates, so a size of 3 proves that all three looks differ in that property; two
  // buses of equal length would leave 2.
  std::set<float> lengths;
  std::set<int> roofs, windows;
  std::set<std::string> names;
  for (const auto& l : looks) {
    lengths.insert(l.length_m);
    roofs.insert(static_cast<int>(l.roofLine));
    windows.insert(static_cast<int>(l.windows));
    names.insert(l.name);
  }
  EXPECT_EQ(lengths.size(), 3u);
  EXPECT_EQ(roofs.size(), 3u);
  EXPECT_EQ(windows.size(), 3u);
  EXPECT_EQ(names.size(), 3u);
  for (std::size_t i = 0; i < looks.size(); ++i) {
    // Starting at i + 1 visits each pair once: 0-1, 0-2 and 1-2. The distance is taken over all
    // colour channels together: differences of 0.1 and 0.2 in two channels give about 0.22 and
    // pass, while 0.1 and 0.1 give about 0.14 and fail.
    for (std::size_t j = i + 1; j < looks.size(); ++j) {
      EXPECT_GT(glm::length(looks[i].body - looks[j].body), 0.2f) << i << " and " << j;
    }
  }
  // The physics follows the length: a longer bus has its axles further apart.
  const BusPhysicsTuning base;
  // Relies on look 1 being shorter than look 2, so reordering or resizing the looks can break this
  // line without a fault in physicsFor.
  EXPECT_LT(scenes::gameplay::physicsFor(looks[1], base).frontAxleZ_m,
            scenes::gameplay::physicsFor(looks[2], base).frontAxleZ_m);
  EXPECT_FLOAT_EQ(scenes::gameplay::physicsFor(looks[2], base).bodySize_m.z, looks[2].length_m);
}

TEST(BusLooks, EachCopyFadesOnlyItsOwnGlass) {
  platform::Preferences prefs;
  platform::Preferences::Scope scope(prefs);
  platform::Engine engine;
  auto tmpl = scenes::gameplay::makeBusTemplate(scenes::gameplay::busLooks()[0], catalogue(), 0);
  auto* a = engine.activeScene().instantiate(tmpl)->getComponent<SimpleCarController>();
  auto* b = engine.activeScene().instantiate(tmpl)->getComponent<SimpleCarController>();
  // Both copies come from one template, so this fails if instantiating shares the glass material
  // instead of giving each copy its own. The fade below then confirms it by value: a goes to 0.3
  // while b stays at 1.
  ASSERT_NE(a->currentGlass, b->currentGlass);
  a->currentGlass->setAlpha(0.3f);
  EXPECT_FLOAT_EQ(b->currentGlass->color.a, 1.0f);
  EXPECT_TRUE(a->currentGlass->transparent());
  // The glass renderer draws with the controller's material.
  auto* glass = a->BusMesh->transform().find("Glass");
  ASSERT_NE(glass, nullptr);
  // Setting alpha on currentGlass shows on screen only if the renderer holds that very material.
  // Cloning it separately for the controller and the renderer would pass the checks above and fail
  // here.
  EXPECT_EQ(glass->gameObject().getComponent<platform::MeshRenderer>()->material, a->currentGlass);
  engine.shutdown();
}

TEST(GameplayBuses, EverySelectedVehicleDrivesOffTheHighwaySpawn) {
  for (int busNo = 0; busNo < 3; ++busNo) {
    SCOPED_TRACE(busNo);
    LevelSetup setup;
    setup.bus = busNo;
    // The world is local to the loop body, so each one is torn down before the next bus is built.
    GameplayWorld w(setup);
    ASSERT_NE(w.bus(), nullptr);
    EXPECT_EQ(w.bus()->gameObject().name(), scenes::gameplay::busLooks()[busNo].name);
    ASSERT_TRUE(w.hold("Accelerate"));
    w.run(5.0);
    EXPECT_GT(w.bus()->CurrentSpeed, 10.0f);
    // Speed alone could also come from falling, so the height bound rejects a bus that has dropped
    // more than half a unit below zero.
    EXPECT_GT(w.busPosition().y, -0.5f);
  }
}

}  // namespace
}  // namespace gameplay_test
