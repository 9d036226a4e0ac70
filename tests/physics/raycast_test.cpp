/*
 * Casts rays and spheres into small box, mesh and compound-body scenes and checks what they
 * report, along with the height at which falling bodies come to rest. Each test builds its objects
 * first and then runs settle() or steps(), because a frame is what wakes new objects for queries.
 * Most rays start at the origin and run along +z, so a box's near face lies at its centre's z
 * minus half its depth, which is where the expected distances come from.
 */
#include "physics_fixture.h"

using namespace platform;
using physicstest::World;

TEST(Raycast, HitsTheNearestColliderWithPointNormalAndDistance) {
  World w;
  GameObject* near = w.staticBox("near", Vec3(0, 0, 5), Vec3(2));
  w.staticBox("far", Vec3(0, 0, 10), Vec3(2));
  w.settle();
  RaycastHit hit;
  // The direction has length 2, yet the distance is still in world units: the near face is at 5 -
  // 2/2 = 4.
  ASSERT_TRUE(w.physics->raycast(Vec3(0), Vec3(0, 0, 2), hit, 100));
  EXPECT_EQ(hit.gameObject(), near);
  EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
  EXPECT_NEAR(hit.point.z, 4.0f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
  EXPECT_EQ(hit.rigidbody, nullptr);
  EXPECT_FALSE(w.physics->raycast(Vec3(0), Vec3(0, 0, 1), hit, 3.9f));  // too short
  EXPECT_FALSE(w.physics->raycast(Vec3(0), Vec3(0, 1, 0), hit));        // nothing up there
}

TEST(Raycast, IgnoresLayersOutsideTheMask) {
  struct Case {
    std::uint32_t mask;
    const char* expected;  // nullptr: no hit
  };
  // Bit n of the mask admits layer n. Clearing bit 5 lets the ray pass through a and reach b, and
  // bit 7 alone matches none of the three boxes.
  const Case cases[] = {
      {kAllLayers, "a"},  {~(1u << 5), "b"},
      {1u << 6, "b"},     {(1u << 5) | (1u << 6), "a"},
      {1u << 7, nullptr}, {kDefaultRaycastLayers, "a"},
  };
  World w;
  w.staticBox("a", Vec3(0, 0, 5), Vec3(1))->setLayer(5);
  w.staticBox("b", Vec3(0, 0, 10), Vec3(1))->setLayer(6);
  w.staticBox("c", Vec3(0, 0, 15), Vec3(1))->setLayer(kIgnoreRaycastLayer);
  w.settle();
  for (const Case& c : cases) {
    RaycastHit hit;
    const bool got = w.physics->raycast(Vec3(0), Vec3(0, 0, 1), hit, 100, c.mask);
    if (!c.expected) {
      EXPECT_FALSE(got) << std::hex << c.mask;
    } else {
      ASSERT_TRUE(got) << std::hex << c.mask;
      EXPECT_EQ(hit.gameObject()->name(), c.expected) << std::hex << c.mask;
    }
  }
  // With a and b inactive only c is left on the ray. No frame runs in between, so deactivation has
  // to affect queries at once.
  RaycastHit hit;
  w.scene().findAny("a")->setActive(false);
  w.scene().findAny("b")->setActive(false);
  EXPECT_FALSE(w.physics->raycast(Vec3(0), Vec3(0, 0, 1), hit, 100));  // c is "Ignore Raycast"
  EXPECT_TRUE(w.physics->raycast(Vec3(0), Vec3(0, 0, 1), hit, 100, kAllLayers));
}

TEST(Raycast, SkipsTriggersUnlessAsked) {
  World w;
  w.triggerBox("zone", Vec3(0, 0, 5), Vec3(2));
  w.staticBox("wall", Vec3(0, 0, 10), Vec3(2));
  w.settle();
  RaycastHit hit;
  ASSERT_TRUE(w.physics->raycast(Vec3(0), Vec3(0, 0, 1), hit));
  EXPECT_EQ(hit.gameObject()->name(), "wall");
  // The zone's face at z = 4 is nearer than the wall's at 9, so admitting triggers changes the
  // answer.
  ASSERT_TRUE(
      w.physics->raycast(Vec3(0), Vec3(0, 0, 1), hit, 100, kAllLayers, QueryTriggers::Collide));
  EXPECT_EQ(hit.gameObject()->name(), "zone");
}

TEST(Raycast, ReportsTheChildColliderOfACompoundBody) {
  World w;
  GameObject* car = w.scene().createObject("car");
  car->transform().setPosition(Vec3(0, 0, 10));
  GameObject* front = w.scene().createObject("front", &car->transform());
  // Local offsets put front at world z = 8 and back at 12. The colliders sit on the children while
  // the only body is on the parent, so a hit has to name the child object and the parent's body.
  front->transform().setLocalPosition(Vec3(0, 0, -2));
  front->addComponent<BoxCollider>();
  front->setLayer(3);
  GameObject* back = w.scene().createObject("back", &car->transform());
  back->transform().setLocalPosition(Vec3(0, 0, 2));
  back->addComponent<BoxCollider>();
  car->addComponent<RigidBody>()->setUseGravity(false);
  w.settle();
  RaycastHit hit;
  ASSERT_TRUE(w.physics->raycast(Vec3(0), Vec3(0, 0, 1), hit));
  EXPECT_EQ(hit.gameObject(), front);
  EXPECT_EQ(hit.rigidbody, car->getComponent<RigidBody>());
  // The child's own layer decides.
  ASSERT_TRUE(w.physics->raycast(Vec3(0), Vec3(0, 0, 1), hit, 100, ~(1u << 3)));
  EXPECT_EQ(hit.gameObject(), back);
}

TEST(Raycast, SeesObjectsMadeThisFrameAndMovedStatics) {
  World w;
  // Steps once while the scene is still empty, so the box joins a world that is already running.
  w.steps(1);
  GameObject* box = w.staticBox("box", Vec3(0, 0, 5), Vec3(1));
  w.settle();
  RaycastHit hit;
  EXPECT_TRUE(w.physics->raycast(Vec3(0), Vec3(0, 0, 1), hit));
  box->transform().setPosition(Vec3(10, 0, 5));
  // The static box is moved through its transform, and one step is run before querying. It now
  // spans x from 9.5 to 10.5, so the old ray misses it.
  w.steps(1);
  EXPECT_FALSE(w.physics->raycast(Vec3(0), Vec3(0, 0, 1), hit));
  EXPECT_TRUE(w.physics->raycast(Vec3(10, 0, 0), Vec3(0, 0, 1), hit));
}

TEST(Raycast, RaycastAllListsEveryHitNearestFirst) {
  World w;
  // Created out of distance order, so a nearest-first result can't come from creation order.
  w.staticBox("c", Vec3(0, 0, 15), Vec3(1));
  w.staticBox("a", Vec3(0, 0, 5), Vec3(1));
  w.staticBox("b", Vec3(0, 0, 10), Vec3(1));
  w.settle();
  auto hits = w.physics->raycastAll(Vec3(0), Vec3(0, 0, 1), 100);
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].gameObject()->name(), "a");
  EXPECT_EQ(hits[1].gameObject()->name(), "b");
  EXPECT_EQ(hits[2].gameObject()->name(), "c");
  EXPECT_NEAR(hits[1].distance, 9.5f, 1e-3f);
}

TEST(Raycast, SphereCastFindsWhatARayMisses) {
  World w;
  w.staticBox("post", Vec3(0.8f, 0, 10), Vec3(0.5f));
  w.settle();
  RaycastHit hit;
  EXPECT_FALSE(w.physics->raycast(Vec3(0), Vec3(0, 0, 1), hit));
  // The post spans x from 0.55 to 1.05, beside the ray but within the sphere's radius of 1. The
  // distance is how far the centre travels: it touches the edge at about 9.75 - sqrt(1 - 0.55^2) =
  // 8.9, before reaching the face's depth.
  ASSERT_TRUE(w.physics->sphereCast(Vec3(0), 1.0f, Vec3(0, 0, 1), hit, 50));
  EXPECT_EQ(hit.gameObject()->name(), "post");
  EXPECT_GT(hit.distance, 8.5f);
  EXPECT_LT(hit.distance, 9.75f);
}

TEST(Raycast, BadArgumentsReturnNoHit) {
  World w;
  w.staticBox("box", Vec3(0, 0, 5), Vec3(1));
  w.settle();
  RaycastHit hit;
  // The box lies straight ahead, so a miss has to come from the argument: zero direction, negative
  // length, NaN component or zero radius.
  EXPECT_FALSE(w.physics->raycast(Vec3(0), Vec3(0), hit));
  EXPECT_FALSE(w.physics->raycast(Vec3(0), Vec3(0, 0, 1), hit, -1));
  EXPECT_FALSE(w.physics->raycast(Vec3(0), Vec3(NAN, 0, 1), hit));
  EXPECT_FALSE(w.physics->sphereCast(Vec3(0), 0, Vec3(0, 0, 1), hit));
}

TEST(MeshColliders, StaticMeshHoldsABodyAndAnswersRays) {
  World w;
  GameObject* ground = w.scene().createObject("ground");
  auto* mesh = ground->addComponent<MeshCollider>();
  // Index 7 is also beyond the four vertices, so only the first six indices can form triangles.
  mesh->setMesh({Vec3(-10, 0, -10), Vec3(10, 0, -10), Vec3(10, 0, 10), Vec3(-10, 0, 10)},
                {0, 2, 1, 0, 3, 2, 7, 1});  // the last two indices are junk
  EXPECT_EQ(mesh->triangleCount(), 2);
  GameObject* ball = w.scene().createObject("ball");
  ball->transform().setPosition(Vec3(1, 3, 1));
  ball->addComponent<SphereCollider>()->setRadius(0.5f);
  ball->addComponent<RigidBody>();
  // 150 steps are 3 s, while the 2.5 m fall takes about 0.7 s, which leaves time to come to rest.
  w.steps(150);
  EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.05f);
  RaycastHit hit;
  ASSERT_TRUE(w.physics->raycast(Vec3(3, 5, 3), Vec3(0, -1, 0), hit));
  EXPECT_EQ(hit.gameObject(), ground);
  EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);
}

TEST(Colliders, CapsuleAndScaledBoxRestAtTheirSize) {
  World w;
  w.floor();
  GameObject* capsule = w.scene().createObject("capsule");
  capsule->transform().setPosition(Vec3(0, 3, 0));
  auto* cc = capsule->addComponent<CapsuleCollider>();
  cc->setRadius(0.3f);
  cc->setHeight(2);
  cc->setDirection(CapsuleCollider::Axis::X);  // lying down
  capsule->addComponent<RigidBody>();
  GameObject* box = w.dynamicBox("box", Vec3(5, 3, 0), Vec3(1));
  // The scale multiplies the collider's size, making the box 3 tall, so its centre rests at 1.5.
  box->transform().setLocalScale(Vec3(1, 3, 1));
  w.steps(200);
  EXPECT_NEAR(capsule->transform().position().y, 0.3f, 0.05f);
  EXPECT_NEAR(box->transform().position().y, 1.5f, 0.05f);
}

TEST(Raycast, ExactFarFromTheCentreOfAHugeBox) {
  // Roads and floors are long boxes; wheels and sensors must not miss them near their ends.
  World w;
  w.floor(1000);
  GameObject* tilted = w.staticBox("ramp", Vec3(0, 10, 0), Vec3(2000, 1, 20));
  tilted->transform().setEulerAngles(Vec3(0, 0, 1));
  w.settle();
  for (float x : {0.0f, -903.5f, 987.25f}) {
    for (float z : {0.0f, -903.5f, 999.0f}) {
      RaycastHit hit;
      // The floor's top is at y = 0, so a reach of 0.8 from a height of 0.7 leaves only 0.1 to
      // spare. The ramp stays out of reach: at x = -903.5 it lies almost 6 below the floor.
      ASSERT_TRUE(w.physics->raycast(Vec3(x, 0.7f, z), Vec3(0, -1, 0), hit, 0.8f)) << x << " " << z;
      EXPECT_NEAR(hit.distance, 0.7f, 1e-4f);
      EXPECT_NEAR(hit.normal.y, 1.0f, 1e-5f);
    }
  }
  auto all = w.physics->raycastAll(Vec3(900, 30, 0), Vec3(0, -1, 0), 100);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].gameObject(), tilted);
  // The ramp's top at x = 900 is about 10.5 + 15.7 = 26.2, giving a distance near 3.8. The
  // tolerance covers the slightly larger vertical half thickness of a tilted box.
  EXPECT_NEAR(all[0].distance, 30 - (10.5f + 900 * std::tan(1 * math::kDeg2Rad)), 0.02f);
}
