#pragma once
// Player input, sampled once per frame. Devices and scripts push events at any time; the
// Input module's beginFrame applies them, so every component reads one consistent state for
// the whole frame. Nothing here includes SDL: the SDL translation lives in input_sdl.cpp.
//
// Contents: keys, touches (the mouse is one finger), gamepad, tilt, mouse wheel, typed text,
// and the scripted source used by tests and the autopilot.
//
// A press and release that arrive within one frame are spread over two frames (the release
// waits for the next frame), so a quick tap is never lost between two polls.
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/module.h"

union SDL_Event;

namespace platform {

// The canvas scale rule shared by input and the interface: the reference screen is stretched by
// a factor that blends (in log space) between matching the width (match 0) and the height
// (match 1). Returns pixels per reference unit; a degenerate window gives 1.
float referenceScale(float windowWidthPx, float windowHeightPx, float referenceWidth = 1280,
                     float referenceHeight = 800, float match = 0.5f);

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
  int id = 0;  // kMouseTouchId for the mouse, kScriptTouchId for scripts, else the SDL finger
  TouchPhase phase = TouchPhase::Began;
  Vec2 position{0};       // reference-screen units, origin top left, y down
  Vec2 deltaPosition{0};  // movement since the last frame, reference units
  Vec2 startPosition{0};  // where the touch began
};

enum class GamepadAxis { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight, Count };

class Input : public EngineModule {
 public:
  static constexpr int kMouseTouchId = -1;
  static constexpr int kScriptTouchId = -2;

  Input();

  // --- Frame state (valid from beginFrame to the end of the frame) -------------------------
  // Keys by SDL key name: "Up", "Down", "Left", "Right", "Escape", "Space", "Return",
  // "Backspace", "A" ... Letters are matched without regard to case.
  bool key(std::string_view name) const;      // held
  bool keyDown(std::string_view name) const;  // went down this frame
  bool keyUp(std::string_view name) const;    // went up this frame
  bool anyKey() const { return !held_.empty(); }
  // Every key and pad button that went down this frame (for a screen that asks for one).
  const std::unordered_set<std::string>& keysDown() const { return down_; }
  const std::unordered_set<std::string>& gamepadButtonsDown() const { return padDown_; }

  // Touches active this frame, ended ones included (phase Ended) for exactly one frame.
  const std::vector<Touch>& touches() const { return touches_; }
  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch* touch(int id) const;

  // Gamepad. Axes in -1..1 (triggers 0..1). Buttons by SDL controller name ("a", "b", "x",
  // "y", "back", "start", "leftshoulder", "dpleft", ...).
  float gamepadAxis(GamepadAxis axis) const;
  bool gamepadButton(std::string_view name) const;
  bool gamepadButtonDown(std::string_view name) const;
  bool gamepadButtonUp(std::string_view name) const;
  bool gamepadConnected() const { return gamepadConnected_; }
  // Pads plugged in; the first one opened drives, the others wait until it goes.
  int gamepadCount() const { return static_cast<int>(controllers_.size()); }
  // Shakes the driving pad (strengths 0..1) where it has motors; false when it has none.
  bool rumble(float low, float high, int milliseconds);

  // Acceleration in g, device axes: x sideways (positive to the right), y up the screen, z out
  // of the screen. With the device held upright and level this reads (0, -1, 0). Sources, in
  // order: a scripted tilt, the device's accelerometer, the desktop stand-ins (tilt keys, then
  // the left stick).
  Vec3 acceleration() const { return acceleration_; }
  bool hasAccelerometer() const { return accelerometer_.has_value(); }

  // Mouse wheel movement this frame (y positive away from the user).
  Vec2 mouseWheel() const { return wheel_; }
  // UTF-8 text typed this frame.
  const std::string& textTyped() const { return text_; }

  // --- Screen mapping -----------------------------------------------------------------------
  // Window size in pixels and pixels per reference unit; device positions are divided by it.
  void setScreen(float widthPx, float heightPx, float pixelsPerUnit);
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  Vec2 windowSizePx() const { return windowPx_; }

  // --- Desktop tilt stand-in ----------------------------------------------------------------
  // While a key of the pair is held the sideways tilt moves towards -/+ maxG at rateG per
  // second of real time, and back to 0 when neither is held.
  struct TiltKeys {
    std::string left = "Q";
    std::string right = "E";
    float maxG = 0.4f;
    float rateG = 1.5f;
    float stickMaxG = 0.4f;  // left stick fully over gives this much
  };
  void setTiltKeys(TiltKeys keys) { tiltKeys_ = std::move(keys); }

  // --- Device and script events (queued; applied at the next beginFrame) ------------------
  void keyDownEvent(std::string_view name);
  void keyUpEvent(std::string_view name);
  // Positions in reference units.
  void touchDownEvent(int id, Vec2 position);
  void touchMoveEvent(int id, Vec2 position);
  void touchUpEvent(int id);
  void gamepadAxisEvent(GamepadAxis axis, float value);
  void gamepadButtonEvent(std::string_view name, bool down);
  void setGamepadConnected(bool connected) { gamepadConnected_ = connected; }
  void accelerometerEvent(Vec3 g) { accelerometer_ = g; }
  void wheelEvent(Vec2 delta) { pendingWheel_ += delta; }
  void textEvent(std::string_view utf8) { pendingText_ += utf8; }

  // Scripted source: the same state without a device. The script touch uses kScriptTouchId.
  void scriptKeyDown(std::string_view name) { keyDownEvent(name); }
  void scriptKeyUp(std::string_view name) { keyUpEvent(name); }
  void scriptTouchDown(Vec2 position) { touchDownEvent(kScriptTouchId, position); }
  void scriptTouchMove(Vec2 position) { touchMoveEvent(kScriptTouchId, position); }
  void scriptTouchUp() { touchUpEvent(kScriptTouchId); }
  void scriptText(std::string_view utf8) { textEvent(utf8); }
  // Sideways tilt in g; holds until changed. clearTilt hands back to the device or stand-ins.
  // Takes effect at once (also within the current frame).
  void setTilt(float sidewaysG);
  void clearTilt() {
    if (recording_) record("untilt");
    scriptTilt_.reset();
  }

  // Translates one SDL event (keyboard, mouse, finger, controller, sensor, text, wheel).
  // Called by the window for every polled event. Defined in input_sdl.cpp.
  void handleSdlEvent(const SDL_Event& event);
  // Opens every game controller and the accelerometer, if any. Needs SDL initialised with
  // the game controller and sensor subsystems; harmless otherwise. Pads plugged in later are
  // opened as their events arrive.
  void openSdlDevices();
  // Starts SDL's game controller subsystem (with its mapping database) and opens the pads.
  // False when SDL cannot start it; the game then plays without a pad.
  bool startSdlGamepads();
  void closeSdlDevices();

  // --- Recording and replay ----------------------------------------------------------------
  // Everything that reaches the frame state, from any source, with the frame it landed in.
  // Kinds: "key down", "key up", "touch down", "touch move", "touch up", "axis", "button",
  // "text", "wheel", "tilt", "untilt".
  struct Recorded {
    std::int64_t frame = 0;
    std::string kind;
    std::string name;  // key, button or text
    int id = 0;        // touch id or axis
    Vec2 position{0};  // touch position or wheel movement
    float value = 0;   // axis value, button 1/0, tilt in g
  };
  void setRecording(bool on) { recording_ = on; }
  const std::vector<Recorded>& recorded() const { return recorded_; }
  // Plays a recording back: each entry lands in the frame it was recorded in. The caller keeps
  // live devices and scripts away while it plays. False (and nothing set) for an unknown kind.
  bool setReplay(std::vector<Recorded> events);
  static bool knownRecordedKind(std::string_view kind);

  // --- Engine side --------------------------------------------------------------------------
  void beginFrame(Engine& engine) override;
  void endFrame(Engine&) override { betweenFrames_ = true; }
  void shutdown(Engine&) override { closeSdlDevices(); }
  // Applies queued events now, without starting a new frame (for sources that run after
  // beginFrame in the same frame).
  void applyQueued();
  // Frame count of the last beginFrame (-1 before the first).
  std::int64_t lastFrame() const { return lastFrame_; }

 private:
  enum class EventKind { KeyDown, KeyUp, TouchDown, TouchMove, TouchUp, Axis, Button };
  struct Event {
    EventKind kind;
    std::string name;
    int id = 0;
    Vec2 position{0};
    float value = 0;
  };
  static std::string normalizeKey(std::string_view name);
  void advance(float unscaledDt);
  void apply(const Event& e);
  void updateTilt(float unscaledDt);

  std::vector<Event> queue_;
  std::vector<Event> deferred_;  // releases that must wait for the next frame

  std::unordered_set<std::string> held_, down_, up_;
  std::unordered_set<std::string> downSinceFrame_;  // keys that went down during this frame

  std::vector<Touch> touches_;
  std::unordered_set<int> touchesBegunThisFrame_;
  std::unordered_map<int, Vec2> movedTo_;  // latest position per touch this frame

  float axes_[static_cast<int>(GamepadAxis::Count)] = {};
  std::unordered_set<std::string> padHeld_, padDown_, padUp_;
  bool gamepadConnected_ = false;

  std::optional<Vec3> accelerometer_;
  std::optional<float> scriptTilt_;
  TiltKeys tiltKeys_;
  float keyTilt_ = 0;
  Vec3 acceleration_{0, -1, 0};

  Vec2 wheel_{0}, pendingWheel_{0};
  std::string text_, pendingText_;

  Vec2 windowPx_{1280, 800};
  float pixelsPerUnit_ = 1;
  std::int64_t lastFrame_ = -1;

  // SDL devices (opaque here) and SDL finger ids mapped to small touch ids.
  // Open pads in the order they came; the front one drives.
  std::vector<void*> controllers_;
  void releasePad();
  void* sensor_ = nullptr;

  void record(std::string kind, std::string name = {}, int id = 0, Vec2 position = Vec2(0),
              float value = 0);
  void applyReplayFrame();
  bool recording_ = false;
  bool betweenFrames_ = true;  // a change made now lands in the next frame
  std::vector<Recorded> recorded_;
  std::deque<Recorded> replay_;
  std::unordered_map<std::int64_t, int> fingerIds_;
  int nextFingerId_ = 1;
};

}  // namespace platform
