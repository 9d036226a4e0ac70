// UiSystem: layout, touch and key routing, name presses and labels. Drawing and fonts are in
// ui_draw.cpp, the JSON dump in ui_dump.cpp.
#include "platform/ui/ui_system.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"

namespace platform {

namespace {

// Starts at the parent, so an object's own Canvas does not count.
bool hasCanvasAncestor(const GameObject& o) {
  for (const Transform* t = o.transform().parent(); t; t = t->parent()) {
    if (t->gameObject().getComponent<Canvas>()) return true;
  }
  return false;
}

// Maps a widget's own layout frame to canvas units: q = offset + scale * p.
struct Mapping {
  // The defaults are the identity mapping, which the root of each canvas starts with.
  Vec2 offset{0};
  Vec2 scale{1};
  Rect apply(const Rect& r) const {
    Vec2 a = offset + scale * r.min();
    Vec2 b = offset + scale * r.max();
    // A negative scale swaps the corners, so they are sorted again to keep width and height
    // positive. With offset 100 and scale -1, the span 10 to 30 maps to 90 and 70, giving a start
    // of 70 and a width of 20.
    Vec2 lo = glm::min(a, b), hi = glm::max(a, b);
    return Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  }
};

// A layer over the whole of its parent (a screen, a backdrop): the interface scale passes
// through it to the widgets it holds.
bool fillsParent(const RectTransform& rt) {
  return rt.anchorMin == Vec2(0, 0) && rt.anchorMax == Vec2(1, 1);
}

// Grows the mapping of a widget (its rect `local` in its own frame) by f about its pivot.
void scaleAbout(const Rect& local, Vec2 pivotFraction, float f, Mapping& map) {
  const Vec2 pivot(local.x + pivotFraction.x * local.width,
                   local.y + pivotFraction.y * local.height);
  const Vec2 at = map.offset + map.scale * pivot;
  map.offset = at * (1 - f) + map.offset * f;
  map.scale *= f;
}

// The point of the parent a widget is anchored to (the middle of its anchors). Growing about it
// grows the widget's distance from it too, so controls anchored to one corner grow as a group
// and never into each other.
Vec2 anchorPoint(const RectTransform& rt, const Rect& parent) {
  const Vec2 a = (rt.anchorMin + rt.anchorMax) * 0.5f;
  return {parent.x + a.x * parent.width, parent.y + a.y * parent.height};
}

// Shrinks a widget (its rect `local` in its own frame, mapped by `map`) about its pivot until
// it fits the frame, then moves it inside; the shrink multiplies contentScale.
void fitInside(const Rect& frame, const Rect& local, Vec2 pivotFraction, Mapping& map,
               float& contentScale) {
  Rect r = map.apply(local);
  float f = 1;
  if (r.width > frame.width) f = std::min(f, frame.width / r.width);
  if (r.height > frame.height) f = std::min(f, frame.height / r.height);
  if (f < 1) {
    scaleAbout(local, pivotFraction, f, map);
    contentScale *= f;
    r = map.apply(local);
  }
  Vec2 move(0);
  if (r.x < frame.x) {
    move.x = frame.x - r.x;
  } else if (r.x + r.width > frame.x + frame.width) {
    move.x = frame.x + frame.width - (r.x + r.width);
  }
  if (r.y < frame.y) {
    move.y = frame.y - r.y;
  } else if (r.y + r.height > frame.y + frame.height) {
    move.y = frame.y + frame.height - (r.y + r.height);
  }
  map.offset += move;
}

// One enabled component is enough: an Image or Text with raycastTarget set, or any Selectable,
// even one with no graphic of its own.
bool takesTouches(const GameObject& o) {
  for (auto& c : o.components()) {
    if (!c->enabled()) continue;
    if (auto* img = dynamic_cast<Image*>(c.get()); img && img->raycastTarget) return true;
    if (auto* txt = dynamic_cast<Text*>(c.get()); txt && txt->raycastTarget) return true;
    if (dynamic_cast<Selectable*>(c.get())) return true;
  }
  return false;
}

}  // namespace

float LaidOutWidget::textPixels(float fontSize) const {
  const float canvasPpu = canvas ? canvas->scaleFactor() : pixelsPerUnit;
  return std::max(fontSize * pixelsPerUnit, std::min(fontSize, kMinTextSize) * canvasPpu);
}

// This is the system-wide scale from the configuration. Each canvas computes its own in layout(),
// so the two can differ.
float UiSystem::pixelsPerUnit() const {
  return referenceScale(config_.windowSizePx.x, config_.windowSizePx.y, config_.referenceSize.x,
                        config_.referenceSize.y, config_.match);
}

void UiSystem::setUiScale(float scale) {
  if (!(scale == scale)) scale = 1;  // NaN
  uiScale_ = std::clamp(scale, kMinUiScale, kMaxUiScale);
}

void UiSystem::setWindowSize(float widthPx, float heightPx) {
  // Written as a negated comparison so that NaN is rejected along with zero and negative sizes.
  // The stored size then stays usable as the basis for the scales.
  if (!(widthPx > 0) || !(heightPx > 0)) {
    log::warning("ui: ignoring window size " + std::to_string(widthPx) + " x " +
                 std::to_string(heightPx));
    return;
  }
  config_.windowSizePx = Vec2(widthPx, heightPx);
  // Input gets the new size and scale together, because routeTouches() multiplies touch positions
  // by Input's scale to get back to pixels.
  if (Input* in = engine_.module<Input>()) in->setScreen(widthPx, heightPx, pixelsPerUnit());
}

// --- Layout ------------------------------------------------------------------------------------

const std::vector<Canvas*>& UiSystem::rootCanvases() {
  if (canvasStamp_ == Scene::structureStamp()) return rootCanvases_;
  canvasStamp_ = Scene::structureStamp();
  rootCanvases_.clear();
  auto collect = [&](Scene& scene) {
    for (auto& o : scene.objects()) {
      if (o->destroyPending()) continue;
      if (auto* c = o->getComponent<Canvas>(); c && !hasCanvasAncestor(*o)) {
        rootCanvases_.push_back(c);
      }
    }
  };
  collect(engine_.activeScene());
  collect(engine_.persistentScene());
  return rootCanvases_;
}

void UiSystem::layout() {
  widgets_.clear();
  indexStale_ = true;
  // sortOrder is a plain field a game may change at any time, so the order is taken afresh:
  // a stable insertion sort of a handful of canvases, with no allocation.
  drawOrder_ = rootCanvases();
  for (std::size_t i = 1; i < drawOrder_.size(); ++i) {
    Canvas* c = drawOrder_[i];
    std::size_t j = i;
    for (; j > 0 && drawOrder_[j - 1]->sortOrder > c->sortOrder; --j)
      drawOrder_[j] = drawOrder_[j - 1];
    drawOrder_[j] = c;
  }

  for (Canvas* canvas : drawOrder_) {
    float scale = uiScale_;
    if (scale > 1.0f) scale = grownScale(*canvas);
    layoutCanvas(*canvas, scale);
    if (uiScale_ > 1.0f) {
      // A screen opened or closed since the scale was chosen: choose again at the next layout.
      GrownScale& g = grownScales_[canvas];
      if (g.shownButtons != shownButtonsSignature(widgets_.size() - laidOutCount_)) g.valid = false;
    }
  }
}

void UiSystem::layoutCanvas(Canvas& canvasRef, float scale) {
  Canvas* canvas = &canvasRef;
  const std::size_t first = widgets_.size();
  const Vec2 win = config_.windowSizePx;
  float ppu =
      referenceScale(win.x, win.y, canvas->referenceSize.x, canvas->referenceSize.y, canvas->match);
  canvas->scaleFactor_ = ppu;
  canvas->size_ = win / ppu;
  const Rect root{0, 0, canvas->size_.x, canvas->size_.y};
  // Smaller screens fit as they are; grown ones are made to fit.
  const bool fit = uiScale_ > 1.0f;

  std::vector<LayoutVisit>& stack = layoutStack_;
  stack.clear();
  stack.push_back({&canvas->gameObject(), root, Vec2(0), Vec2(1), 1.0f, 0, 1.0f, false});
  while (!stack.empty()) {
    LayoutVisit v = stack.back();
    stack.pop_back();
    if (v.object->destroyPending()) continue;
    auto* rt = v.object->getComponent<RectTransform>();
    Rect local = v.parentRect;
    const Mapping parentMap{v.mapOffset, v.mapScale};
    Mapping map = parentMap;
    float alpha = v.parentAlpha;
    if (v.depth > 0 && rt) {
      local = rt->localRect(v.parentRect);
      Vec2 pivot(local.x + rt->pivot.x * local.width, local.y + rt->pivot.y * local.height);
      // Scaling about the pivot: p -> pivot + s (p - pivot), then the parent's mapping.
      map.offset = parentMap.offset + parentMap.scale * (pivot * (Vec2(1) - rt->scale));
      map.scale = parentMap.scale * rt->scale;
    }
    float contentScale = v.contentScale;
    bool scaled = v.scaled;
    const bool piece = v.depth > 0 && rt && !scaled && !fillsParent(*rt);
    if (piece && scale != 1.0f) {
      // The anchor is a point of the parent: where the parent's mapping puts it.
      const Vec2 at = parentMap.offset + parentMap.scale * anchorPoint(*rt, v.parentRect);
      map.offset = at * (1 - scale) + map.offset * scale;
      map.scale *= scale;
      contentScale *= scale;
    }
    if (piece) scaled = true;
    if (fit && v.depth > 0 && rt) fitInside(root, local, rt->pivot, map, contentScale);
    if (rt) alpha *= math::clamp01(rt->alpha);

    LaidOutWidget w;
    w.object = v.object;
    w.canvas = canvas;
    w.rect = map.apply(local);
    w.pixelRect = Rect{w.rect.x * ppu, w.rect.y * ppu, w.rect.width * ppu, w.rect.height * ppu};
    w.alpha = alpha;
    w.pixelsPerUnit = ppu * contentScale;
    w.shown = v.object->activeInHierarchy();
    w.depth = v.depth;
    w.piece = piece;
    if (rt) {
      rt->screenRect_ = w.rect;
      rt->pixelRect_ = w.pixelRect;
      rt->combinedAlpha_ = alpha;
    }
    widgets_.push_back(w);

    // Children go on the stack last-first so they come off in hierarchy order.
    const auto& children = v.object->transform().children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      stack.push_back({&(*it)->gameObject(), local, map.offset, map.scale, alpha, v.depth + 1,
                       contentScale, scaled});
    }
  }
  laidOutCount_ = widgets_.size() - first;
}

std::uint64_t UiSystem::shownButtonsSignature(std::size_t first) const {
  // FNV-1a over the addresses of what is kept apart, in layout order.
  std::uint64_t h = 1469598103934665603ull;
  for (std::size_t i = first; i < widgets_.size(); ++i) {
    const LaidOutWidget& w = widgets_[i];
    if (!isKeptApart(w)) continue;
    h = (h ^ reinterpret_cast<std::uintptr_t>(w.object)) * 1099511628211ull;
  }
  return h;
}

bool UiSystem::isKeptApart(const LaidOutWidget& w) {
  return w.shown && w.alpha > 0.001f && (w.piece || w.object->getComponent<Selectable>());
}

float UiSystem::grownScale(Canvas& canvas) {
  GrownScale& cached = grownScales_[&canvas];
  if (cached.valid && cached.asked == uiScale_ && cached.window == config_.windowSizePx) {
    return cached.scale;
  }
  const std::size_t first = widgets_.size();
  // The shown buttons and pieces (what the scale grows as one) at the design size; pairs apart
  // there must stay apart.
  layoutCanvas(canvas, 1.0f);
  // Only what is in sight counts: a button or piece under an open panel's backdrop is out of
  // play until it closes. In sight: what a touch at its centre reaches, or nothing above it
  // takes touches there.
  std::vector<std::pair<const GameObject*, Rect>> designed;
  std::vector<char> reachable;
  for (std::size_t i = first; i < widgets_.size(); ++i) {
    const LaidOutWidget& w = widgets_[i];
    if (!isKeptApart(w)) continue;
    designed.emplace_back(w.object, w.rect);
    const GameObject* top = raycast(w.pixelRect.center());
    bool reached = top == nullptr;
    for (const Transform* t = top ? &top->transform() : nullptr; t && !reached; t = t->parent()) {
      reached = &t->gameObject() == w.object;
    }
    if (!reached) {  // something else is hit: in sight when it lies behind
      for (std::size_t k = first; k < i && !reached; ++k) reached = widgets_[k].object == top;
    }
    reachable.push_back(reached ? 1 : 0);
  }
  const std::uint64_t signature = shownButtonsSignature(first);
  // Buttons that only touch, or cross by a hair, are not in each other's way.
  auto overlaps = [](const Rect& a, const Rect& b) {
    constexpr float kTouch = 2;  // reference units
    return a.x + kTouch < b.x + b.width && b.x + kTouch < a.x + a.width &&
           a.y + kTouch < b.y + b.height && b.y + kTouch < a.y + a.height;
  };
  auto keepsApart = [&](float scale) {
    widgets_.resize(first);
    layoutCanvas(canvas, scale);
    std::vector<Rect> grown;
    for (std::size_t i = first; i < widgets_.size(); ++i) {
      const LaidOutWidget& w = widgets_[i];
      if (isKeptApart(w)) grown.push_back(w.rect);
    }
    if (grown.size() != designed.size()) return true;  // nothing to compare like for like
    for (std::size_t i = 0; i < grown.size(); ++i) {
      for (std::size_t j = i + 1; j < grown.size(); ++j) {
        if (reachable[i] && reachable[j] && !overlaps(designed[i].second, designed[j].second) &&
            overlaps(grown[i], grown[j])) {
          return false;
        }
      }
    }
    return true;
  };
  float chosen = uiScale_;
  if (!keepsApart(uiScale_)) {
    // The largest scale that keeps them apart, to a hundredth or so.
    float lo = 1.0f, hi = uiScale_;
    for (int i = 0; i < 6; ++i) {
      const float mid = 0.5f * (lo + hi);
      (keepsApart(mid) ? lo : hi) = mid;
    }
    chosen = lo;
  }
  widgets_.resize(first);
  cached = {true, uiScale_, config_.windowSizePx, signature, chosen};
  return chosen;
}

const LaidOutWidget* UiSystem::laidOutFor(const GameObject* object) const {
  if (indexStale_) {
    // An object reached twice (a canvas inside another, laid out again as a widget) keeps its
    // last entry, as a map written in layout order would.
    index_.clear();
    for (std::size_t i = 0; i < widgets_.size(); ++i) index_.emplace_back(widgets_[i].object, i);
    std::stable_sort(index_.begin(), index_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    indexStale_ = false;
  }
  auto it = std::upper_bound(index_.begin(), index_.end(), object,
                             [](const GameObject* o, const auto& e) { return o < e.first; });
  if (it == index_.begin() || (it - 1)->first != object) return nullptr;
  return &widgets_[(it - 1)->second];
}

GameObject* UiSystem::raycast(Vec2 pixel) const {
  // Walks the list backwards, so later canvases, later siblings and children are tried before what
  // lies beneath them.
  for (auto it = widgets_.rbegin(); it != widgets_.rend(); ++it) {
    if (!it->shown || it->object->destroyPending()) continue;
    if (!it->pixelRect.contains(pixel) || !takesTouches(*it->object)) continue;
    return it->object;
  }
  return nullptr;
}

Selectable* UiSystem::hitTest(Vec2 pixel) const {
  GameObject* hit = raycast(pixel);
  // The touch goes to the nearest Selectable at or above the widget hit, as a label's touch
  // goes to its button. A widget on top that is not interactable swallows the touch.
  for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent()) {
    for (Selectable* s : t->gameObject().getComponents<Selectable>()) {
      // A disabled Selectable is passed over and the search continues upwards, whereas an enabled
      // one settles the result here, even when that result is null.
      if (!s->enabled()) continue;
      return s->isInteractable() ? s : nullptr;
    }
    // The canvas's own Selectables have been tried by now, and the search does not go beyond the
    // nearest canvas.
    if (t->gameObject().getComponent<Canvas>()) break;
  }
  return nullptr;
}

// Needs a current layout. For a widget that is not in the list, the event keeps its default
// values.
PointerEvent UiSystem::centreEvent(Selectable& s) const {
  PointerEvent e;
  if (const LaidOutWidget* w = laidOutFor(&s.gameObject())) {
    e.rect = w->rect;
    e.position = w->rect.center();
  }
  return e;
}

// --- Focus -------------------------------------------------------------------------------------

InputField* UiSystem::focusedField() const {
  InputField* f = focused_.get();
  // A field can stop being focused without going through setFocus(), so the stored reference alone
  // is not enough.
  return (f && f->focused()) ? f : nullptr;
}

void UiSystem::setFocus(InputField* field) {
  InputField* current = focused_.get();
  if (current == field) {
    if (field) field->focus();
    return;
  }
  // The old field finishes editing before the new one gains focus. Passing null just ends the
  // current edit.
  if (current) current->endEdit();
  focused_ = field ? Ref<InputField>(field) : Ref<InputField>();
  if (field) field->focus();
}

// --- Routing -----------------------------------------------------------------------------------

void UiSystem::routeTouches() {
  Input* in = engine_.module<Input>();
  if (!in) return;
  const float inputPpu = in->pixelsPerUnit();
  auto eventAt = [&](Selectable& s, Vec2 pixel) {
    PointerEvent e;
    if (const LaidOutWidget* w = laidOutFor(&s.gameObject())) {
      e.rect = w->rect;
      e.position = pixel / w->canvas->scaleFactor();
    }
    return e;
  };

  for (const Touch& t : in->touches()) {
    Vec2 pixel = t.position * inputPpu;
    switch (t.phase) {
      case TouchPhase::Began: {
        Selectable* target = hitTest(pixel);
        auto* field = dynamic_cast<InputField*>(target);
        setFocus(field);
        if (!target) break;
        captures_[t.id] = Capture{Ref<Selectable>(target)};
        target->pointerDown(eventAt(*target, pixel));
        break;
      }
      case TouchPhase::Moved:
        if (auto it = captures_.find(t.id); it != captures_.end()) {
          if (Selectable* s = it->second.target.get()) s->pointerDrag(eventAt(*s, pixel));
        }
        break;
      case TouchPhase::Ended:
        if (auto it = captures_.find(t.id); it != captures_.end()) {
          Selectable* s = it->second.target.get();
          captures_.erase(it);
          if (s && s->held()) s->pointerUp(eventAt(*s, pixel), hitTest(pixel) == s);
        }
        break;
      case TouchPhase::Stationary:
        break;
    }
  }

  // A widget that stopped being interactable while held is let go without a click; so is one
  // whose touch vanished without an end (a device reset).
  for (auto it = captures_.begin(); it != captures_.end();) {
    Selectable* s = it->second.target.get();
    if (!s || !in->touch(it->first) || !s->isInteractable()) {
      if (s && s->held()) s->cancel();
      it = captures_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = holds_.begin(); it != holds_.end();) {
    Selectable* s = it->second.target.get();
    if (!s) {
      it = holds_.erase(it);
      continue;
    }
    if (!s->isInteractable() && s->held()) s->cancel();
    ++it;
  }
}

void UiSystem::routeKeys() {
  InputField* field = focused_.get();
  if (!field) return;
  // A field that already lost focus is simply forgotten, while one that became non-interactable
  // during editing has its edit ended first.
  if (!field->focused() || !field->isInteractable()) {
    if (field->focused()) field->endEdit();
    focused_.reset();
    return;
  }
  Input* in = engine_.module<Input>();
  if (!in) return;
  // Typed text goes in before the keys are checked, so characters arriving in the same frame as
  // Return are in the field when the edit ends.
  field->appendText(in->textTyped());
  if (in->keyDown("Backspace")) field->backspace();
  if (in->keyDown("Return") || in->keyDown("Keypad Enter") || in->keyDown("Escape")) {
    field->endEdit();
    focused_.reset();
  }
}

// --- Widgets by name ---------------------------------------------------------------------------

Selectable* UiSystem::findSelectable(std::string_view name, std::string* why) const {
  // These remember the first unusable match for the explanation. The scan carries on past them,
  // because another object of the same name may be usable.
  Selectable* hidden = nullptr;
  Selectable* locked = nullptr;
  bool anyObject = false;
  auto scan = [&](Scene& scene) -> Selectable* {
    for (auto& o : scene.objects()) {
      if (o->destroyPending() || o->name() != name) continue;
      anyObject = true;
      for (Selectable* s : o->getComponents<Selectable>()) {
        if (!o->activeInHierarchy() || !s->enabled()) {
          if (!hidden) hidden = s;
        } else if (!s->interactable) {
          if (!locked) locked = s;
        } else {
          return s;
        }
      }
    }
    return nullptr;
  };
  if (Selectable* s = scan(engine_.activeScene())) return s;
  if (Selectable* s = scan(engine_.persistentScene())) return s;
  if (why) {
    // The reasons run from nearest to usable to furthest: a visible but locked widget is reported
    // ahead of a hidden one, and both ahead of an object with no Selectable.
    if (locked)
      *why = "it is not interactable";
    else if (hidden)
      *why = "it is hidden";
    else if (anyObject)
      *why = "the object is not a widget that takes touches";
    else
      *why = "there is no such widget";
  }
  return nullptr;
}

GameObject* UiSystem::findWidget(std::string_view name) const {
  if (GameObject* o = engine_.find(name)) return o;
  if (GameObject* o = engine_.activeScene().findAny(name)) return o;
  return engine_.persistentScene().findAny(name);
}

bool UiSystem::press(std::string_view name) {
  std::string why;
  Selectable* s = findSelectable(name, &why);
  if (!s) {
    log::warning("ui: cannot click '" + std::string(name) + "': " + why);
    return false;
  }
  // centreEvent() reads the laid-out list, which is empty between frames, so it is rebuilt before
  // the event is made.
  layout();
  if (auto* field = dynamic_cast<InputField*>(s)) setFocus(field);
  s->simulatedClick(centreEvent(*s));
  return true;
}

bool UiSystem::hold(std::string_view name) {
  std::string why;
  Selectable* s = findSelectable(name, &why);
  if (!s) {
    log::warning("ui: cannot hold '" + std::string(name) + "': " + why);
    return false;
  }
  layout();
  s->pointerDown(centreEvent(*s));
  // Keyed by name, so holding the same name again replaces the earlier entry.
  holds_[std::string(name)] = Capture{Ref<Selectable>(s)};
  return true;
}

bool UiSystem::release(std::string_view name) {
  auto it = holds_.find(std::string(name));
  Selectable* s = it == holds_.end() ? nullptr : it->second.target.get();
  if (!s) {
    // An entry whose widget no longer exists is dropped here and reported the same way as a name
    // that was never held.
    if (it != holds_.end()) holds_.erase(it);
    log::warning("ui: cannot release '" + std::string(name) + "': it is not held");
    return false;
  }
  holds_.erase(it);
  layout();
  // Passing true makes this count as a release over the widget. If routeTouches() has already
  // cancelled the hold, nothing is sent.
  if (s->held()) s->pointerUp(centreEvent(*s), true);
  return true;
}

// --- Labels ------------------------------------------------------------------------------------

void UiSystem::label(const Rect& rect, std::string_view text, const LabelStyle& style) {
  LabelRecord r;
  r.pixelRect = Rect{rect.x * guiScale_.x, rect.y * guiScale_.y, rect.width * guiScale_.x,
                     rect.height * guiScale_.y};
  r.text = std::string(text);
  r.style = style;
  // Font size follows the vertical scale only: size 10 under a scale of (2, 3) becomes 30 pixels,
  // while the rectangle's width is doubled.
  r.pixelFontSize = style.fontSize * guiScale_.y;
  labels_.push_back(std::move(r));
}

// --- Frame -------------------------------------------------------------------------------------

void UiSystem::beginFrame(Engine&) {
  labels_.clear();
  // Labels and their scale last one frame, so code that wants a different scale must set it again
  // each frame.
  guiScale_ = Vec2(1);
}

void UiSystem::gui(Engine&) {
  layout();
  routeTouches();
  routeKeys();
  routeNavigation();
  if (config_.headless) return;
  layout();  // handlers may have shown or hidden widgets
  draw();
}

void UiSystem::endFrame(Engine&) {
  // Objects destroyed this frame are gone now; the laid-out list must not point at them.
  widgets_.clear();
  index_.clear();
  indexStale_ = true;
}

void UiSystem::sceneUnloading(Engine&, Scene&) {
  widgets_.clear();
  index_.clear();
  indexStale_ = true;
  rootCanvases_.clear();
  canvasStamp_ = ~std::uint64_t{0};
  // A scene that turned the focus off (the driving display) does not keep it off for the next.
  navFocus_.reset();
  navigation_ = true;
}

}  // namespace platform
