// The bus showroom and the coin unlocks of buses, modes and weathers.
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "ui_manager_fixture.h"

namespace menu_test {
namespace {

// Each test here seeds the memory store first and calls build() second, because build() runs the
// frame in which the controllers start and read their keys. A key written later is seen by later
// calls, such as a purchase, but not by that start.
class ShowroomTest : public MenuControllerTest {
 protected:
  // Buttons are held as component references, so their visibility is read from the game object
  // they sit on; panels are plain handles and go through shown() instead.
  bool visible(const platform::Ref<platform::Button>& b) { return b->gameObject().activeSelf(); }
};

TEST_F(ShowroomTest, StartsOnTheOwnedFirstBus) {
  w.store.setString("Vehicle0", "Unlocked");
  build();
  EXPECT_FALSE(visible(room->G_UnlockBtn));
  EXPECT_TRUE(room->G_Play_btn->interactable);
  EXPECT_FALSE(shown(room->BusPricePanel));
  EXPECT_EQ(room->G_CarPriceText->text, "");
  EXPECT_FALSE(visible(room->G_Previous));
  EXPECT_TRUE(visible(room->G_Next));
  // hasKey rather than getInt, since an absent key and a stored bus 0 could read the same.
  EXPECT_FALSE(w.store.hasKey("SelectedVehicle"));  // initialising selects nothing
}

TEST_F(ShowroomTest, SteppingOntoALockedBusSelectsItButRefusesPlay) {
  w.store.setString("Vehicle0", "Unlocked");
  build();
  room->NextCar();
  EXPECT_EQ(room->carIndex(), 1);
  EXPECT_EQ(w.store.getInt("SelectedVehicle"), 1);
  // Selecting and playing are separate: the step has already stored bus 1 as the selection, and
  // the missing Vehicle1 key is what keeps Play disabled.
  EXPECT_FALSE(room->G_Play_btn->interactable);
  EXPECT_TRUE(visible(room->G_UnlockBtn));
  EXPECT_EQ(room->G_CarPriceText->text, "2500");
  EXPECT_TRUE(shown(room->BusPricePanel));
  EXPECT_TRUE(visible(room->G_Previous));
  // A step swaps both the model and its card, so the old index must go off as the new one comes
  // on.
  EXPECT_FALSE(shown(busModels[0]));
  EXPECT_TRUE(shown(busModels[1]));
  EXPECT_TRUE(shown(room->specificationCards[1]));
  EXPECT_FALSE(shown(room->specificationCards[0]));
}

TEST_F(ShowroomTest, TheLastBusHidesNextAndItsPriceEvenWhenLocked) {
  // With no Vehicle keys stored, two steps from bus 0 reach index 2, the last of the three fixture
  // buses, still locked.
  build();
  room->NextCar();
  room->NextCar();
  EXPECT_EQ(room->carIndex(), 2);
  EXPECT_FALSE(visible(room->G_Next));
  EXPECT_FALSE(shown(room->BusPricePanel));
  EXPECT_EQ(room->G_CarPriceText->text, "");
  EXPECT_TRUE(visible(room->G_UnlockBtn));
  // Its unlock button still charges its price.
  w.store.setInt("Coins", 9000);
  // The hidden price is still the fixture's 9000, so a balance of 9000 ends at 0.
  room->UnlockCar();
  EXPECT_EQ(w.store.getInt("Coins"), 0);
  EXPECT_EQ(w.store.getString("Vehicle2"), "Unlocked");
  // A stray second Next stays on the last bus.
  room->NextCar();
  EXPECT_EQ(room->carIndex(), 2);
}

TEST_F(ShowroomTest, SteppingBackToBusZeroHidesPrevious) {
  build();
  room->NextCar();
  room->NextCar();
  // From 2 to 1 lands on a middle bus, the one position in three where both arrows show.
  room->PreviousCar();
  EXPECT_TRUE(visible(room->G_Next));
  EXPECT_TRUE(visible(room->G_Previous));
  room->PreviousCar();
  EXPECT_EQ(room->carIndex(), 0);
  EXPECT_FALSE(visible(room->G_Previous));
  EXPECT_EQ(w.store.getInt("SelectedVehicle"), 0);
  EXPECT_TRUE(shown(busModels[0]));
  EXPECT_FALSE(shown(busModels[1]));
}

TEST_F(ShowroomTest, BuyingABusWithEnoughCoins) {
  // Bus 1 costs 2500, so 2600 leaves 100. The label, buttons and price must change in the same
  // call, as no frame runs after UnlockCar.
  w.store.setInt("Coins", 2600);
  build();
  room->NextCar();
  room->UnlockCar();
  EXPECT_EQ(w.store.getInt("Coins"), 100);
  EXPECT_EQ(ui->MM_Coins->text, "100");
  EXPECT_EQ(w.store.getString("Vehicle1"), "Unlocked");
  EXPECT_FALSE(visible(room->G_UnlockBtn));
  EXPECT_TRUE(room->G_Play_btn->interactable);
  EXPECT_EQ(room->G_CarPriceText->text, "");
}

TEST_F(ShowroomTest, ExactlyThePriceBuysTheBus) {
  // For buses the price is an inclusive limit: 2500 coins against 2500 buys, and the next test
  // shows that 2499 does not.
  w.store.setInt("Coins", 2500);
  build();
  room->NextCar();
  room->UnlockCar();
  EXPECT_EQ(w.store.getInt("Coins"), 0);
  EXPECT_EQ(w.store.getString("Vehicle1"), "Unlocked");
}

TEST_F(ShowroomTest, TooFewCoinsRefusesTheBusSilently) {
  w.store.setInt("Coins", 2499);
  build();
  room->NextCar();
  room->UnlockCar();
  EXPECT_EQ(w.store.getInt("Coins"), 2499);
  // The "Locked" default lets the check pass whether the key is absent or holds that word.
  EXPECT_EQ(w.store.getString("Vehicle1", "Locked"), "Locked");
  EXPECT_TRUE(visible(room->G_UnlockBtn));
  EXPECT_FALSE(room->G_Play_btn->interactable);
  // A refused bus leaves this panel closed, unlike a refused mode or weather, which opens it.
  EXPECT_FALSE(shown(unlocks->NoCoinsPanel));
}

// Here the balance must be above the price, not equal to it. Night costs 30500: 30500 coins are
// refused and 30501 leave 1. Snow costs 65000, so 70000 leave 5000.
TEST_F(ShowroomTest, CoinPurchasesOfModesAndWeathers) {
  struct Case {
    const char* item;
    const char* key;
    // Index into AllPanel_Locks. The item name, store key and lock index are tied only by these
    // rows; LongRouteMode, for instance, is stored under HighWayMode and uses lock 0.
    int lock;
    int coins;
    bool bought;
    int left;
  };
  const Case cases[] = {
      {"Night", "NightWeather", 2, 30500, false, 30500},
      {"Night", "NightWeather", 2, 30501, true, 1},
      {"Snow", "SnowWeather", 3, 65000, false, 65000},
      {"Snow", "SnowWeather", 3, 70000, true, 5000},
      {"FreeMode", "FreeMode", 1, 50001, true, 1},
      {"LongRouteMode", "HighWayMode", 0, 30501, true, 1},
  };
  build();
  for (const Case& c : cases) {
    // All rows share one menu, so the key, the balance and the panel are reset each time. Without
    // this, the panel opened by the refused first row would still be showing in the second, which
    // expects it closed.
    w.store.setInt(c.key, 0);
    w.store.setInt("Coins", c.coins);
    unlocks->NoCoinsPanel.get()->setActive(false);
    unlocks->PurchasesWithCoins(c.item);
    EXPECT_EQ(w.store.getInt("Coins"), c.left) << c.item << " " << c.coins;
    EXPECT_EQ(w.store.getInt(c.key), c.bought ? 1 : 0) << c.item;
    EXPECT_EQ(shown(unlocks->NoCoinsPanel), !c.bought) << c.item;
    EXPECT_EQ(shown(unlocks->AllPanel_Locks[c.lock]), !c.bought) << c.item;
    // The coin label is checked only after a purchase, because the loop writes the balance
    // straight to the store.
    if (c.bought) {
      EXPECT_EQ(ui->MM_Coins->text, std::to_string(c.left));
    }
  }
}

TEST_F(ShowroomTest, BuyingAnUnlockedItemChargesAgain) {
  w.store.setInt("NightWeather", 1);
  // Two purchases at 30500 each: 61002 becomes 30502, which is still above the price, and then 2.
  w.store.setInt("Coins", 61002);
  build();
  unlocks->PurchasesWithCoins("Night");
  unlocks->PurchasesWithCoins("Night");
  EXPECT_EQ(w.store.getInt("Coins"), 2);
}

TEST_F(ShowroomTest, AnyOtherItemOnlyRefreshesTheLocks) {
  w.store.setInt("Coins", 100000);
  w.store.setInt("FreeMode", 1);
  w.store.setInt("SnowWeather", 1);
  build();
  // All four locks are switched on first, so that a hidden one can only come from the refresh
  // inside PurchasesWithCoins.
  for (int i = 0; i < 4; ++i) unlocks->AllPanel_Locks[i].get()->setActive(true);
  // Item names are case-sensitive: "night" matches no item, so nothing is charged, yet locks 1 and
  // 3 go off because their keys hold 1.
  unlocks->PurchasesWithCoins("night");
  EXPECT_EQ(w.store.getInt("Coins"), 100000);
  EXPECT_FALSE(shown(unlocks->NoCoinsPanel));
  EXPECT_TRUE(shown(unlocks->AllPanel_Locks[0]));
  EXPECT_FALSE(shown(unlocks->AllPanel_Locks[1]));
  EXPECT_TRUE(shown(unlocks->AllPanel_Locks[2]));
  EXPECT_FALSE(shown(unlocks->AllPanel_Locks[3]));
}

TEST_F(ShowroomTest, CareerLocksFollowTheUnlockedLevels) {
  build();
  struct Case {
    int unlocked, open;
  };
  // Level i is locked when i >= open. Unlocking 7 opens indices 0 to 6, 0 locks the whole list,
  // and 20 opens no more than the 15 entries there are.
  for (Case c : {Case{1, 1}, Case{7, 7}, Case{20, 15}, Case{0, 0}}) {
    w.store.setInt("LevelsUnlocked_s", c.unlocked);
    levels->InitializePickAndDrop();
    for (int i = 0; i < 15; ++i) {
      EXPECT_EQ(shown(levels->LevelDay_Locks[i]), i >= c.open) << c.unlocked << " level " << i;
    }
  }
}

TEST_F(ShowroomTest, LevelChoiceIgnoresLevelsAboveFifteen) {
  build();
  CareerLevelList::LoadLevelNo(15);
  EXPECT_EQ(w.store.getInt("PD_CurrentLevel"), 15);
  // 16 is dropped rather than clamped or stored; the 15 written just before is what remains.
  CareerLevelList::LoadLevelNo(16);
  EXPECT_EQ(w.store.getInt("PD_CurrentLevel"), 15);
}

}  // namespace
}  // namespace menu_test
