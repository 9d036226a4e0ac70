/*
 * Checks the paddle choice in two stages: the input each paddle would lead to, then the pick whose
 * prediction ends closest to the target.
 */
#include <gtest/gtest.h>

#include "game/autopilot/steering_choice.h"

using autopilot::choosePaddle;
using autopilot::Paddle;
using autopilot::PaddleModel;
using autopilot::predictInput;

TEST(PaddleChoice, PredictionFollowsTheBusPaddleRoutine) {
  // Two steps: a held paddle adds 0.25 in each, and with none held the input falls back 0.1
  // towards zero.
  PaddleModel m{0.25f, 0.1f, 2};
  EXPECT_FLOAT_EQ(predictInput(0, Paddle::Left, m), -0.5f);
  EXPECT_FLOAT_EQ(predictInput(0.9f, Paddle::Right, m), 1.15f);  // bound test before the step
  EXPECT_FLOAT_EQ(predictInput(0.15f, Paddle::None, m), 0.0f);   // snaps inside the band
  EXPECT_FLOAT_EQ(predictInput(-0.5f, Paddle::None, m), -0.3f);
}

TEST(PaddleChoice, PicksThePaddleThatLandsNearestTheWantedInput) {
  PaddleModel m{0.25f, 0.1f, 2};
  // Holding 0.5 takes no paddle: None lands on 0.3, 0.2 off, while Right overshoots to 1.0.
  struct Case {
    float input, wanted;
    Paddle expected;
  } cases[] = {
      {0, 0, Paddle::None},        {0, 0.6f, Paddle::Right},    {0, -0.6f, Paddle::Left},
      {0.5f, 0.3f, Paddle::None},  {0.5f, 0.5f, Paddle::None},  {-0.2f, 0.6f, Paddle::Right},
      {1.0f, 1.0f, Paddle::Right}, {0.3f, -0.3f, Paddle::Left},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(choosePaddle(c.input, c.wanted, m), c.expected) << c.input << " -> " << c.wanted;
  }
}
