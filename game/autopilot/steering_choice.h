#pragma once
// Which paddle button to hold for the next frame so the bus's steering input lands nearest a
// wanted value. The paddles move the input in steps each drive tick (and let it drift back to
// the centre when neither is held), so the choice is made by playing the next few ticks out.

namespace autopilot {

enum class Paddle { None, Left, Right };

struct PaddleModel {
  float step = 0.25f;       // input change per tick while a paddle is held
  float returnStep = 0.1f;  // change towards 0 per tick with no paddle held
  int ticksPerFrame = 2;    // drive ticks the choice will stand for
};

// The input after `ticks` ticks of holding `paddle`, from `input`.
float predictInput(float input, Paddle paddle, const PaddleModel& model);

Paddle choosePaddle(float input, float wanted, const PaddleModel& model);

}  // namespace autopilot
