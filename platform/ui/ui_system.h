#pragma once
// The interface module: lays out every widget tree (objects below a Canvas), routes touches and
// typed text from Input to widgets, draws the widgets and the immediate-mode labels with Dear
// ImGui draw lists, and lets code and tests operate widgets by object name with no window.
//
// Frame order: beginFrame clears last frame's labels and resets the label matrix; components'
// onGui may then call label(); gui() lays out, routes this frame's touches and keys, and (unless
// headless) runs ImGui::NewFrame, draws every shown widget in hierarchy order into the
// background draw list, then the labels, and ImGui::Render. The renderer draws
// ImGui::GetDrawData() afterwards (the context stays current after gui); uploading the font
// atlas texture and setting its TexID is the renderer's part.
//
// Headless: no ImGui context at all; layout, hit-testing, routing, labels and name presses work
// the same. Text measurement builds a font atlas on the CPU the first time it is needed.
//
// Wiring (the app):
//   auto* input = engine.addModule(std::make_unique<Input>());        // first: beginFrame
//   auto* ui = engine.addModule(std::make_unique<UiSystem>(engine, UiConfig{.headless = h}));
//   ui->setWindowSize(w, h);            // window coordinates (the mouse's units); on resize too
//   per SDL event: input->handleSdlEvent(e);   then engine.frame(dt);
//   after the frame: ImGui::GetDrawData() for the renderer; ui->dumpUi(path) when asked.
// On a high-density display the window size is in window coordinates and the renderer scales
// the draw data by drawable size / window size.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/handle.h"
#include "platform/core/module.h"
#include "platform/ui/color.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

struct ImGuiContext;
struct ImFont;

namespace platform {

class Engine;
class GameObject;
class Canvas;
class Selectable;
class InputField;
class Input;

struct UiConfig {
  bool headless = false;
  Vec2 windowSizePx{1280, 800};
  Vec2 referenceSize{1280, 800};
  float match = 0.5f;  // for Input's reference coordinates; each Canvas has its own too
  std::string fontRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  std::string fontBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
};

// Style of an immediate-mode label.
struct LabelStyle {
  float fontSize = 24;  // units of the label matrix
  Color color{1, 1, 1, 1};
  TextAlign alignment = TextAlign::TopLeft;
  bool bold = false;
  bool wrap = true;
};

// One label drawn this frame, as it lands on the window (pixels).
struct LabelRecord {
  Rect pixelRect;
  std::string text;
  LabelStyle style;
  float pixelFontSize = 0;
};

// One widget in the last layout, in draw order.
struct LaidOutWidget {
  GameObject* object = nullptr;
  Canvas* canvas = nullptr;
  Rect rect;       // canvas reference units, scale applied
  Rect pixelRect;  // window pixels
  float alpha = 1;
  // For text and line widths: the canvas's, times the interface scale and any fit shrink.
  float pixelsPerUnit = 1;
  bool shown = true;  // active in the hierarchy
  int depth = 0;      // 0 for the canvas object
  // The first widget on its branch that is not a layer over its whole parent: the interface
  // scale grows it as one piece (see UiSystem::setUiScale).
  bool piece = false;
  // Pixels of a text of this font size in the widget: it grows and shrinks with the widget,
  // but a smaller interface scale never takes it below kMinTextSize reference units (or its
  // design size, if that is smaller), so it stays readable.
  static constexpr float kMinTextSize = 12;
  float textPixels(float fontSize) const;
};

class UiSystem : public EngineModule {
 public:
  explicit UiSystem(Engine& engine, UiConfig config = {});
  ~UiSystem() override;
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  bool headless() const { return config_.headless; }

  // Window size in pixels (the window calls this on start and on every resize). Also tells
  // Input how to turn pixels into reference units.
  void setWindowSize(float widthPx, float heightPx);
  Vec2 windowSize() const { return config_.windowSizePx; }
  // Pixels per reference unit for the configured match.
  float pixelsPerUnit() const;

  // The player's interface scale, 0.75 to 1.5 (values outside are clamped; 1 is the design
  // size). Below a canvas, layers over the whole of their parent (screens, backdrops) stay as
  // they are; the first widget on each branch that is not such a layer (a sheet, a bar, a
  // corner button) grows by the scale as one piece with everything in it, so its inside keeps
  // its design. It grows about the point of its parent it is anchored to, its distance from
  // that point included, so the controls anchored to one corner grow as a group. Above 1 a
  // widget that would then leave the window is shrunk about its pivot until it fits, and
  // moved inside; and each canvas grows only as far as the buttons and pieces in sight that
  // lie apart at the design size stay apart (what lies under an open panel's backdrop is out
  // of sight). Text grows and shrinks with its widget.
  static constexpr float kMinUiScale = 0.75f;
  static constexpr float kMaxUiScale = 1.5f;
  void setUiScale(float scale);
  float uiScale() const { return uiScale_; }

  // --- Widgets by object name (no window needed) --------------------------------------------
  // Each looks for an object of that name carrying a Selectable, preferring one that is shown
  // and interactable. When none is, the call logs why (missing, hidden, not interactable) and
  // returns false.
  bool press(std::string_view name);  // a click: down and up at the centre
  bool click(std::string_view name) { return press(name); }
  bool hold(std::string_view name);     // down, until release(name)
  bool release(std::string_view name);  // up after hold(name); false if it was not held
  // The widget object by name: a shown one if any, else any (nullptr when missing).
  GameObject* findWidget(std::string_view name) const;

  // --- Layout and hit-testing ---------------------------------------------------------------
  // Recomputes every rect now. gui() does this each frame; the results (laidOut, raycast,
  // hitTest) hold until the end of the frame, after which call layout() again before use.
  void layout();
  const std::vector<LaidOutWidget>& laidOut() const { return widgets_; }
  // The topmost shown widget that takes touches at a position in window pixels.
  GameObject* raycast(Vec2 pixel) const;
  // Whether a shown, flat, fully opaque image or panel with square corners covers the whole
  // window in the last layout, so nothing behind the interface can be seen (the renderer then
  // skips the scene). Valid from gui() to the interface's endFrame.
  bool coversWindow() const;
  // The Selectable that a touch at that position would reach (nullptr if none, or if the
  // widget on top is not interactable).
  Selectable* hitTest(Vec2 pixel) const;

  // --- Focus navigation (arrow keys and the pad's d-pad; Enter or A presses) -------------------
  // Nothing has the focus until the player first presses a direction, so mouse and touch play
  // never sees it. Off while the driving display owns the arrow keys and the pad.
  void setNavigation(bool on);
  bool navigation() const { return navigation_; }
  // The widget the focus is on (nullptr when none).
  Selectable* navigationFocus() const { return navFocus_.get(); }

  InputField* focusedField() const;
  void setFocus(InputField* field);  // ends the edit of the field that had the focus

  // --- Immediate-mode labels ----------------------------------------------------------------
  // Coordinates of label() are multiplied by this scale (pixels per unit); reset to 1 at the
  // start of every frame.
  void setGuiMatrix(Vec2 scale) { guiScale_ = scale; }
  Vec2 guiMatrix() const { return guiScale_; }
  void label(const Rect& rect, std::string_view text, const LabelStyle& style = {});
  const std::vector<LabelRecord>& labels() const { return labels_; }

  // Size of a text in reference units at a font size, wrapped at wrapWidth when > 0.
  Vec2 measureText(std::string_view text, float fontSize, bool bold = false, float wrapWidth = 0);

  // --- Dump -----------------------------------------------------------------------------------
  // The widget trees as JSON: {"canvases": [node, ...]}, each node {name, kind, shown, text,
  // value, interactable, children}. text and value are null where a widget has none.
  nlohmann::json dumpJson();
  // Writes dumpJson() to a file; false (and a logged error naming the file) if it cannot.
  bool dumpUi(const std::string& path);

  // --- ImGui ----------------------------------------------------------------------------------
  ImGuiContext* imguiContext() const { return context_; }

  // --- Engine side ----------------------------------------------------------------------------
  void beginFrame(Engine&) override;
  void gui(Engine&) override;
  void endFrame(Engine&) override;
  void sceneUnloading(Engine&, Scene&) override;
  void shutdown(Engine&) override;

  // The font set (internal to the drawing code).
  struct Fonts;

 private:
  struct Capture {
    Ref<Selectable> target;
  };
  Selectable* findSelectable(std::string_view name, std::string* why) const;
  PointerEvent centreEvent(Selectable& s) const;
  const LaidOutWidget* laidOutFor(const GameObject* object) const;
  void routeTouches();
  void routeKeys();
  void routeNavigation();
  std::vector<Selectable*> navigationTargets() const;
  void ensureContext();
  void draw();
  // The canvases at the roots of widget trees, in scene and creation order (active scene
  // first), found again only when the scenes' structure changed (Scene::structureStamp).
  const std::vector<Canvas*>& rootCanvases();
  // Lays out one widget tree at an interface scale, appending to widgets_.
  void layoutCanvas(Canvas& canvas, float scale);
  // The interface scale a canvas gets above 1: the player's, unless that would make shown
  // buttons or pieces that lie apart at the design size overlap, then the largest that keeps
  // them apart. Chosen again whenever what is shown changes.
  float grownScale(Canvas& canvas);
  std::uint64_t shownButtonsSignature(std::size_t firstWidget) const;
  // Shown buttons and pieces: the widgets a grown canvas keeps from overlapping.
  static bool isKeptApart(const LaidOutWidget& w);
  struct GrownScale {
    bool valid = false;
    float asked = 1;
    Vec2 window{0};
    std::uint64_t shownButtons = 0;
    float scale = 1;
  };
  std::unordered_map<const Canvas*, GrownScale> grownScales_;
  std::size_t laidOutCount_ = 0;  // widgets the last layoutCanvas added

  Engine& engine_;
  UiConfig config_;
  std::vector<LaidOutWidget> widgets_;
  // (object, index into widgets_) sorted by object, built on first use after a layout.
  mutable std::vector<std::pair<const GameObject*, size_t>> index_;
  mutable bool indexStale_ = true;
  std::vector<Canvas*> rootCanvases_;
  std::uint64_t canvasStamp_ = ~std::uint64_t{0};
  std::vector<Canvas*> drawOrder_;  // rootCanvases_ by sortOrder, kept to spare allocations
  // One widget waiting to be laid out: its parent's rect, the parent's mapping to canvas units
  // (q = offset + scale * p) and alpha. Kept as a member so that layout allocates nothing.
  struct LayoutVisit {
    GameObject* object;
    Rect parentRect;
    Vec2 mapOffset;
    Vec2 mapScale;
    float parentAlpha;
    int depth;
    float contentScale;  // the interface scale and fit shrinks above (see setUiScale)
    bool scaled;         // an ancestor took the interface scale
  };
  std::vector<LayoutVisit> layoutStack_;
  std::unordered_map<int, Capture> captures_;       // by touch id
  std::unordered_map<std::string, Capture> holds_;  // by widget name
  Ref<InputField> focused_;
  Ref<Selectable> navFocus_;
  bool navigation_ = true;
  Vec2 guiScale_{1, 1};
  float uiScale_ = 1;
  std::vector<LabelRecord> labels_;
  ImGuiContext* context_ = nullptr;
  std::unique_ptr<Fonts> fonts_;
};

}  // namespace platform
