/*
 * Checks which trigger, collision and separation events objects hear, how often and in what order.
 * EventLog components record events as strings of the form kind:other, such as enter:zone, and
 * also keep the collision records, so a test moves bodies, runs steps and counts the entries.
 * Events come out of physics steps, except that hiding an object ends its overlaps and contacts
 * immediately. Logs are often cleared halfway, so that landing or earlier events do not count in
 * the next phase. The layer tests check that ignored pairs neither touch nor report.
 */
#include "physics_fixture.h"

using namespace platform;
using physicstest::EventLog;
using physicstest::World;

namespace {

// A kinematic "car" driven through a trigger zone along X by moving its transform.
struct ZoneScene {
  // The scene in w holds the objects behind the raw pointers below. They must not be used once
  // their object is destroyed, which is why driveTo watches a handle.
  World w;
  GameObject* zone;
  GameObject* car;
  EventLog* zoneLog;
  EventLog* carLog;
  // The car starts at x = -6, clear of the zone, at a height inside it. Being kinematic it does
  // not fall, so the overlap depends on x alone.
  ZoneScene(bool kinematicCar = true) {
    zone = w.triggerBox("zone", Vec3(0, 1, 0), Vec3(4, 2, 4));
    zoneLog = zone->addComponent<EventLog>();
    car = w.dynamicBox("car", Vec3(-6, 1, 0), Vec3(1));
    car->getComponent<RigidBody>()->setIsKinematic(kinematicCar);
    carLog = car->addComponent<EventLog>();
  }
  // Stops early if the car was destroyed on the way (its handle then reads as missing).
  void driveTo(float x, int steps) {
    ObjectHandle carHandle = car->handle();
    const float from = car->transform().position().x;
    for (int i = 1; i <= steps && carHandle; ++i) {
      // Spreads the way evenly over the steps and lands on x with the last one. From -4 to 0 in 20
      // steps is 0.2 m a step, so the car first overlaps the zone around the eighth, at x = -2.4.
      car->transform().setPosition(Vec3(from + (x - from) * i / steps, 1, 0));
      w.steps(1);
    }
  }
};

}  // namespace

TEST(Triggers, EnterOnceStayEachStepExitOnceWhenDrivingThrough) {
  ZoneScene s;
  s.driveTo(-4, 10);  // still outside (zone spans -2..2, car half width 0.5)
  EXPECT_TRUE(s.carLog->events.empty());
  s.driveTo(0, 20);
  EXPECT_EQ(s.carLog->count("enter:zone"), 1);
  EXPECT_EQ(s.zoneLog->count("enter:car"), 1);
  // The car's stays so far. carLog is cleared next but zoneLog is not, so the zone's total has to
  // be this number plus the 30 parked steps.
  const int staysAfterEnter = s.carLog->count("stay:car") + s.carLog->count("stay:zone");
  s.carLog->clear();
  s.w.steps(30);  // parked inside: a stay every step
  EXPECT_EQ(s.carLog->count("stay:zone"), 30);
  EXPECT_EQ(s.zoneLog->count("stay:car"), staysAfterEnter + 30);
  EXPECT_EQ(s.carLog->count("enter:zone"), 0);
  s.driveTo(6, 20);
  EXPECT_EQ(s.carLog->count("exit:zone"), 1);
  EXPECT_EQ(s.zoneLog->count("exit:car"), 1);
  s.carLog->clear();
  s.w.steps(10);
  EXPECT_TRUE(s.carLog->events.empty());
}

TEST(Triggers, EnterComesBeforeStayAndExitAfter) {
  ZoneScene s;
  s.driveTo(0, 20);
  s.driveTo(6, 20);
  std::vector<std::string> kinds;
  for (const auto& e : s.carLog->events) {
    const std::string k = e.substr(0, e.find(':'));
    // Runs of the same kind shrink to one entry, so any number of stays counts as a single stay,
    // while a second enter after the exit would still show up.
    if (kinds.empty() || kinds.back() != k) kinds.push_back(k);
  }
  EXPECT_EQ(kinds, (std::vector<std::string>{"enter", "stay", "exit"}));
}

TEST(Triggers, HidingTheZoneEndsTheOverlapOnceAndShowingStartsIt) {
  ZoneScene s;
  s.driveTo(0, 10);
  ASSERT_EQ(s.carLog->count("enter:zone"), 1);
  s.zone->setActive(false);
  EXPECT_EQ(s.carLog->count("exit:zone"), 1);  // at once
  EXPECT_EQ(s.zoneLog->count("exit:car"), 0);  // the hidden side hears nothing
  s.carLog->clear();
  s.w.steps(10);
  EXPECT_TRUE(s.carLog->events.empty());
  // Showing the zone around the parked car counts as a new overlap, so the car hears another enter
  // without having moved.
  s.zone->setActive(true);
  s.w.steps(2);
  EXPECT_EQ(s.carLog->count("enter:zone"), 1);
  EXPECT_EQ(s.carLog->count("stay:zone"), 1);
}

TEST(Triggers, HidingTheCarEndsTheOverlapForTheZone) {
  ZoneScene s;
  s.driveTo(0, 10);
  s.car->setActive(false);
  // No step is run in between: hiding the car sends the exit to the zone straight away, and again
  // the hidden side gets none.
  EXPECT_EQ(s.zoneLog->count("exit:car"), 1);
  EXPECT_EQ(s.carLog->count("exit:zone"), 0);
}

TEST(Triggers, DestroyedZoneGetsNoMoreEventsAndCarHearsExit) {
  struct DestroyOnEnter : Component {
    // This runs while events are being handed out. The destruction waits for the end of the frame,
    // so the collider stays valid for the other listeners of the same event.
    void onTriggerEnter(Collider& other) override { scene().destroy(&other.gameObject()); }
  };
  ZoneScene s;
  s.car->addComponent<DestroyOnEnter>();
  // The car moves 0.6 m a step and enters at x = -2.4 on the sixth, so the last four steps run
  // without the zone.
  s.driveTo(0, 10);
  EXPECT_EQ(s.carLog->count("enter:zone"), 1);
  s.w.steps(1);  // the zone went at the end of the frame of its enter
  EXPECT_EQ(s.carLog->count("exit:zone"), 1);
  EXPECT_EQ(s.w.scene().findAny("zone"), nullptr);
  s.carLog->clear();
  s.w.steps(10);
  EXPECT_TRUE(s.carLog->events.empty());
}

TEST(Triggers, DestroyPendingObjectReceivesNothingMore) {
  // The counts live outside the component: it is gone once its object has been destroyed.
  struct Counts {
    int enters = 0, stays = 0;
  };
  struct DestroySelf : Component {
    Counts* counts = nullptr;
    void onTriggerEnter(Collider&) override {
      ++counts->enters;
      scene().destroy(&gameObject());
    }
    void onTriggerStay(Collider&) override { ++counts->stays; }
  };
  // Declared before the scene so that it outlives the component that writes to it.
  Counts counts;
  ZoneScene s;
  s.car->addComponent<DestroySelf>()->counts = &counts;
  // Taken before the drive, because s.car dangles once the car has destroyed itself; the handle
  // then tests false.
  ObjectHandle car = s.car->handle();
  s.driveTo(0, 10);
  EXPECT_FALSE(car);
  EXPECT_EQ(counts.enters, 1);
  EXPECT_EQ(counts.stays, 0);  // the stay of that same step was skipped
  // The zone heard the car arrive and leave (when it was destroyed), nothing in between.
  EXPECT_EQ(s.zoneLog->count("enter:car"), 1);
  EXPECT_EQ(s.zoneLog->count("exit:car"), 1);
  EXPECT_EQ(s.zoneLog->count("stay:car"), 0);
}

TEST(Triggers, NeedABodyOnOneSide) {
  World w;
  w.triggerBox("zone", Vec3(0, 0, 0), Vec3(4));
  // The box lies wholly inside the zone, but neither object has a RigidBody, and two static
  // colliders report no overlap to each other.
  GameObject* still = w.staticBox("still", Vec3(0, 0, 0), Vec3(1));
  auto* log = still->addComponent<EventLog>();
  w.steps(5);
  EXPECT_TRUE(log->events.empty());
}

TEST(Triggers, TriggerOnAKinematicBodySeesStaticZones) {
  // Path traffic: a vehicle moved by its transform, with a trigger child, meets a stop zone.
  World w;
  GameObject* stop = w.triggerBox("stop", Vec3(0, 1, 0), Vec3(2));
  stop->setTag("BusStation");
  GameObject* car = w.scene().createObject("car");
  car->transform().setPosition(Vec3(-5, 1, 0));
  car->addComponent<RigidBody>()->setIsKinematic(true);
  GameObject* sensor = w.scene().createObject("sensor", &car->transform());
  sensor->transform().setLocalPosition(Vec3(0, 0, 0));
  // Both the sensor and the stop zone are triggers, so this also checks that a pair of triggers
  // reports its overlap.
  sensor->addComponent<BoxCollider>()->setIsTrigger(true);
  auto* carLog = car->addComponent<EventLog>();  // the body's object hears its child's events
  w.steps(2);
  EXPECT_TRUE(carLog->events.empty());
  // One jump of 5 m into the zone is enough: what counts is where the body is at the step, not the
  // way it took.
  car->transform().setPosition(Vec3(0, 1, 0));
  w.steps(2);
  EXPECT_EQ(carLog->count("enter:stop"), 1);
  EXPECT_EQ(carLog->count("stay:stop"), 1);
}

TEST(Triggers, DynamicBodyFallingThroughAZone) {
  World w;
  w.floor();
  GameObject* zone = w.triggerBox("zone", Vec3(0, 3, 0), Vec3(4, 1, 4));
  auto* zoneLog = zone->addComponent<EventLog>();
  // The zone spans y 2.5 to 3.5, so the half-metre box overlaps it from a centre height of 3.75
  // down to 2.25. It passes in about 0.2 s, or ten steps, which leaves room for several stays.
  GameObject* box = w.dynamicBox("box", Vec3(0, 6, 0), Vec3(0.5f));
  auto* boxLog = box->addComponent<EventLog>();
  w.steps(150);
  EXPECT_EQ(zoneLog->count("enter:box"), 1);
  EXPECT_EQ(zoneLog->count("exit:box"), 1);
  EXPECT_GE(zoneLog->count("stay:box"), 1);
  EXPECT_EQ(boxLog->count("enter:zone"), 1);
  EXPECT_EQ(boxLog->count("collide:floor"), 1);  // the floor, once
}

TEST(Triggers, DisabledComponentsStillHearEvents) {
  ZoneScene s;
  // Disabling a component does not cut it off from events, unlike hiding its object.
  s.carLog->setEnabled(false);
  s.driveTo(0, 10);
  EXPECT_EQ(s.carLog->count("enter:zone"), 1);
}

TEST(Collisions, StartCarriesOtherTagOnceAndRelativeSpeed) {
  World w;
  w.floor();
  GameObject* wall = w.staticBox("wall", Vec3(5, 1, 0), Vec3(1, 2, 10));
  wall->setTag("AICar");
  GameObject* box = w.dynamicBox("box", Vec3(0, 0.5f, 0), Vec3(1), 100);
  auto* log = box->addComponent<EventLog>();
  w.steps(20);
  // Drops the landing on the floor, so that only what happens after the push is counted.
  log->clear();
  auto* rb = box->getComponent<RigidBody>();
  // The faces are 4 m apart, about 25 steps at 8 m/s and somewhat more with friction, well within
  // the 60 steps below.
  rb->setVelocity(Vec3(8, 0, 0));
  w.steps(60);
  ASSERT_EQ(log->count("collide:wall"), 1);
  // Points into the log's own list, so it holds only while no further step adds a collision.
  const Collision* hit = nullptr;
  for (const auto& c : log->collisions) {
    if (c.gameObject == wall) hit = &c;
  }
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->tag, "AICar");
  EXPECT_EQ(hit->collider, wall->getComponent<BoxCollider>());
  // The wall is static and has no body to report.
  EXPECT_EQ(hit->rigidbody, nullptr);
  EXPECT_GT(hit->relativeSpeed, 5.0f);  // taken before the contact stopped it (less sliding)
  EXPECT_LT(hit->relativeSpeed, 8.5f);
  EXPECT_LT(hit->relativeVelocity.x, 0.0f);  // the wall comes at us
  ASSERT_FALSE(hit->contacts.empty());
  EXPECT_NEAR(hit->contacts[0].normal.x, -1.0f, 0.05f);  // pointing from the wall to us
}

// Puts box a 3 m short of box b, both square on the floor, and sends a at b at 6 m/s.
static void sendAgainstStanding(GameObject& a, GameObject& b) {
  a.transform().setPosition(Vec3(0, 0.5f, 0));
  // The last hit may have turned the boxes. Setting them square again gives each round a flat,
  // face-to-face impact.
  a.transform().setRotation(Quat(1, 0, 0, 0));
  b.transform().setPosition(Vec3(3, 0.5f, 0));
  b.transform().setRotation(Quat(1, 0, 0, 0));
  a.getComponent<RigidBody>()->setVelocity(Vec3(6, 0, 0));
  b.getComponent<RigidBody>()->setVelocity(Vec3(0, 0, 0));
}

TEST(Collisions, EachNewContactFiresAgainButRestingDoesNot) {
  World w;
  w.floor();
  GameObject* a = w.dynamicBox("a", Vec3(0, 0.5f, 0), Vec3(1), 10);
  GameObject* b = w.dynamicBox("b", Vec3(3, 0.5f, 0), Vec3(1), 10);
  b->setTag("AICar");
  auto* logA = a->addComponent<EventLog>();
  auto* logB = b->addComponent<EventLog>();
  w.steps(30);
  logA->clear();
  logB->clear();
  for (int hitNo = 1; hitNo <= 3; ++hitNo) {
    sendAgainstStanding(*a, *b);
    w.steps(40);
    // The logs are not cleared between rounds, so the expected count grows by one with each hit.
    // Moving the boxes apart ends the old contact, which makes the next one new.
    EXPECT_EQ(logA->count("collide:b"), hitNo);
    EXPECT_EQ(logB->count("collide:a"), hitNo);
  }
  for (const auto& c : logA->collisions) {
    if (c.gameObject == b) {
      EXPECT_EQ(c.tag, "AICar");
    }
  }
  EXPECT_EQ(logA->count("collide:floor"), 0);  // resting on the floor is not new
}

TEST(Collisions, ChildColliderReportsToItsObjectAndTheBodyObject) {
  World w;
  w.floor();
  GameObject* bus = w.scene().createObject("bus");
  bus->transform().setPosition(Vec3(0, 2, 0));
  GameObject* hull = w.scene().createObject("hull", &bus->transform());
  hull->addComponent<BoxCollider>()->setSize(Vec3(2, 1, 4));
  bus->addComponent<RigidBody>()->setMass(100);
  auto* busLog = bus->addComponent<EventLog>();
  auto* hullLog = hull->addComponent<EventLog>();
  w.steps(100);
  EXPECT_EQ(busLog->count("collide:floor"), 1);
  EXPECT_EQ(hullLog->count("collide:floor"), 1);
  ASSERT_FALSE(busLog->collisions.empty());
  // The body's object hears the collision too, but thisCollider still tells which child was hit.
  EXPECT_EQ(busLog->collisions[0].thisCollider, hull->getComponent<BoxCollider>());
}

TEST(Layers, IgnoredLayersPassThroughAndReportNothing) {
  World w;
  w.physics->ignoreLayerCollision(8, 12);
  // Set as (8, 12) and read as (12, 8): the order of the two layers does not matter.
  EXPECT_TRUE(w.physics->getIgnoreLayerCollision(12, 8));
  EXPECT_FALSE(w.physics->getIgnoreLayerCollision(8, 8));
  GameObject* floor = w.floor();
  floor->setLayer(12);
  GameObject* ghost = w.dynamicBox("ghost", Vec3(0, 2, 0));
  ghost->setLayer(8);
  auto* log = ghost->addComponent<EventLog>();
  GameObject* solid = w.dynamicBox("solid", Vec3(3, 2, 0));
  solid->setLayer(9);
  GameObject* zone = w.triggerBox("zone", Vec3(0, 1, 0), Vec3(2));
  // The zone lies in the ghost's path on the ignored layer, so the empty log below shows that the
  // rule covers triggers as well as solid contacts.
  zone->setLayer(12);
  w.steps(60);
  EXPECT_LT(ghost->transform().position().y, -2.0f);
  EXPECT_NEAR(solid->transform().position().y, 0.5f, 0.05f);
  EXPECT_TRUE(log->events.empty());
}

TEST(Layers, ChangingTheMatrixLaterTakesEffect) {
  World w;
  w.floor()->setLayer(3);
  GameObject* box = w.dynamicBox("box", Vec3(0, 0.5f, 0));
  box->setLayer(4);
  w.steps(30);
  // The box already rests on the floor here, so the change has to drop an existing contact, not
  // just prevent new ones. It then falls about 1.8 m in 30 steps.
  w.physics->ignoreLayerCollision(3, 4);
  w.steps(30);
  EXPECT_LT(box->transform().position().y, 0.0f);
  w.physics->ignoreLayerCollision(3, 4, false);
  box->transform().setPosition(Vec3(0, 2, 0));
  // The box still carries the speed of its fall, nearly 6 m/s, which moving it does not remove.
  box->getComponent<RigidBody>()->setVelocity(Vec3(0));
  w.steps(60);
  EXPECT_NEAR(box->transform().position().y, 0.5f, 0.05f);
}

TEST(Layers, OutOfRangeLayersAreLayerZero) {
  World w;
  // -3 and 40 are both taken as layer 0, so this call makes layer 0 ignore itself.
  w.physics->ignoreLayerCollision(-3, 40);
  EXPECT_TRUE(w.physics->getIgnoreLayerCollision(0, 0));
}

TEST(Collisions, OtherSideIsTheBodyObjectWhenItHasOne) {
  // Traffic templates tag the car's root; its hull collider sits on an untagged child.
  World w;
  w.floor();
  GameObject* car = w.scene().createObject("traffic");
  car->setTag("AICar");
  car->transform().setPosition(Vec3(4, 1, 0));
  GameObject* hull = w.scene().createObject("hull", &car->transform());
  hull->addComponent<BoxCollider>()->setSize(Vec3(2, 1.5f, 4));
  car->addComponent<RigidBody>()->setMass(1000);
  GameObject* bus = w.dynamicBox("bus", Vec3(0, 1, 0), Vec3(2), 10000);
  auto* log = bus->addComponent<EventLog>();
  w.steps(30);
  bus->getComponent<RigidBody>()->setVelocity(Vec3(6, 0, 0));
  w.steps(30);
  ASSERT_EQ(log->count("collide:traffic"), 1);
  for (const auto& c : log->collisions) {
    // The log also holds the bus landing on the floor.
    if (c.gameObject != car) continue;
    EXPECT_EQ(c.tag, "AICar");
    EXPECT_EQ(c.collider, hull->getComponent<BoxCollider>());
    EXPECT_EQ(c.rigidbody, car->getComponent<RigidBody>());
  }
}

TEST(Collisions, EachContactEndsOnceWhenTheBodiesPart) {
  World w;
  w.floor();
  GameObject* a = w.dynamicBox("a", Vec3(0, 0.5f, 0), Vec3(1), 10);
  GameObject* b = w.dynamicBox("b", Vec3(3, 0.5f, 0), Vec3(1), 10);
  auto* logA = a->addComponent<EventLog>();
  auto* logB = b->addComponent<EventLog>();
  w.steps(30);
  logA->clear();
  logB->clear();
  for (int hitNo = 1; hitNo <= 3; ++hitNo) {
    sendAgainstStanding(*a, *b);
    // The round must be long enough for the boxes to part by themselves, so that start and end
    // counts match before the next round moves them.
    w.steps(40);  // a stops dead, b slides away
    EXPECT_EQ(logA->count("collide:b"), hitNo);
    EXPECT_EQ(logA->count("part:b"), hitNo) << "one end for each start";
    EXPECT_EQ(logB->count("part:a"), hitNo);
  }
  EXPECT_EQ(logA->count("part:floor"), 0) << "resting on the floor never ends";
}

TEST(Collisions, HidingOrDestroyingABodyEndsItsContactsAtOnce) {
  World w;
  w.floor();
  GameObject* bottom = w.dynamicBox("bottom", Vec3(0, 0.5f, 0), Vec3(2), 50);
  GameObject* top = w.dynamicBox("top", Vec3(0, 1.6f, 0), Vec3(1), 5);
  auto* topLog = top->addComponent<EventLog>();
  auto* bottomLog = bottom->addComponent<EventLog>();
  w.steps(40);
  ASSERT_EQ(topLog->count("collide:bottom"), 1);
  ASSERT_EQ(topLog->count("part:bottom"), 0) << "resting on it";

  // The contact ends inside this call, before any step, and the steps that follow must not report
  // the same end again.
  bottom->setActive(false);
  EXPECT_EQ(topLog->count("part:bottom"), 1) << "at once";
  EXPECT_EQ(bottomLog->count("part:top"), 0) << "the hidden side hears nothing";
  w.steps(10);
  EXPECT_EQ(topLog->count("part:bottom"), 1);

  // Destroyed while touching: the end still goes out once, never twice.
  // A kinematic lid laid onto the box, now resting on the floor.
  GameObject* block = w.dynamicBox("block", top->transform().position() + Vec3(0, 0.74f, 0),
                                   Vec3(2, 0.5f, 2), 1000);
  // The lid was placed 0.74 m above the box's centre, 1 cm less than the two half heights of 0.5
  // and 0.25, so the two start out slightly overlapping and in contact.
  block->getComponent<RigidBody>()->setIsKinematic(true);
  w.steps(20);
  ASSERT_EQ(topLog->count("collide:block"), 1);
  w.scene().destroy(block);
  // Unlike hiding, destroying takes effect at the end of a frame, so steps have to run before the
  // end is counted.
  w.steps(5);
  EXPECT_EQ(topLog->count("part:block"), 1);
}
