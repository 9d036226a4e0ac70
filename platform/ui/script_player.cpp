/*
 * Feeds a parsed script into the engine frame by frame. beginFrame moves next_ through the
 * commands and stops at the first one not yet due, so they must be in time order; run then sends
 * each to the UiSystem or to Input. A command that fails is logged and kept in runErrors_, but
 * next_ still moves past it, so it is not tried again.
 */
#include "platform/ui/script_player.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/ui/ui_system.h"

namespace platform {

// At least 1 per frame, since a cap of 0 or less would hold the script at its first command for
// good.
ScriptPlayer::ScriptPlayer(InputScript script, int maxPerFrame)
    : script_(std::move(script)), maxPerFrame_(std::max(1, maxPerFrame)) {}

void ScriptPlayer::beginFrame(Engine& engine) {
  const Time& t = engine.time();
  // Unscaled: a time scale of 0 (the pause panel) must not freeze the hand that presses Resume.
  double now = t.unscaledTime();
  // The first call sets the zero point, so commands at time 0 run in that same frame.
  if (!start_) start_ = now;
  double elapsed = now - *start_;
  playedLastFrame_ = 0;
  // The small slack lets a command run on its exact time despite rounding in the subtraction.
  // Commands over the cap stay due and go first in the next frame.
  while (next_ < script_.commands.size() && playedLastFrame_ < maxPerFrame_ &&
         script_.commands[next_].time <= elapsed + 1e-9) {
    run(engine, script_.commands[next_]);
    ++next_;
    ++playedLastFrame_;
  }
  bool any = playedLastFrame_ > 0;
  // Added after Input, we run after its beginFrame: hand the events over now so they count
  // for this frame rather than the next.
  if (Input* in = engine.module<Input>(); any && in && in->lastFrame() == t.frameCount()) {
    in->applyQueued();
  }
}

void ScriptPlayer::run(Engine& engine, const ScriptCommand& cmd) {
  // Names come straight from the script file, so the reason is escaped once for both the log and
  // runErrors_.
  auto fail = [&](const std::string& why) {
    std::string shown = escapeBytes(why);
    log::warning(script_.source + ":" + std::to_string(cmd.line) + ": " + shown + "; skipped");
    runErrors_.push_back({cmd.line, shown});
  };
  switch (cmd.action) {
    case ScriptAction::Click:
    case ScriptAction::Hold:
    case ScriptAction::Release: {
      UiSystem* ui = engine.module<UiSystem>();
      if (!ui) {
        fail("no interface to find widget '" + cmd.name + "' in");
        return;
      }
      bool ok = cmd.action == ScriptAction::Click  ? ui->press(cmd.name)
                : cmd.action == ScriptAction::Hold ? ui->hold(cmd.name)
                                                   : ui->release(cmd.name);
      if (!ok) {
        const char* verb = cmd.action == ScriptAction::Click  ? "click"
                           : cmd.action == ScriptAction::Hold ? "hold"
                                                              : "release";
        fail(std::string(verb) + " '" + cmd.name + "': no shown, interactable widget of that name" +
             (cmd.action == ScriptAction::Release ? " is held" : ""));
      }
      return;
    }
    default:
      break;
  }
  // Looked up only after the widget commands have returned, so those work without an Input module.
  Input* in = engine.module<Input>();
  if (!in) {
    fail("no input module");
    return;
  }
  switch (cmd.action) {
    case ScriptAction::KeyDown:
      in->scriptKeyDown(cmd.name);
      break;
    case ScriptAction::KeyUp:
      in->scriptKeyUp(cmd.name);
      break;
    case ScriptAction::Tilt:
      in->setTilt(cmd.x);
      break;
    case ScriptAction::TouchDown:
      in->scriptTouchDown(Vec2(cmd.x, cmd.y));
      break;
    case ScriptAction::TouchMove:
      in->scriptTouchMove(Vec2(cmd.x, cmd.y));
      break;
    case ScriptAction::TouchUp:
      in->scriptTouchUp();
      break;
    case ScriptAction::Type:
      in->scriptText(cmd.name);
      break;
    default:
      break;
  }
}

}  // namespace platform
