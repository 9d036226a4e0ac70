/*
 * Builds the engine modules for the chosen display mode, then carries window events, frame timing
 * and graphics settings between SDL and those modules. attach() has to run first: it fills the
 * module pointers the other methods test or use, and installs the hooks that the destructor
 * clears. After that each frame goes through pump(), paceFrames() and frameSeconds(). Graphics
 * settings come in through apply(), which attach() registers as the game's applier.
 */
#include "app/display.h"

#include <SDL.h>

#include "game/state/device_quality.h"
#include "game/state/display_settings.h"
#include "game/state/pref_keys.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/prefs/preferences.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"
#include "platform/ui/script_player.h"
#include "platform/ui/ui_system.h"

namespace app {

// Only a reference to the options is kept, so they must outlive this object.
Display::Display(const Options& options) : options_(options) {}
Display::~Display() {
  // The hooks hold this object or the renderer, so they must not outlast it. The renderer pointer
  // is only tested here, never followed, since the engine that owns the renderer may already be
  // gone.
  if (renderer_) setQualityLevelHook(nullptr);
  setDisplayApplier(nullptr);
  setDisplayModesQuery(nullptr);
}

namespace {

// The sizes of the first display's modes (every refresh rate of a size counts once).
std::vector<Resolution> sdlDisplayModes() {
  std::vector<Resolution> modes;
  // SDL returns a negative count on failure; the loop then does not run and the list stays empty.
  const int count = SDL_GetNumDisplayModes(0);
  for (int i = 0; i < count; ++i) {
    SDL_DisplayMode mode;
    if (SDL_GetDisplayMode(0, i, &mode) == 0) modes.push_back({mode.w, mode.h});
  }
  return modes;
}

}  // namespace

void Display::apply(const DisplaySettings& s) {
  // Set before the window check, so the scale also reaches headless and offscreen runs; 125
  // percent becomes 1.25.
  if (ui_) ui_->setUiScale(static_cast<float>(s.uiScalePercent) / 100.0f);
  // An offscreen window keeps the size it was made with, so screenshots stay comparable.
  if (!window_ || window_->offscreen()) return;
  if (window_->fullscreen() != s.fullscreen) window_->setFullscreen(s.fullscreen);
  // The stored size matters only in windowed mode, so it is compared after the mode has been
  // switched.
  if (!s.fullscreen &&
      (window_->width() != s.resolution.width || window_->height() != s.resolution.height)) {
    window_->resize(s.resolution.width, s.resolution.height);
  }
  // The driver is asked only when the value changes, and a refusal is logged only when vsync was
  // being turned on.
  if (window_->vsync() != s.vsync && !window_->setVsync(s.vsync) && s.vsync) {
    platform::log::warning("vsync: the driver does not offer it");
  }
}

bool Display::attach(platform::Engine& engine, std::optional<platform::InputScript> script) {
  bool headless = options_.display == DisplayMode::Headless;
  // The save's Graphics settings; --fullscreen and --no-vsync hold for this run only.
  const platform::Preferences& prefs = platform::Preferences::instance();
  startSettings_ = readDisplaySettings(prefs, platform::kDefaultQualityLevel);
  // The options change this copy and not the preferences, so the player's stored choice survives
  // the run.
  if (options_.fullscreen) startSettings_.fullscreen = true;
  if (options_.noVsync) startSettings_.vsync = false;
  if (!headless) {
    platform::WindowConfig wc;
    wc.mode = options_.display == DisplayMode::Offscreen ? platform::WindowMode::Offscreen
                                                         : platform::WindowMode::Auto;
    wc.fullscreen = startSettings_.fullscreen;
    wc.vsync = startSettings_.vsync;
    // An offscreen window keeps the default size of WindowConfig, whatever resolution the save
    // holds.
    if (options_.display != DisplayMode::Offscreen) {
      wc.width = startSettings_.resolution.width;
      wc.height = startSettings_.resolution.height;
    }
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
  // The engine owns the module; renderer_ is a borrowed pointer and stays null in a headless run,
  // which is what the later checks rely on.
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
      // Key repeats are ignored, so holding F11 switches the mode once.
      if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
        window_->toggleFullscreen();
        // Kept as the Graphics screen's choice, so the screen shows what the window is.
        DisplaySettings now = currentDisplaySettings();
        now.fullscreen = window_->fullscreen();
        storeFullscreen(platform::Preferences::instance(), now.fullscreen);
        applyDisplaySettings(now);
      }
      // Player input restarts the idle clock that paceFrames() reads; other events, such as window
      // ones, do not count.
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
      // With live input off, events stop here, but F11 and the idle clock above still work.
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

  // The applier has to be in place before the start settings are applied, or they would not reach
  // apply().
  setDisplayApplier([this](const DisplaySettings& settings) { apply(settings); });
  if (window_) setDisplayModesQuery(sdlDisplayModes);
  applyDisplaySettings(startSettings_);
  // The level the player chose, else the renderer's default; a headless run draws nothing, so
  // it only takes a chosen one.
  if (window_ || hasPref(prefs, pref::kQualityLevel))
    setQualityLevel(startSettings_.qualityLevel, true);

  if (script) engine.addModule(std::make_unique<platform::ScriptPlayer>(std::move(*script)));
  return true;
}

bool Display::pump() {
  // Without a window there is nothing to close, so a headless run always goes on.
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
  // With the last input at 10.0 s, a menu counts as idle from 12.0 s on; passing 0 removes the
  // cap.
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
