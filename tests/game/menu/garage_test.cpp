// The garage's four upgrades per bus and the bus catalogue viewer.
#include <functional>

#include "game/menu/bus_manager.h"
#include "game/menu/bus_upgradation_ui_controller.h"
#include "menu_fixture.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace menu_test {
namespace {

// Two menu components are driven through their public calls and judged by the preference store,
// the widgets and the bus data. The first fixture builds four bars of five segments and counts the
// lit faces after upgrade presses; the second gives the viewer three buses whose model builders
// count their own runs. Both wire every field on a hidden object, then show it and run one frame,
// because the component must find its fields filled when it wakes. Keys end in a bus number, and
// with no selection stored that is bus 0.
class UpgradeTest : public ::testing::Test {
 protected:
  MenuWorld w;
  BusUpgradationUIController* garage = nullptr;

  // Bars of five segments, each with its lit face as first child.
  std::vector<platform::ObjectHandle> bar(const std::string& name) {
    std::vector<platform::ObjectHandle> out;
    for (int i = 0; i < 5; ++i) {
      auto* seg = w.object(name + std::to_string(i));
      // The face has to be the segment's first child, because lit() looks at children().front()
      // and at nothing else.
      w.object("Lit", seg);
      out.push_back(seg->handle());
    }
    return out;
  }
  void SetUp() override {
    auto* o = w.hiddenObject("Garage");
    garage = o->addComponent<BusUpgradationUIController>();
    garage->EngineSpeedLevelImages = bar("Torque");
    garage->BrakeLevelImages = bar("Brake");
    garage->HandlingLevelImages = bar("Handling");
    garage->SpeedLevelImages = bar("Speed");
    o->setActive(true);
    w.frame();
  }
  // Counts the faces' own active flags. bar() leaves each face on, so a count of 0 means the
  // component switched them off.
  int lit(const std::vector<platform::ObjectHandle>& segments) {
    int n = 0;
    for (auto& s : segments) {
      if (s.get()->transform().children().front()->gameObject().activeSelf()) ++n;
    }
    return n;
  }
};

TEST_F(UpgradeTest, ANewBusShowsEmptyBars) {
  // The store is empty here, so an absent level has to read as 0.
  garage->CurrentEngineSpeed();
  EXPECT_EQ(BusUpgradationUIController::Instance, garage);
  EXPECT_EQ(lit(garage->EngineSpeedLevelImages), 0);
  EXPECT_EQ(lit(garage->SpeedLevelImages), 0);
}

TEST_F(UpgradeTest, AStepAtLevelFourAndNoneAtFive) {
  using Bar = std::vector<platform::ObjectHandle>;
  struct Case {
    std::function<void()> press;
    const char* key;
    const Bar* bar;
  };
  // A lambda can't capture the member garage by name, so the pointer is first copied to a local.
  auto* g = garage;
  const Case cases[] = {
      {[g] { g->UpGradeEngineTorque(); }, "TorqueLevel0", &g->EngineSpeedLevelImages},
      {[g] { g->UpGradeBrake(); }, "Brake0", &g->BrakeLevelImages},
      {[g] { g->UpGradeBusHandling(); }, "Handling0", &g->HandlingLevelImages},
      {[g] { g->UpGradeBusSpeed(); }, "Speed0", &g->SpeedLevelImages},
  };
  for (const Case& c : cases) {
    // The level is written behind the component's back, after its first frame. Reaching 5 from 4
    // shows that a press starts from the stored level and not from one remembered earlier.
    w.store.setInt(c.key, 4);
    c.press();
    EXPECT_EQ(w.store.getInt(c.key), 5) << c.key;
    EXPECT_EQ(lit(*c.bar), 5) << c.key;
    c.press();
    EXPECT_EQ(w.store.getInt(c.key), 5) << c.key;
    EXPECT_EQ(lit(*c.bar), 5) << c.key;
  }
}

TEST_F(UpgradeTest, FivePressesFillTheBarOneSegmentAtATime) {
  // Six presses against five segments: the fifth lights the last one and the sixth has to leave
  // the count at 5.
  for (int i = 1; i <= 6; ++i) {
    garage->UpGradeBrake();
    EXPECT_EQ(lit(garage->BrakeLevelImages), std::min(i, 5));
  }
  EXPECT_EQ(lit(garage->EngineSpeedLevelImages), 0);
}

TEST_F(UpgradeTest, UpgradesBelongToTheSelectedBus) {
  w.store.setInt("TorqueLevel0", 2);
  // The selection changes while the garage is already open. The press goes to bus 2, whose absent
  // level becomes 1, while bus 0 keeps its 2; the bar then shows one segment, the level of bus 2.
  w.store.setInt("SelectedVehicle", 2);
  garage->UpGradeEngineTorque();
  EXPECT_EQ(w.store.getInt("TorqueLevel2"), 1);
  EXPECT_EQ(w.store.getInt("TorqueLevel0"), 2);
  EXPECT_EQ(lit(garage->EngineSpeedLevelImages), 1);
}

class CatalogueTest : public ::testing::Test {
 protected:
  MenuWorld w;
  BusManager* manager = nullptr;
  // Holds three default buses. busList keeps pointers into this vector, so it must not grow or
  // shrink after SetUp.
  std::vector<Bus> buses{3};
  int builds = 0;

  void SetUp() override {
    for (int i = 0; i < 3; ++i) {
      Bus& b = buses[i];
      b.speed = 140 + 70 * i;
      b.acceleration = 40 + 10 * i;
      b.handling = 50;
      b.fuelConsumption = 30;
      b.passengerCapacity = 45 + i;
      b.comfort = 60;
      b.price = 1000 * (i + 1);
      // The builder runs long after this loop, so i is captured by value. Through this it adds to
      // builds, one counter for all three models.
      b.BusModel = {"Model" + std::to_string(i), [this, i](platform::Scene& s) {
                      ++builds;
                      return s.createObject("Model" + std::to_string(i));
                    }};
    }
    // One owned bus among three lets a test see the buy button disappear and return.
    buses[1].purchased = true;
    auto* o = w.hiddenObject("Catalogue");
    manager = o->addComponent<BusManager>();
    for (auto& b : buses) manager->busList.push_back(&b);
    manager->speedSlider = w.slider("Speed");
    manager->accelerationSlider = w.slider("Acc");
    manager->handlingSlider = w.slider("Handling");
    manager->passangerCapacitySlider = w.slider("Seats");
    manager->comfortSlider = w.slider("Comfort");
    manager->fuelConsumptionSlider = w.slider("Fuel");
    manager->price = w.text("Price");
    manager->buyButton = w.object("Buy")->handle();
    o->setActive(true);
    w.frame();
  }
};

TEST_F(CatalogueTest, FirstFrameShowsBusZeroWithoutAModel) {
  // Bus 0 has speed 140, acceleration 40 and 45 seats, which read as 0.5, 0.4 and 0.45: 140 of
  // 280, 40 of 100 and 45 of 100.
  EXPECT_NEAR(manager->speedSlider->value(), 0.5f, 1e-6);
  EXPECT_NEAR(manager->accelerationSlider->value(), 0.4f, 1e-6);
  EXPECT_NEAR(manager->passangerCapacitySlider->value(), 0.45f, 1e-6);
  EXPECT_EQ(manager->price->text, "1000");
  EXPECT_EQ(manager->busModel(), nullptr);
  EXPECT_EQ(builds, 0);
}

TEST_F(CatalogueTest, GarageLoadPlacesTheModelAfterHalfASecond) {
  manager->garageLoad();
  w.frames(20);  // 0.33 s
  EXPECT_EQ(manager->busModel(), nullptr);
  // That makes 35 frames, about 0.58 s, just past the delay.
  w.frames(15);
  ASSERT_NE(manager->busModel(), nullptr);
  EXPECT_EQ(manager->busModel()->name(), "Model0");
  EXPECT_TRUE(shown(manager->buyButton));
}

TEST_F(CatalogueTest, NextAndPreviousStopAtTheEndsAndReloadTheModel) {
  manager->next();
  EXPECT_EQ(manager->busNumber(), 1);
  EXPECT_FALSE(shown(manager->buyButton));  // bus 1 is owned
  manager->next();
  // The viewer is already at bus 2, the last one, so the number stays but the model is built
  // again: builds goes 1, 2, 3.
  manager->next();
  EXPECT_EQ(manager->busNumber(), 2);
  EXPECT_EQ(builds, 3);  // the last one reloaded
  EXPECT_EQ(manager->price->text, "3000");
  // A frame passes before the search, so a replaced model need not vanish within the call that
  // replaced it.
  w.frame();
  // Only the newest copy is left.
  EXPECT_EQ(w.scene().findAny("Model1"), nullptr);
  EXPECT_NE(w.scene().findAny("Model2"), nullptr);
  // From bus 2 the presses lead to 1, 0 and 0 again.
  for (int i = 0; i < 3; ++i) manager->previous();
  EXPECT_EQ(manager->busNumber(), 0);
  EXPECT_EQ(manager->price->text, "1000");
}

TEST_F(CatalogueTest, BuyingMarksTheCatalogueBusOnly) {
  w.store.setInt("Coins", 50);
  // Loaded first, so that DestroyBus has a model to remove and the last check is not true from the
  // start.
  manager->LoadBus();
  manager->OnBuy();
  // busList points at the test's own entries, so the flag shows up here directly. The stored coins
  // and the vehicle key stay as they were.
  EXPECT_TRUE(buses[0].purchased);
  EXPECT_FALSE(shown(manager->buyButton));
  EXPECT_EQ(w.store.getInt("Coins"), 50);
  EXPECT_FALSE(w.store.hasKey("Vehicle0"));
  manager->DestroyBus();
  w.frame();
  EXPECT_EQ(w.scene().findAny("Model0"), nullptr);
}

}  // namespace
}  // namespace menu_test
