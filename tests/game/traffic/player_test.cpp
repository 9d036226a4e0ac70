// The car takes the player's bus from the level controller on its first frame.

#include <gtest/gtest.h>

#include "game/play/game_play.h"
#include "game/vehicle/simple_car_controller.h"
#include "traffic_fixture.h"

using traffic_test::TrafficWorld;

namespace {

TEST(TrafficPlayer, FirstFrameTakesTheBusFromGamePlay) {
  TrafficWorld w;
  auto* busObject = w.scene().createObject("Bus");
  auto* bus = busObject->addComponent<SimpleCarController>();
  auto* gp = w.scene().createObject("GamePlay")->addComponent<GamePlay>();
  w.frames(1);
  ASSERT_EQ(GamePlay::instance, gp);
  gp->_currentCar = bus;
  auto nodes = w.chain({0, 0, 50}, 10, 2);
  auto* car = w.car(w.spawnPoint({0, 0, 0}, nodes[0]));
  // Until its first frame the car keeps the player the world gave it. The frame that follows swaps
  // in the bus, so _currentCar has to be set before then.
  EXPECT_EQ(car->Player.get(), w.player);
  w.frames(1);
  EXPECT_EQ(car->Player.get(), busObject);
}

TEST(TrafficPlayer, WithoutABusThePoolsPlayerStands) {
  TrafficWorld w;
  auto* gp = w.scene().createObject("GamePlay")->addComponent<GamePlay>();
  w.frames(1);
  ASSERT_EQ(GamePlay::instance, gp);
  auto nodes = w.chain({0, 0, 50}, 10, 2);
  auto* car = w.car(w.spawnPoint({0, 0, 0}, nodes[0]));
  // _currentCar was never set here, so the first frame finds no bus and must leave the player as
  // it was instead of clearing it.
  w.frames(1);
  EXPECT_EQ(car->Player.get(), w.player);
}

}  // namespace
