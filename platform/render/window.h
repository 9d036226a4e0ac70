#pragma once
// The game window: SDL2 with an OpenGL 3.3 core context (the renderer keeps to what OpenGL ES
// 3.0 also has). With no display, or when asked, it uses SDL's "offscreen" video driver, which
// renders through EGL (Mesa's llvmpipe here) with nothing on screen.
//
// SDL is not included here. The app polls events once per frame, before Engine::frame, so the
// input module sees them in that frame's beginFrame:
//   while (window->pollEvents()) { engine.frame(window->frameSeconds()); }

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

union SDL_Event;
struct SDL_Window;

namespace platform {

enum class WindowMode {
  Auto,       // a desktop window when a display exists, otherwise offscreen
  Windowed,   // a desktop window or failure
  Offscreen,  // SDL's offscreen driver, no display needed
};

struct WindowConfig {
  std::string title = "citybus";
  int width = 1280;  // pixels; values below 16 become 16
  int height = 800;
  WindowMode mode = WindowMode::Auto;
  bool fullscreen = false;  // desktop fullscreen
  bool resizable = true;
  bool vsync = true;  // when the driver allows it (never offscreen)
  // Frames per second the limiter holds to; 0 or less for no limit.
  int targetFrameRate = 0;
  // Keep the screen awake while the game runs.
  bool keepScreenOn = true;
};

class Window {
 public:
  // Opens the window and its GL context; nullptr (with the reason in error) when none can be
  // made. Only one Window exists at a time.
  static std::unique_ptr<Window> create(const WindowConfig& config, std::string* error = nullptr);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Drains SDL's queue: quit and resize are handled here, then every event goes to the
  // handler. Returns false once a quit was asked for (window closed, SDL_QUIT, requestQuit).
  bool pollEvents();
  void setEventHandler(std::function<void(const SDL_Event&)> handler) {
    handler_ = std::move(handler);
  }
  // Called after the window's drawable changed size (new width and height in pixels).
  void setResizeHandler(std::function<void(int, int)> handler) {
    resizeHandler_ = std::move(handler);
  }
  bool quitRequested() const { return quit_; }
  void requestQuit() { quit_ = true; }

  bool offscreen() const { return offscreen_; }
  int width() const { return width_; }  // drawable pixels
  int height() const { return height_; }
  // Offscreen windows can be resized from code (tests); desktop windows ask the window manager.
  void resize(int width, int height);

  void setFullscreen(bool fullscreen);
  bool fullscreen() const { return fullscreen_; }
  void toggleFullscreen() { setFullscreen(!fullscreen_); }
  // Returns whether the driver took it.
  bool setVsync(bool on);
  bool vsync() const { return vsync_; }
  void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  int targetFrameRate() const { return targetFrameRate_; }
  void setKeepScreenOn(bool on);
  void setTitle(const std::string& title);

  // Presents the back buffer, then waits out the rest of the frame if a target rate is set.
  void swap();
  // Real seconds since the previous call (the first call answers 1/60), clamped to 0.25 s so
  // a stall does not throw the game clock forward.
  double frameSeconds();

  // The GL context is current on the calling thread (made so by create).
  void makeCurrent();
  SDL_Window* sdlWindow() const { return window_; }
  void* glContext() const { return context_; }
  const std::string& glRendererName() const { return glRenderer_; }

 private:
  Window() = default;
  void refreshSize();

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  std::function<void(const SDL_Event&)> handler_;
  std::function<void(int, int)> resizeHandler_;
  bool quit_ = false;
  bool offscreen_ = false;
  bool fullscreen_ = false;
  bool vsync_ = false;
  int targetFrameRate_ = 0;
  int width_ = 0;
  int height_ = 0;
  std::uint64_t lastSwapTicks_ = 0;
  std::uint64_t lastFrameTicks_ = 0;
  std::string glRenderer_;
};

}  // namespace platform
