#pragma once
// The engine modules a run needs for its display mode: input, physics, sound and the interface
// always; a window and the renderer unless headless. Owns the window, which must outlive the
// engine's renderer.

#include <memory>
#include <optional>
#include <string>

#include "app/options.h"
#include "game/state/display_settings.h"
#include "platform/ui/input_script.h"

namespace platform {
class Engine;
class Window;
class Renderer;
class UiSystem;
class Input;
}  // namespace platform

namespace app {

class Display {
 public:
  explicit Display(const Options& options);
  ~Display();

  // Opens the window (unless headless) and adds the modules to the engine, with a player for
  // the script when there is one. False (logged) when a window was asked for and none could
  // be made.
  bool attach(platform::Engine& engine, std::optional<platform::InputScript> script = {});

  // Polls window events; false once the player closed the window.
  bool pump();
  // Seconds the next frame covers: real time in a desktop window, 1/60 otherwise (headless and
  // offscreen runs are reproducible).
  double frameSeconds();

  // While a replay plays, the window's keys, mouse and pads do not reach the game.
  void setLiveInput(bool on) { liveInput_ = on; }

  bool hasWindow() const { return window_ != nullptr; }
  platform::Renderer* renderer() const { return renderer_; }
  platform::UiSystem* ui() const { return ui_; }

  // In a desktop window, an idle menu (no input for kIdleAfterSeconds) is drawn at
  // kIdleMenuFps to spare the machine; any input or another scene lifts the cap at once.
  // Called once per frame before it is run.
  static constexpr int kIdleMenuFps = 30;
  static constexpr double kIdleAfterSeconds = 2;
  void paceFrames(bool menuShown);
  int targetFrameRate() const;

  // Writes the last frame as PNG; false (logged) without a renderer or on failure.
  bool screenshot(const std::string& path);

  // The Graphics settings live: interface scale always; window mode, size and vsync in a
  // desktop window. attach() applies the save's settings and makes this the game's applier.
  void apply(const DisplaySettings& settings);

 private:
  const Options& options_;
  std::unique_ptr<platform::Window> window_;
  platform::Renderer* renderer_ = nullptr;
  platform::UiSystem* ui_ = nullptr;
  platform::Input* input_ = nullptr;
  double lastInputSeconds_ = 0;  // on the window's clock (SDL ticks)
  bool liveInput_ = true;
  DisplaySettings startSettings_;
};

}  // namespace app
