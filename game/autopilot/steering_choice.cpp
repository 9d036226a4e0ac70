#include "game/autopilot/steering_choice.h"

#include <cmath>
#include <initializer_list>

namespace autopilot {

float predictInput(float input, Paddle paddle, const PaddleModel& model) {
  // Mirrors the bus's paddle routine: the bound test comes before the step, and with no paddle
  // the input returns by a fixed step and snaps to 0 inside that band.
  for (int i = 0; i < model.ticksPerFrame; ++i) {
    switch (paddle) {
      case Paddle::Left:
        if (input > -1) input -= model.step;
        break;
      case Paddle::Right:
        if (input < 1) input += model.step;
        break;
      case Paddle::None:
        if (input > model.returnStep) {
          input -= model.returnStep;
        } else if (input < -model.returnStep) {
          input += model.returnStep;
        } else {
          input = 0;
        }
        break;
    }
  }
  return input;
}

Paddle choosePaddle(float input, float wanted, const PaddleModel& model) {
  Paddle best = Paddle::None;
  float bestErr = std::fabs(predictInput(input, Paddle::None, model) - wanted);
  for (Paddle p : {Paddle::Left, Paddle::Right}) {
    float err = std::fabs(predictInput(input, p, model) - wanted);
    if (err < bestErr - 1e-4f) {
      best = p;
      bestErr = err;
    }
  }
  return best;
}

}  // namespace autopilot
