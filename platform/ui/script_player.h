#pragma once
// Plays an input script (input_script.h) into the running game: at the start of every frame
// each command whose time has come goes to Input (keys, touches, tilt, text) or to the
// UiSystem (click, hold and release by widget name). Script time is unscaled time counted from
// the first frame the player sees, so a script keeps running while the game is paused and can
// press the pause panel's buttons. A widget that is missing, hidden or not
// interactable at that moment is reported on the log with the script's line number and the
// command is skipped.
//
// At most maxPerFrame commands run in one frame; the rest wait for the next frames in order, so
// a script with a million lines at one time slows the game down to a steady pace instead of
// stalling one frame for a minute.
//
// Wiring: engine.addModule(std::make_unique<ScriptPlayer>(loadInputScript(path))) after Input
// and UiSystem were added (either order works: events given after Input's beginFrame are
// applied at once).
#include <cstdint>
#include <optional>

#include "platform/core/module.h"
#include "platform/ui/input_script.h"

namespace platform {

class ScriptPlayer : public EngineModule {
 public:
  static constexpr int kDefaultMaxPerFrame = 256;
  explicit ScriptPlayer(InputScript script, int maxPerFrame = kDefaultMaxPerFrame);

  void beginFrame(Engine& engine) override;

  bool finished() const { return next_ >= script_.commands.size(); }
  int playedCount() const { return static_cast<int>(next_); }
  // Commands run in the last frame.
  int playedLastFrame() const { return playedLastFrame_; }
  // Commands that could not be carried out when their time came (line numbers and why).
  const std::vector<ScriptError>& runErrors() const { return runErrors_; }
  const InputScript& script() const { return script_; }

 private:
  void run(Engine& engine, const ScriptCommand& cmd);
  InputScript script_;
  int maxPerFrame_;
  size_t next_ = 0;
  int playedLastFrame_ = 0;
  std::optional<double> start_;
  std::vector<ScriptError> runErrors_;
};

}  // namespace platform
