// SDL2 window and GL context. Kept apart from the renderer so the renderer's drawing code
// never touches SDL beyond swapping.
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>

#include "platform/core/log.h"
#include "platform/render/gl.h"
#include "platform/render/window.h"

namespace platform {

namespace {

// Starts SDL's video subsystem on the named driver, or on SDL's own choice for nullptr. Resetting
// the hint drops a driver name set by an earlier attempt. Each success has to be matched by one
// SDL_QuitSubSystem.
bool initVideo(const char* driver, std::string* why) {
  if (driver) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
  } else {
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
  if (why) *why = std::string("video init failed: ") + SDL_GetError();
  return false;
}

// A guess from the environment alone, without opening anything. A non-empty SDL_VIDEODRIVER
// decides by itself: "x11" answers true even when DISPLAY is unset. Variables set to an empty
// string count as unset. A wrong yes is caught later, when create's first attempt fails.
bool displayLikely() {
  const char* forced = std::getenv("SDL_VIDEODRIVER");
  if (forced && *forced)
    return std::string(forced) != "offscreen" && std::string(forced) != "dummy";
  const char* x = std::getenv("DISPLAY");
  const char* wl = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wl && *wl);
}

// These must be set before the window is created, since SDL picks the window's pixel format from
// them. The reset first clears whatever was set before.
void setGlAttributes() {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // The renderer draws into a framebuffer of its own and copies only colour to the window: a
  // depth buffer here would be memory no draw ever uses.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
}

}  // namespace

namespace {

// Result of one attempt. Either both members are set or both are null, so callers test only the
// window.
struct Opened {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
};

// One attempt on one video driver; on failure the video subsystem is left shut.
Opened open(const WindowConfig& config, bool offscreen, std::string& why) {
  Opened o;
  // Nothing to shut down here: the subsystem did not start.
  if (!initVideo(offscreen ? "offscreen" : nullptr, &why)) return o;
  setGlAttributes();
  const int w = std::max(16, config.width), h = std::max(16, config.height);
  Uint32 flags = SDL_WINDOW_OPENGL;
  // Resizing, high-DPI and fullscreen flags only mean something on a desktop, so the offscreen
  // window goes without them.
  if (!offscreen) {
    if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
    flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  }
  o.window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              w, h, flags);
  if (!o.window) {
    why = std::string("window creation failed: ") + SDL_GetError();
  } else if (!(o.context = SDL_GL_CreateContext(o.window))) {
    // The error text is copied before the window is destroyed, as later SDL calls may replace it.
    why = std::string("OpenGL 3.3 context failed: ") + SDL_GetError();
    SDL_DestroyWindow(o.window);
    o.window = nullptr;
  }
  // Undoes initVideo, so that a second attempt can start the subsystem on a different driver.
  if (!o.window) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return o;
}

}  // namespace

// Picks a driver, opens the window and context, then wraps them in a Window and applies the
// settings that need a current context. Auto may take two attempts; Windowed and Offscreen take
// one and report its reason on failure.
std::unique_ptr<Window> Window::create(const WindowConfig& config, std::string* error) {
  std::string why;
  bool offscreen = config.mode == WindowMode::Offscreen;
  if (config.mode == WindowMode::Auto && !displayLikely()) offscreen = true;

  Opened opened = open(config, offscreen, why);
  if (!opened.window && !offscreen && config.mode == WindowMode::Auto) {
    // A display that cannot give us a GL 3.3 window is as good as none.
    log::info("no usable display (" + why + "); drawing offscreen");
    offscreen = true;
    // A second failure overwrites `why`, so the caller then gets the offscreen attempt's reason;
    // the first one is only in the log.
    opened = open(config, true, why);
  }
  if (!opened.window) {
    if (error) *error = why;
    return nullptr;
  }
  SDL_Window* sdlWindow = opened.window;
  SDL_GLContext context = opened.context;

  // make_unique cannot reach the private constructor. From here on the Window owns the handles,
  // and its destructor frees them.
  std::unique_ptr<Window> window(new Window());
  window->window_ = sdlWindow;
  window->context_ = context;
  window->offscreen_ = offscreen;
  window->fullscreen_ = config.fullscreen && !offscreen;
  window->targetFrameRate_ = config.targetFrameRate;
  // Must come before setVsync and glGetString, which both act on the current context.
  window->makeCurrent();
  window->setVsync(config.vsync && !offscreen);
  window->setKeepScreenOn(config.keepScreenOn);
  window->refreshSize();
  const GLubyte* name = glGetString(GL_RENDERER);
  const GLubyte* version = glGetString(GL_VERSION);
  window->glRenderer_ = name ? reinterpret_cast<const char*>(name) : "unknown";
  log::info(std::string("window ") + std::to_string(window->width_) + "x" +
            std::to_string(window->height_) + (offscreen ? " offscreen" : "") + ", GL " +
            (version ? reinterpret_cast<const char*>(version) : "?") + " on " +
            window->glRenderer_);
  return window;
}

// The reverse of opening: context, window, subsystem. Anything that still has GL objects to delete
// must be gone before this runs.
Window::~Window() {
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// The drawable can be larger than the window on a high-DPI display: 1280x800 at scale 2 gives
// 2560x1600. If SDL reports no drawable size, the window's size stands in, and the result never
// falls below 1x1.
void Window::refreshSize() {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  if (w <= 0 || h <= 0) SDL_GetWindowSize(window_, &w, &h);
  width_ = std::max(1, w);
  height_ = std::max(1, h);
}

bool Window::pollEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    // A quit only sets the flag. The loop goes on, so events queued behind it still reach the
    // handler.
    if (e.type == SDL_QUIT) quit_ = true;
    if (e.type == SDL_WINDOWEVENT) {
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
          e.window.event == SDL_WINDOWEVENT_RESIZED) {
        const int oldW = width_, oldH = height_;
        refreshSize();
        // SDL can send both event kinds for a single change; comparing with the old size makes the
        // resize handler run once.
        if ((oldW != width_ || oldH != height_) && resizeHandler_) resizeHandler_(width_, height_);
      }
    }
    // Runs after the size update, so a handler that asks for width() or height() during a resize
    // event sees the new values.
    if (handler_) handler_(e);
  }
  return !quit_;
}

void Window::resize(int width, int height) {
  SDL_SetWindowSize(window_, std::max(16, width), std::max(16, height));
  // The fields still hold the size from before the call, because only refreshSize and the
  // offscreen branch below write them.
  const int oldW = width_, oldH = height_;
  refreshSize();
  if (offscreen_) {
    // The offscreen driver has no window manager to report the drawable: take the asked size.
    width_ = std::max(16, width);
    height_ = std::max(16, height);
  }
  if ((oldW != width_ || oldH != height_) && resizeHandler_) resizeHandler_(width_, height_);
}

void Window::setFullscreen(bool on) {
  // Offscreen windows ignore the request, so fullscreen() stays false for them.
  if (offscreen_) return;
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) {
    fullscreen_ = on;
  } else {
    log::warning(std::string("fullscreen switch refused: ") + SDL_GetError());
  }
  refreshSize();
}

// vsync_ becomes true only when the driver accepts it. If the driver refuses, asking for on
// returns false, while asking for off returns true.
bool Window::setVsync(bool on) {
  if (SDL_GL_SetSwapInterval(on ? 1 : 0) == 0) {
    vsync_ = on;
    return true;
  }
  vsync_ = false;
  return !on;
}

void Window::setKeepScreenOn(bool on) {
  if (on) {
    SDL_DisableScreenSaver();
  } else {
    SDL_EnableScreenSaver();
  }
}

void Window::setTitle(const std::string& title) {
  SDL_SetWindowTitle(window_, title.c_str());
}

void Window::makeCurrent() {
  SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
}

void Window::swap() {
  SDL_GL_SwapWindow(window_);
  const std::uint64_t freq = SDL_GetPerformanceFrequency();
  if (targetFrameRate_ > 0) {
    // Length of one frame in counter ticks: at 1,000,000,000 ticks a second and 60 frames,
    // 16,666,666.
    const std::uint64_t frameTicks = freq / static_cast<std::uint64_t>(targetFrameRate_);
    // Counting from the last due time rather than the actual one keeps small delays from adding
    // up. At 60 fps with a swap due at 100 ms, finishing at 105 ms records 100, so the next is due
    // at about 116.7; finishing at 120 ms is over a frame late and records 120, which restarts the
    // pace.
    const std::uint64_t due = lastSwapTicks_ + frameTicks;
    std::uint64_t now = SDL_GetPerformanceCounter();
    if (lastSwapTicks_ != 0 && now < due) {
      // Sleep most of the wait, then spin the last millisecond for an even pace.
      const std::uint64_t ms = (due - now) * 1000 / freq;
      // SDL_Delay may oversleep, so it gets one millisecond less than the whole milliseconds left:
      // with 9.6 ms to go it sleeps 8 and the loop below spins through the rest.
      if (ms > 1) SDL_Delay(static_cast<Uint32>(ms - 1));
      while ((now = SDL_GetPerformanceCounter()) < due) {
      }
    }
    // Keep the pace from the ideal due time unless we fell a whole frame behind.
    lastSwapTicks_ = (lastSwapTicks_ != 0 && now < due + frameTicks) ? due : now;
  } else {
    // Still recorded without a limit, so a limit switched on later starts from the latest swap.
    lastSwapTicks_ = SDL_GetPerformanceCounter();
  }
}

double Window::frameSeconds() {
  const std::uint64_t now = SDL_GetPerformanceCounter();
  double dt = 1.0 / 60.0;
  if (lastFrameTicks_ != 0) {
    dt = static_cast<double>(now - lastFrameTicks_) / SDL_GetPerformanceFrequency();
  }
  // The real time is stored, not the clamped one: after a stall of 2 s this call returns 0.25 and
  // the other 1.75 s are dropped, not carried into later frames.
  lastFrameTicks_ = now;
  return std::clamp(dt, 0.0, 0.25);
}

}  // namespace platform
