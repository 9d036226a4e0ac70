#include "app/display.h"

#include <SDL.h>

#include "game/state/device_quality.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"
#include "platform/ui/script_player.h"
#include "platform/ui/ui_system.h"

namespace app {

Display::Display(const Options& options) : options_(options) {}
Display::~Display() {
  if (renderer_) setQualityLevelHook(nullptr);
}

bool Display::attach(platform::Engine& engine, std::optional<platform::InputScript> script) {
  bool headless = options_.display == DisplayMode::Headless;
  if (!headless) {
    platform::WindowConfig wc;
    wc.mode = options_.display == DisplayMode::Offscreen ? platform::WindowMode::Offscreen
                                                         : platform::WindowMode::Auto;
    wc.fullscreen = options_.fullscreen;
    wc.vsync = !options_.noVsync;
    std::string error;
    window_ = platform::Window::create(wc, &error);
    if (!window_) {
      platform::log::error("cannot open a window: " + error + " (--headless runs without one)");
      return false;
    }
  }

  input_ = engine.addModule(std::make_unique<platform::Input>());
  // Q and E are the indicators on the desktop; the tilt stand-in takes Z and X.
  platform::Input::TiltKeys tilt;
  tilt.left = "Z";
  tilt.right = "X";
  input_->setTiltKeys(tilt);
  // Pads need the window's event pump; a headless run has none.
  if (window_ && !input_->startSdlGamepads()) {
    platform::log::warning(std::string("no gamepad support: ") + SDL_GetError());
  }
  engine.addModule(std::make_unique<platform::PhysicsWorld>());
  engine.addModule(std::make_unique<platform::AudioSystem>(headless ? platform::AudioDevice::Silent
                                                                    : platform::AudioDevice::Auto));
  if (window_) renderer_ = engine.addModule(std::make_unique<platform::Renderer>(*window_));

  platform::UiConfig uc;
  uc.headless = headless;
  if (window_)
    uc.windowSizePx = {static_cast<float>(window_->width()), static_cast<float>(window_->height())};
  ui_ = engine.addModule(std::make_unique<platform::UiSystem>(engine, uc));

  if (window_) {
    platform::UiSystem* ui = ui_;
    renderer_->setSceneHiddenQuery([ui] { return ui->coversWindow(); });
    window_->setEventHandler([this](const SDL_Event& e) {
      if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
        window_->toggleFullscreen();
      }
      switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
        case SDL_CONTROLLERAXISMOTION:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
        case SDL_TEXTINPUT:
          lastInputSeconds_ = static_cast<double>(SDL_GetTicks64()) / 1000.0;
          break;
        default:
          break;
      }
      if (liveInput_) input_->handleSdlEvent(e);
    });
    window_->setResizeHandler(
        [this](int w, int h) { ui_->setWindowSize(static_cast<float>(w), static_cast<float>(h)); });
    // The game's quality switch (start-up picks a level from the device's memory) drives the
    // renderer's multisampling and lighting.
    platform::Renderer* renderer = renderer_;
    setQualityLevelHook([renderer](int level, bool) { renderer->setQualityLevel(level); });
    auto warm = renderer_->warmUpShaders();
    platform::log::info("shader warm-up: " + std::to_string(warm.linked) + " programs, " +
                        std::to_string(warm.compiled) + " stages in " +
                        std::to_string(static_cast<int>(warm.milliseconds)) + " ms");
  }

  if (script) engine.addModule(std::make_unique<platform::ScriptPlayer>(std::move(*script)));
  return true;
}

bool Display::pump() {
  return !window_ || window_->pollEvents();
}

double Display::frameSeconds() {
  if (window_ && options_.display == DisplayMode::Window && !window_->offscreen()) {
    return window_->frameSeconds();
  }
  return 1.0 / 60.0;
}

void Display::paceFrames(bool menuShown) {
  if (!window_ || window_->offscreen()) return;
  const double now = static_cast<double>(SDL_GetTicks64()) / 1000.0;
  const bool idle = menuShown && now - lastInputSeconds_ >= kIdleAfterSeconds;
  window_->setTargetFrameRate(idle ? kIdleMenuFps : 0);
}

int Display::targetFrameRate() const {
  return window_ ? window_->targetFrameRate() : 0;
}

bool Display::screenshot(const std::string& path) {
  if (!renderer_) {
    platform::log::error(
        "--screenshot needs a window or --offscreen; a headless run draws nothing");
    return false;
  }
  return renderer_->saveScreenshot(path);
}

}  // namespace app
