// The bus's contacts: bus-stop bays and their grading, traffic crashes and the revive offer,
// spawn bursts, marker, fail and finish zones, and the two level-end routines.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "game/passengers/bus_stop.h"
#include "game/passengers/my_passenger_system.h"
#include "game/passengers/passenger_figures.h"
#include "game/passengers/passenger_ticket_system.h"
#include "game/play/bus_contacts.h"
#include "game/play/drive_controls.h"
#include "game/play/level_links.h"
#include "game/services/analytics.h"
#include "platform/physics/collider.h"
#include "platform/ui/text.h"
#include "tests/game/vehicle/bus_fixture.h"

namespace {

using bus_test::BusWorld;

// BusWorld plus what the contacts reach: the ticket system, the result panels, the crash read-out,
// a collision sound and an analytics sink that only counts.
struct ContactWorld {
  // Checks how the bus's triggers and collisions turn into game results: graded stops, counted
  // crashes, traffic bursts, failed and finished levels. ContactWorld wires a BusWorld to panels,
  // texts and counters; a test then places a tagged zone or car, runs frames and reads those back.
  // Some tests call the crash or finish routine directly to leave the physics out. The traffic
  // pool hook and the level mode are static state shared between worlds, so they are set and put
  // back around their use.
  BusWorld w;
  BusContacts* contacts = nullptr;
  PassengerTicketSystem* tickets = nullptr;
  Analytics* analytics = nullptr;
  AnalyticsManager* engineAnalytics = nullptr;  // the marker zones' events
  platform::GameObject *revivePanel, *completePanel, *congratsPanel, *canvas, *crack, *env,
      *weatherPanel, *tripRow, *parkingRow, *challengeRow, *textMore;
  platform::Text *crashText, *title, *currentWeather, *nextWeather;
  // Stays null when the BusWorld has no audio, so tests assert it before asking whether it plays.
  platform::AudioSource* collisionSound = nullptr;
  int bursts = 0;

  ContactWorld() {
    platform::Scene& s = w.engine.activeScene();
    // The starting visibility is chosen per panel so that the change a test looks for can be seen:
    // result panels begin hidden, the driving display begins shown.
    auto panel = [&](const char* name, bool shown) {
      auto* o = s.createObject(name);
      o->setActive(shown);
      return o;
    };
    revivePanel = panel("RevivePanel", false);
    completePanel = panel("CompletePanel", false);
    congratsPanel = panel("CompleteCongratesPanel", false);
    weatherPanel = panel("WeatherLevelsPanel", false);
    canvas = panel("GamePlayCanvas", true);
    crack = panel("CrackImage", true);
    env = panel("Env", true);
    // The order of creation matters: the label is child 0 and the amount child 1, and the finish
    // tests read the amount through child(1).
    auto row = [&](const char* name) {
      auto* o = panel(name, false);
      s.createObject("Label", &o->transform())->addComponent<platform::Text>("label");
      s.createObject("Amount", &o->transform())->addComponent<platform::Text>("0");
      return o;
    };
    tripRow = row("TripReward");
    parkingRow = row("ParkingReward");
    challengeRow = row("ChallengeReward");
    // Shown at the start, unlike the other two rows, so that a finish that hides it can be told
    // from one that leaves it alone.
    challengeRow->setActive(true);
    textMore = panel("TextMore", false);
    textMore->addComponent<platform::Text>("0");
    crashText = s.createObject("Crash")->addComponent<platform::Text>();
    title = s.createObject("Title")->addComponent<platform::Text>();
    currentWeather = s.createObject("CurrentWeather")->addComponent<platform::Text>();
    nextWeather = s.createObject("NextWeather")->addComponent<platform::Text>();

    GamePlay* gp = w.gamePlay;
    gp->RevivePanel = revivePanel->handle();
    gp->CompletePanel = completePanel->handle();
    gp->CompleteCongratesPanel = congratsPanel->handle();
    gp->WeatherLevelsPanel = weatherPanel->handle();
    gp->GamePlayCanvas = canvas->handle();
    gp->CrackImage = crack->handle();
    gp->env = env->handle();
    gp->_TripReward = tripRow->handle();
    gp->_ParkingReward = parkingRow->handle();
    gp->_challengeReward = challengeRow->handle();
    gp->_TextMore = textMore->handle();
    gp->Crash = crashText;
    gp->CompletePaneLTitle = title;
    gp->CurrentWeather = currentWeather;
    gp->NextWeather = nextWeather;

    tickets = s.createObject("Tickets")->addComponent<PassengerTicketSystem>();
    analytics = s.createObject("Analytics")->addComponent<Analytics>();
    engineAnalytics = s.createObject("EngineAnalytics")->addComponent<AnalyticsManager>();

    if (w.audio) {
      collisionSound = w.audioObject->addComponent<platform::AudioSource>();
      collisionSound->setClip(
          platform::AudioClip::fromFloat("bang", 8000, std::vector<float>(800, 0.2f), false));
      // Otherwise the source could be playing without a crash, and the checks for silence would
      // mean nothing.
      collisionSound->setPlayOnAwake(false);
      w.audio->CollisionSound = collisionSound;
    }
    w.floor->setTag("Grounds");
    contacts = w.busObject->addComponent<BusContacts>();
    // The hook is static and captures this world, so the world built last receives the bursts,
    // even while an earlier one is still alive.
    BusContacts::trafficPool = [this](platform::GameObject&, const platform::Vec3&) {
      ++bursts;
      return 1;
    };
  }
  // The lambda holds a pointer to this object and would dangle after it. Clearing the hook also
  // removes it for any other world still alive.
  ~ContactWorld() { BusContacts::trafficPool = nullptr; }

  // A trigger zone of the given tag, centred at `at`, big enough to hold the bus.
  platform::GameObject* zone(const std::string& tag, const platform::Vec3& at,
                             const platform::Vec3& size = {8, 4, 20},
                             const std::string& name = "Zone") {
    auto* z = w.engine.activeScene().createObject(name);
    z->setTag(tag);
    z->transform().setPosition(at);
    auto* box = z->addComponent<platform::BoxCollider>();
    box->setSize(size);
    box->setIsTrigger(true);
    return z;
  }
  // An object marked for destruction can still be reachable through its handle, so both an empty
  // handle and a pending destroy count as gone.
  bool gone(platform::ObjectHandle h) const { return !h || h.get()->destroyPending(); }
  // A crash at the given speed: the drive tick rewrites the speed, so it is set just before.
  void crash(float kmh, const std::string& tag = "AICar") {
    w.bus->CurrentSpeed = kmh;
    contacts->CrashWith(tag);
  }
  // Stops graded None raise no counter, so this can be 0 after a stop that did happen.
  int graded() const { return tickets->PerfectCount + tickets->GoodCount + tickets->AverageCount; }
};

}  // namespace

// ---- bus-stop bays ----------------------------------------------------------------------------

TEST(BusContacts, StopIsGradedByItsWorstGroundAxisAndAlwaysOpensTheDoors) {
  struct Case {
    float dx, dz;
    int perfect, good, average;
  } cases[] = {
      {0.2f, 0.2f, 1, 0, 0},   // Perfect
      {1.0f, 0.2f, 0, 1, 0},   // Good, not Perfect: both axes must pass
      {0.2f, -1.0f, 0, 1, 0},  // Good
      {2.0f, 0.3f, 0, 0, 1},   // Average
      {2.6f, 0.0f, 0, 0, 0},   // nothing, but the stop still happens
      {0.0f, -2.6f, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // A new world per case starts the three counters at zero and brings back the driving display
    // that the previous stop hid.
    ContactWorld cw;
    cw.w.settle();
    const platform::Vec3 bus = cw.w.busObject->transform().position();
    // The zone's centre is off the bus by (dx, dz): the bus is at -offset from it.
    platform::ObjectHandle bay =
        cw.zone("BusStation", {bus.x - c.dx, 0.5f, bus.z - c.dz})->handle();
    cw.w.run(0.1);
    SCOPED_TRACE(std::to_string(c.dx) + ", " + std::to_string(c.dz));
    EXPECT_EQ(cw.tickets->PerfectCount, c.perfect);
    EXPECT_EQ(cw.tickets->GoodCount, c.good);
    EXPECT_EQ(cw.tickets->AverageCount, c.average);
    EXPECT_TRUE(cw.gone(bay)) << "the bay scores once";
    EXPECT_TRUE(cw.w.doors->getBool("isOpen"));
    EXPECT_FALSE(cw.canvas->activeSelf()) << "the bus-stop view replaced the driving display";
    // The bus is still standing where the bay was; the extra half second would reveal a second
    // grading.
    cw.w.run(0.5);
    EXPECT_EQ(cw.graded(), c.perfect + c.good + c.average) << "graded once only";
  }
}

TEST(BusContacts, DrivingThroughABayDoesNothingAndSlowingBelowTenStopsAtOnce) {
  ContactWorld cw;
  cw.w.settle();
  cw.w.gamePlay->drive().Accelerate = true;
  // The lambda lets the loop and its final check sit inside one assertion. 16 km/h leaves a margin
  // above the 10 km/h limit for the second of driving that follows.
  ASSERT_TRUE([&] {
    for (int i = 0; i < 900 && cw.w.bus->CurrentSpeed < 16; ++i)
      cw.w.engine.frame(bus_test::kFrame);
    return cw.w.bus->CurrentSpeed >= 16;
  }()) << "the bus never got up to speed";
  // The bay is 120 m long and centred 40 m ahead, so the bus is still in it while it cruises for a
  // second and then brakes.
  const platform::Vec3 at = cw.w.busObject->transform().position() + cw.w.busForward() * 40.0f;
  platform::ObjectHandle bay = cw.zone("BusStation", {at.x, 0.5f, at.z}, {12, 4, 120})->handle();
  cw.w.run(1.0);
  // Without this the next check could pass or fail for the wrong reason, since a slower bus is
  // meant to stop here.
  ASSERT_GE(cw.w.bus->CurrentSpeed, 10);
  EXPECT_FALSE(cw.gone(bay)) << "at 10 km/h or more the bay does nothing";
  EXPECT_FALSE(cw.w.doors->getBool("isOpen"));

  cw.w.gamePlay->drive().Accelerate = false;
  cw.w.gamePlay->drive().Brake = true;
  // Negative means not stopped yet; it also ends the loop below once a real speed is stored.
  float speedWhenStopped = -1;
  for (int i = 0; i < 600 && speedWhenStopped < 0; ++i) {
    // Read before the frame, because the frame that uses up the bay may already have changed the
    // speed.
    float before = cw.w.bus->CurrentSpeed;
    cw.w.engine.frame(bus_test::kFrame);
    if (cw.gone(bay)) speedWhenStopped = before;
  }
  ASSERT_GE(speedWhenStopped, 0) << "never stopped in the bay";
  // The speed is from one frame earlier, so it sits close to 10. A bus that had to come to rest
  // first would give a value near 0.
  EXPECT_GT(speedWhenStopped, 8) << "the stop came as soon as the bus was below 10 km/h";
  EXPECT_FALSE(cw.w.gamePlay->drive().Brake) << "the brake is released at the stop";
  EXPECT_TRUE(cw.w.doors->getBool("isOpen"));
}

// ---- crashes ------------------------------------------------------------------------------------

TEST(BusContacts, CrashesOneToFourOfFiveAreCountedAndTheFifthOffersTheRevive) {
  ContactWorld cw;
  cw.w.run(0.1);
  GamePlay* gp = cw.w.gamePlay;
  gp->CollisionAmountAllowed = 5;
  gp->CollisionAmountDone = 0;
  for (int k = 1; k <= 4; ++k) {
    cw.crash(25);
    EXPECT_EQ(gp->CollisionAmountDone, k);
    EXPECT_EQ(cw.crashText->text, std::to_string(k) + "/5");
    EXPECT_FALSE(gp->CanCollide);
    EXPECT_FALSE(cw.revivePanel->activeSelf());
    ASSERT_NE(cw.collisionSound, nullptr);
    EXPECT_TRUE(cw.collisionSound->isPlaying());
    // Just past the 2 s after which CanCollide comes back, so that the next pass starts with
    // collisions enabled again.
    cw.w.run(2.1);
    EXPECT_TRUE(gp->CanCollide) << "2 s later";
    EXPECT_FALSE(cw.crack->activeSelf()) << "the crack image goes after 1.5 s";
    // Shown again by hand, so that the next pass proves the hiding anew instead of finding the
    // image already gone.
    cw.crack->setActive(true);
  }
  // Four are counted, so this one would reach the allowed five. It opens the offer and leaves the
  // count at 4.
  cw.crash(25);
  EXPECT_EQ(gp->CollisionAmountDone, 4) << "the fifth is not counted";
  EXPECT_TRUE(cw.revivePanel->activeSelf());
  EXPECT_FALSE(cw.w.failPanel->activeSelf());
}

TEST(BusContacts, LastCrashFailsWhenNoReviveIsLeftAndNothingHappensOverAResult) {
  ContactWorld cw;
  cw.w.run(0.1);
  GamePlay* gp = cw.w.gamePlay;
  gp->CollisionAmountAllowed = 2;
  // One of two is used up, so the next crash is the last one allowed.
  gp->CollisionAmountDone = 1;
  gp->OnceSpawn = 1;  // the one revive is used
  cw.crash(30);
  EXPECT_TRUE(cw.w.failPanel->activeSelf());
  EXPECT_FALSE(cw.canvas->activeSelf());
  EXPECT_FALSE(cw.revivePanel->activeSelf());

  // A second world with the revive still unused, so that only the open completion panel can hold
  // the offer back.
  ContactWorld done;
  done.w.run(0.1);
  done.w.gamePlay->CollisionAmountAllowed = 2;
  done.w.gamePlay->CollisionAmountDone = 1;
  done.completePanel->setActive(true);
  done.crash(30);
  EXPECT_FALSE(done.revivePanel->activeSelf()) << "no revive offer over the completion panel";
  EXPECT_FALSE(done.w.failPanel->activeSelf());
}

TEST(BusContacts, SlowOrNonTrafficCollisionsAreNotCountedAndMakeNoSound) {
  ContactWorld cw;
  cw.w.run(0.1);
  GamePlay* gp = cw.w.gamePlay;
  gp->CollisionAmountAllowed = 5;
  // 9.9 lies just under the 10 km/h limit. The 40 km/h cases are fast enough and differ only in
  // the tag; TrafficVehicle is the tag that the body child of a traffic car carries.
  struct Case {
    float kmh;
    const char* tag;
  } cases[] = {
      {9.9f, "AICar"}, {0, "AICar"}, {40, "Grounds"}, {40, "TrafficVehicle"}, {40, "Untagged"}};
  for (const Case& c : cases) {
    // One world serves every case, so the count has to stay at 0 over the whole list.
    cw.crash(c.kmh, c.tag);
    EXPECT_EQ(gp->CollisionAmountDone, 0) << c.kmh << " km/h into " << c.tag;
    ASSERT_NE(cw.collisionSound, nullptr);
    EXPECT_FALSE(cw.collisionSound->isPlaying()) << c.tag;
  }
  // Follows the rejected collisions with no frames in between, so it also shows that they do not
  // hold up the next real crash.
  cw.crash(10, "AICar");
  EXPECT_EQ(gp->CollisionAmountDone, 1) << "10 km/h counts";
}

TEST(BusContacts, DrivingIntoATrafficCarCountsACrash) {
  ContactWorld cw;
  cw.w.settle();
  cw.w.gamePlay->CollisionAmountAllowed = 5;
  const platform::Vec3 ahead = cw.w.busObject->transform().position() + cw.w.busForward() * 30.0f;
  auto* car = cw.w.engine.activeScene().createObject("TrafficCar");
  car->setTag("AICar");
  car->transform().setPosition({ahead.x, 1.0f, ahead.z});
  // 6 m across, so that a bus drifting a little on the way still meets it.
  car->addComponent<platform::BoxCollider>()->setSize({6, 2, 2});
  // The car stays put when hit and is not pushed along in front of the bus.
  car->addComponent<platform::RigidBody>()->setIsKinematic(true);
  cw.w.gamePlay->drive().Accelerate = true;
  // Ends on the first counted crash, so the check below is about the contact itself and not about
  // what follows it.
  for (int i = 0; i < 900 && cw.w.gamePlay->CollisionAmountDone == 0; ++i) {
    cw.w.engine.frame(bus_test::kFrame);
  }
  EXPECT_EQ(cw.w.gamePlay->CollisionAmountDone, 1);
  EXPECT_EQ(cw.crashText->text, "1/5");
}

// ---- one collision, one crash -------------------------------------------------------------------

namespace {

// Counts the collision starts the bus hears from each object: the raw events the crash rule
// turns into crashes.
class ContactProbe : public platform::Component {
 public:
  // Looking up a car that was not touched yet adds it with 0, so tests can read starts[car] at any
  // time.
  std::map<const platform::GameObject*, int> starts;
  void onCollisionEnter(const platform::Collision& c) override { ++starts[c.gameObject]; }
};

// A standing traffic car built like the game's: a body with a shell collider on the root
// (tagged "AICar") and a sensed body of the same size on a child, so it touches the bus with two
// collider pairs at once.
platform::GameObject* standingCar(ContactWorld& cw, const std::string& name,
                                  const platform::Vec3& at) {
  platform::Scene& s = cw.w.engine.activeScene();
  auto* car = s.createObject(name);
  car->setTag("AICar");
  car->transform().setPosition(at);
  // Turned like the bus, so its 4.4 m length lies along the bus's travel and its 1.8 m width
  // across it.
  car->transform().setRotation(cw.w.busObject->transform().rotation());
  auto* body = car->addComponent<platform::RigidBody>();
  body->setMass(1200);
  // With the centre at 0.9 and a height of 1.4, the box spans 0.2 to 1.6 m above the root, clear
  // of a floor at the root's height.
  const platform::Vec3 size{1.8f, 1.4f, 4.4f}, centre{0, 0.9f, 0};
  auto* shell = car->addComponent<platform::BoxCollider>();
  shell->setSize(size);
  shell->setCenter(centre);
  // The child has a collider but no rigid body of its own, and it covers the same space as the
  // shell. That overlap is what gives two collider pairs for one touch.
  auto* sensed = s.createObject("Body", &car->transform());
  sensed->setTag("TrafficVehicle");
  auto* sensedBox = sensed->addComponent<platform::BoxCollider>();
  sensedBox->setSize(size);
  sensedBox->setCenter(centre);
  return car;
}

// Holds the bus near a speed with the pedal until `done` says stop; false if it never did.
template <class Done>
bool cruiseUntil(ContactWorld& cw, float kmh, Done done, int maxFrames = 1200) {
  // `done` runs once before each frame and once more after the last, so a condition met on the
  // final frame still counts. It may therefore keep state between calls, as the contact speed test
  // does.
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    // A plain on/off pedal: pressed below the wanted speed, released at or above it. The pedal
    // keeps its last value on return, so callers set it themselves afterwards.
    cw.w.gamePlay->drive().Accelerate = cw.w.bus->CurrentSpeed < kmh;
    cw.w.engine.frame(bus_test::kFrame);
  }
  return done();
}

}  // namespace

TEST(BusContacts, DrivenIntoAStandingCarAndHeldAgainstItIsOneCrash) {
  ContactWorld cw;
  cw.w.settle();
  GamePlay* gp = cw.w.gamePlay;
  gp->CollisionAmountAllowed = 5;
  auto* probe = cw.w.busObject->addComponent<ContactProbe>();
  // The threshold is half a km/h under the held speed, so it is met even if the on/off pedal
  // settles slightly below 19.
  ASSERT_TRUE(cruiseUntil(cw, 19, [&] { return cw.w.bus->CurrentSpeed >= 18.5f; }));
  // Just ahead of the bus's nose (its shell reaches 5.75 m forward of its centre).
  const platform::Vec3 bus = cw.w.busObject->transform().position();
  // The car's centre is 12 m ahead and its rear 2.2 m nearer, at 9.8 m. The nose reaches 5.75 m,
  // which leaves about 4 m to drive. Subtracting bus.y puts the car's root at ground height.
  platform::GameObject* car =
      standingCar(cw, "TrafficCar", bus + cw.w.busForward() * 12.0f + platform::Vec3(0, -bus.y, 0));
  float speedAtContact = -1, lastSpeed = 0;
  ASSERT_TRUE(cruiseUntil(cw, 19, [&] {
    // By the time a start is noticed, the impact may already have cut the speed, so the value kept
    // from the previous frame is used.
    if (probe->starts[car] > 0 && speedAtContact < 0) speedAtContact = lastSpeed;
    lastSpeed = cw.w.bus->CurrentSpeed;
    return speedAtContact >= 0;
  }));
  EXPECT_NEAR(speedAtContact, 19, 1.5f);

  // Pedal held down against the car for 2 s.
  gp->drive().Accelerate = true;
  cw.w.run(2.0);
  gp->drive().Accelerate = false;
  // Makes sure the case is a real one: at least two raw starts came in, and the next check still
  // wants a single crash.
  EXPECT_GE(probe->starts[car], 2) << "a car touches with more than one collider pair";
  EXPECT_EQ(gp->CollisionAmountDone, 1);
  EXPECT_EQ(cw.crashText->text, "1/5");
  EXPECT_FALSE(cw.revivePanel->activeSelf());
}

TEST(BusContacts, TwoDifferentCarsTouchedAreTwoCrashes) {
  ContactWorld cw;
  cw.w.settle();
  GamePlay* gp = cw.w.gamePlay;
  gp->CollisionAmountAllowed = 5;
  ASSERT_TRUE(cruiseUntil(cw, 19, [&] { return cw.w.bus->CurrentSpeed >= 18.5f; }));
  // Side by side across the bus's path: the nose meets both at once.
  const platform::Vec3 bus = cw.w.busObject->transform().position();
  const platform::Vec3 ahead = bus + cw.w.busForward() * 12.0f + platform::Vec3(0, -bus.y, 0);
  const platform::Vec3 side = cw.w.busObject->transform().right();
  // Offsets of 1 m with 1.8 m wide cars leave a 0.2 m gap in the middle, so the cars do not touch
  // each other and the nose covers both.
  standingCar(cw, "CarLeft", ahead - side * 1.0f);
  standingCar(cw, "CarRight", ahead + side * 1.0f);
  ASSERT_TRUE(cruiseUntil(
      cw, 19, [&] { return gp->CollisionAmountDone >= 2; }, 300));
  // Pushing on for 2 s must not add a third crash from either car.
  gp->drive().Accelerate = true;
  cw.w.run(2.0);
  EXPECT_EQ(gp->CollisionAmountDone, 2);
  EXPECT_EQ(cw.crashText->text, "2/5");
}

TEST(BusContacts, TheSameCarCountsAgainOnlyAfterTheCoolDown) {
  // A kinematic car put against the side of a standing bus, taken away and put back after a
  // gap; the bus's speed read-out is held at 25 km/h so that every touch is hard enough.
  struct Case {
    // Counted from the start of one touch to the start of the next. The cases place the end of the
    // cool-down between 0.9 and 1.3 s.
    double gap_s;  // from the first touch to the second
    int crashes;
  } cases[] = {{0.5, 1}, {0.9, 1}, {1.3, 2}, {2.0, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE("touched again after " + std::to_string(c.gap_s) + " s");
    ContactWorld cw;
    cw.w.settle();
    GamePlay* gp = cw.w.gamePlay;
    gp->CollisionAmountAllowed = 5;
    const platform::Vec3 side = cw.w.busObject->transform().right();
    // Against the bus's side wherever a touch has shoved it to, or well clear of it.
    auto put = [&](platform::GameObject* car, bool touching) {
      // Read anew on each call, because an earlier touch may have moved the bus.
      const platform::Vec3 bus = cw.w.busObject->transform().position();
      // The car is 0.9 m wide on each side of its centre, so its near face is 1.2 m from the bus's
      // centre when touching and 4.1 m away when clear.
      car->transform().setPosition(bus + side * (touching ? 2.1f : 5.0f) +
                                   platform::Vec3(0, -bus.y, 0));
    };
    // Created at the origin but made kinematic and moved clear before any frame runs, so the
    // starting place has no effect.
    platform::GameObject* car = standingCar(cw, "TrafficCar", {0, 0, 0});
    car->getComponent<platform::RigidBody>()->setIsKinematic(true);
    put(car, false);
    cw.w.run(0.2);
    auto runAt25 = [&](double seconds) {
      // Rounds up so that at least the asked time passes. Taking off 1e-6 keeps a quotient such as
      // 12.0000001 from turning into 13 frames.
      const int n = static_cast<int>(std::ceil(seconds / bus_test::kFrame - 1e-6));
      for (int i = 0; i < n; ++i) {
        cw.w.bus->CurrentSpeed = 25;  // the drive tick rewrites it after the physics step
        cw.w.engine.frame(bus_test::kFrame);
      }
    };
    put(car, true);
    runAt25(0.2);
    ASSERT_EQ(gp->CollisionAmountDone, 1) << "the first touch";
    put(car, false);
    // The first touch already lasted 0.2 s. For a gap of 0.5 the car is away for 0.3 s, and the
    // two touches start 0.5 s apart.
    runAt25(c.gap_s - 0.2);
    put(car, true);
    // In the 0.9 case the car is held until 1.4 s, later than the moment at which a fresh touch
    // counts in the 1.3 case, and it is still one crash.
    runAt25(0.5);
    EXPECT_EQ(gp->CollisionAmountDone, c.crashes);
  }
}

// ---- zones --------------------------------------------------------------------------------------

TEST(BusContacts, EachSpawnZoneEntryGivesOneBurst) {
  ContactWorld cw;
  cw.w.settle();
  const platform::Vec3 bus = cw.w.busObject->transform().position();
  // Placed right on the standing bus, so the entry comes from the zone appearing and no driving is
  // needed.
  platform::GameObject* spawn = cw.zone("SpawnPoint", {bus.x, 0.5f, bus.z});
  cw.w.run(0.1);
  EXPECT_EQ(cw.bursts, 1);
  EXPECT_EQ(cw.contacts->servedSpawnZone(), spawn);
  // Long enough to cover the second run of the repeating call, which comes 8 s after the first.
  cw.w.run(8.5);
  EXPECT_EQ(cw.bursts, 1) << "the second run, 8 s later, only ends the call";
  EXPECT_FALSE(cw.contacts->isInvoking(BusContacts::kSpawnCall));
  // Out and back in: a second burst.
  spawn->transform().setPosition({bus.x + 200, 0.5f, bus.z});
  // The physics has to see the bus outside the zone for some frames. Moving the zone out and back
  // at once would leave no exit, and so no new entry.
  cw.w.run(0.1);
  spawn->transform().setPosition({bus.x, 0.5f, bus.z});
  cw.w.run(0.1);
  EXPECT_EQ(cw.bursts, 2);
}

TEST(BusContacts, NoBurstInModeThreeOrWithoutAPool) {
  ContactWorld cw;
  cw.w.settle();
  cw.w.gamePlay->mode = 3;
  const platform::Vec3 bus = cw.w.busObject->transform().position();
  cw.zone("SpawnPoint", {bus.x, 0.5f, bus.z});
  cw.w.run(0.2);
  EXPECT_EQ(cw.bursts, 0);

  ContactWorld none;
  // Has to come after the world is built, because its constructor installs a pool of its own.
  BusContacts::trafficPool = nullptr;
  none.w.settle();
  const platform::Vec3 at = none.w.busObject->transform().position();
  none.zone("SpawnPoint", {at.x, 0.5f, at.z});
  none.w.run(9);
  // The count goes up even though no pool took the call, so this tells an attempted burst from one
  // that was not started.
  EXPECT_EQ(none.contacts->spawnCount(), 1) << "the burst ran and found no pool";
}

TEST(BusContacts, MarkerFailAndFinishZones) {
  ContactWorld cw;
  cw.w.settle();
  const platform::Vec3 bus = cw.w.busObject->transform().position();
  platform::ObjectHandle marker =
      cw.zone("EventPoint", {bus.x, 0.5f, bus.z}, {8, 4, 20}, "Bridge")->handle();
  cw.w.run(0.1);
  EXPECT_TRUE(cw.gone(marker));
  // The event name is a P followed by the zone object's name, which is why this zone is called
  // Bridge.
  EXPECT_EQ(cw.engineAnalytics->lastEvent(), "PBridge");

  cw.zone("FailCollider", {bus.x, 0.5f, bus.z});
  cw.w.run(0.1);
  EXPECT_TRUE(cw.w.failPanel->activeSelf());
  EXPECT_FALSE(cw.canvas->activeSelf());

  // A separate world, since the first one has already failed its level.
  ContactWorld park;
  // The level played equals the highest one unlocked, so finishing it raises the unlock from 3 to
  // 4.
  park.w.prefs_.setInt("Parking_CurrentLevel", 3);
  park.w.prefs_.setInt("Parking_LevelsUnlocked_s", 3);
  park.w.settle();
  const platform::Vec3 p = park.w.busObject->transform().position();
  platform::ObjectHandle finish = park.zone("FinishPoint", {p.x, 0.5f, p.z})->handle();
  park.w.run(0.1);
  EXPECT_TRUE(park.gone(finish));
  EXPECT_TRUE(park.completePanel->activeSelf());
  EXPECT_EQ(park.w.prefs_.getInt("Parking_LevelsUnlocked_s"), 4);
  EXPECT_TRUE(park.w.parts.body->isKinematic()) << "stopped dead";
}

// ---- level ends ---------------------------------------------------------------------------------

namespace {
struct FinishCase {
  // A finish raises the unlock only when `level` is the newest one open. A replay such as level 3
  // with 6 unlocked leaves it at 6.
  int level, unlocked;
  int expectUnlocked;
  // True for level 5, where the congratulations panel takes the place of the usual completion
  // panel.
  bool congrats;
};
}  // namespace

TEST(BusContacts, RouteFinishUnlocksTheNextLevelAndPaysFaresAndParking) {
  // The mode is global to the whole test program, so the old value is kept and written back at the
  // end.
  int savedMode = VelstraPkg::MyGlobalValues::lvlmode;
  VelstraPkg::MyGlobalValues::lvlmode = 2;
  FinishCase cases[] = {{3, 3, 4, false}, {3, 6, 6, false}, {5, 5, 6, true}};
  for (const FinishCase& c : cases) {
    ContactWorld cw;
    cw.w.prefs_.setInt("PD_CurrentLevel", c.level);
    cw.w.prefs_.setInt("LevelsUnlocked_s", c.unlocked);
    cw.w.prefs_.setInt("Coins", 100);
    cw.w.run(0.1);
    // Both totals are written directly, so the payout is tested without driving a route: 100 coins
    // held + 60 + 50 = 210.
    cw.tickets->TotalEarnedCoins = 60;
    cw.tickets->TotalEarnedCoinsByParking = 50;
    cw.contacts->FinishLevel();
    SCOPED_TRACE("level " + std::to_string(c.level));
    EXPECT_EQ(cw.w.prefs_.getInt("LevelsUnlocked_s"), c.expectUnlocked);
    EXPECT_EQ(cw.w.prefs_.getInt("Coins"), 210);
    EXPECT_EQ(cw.contacts->RemainingCoins, 210);
    EXPECT_EQ(cw.completePanel->activeSelf(), !c.congrats);
    EXPECT_EQ(cw.congratsPanel->activeSelf(), c.congrats);
    EXPECT_FALSE(cw.canvas->activeSelf());
    EXPECT_TRUE(cw.env->activeSelf()) << "the city stays drawn behind the panel";
    EXPECT_EQ(cw.title->text, "LEVEL COMPLETE");
    EXPECT_FALSE(cw.challengeRow->activeSelf());
    EXPECT_TRUE(cw.tripRow->activeSelf());
    EXPECT_EQ(cw.tripRow->transform().child(1)->gameObject().getComponent<platform::Text>()->text,
              "60");
    EXPECT_EQ(
        cw.parkingRow->transform().child(1)->gameObject().getComponent<platform::Text>()->text,
        "50");
    // The sum of both rewards, 60 + 50, without the 100 coins already held.
    EXPECT_EQ(cw.textMore->getComponent<platform::Text>()->text, "110");
    EXPECT_EQ(cw.analytics->lastEvent(), "highway_level_complete" + std::to_string(c.level));
    EXPECT_FLOAT_EQ(cw.w.parts.body->drag(), 3);
    EXPECT_EQ(cw.w.prefs_.getInt("NightWeather", 0), 0);
  }
  // Failed EXPECT checks do not leave the test, so they still reach this line.
  VelstraPkg::MyGlobalValues::lvlmode = savedMode;
}

TEST(BusContacts, RouteFifteenUnlocksTheNightRoutesButNoRoutePastTheLast) {
  int savedMode = VelstraPkg::MyGlobalValues::lvlmode;
  VelstraPkg::MyGlobalValues::lvlmode = 2;
  // At 15 the usual rule would raise the unlock to 16, and the cap prevents it. At 16 the stored
  // value has to be left as it is, not pulled down.
  for (int unlocked : {15, 16}) {
    ContactWorld cw;
    cw.w.prefs_.setInt("PD_CurrentLevel", 15);
    cw.w.prefs_.setInt("LevelsUnlocked_s", unlocked);
    cw.w.run(0.1);
    cw.contacts->FinishLevel();
    EXPECT_EQ(cw.w.prefs_.getInt("LevelsUnlocked_s"), unlocked) << "never raised past route 15";
    EXPECT_EQ(cw.w.prefs_.getInt("NightWeather"), 1);
    EXPECT_TRUE(cw.weatherPanel->activeSelf());
    EXPECT_EQ(cw.currentWeather->text, "urban city routes");
    EXPECT_EQ(cw.nextWeather->text, "modern city routes");
  }
  VelstraPkg::MyGlobalValues::lvlmode = savedMode;
}

TEST(BusContacts, RouteFinishWithAdvertModeZeroPaysNothing) {
  ContactWorld cw;
  cw.w.prefs_.setInt("Coins", 100);
  cw.w.run(0.1);
  cw.contacts->advertMode = 0;
  // Would bring the purse to 160 if it were paid, so an unchanged 100 is a real result.
  cw.tickets->TotalEarnedCoins = 60;
  cw.contacts->FinishLevel();
  EXPECT_EQ(cw.w.prefs_.getInt("Coins"), 100);
  // This row starts shown and an ordinary route finish hides it, so its staying visible shows that
  // the reward step was skipped.
  EXPECT_TRUE(cw.challengeRow->activeSelf()) << "the reward rows are left alone";
}

TEST(BusContacts, ParkingFinishNeverRaisesTheUnlockFromLevelTen) {
  // The cases in order: the newest level but at the cap, the last level that can still raise the
  // unlock, a replay of an old level, and level 5 with its congratulations.
  struct Case {
    int level, unlocked, expect;
    bool congrats;
  } cases[] = {{10, 10, 10, false}, {9, 9, 10, false}, {4, 7, 7, false}, {5, 5, 6, true}};
  for (const Case& c : cases) {
    ContactWorld cw;
    cw.w.prefs_.setInt("Parking_CurrentLevel", c.level);
    cw.w.prefs_.setInt("Parking_LevelsUnlocked_s", c.unlocked);
    cw.w.run(0.1);
    cw.contacts->Parking_FinishLevel();
    EXPECT_EQ(cw.w.prefs_.getInt("Parking_LevelsUnlocked_s"), c.expect) << c.level;
    EXPECT_EQ(cw.congratsPanel->activeSelf(), c.congrats) << c.level;
    // Shown in the level 5 case too. Here the congratulations come on top of the completion panel,
    // whereas a route finish shows one or the other.
    EXPECT_TRUE(cw.completePanel->activeSelf());
  }
}

// ---- the whole stop -----------------------------------------------------------------------------

// The bus comes to rest in the first stop's bay: the stop is graded, the doors open, and through
// GamePlay's gate the waiting passengers walk in; the last one seated closes the doors and the
// second stop is shown.
TEST(BusContacts, RestingInTheBayBoardsThePassengersAndClosesTheDoors) {
  int savedMode = VelstraPkg::MyGlobalValues::lvlmode;
  VelstraPkg::MyGlobalValues::lvlmode = 2;
  // The links are shared static state, so anything left by an earlier test is dropped before this
  // world registers its own.
  level_links::reset();
  {
    // The inner block ends this world's life before the links are reset and the mode is put back
    // below.
    ContactWorld cw;
    platform::Scene& s = cw.w.engine.activeScene();
    cw.w.prefs_.setInt("PD_CurrentLevel", 1);
    cw.w.gamePlay->_currentCar = cw.w.bus;
    // One path from the door down the aisle to a seat, on the bus.
    auto* path = s.createObject("SeatPath", &cw.w.busObject->transform());
    // Given in the bus's local space: in at the door on the right, across to the aisle, then back
    // to the seat.
    const platform::Vec3 points[3] = {{1.3f, 0.5f, 3}, {0, 0.5f, 3}, {0, 0.5f, -1}};
    for (const auto& p : points) {
      // Waypoints are children of the path, created in walking order. As descendants of the bus
      // they move with it.
      s.createObject("W", &path->transform())->transform().setLocalPosition(p);
    }
    cw.w.bus->WaypointsForPassengers.push_back(path->handle());

    auto* system = s.createObject("Passengers")->addComponent<MyPassengerSystem>();
    MyPassengerSystem::Levels level;
    std::vector<BusStop*> stops;
    for (int i = 0; i < 2; ++i) {
      auto* stopObject = s.createObject("Stop" + std::to_string(i));
      stopObject->transform().setPosition({5, 0, 60.0f * i});
      // Starts hidden; the passenger system shows a stop when it becomes the current one, and the
      // test checks that.
      stopObject->setActive(false);
      auto* stop = stopObject->addComponent<BusStop>();
      // Both riders board at the first stop and are due to leave at the second, so the first stop
      // completes on seating alone.
      stop->ToPick = i == 0 ? 2 : 0;
      stop->ToDrop = i == 0 ? 0 : 2;
      for (int k = 0; k < 2; ++k) {
        auto* spot = s.createObject("Spot", &stopObject->transform());
        spot->transform().setLocalPosition({0, 0, static_cast<float>(k)});
        stop->Positons.push_back(spot->handle());
      }
      level.busStops.emplace_back(stop);
      stops.push_back(stop);
    }
    // push_back copies the level, so its stop list has to be complete by now; later additions to
    // `level` would not reach the system.
    system->LevelsData.push_back(level);
    std::vector<platform::GameObject*> riders;
    // One boarding and one alighting figure per rider, added in the same order, because the two
    // lists are matched by index.
    for (int i = 0; i < 2; ++i) {
      riders.push_back(buildBoardingFigure(s, "Pick" + std::to_string(i), figureStyle(i)));
      system->Passengers.push_back(riders.back()->handle());
      system->DropPassengers.push_back(
          buildAlightingFigure(s, "Drop" + std::to_string(i), figureStyle(i))->handle());
    }

    cw.w.run(1.5);
    ASSERT_TRUE(stops[0]->gameObject().activeSelf()) << "the first stop is shown after 1 s";
    const platform::Vec3 bus = cw.w.busObject->transform().position();
    // Set around the bus wherever it settled. Offsets of 0.2 and 0.3 m are both within the 0.5 m
    // bound, which gives a Perfect. The zone is an object apart from the BusStop that holds the
    // waiting spots.
    cw.zone("BusStation", {bus.x + 0.2f, 0.5f, bus.z + 0.3f});
    cw.w.run(0.1);
    EXPECT_EQ(cw.tickets->PerfectCount, 1);
    EXPECT_TRUE(cw.w.doors->getBool("isOpen"));
    // Ample time for the gate to open and for both riders to walk the path and sit down.
    cw.w.run(10);
    EXPECT_EQ(system->stopCompleted(), 1);
    for (auto* r : riders) EXPECT_EQ(r->transform().parent(), &cw.w.busObject->transform());
    EXPECT_FALSE(cw.w.doors->getBool("isOpen")) << "the last one seated closed the doors";
    EXPECT_TRUE(stops[1]->gameObject().activeSelf());
    EXPECT_TRUE(cw.canvas->activeSelf()) << "back to the driving view";
    // Two were placed at the first stop, and the second stop, now current, adds nobody.
    EXPECT_EQ(cw.tickets->TotalPassangerInTrip, 2);
  }
  level_links::reset();
  VelstraPkg::MyGlobalValues::lvlmode = savedMode;
}
