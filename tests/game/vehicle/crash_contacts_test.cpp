// Once-per-contact crash counting: a vehicle's contact lasts while any of its collider pairs
// touches, counts once, and a new contact counts only after the cool-down since the last crash.

#include "game/vehicle/crash_contacts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/scene.h"

namespace {

// One step of a script: at time t, a pair with car `car` starts (touch) or ends (release).
struct Event {
  // Seconds on the test's own clock. Events run in list order, so the times within one case must
  // not go backwards.
  double t;
  int car;
  bool touch;
  // Passed on as the third argument of touch(), where false stands for a slow touch. It defaults
  // to true, so a script spells it out only where the speed of the touch matters, and release
  // events ignore it.
  bool hard = true;
};
struct Case {
  const char* name;
  std::vector<Event> events;
  // Indexed like Event::car. It needs an entry for both cars, zeros included, because it is
  // compared whole with a vector of two counts.
  std::vector<int> crashesByCar;
};

TEST(CrashContacts, CountsOncePerContactWithACoolDownPerVehicle) {
  // Together the cases bracket the cool-down without naming it: a new contact 0.8 s after the
  // crash stays uncounted, one after 1.05 s counts. In the first case the touches at 0.00 and 0.01
  // make two pairs, so the release at 0.05 leaves one and the contact goes on. That is why the
  // touch at 1.50, long past the cool-down, adds nothing.
  const Case cases[] = {
      {"two colliders of one car touch, part and touch again while held: one crash",
       {{0.00, 0, true},
        {0.01, 0, true},
        {0.05, 0, false},
        {0.10, 0, true},
        {1.50, 0, true},
        {1.90, 0, false}},
       {1, 0}},
      {"apart, touched again within the cool-down: still one",
       {{0.0, 0, true}, {0.2, 0, false}, {0.8, 0, true}, {2.5, 0, false}},
       {1, 0}},
      {"a contact begun in the cool-down stays uncounted however long it lasts",
       {{0.0, 0, true}, {0.2, 0, false}, {0.8, 0, true}, {1.5, 0, true}},
       {1, 0}},
      {"apart, touched again after the cool-down: two",
       {{0.0, 0, true}, {0.2, 0, false}, {1.2, 0, true}},
       {2, 0}},
      {"the cool-down runs from the crash, not from the parting",
       {{0.0, 0, true}, {0.9, 0, false}, {1.05, 0, true}},
       {2, 0}},
      {"two cars: each its own crash, at the same moment",
       {{0.0, 0, true}, {0.0, 1, true}},
       {1, 1}},
      {"a slow touch does not count, but pushing on into the car faster does, once",
       {{0.0, 0, true, false}, {0.3, 0, true, true}, {0.4, 0, true, true}},
       {1, 0}},
      {"a slow contact that ends leaves no cool-down",
       {{0.0, 0, true, false}, {0.1, 0, false}, {0.2, 0, true}},
       {1, 0}},
      {"an end never heard a start of is ignored", {{0.0, 1, false}, {0.1, 1, true}}, {0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Engine, scene and counter are built anew for each case, so no contact or cool-down carries
    // over from the one before.
    platform::Engine engine;
    platform::Scene& scene = engine.activeScene();
    const platform::ObjectHandle cars[2] = {scene.createObject("Car A")->handle(),
                                            scene.createObject("Car B")->handle()};
    CrashContacts contacts;
    std::vector<int> crashes(2, 0);
    for (const Event& e : c.events) {
      if (e.touch) {
        crashes[e.car] += contacts.touch(cars[e.car], e.t, e.hard) ? 1 : 0;
      } else {
        contacts.release(cars[e.car]);
      }
    }
    EXPECT_EQ(crashes, c.crashesByCar);
  }
}

TEST(CrashContacts, AVehicleGoneFromTheSceneIsForgotten) {
  platform::Engine engine;
  platform::Scene& scene = engine.activeScene();
  platform::GameObject* car = scene.createObject("Car");
  const platform::ObjectHandle handle = car->handle();
  CrashContacts contacts;
  ASSERT_TRUE(contacts.touch(handle, 0, true));
  EXPECT_EQ(contacts.pairsTouching(handle), 1);
  scene.destroy(car);
  // destroy() takes effect only when a frame ends, so without this call the handle would still
  // lead to a live vehicle.
  engine.frame(0.02);  // destroyed at the end of the frame: its end is never heard
  // Five seconds is far past the cool-down, so a false here can come only from the vehicle being
  // gone.
  EXPECT_FALSE(contacts.touch(handle, 5, true)) << "a missing vehicle never counts";
  const platform::ObjectHandle next = scene.createObject("Next car")->handle();
  EXPECT_TRUE(contacts.touch(next, 5, true));
  EXPECT_EQ(contacts.pairsTouching(next), 1);
}

}  // namespace
