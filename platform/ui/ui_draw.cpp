// Dear ImGui side of the UiSystem: the context, the fonts and the drawing of every widget kind.
// Everything is drawn into the background draw list in window pixels.
//
// Sections: fonts and text lines; construction; widget painters; labels; the draw pass.
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <filesystem>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/shapes.h"
#include "platform/ui/slider.h"
#include "platform/ui/steering_wheel.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_system.h"

namespace platform {

// --- Fonts and text lines ----------------------------------------------------------------------

namespace {

// Sizes baked into the atlas (pixels); text is drawn from the nearest one at or above the size
// asked for, scaled down, which stays crisp.
constexpr float kFontSizes[] = {16, 24, 32, 48, 72};

// Latin-1 plus the dash, ellipsis, bullet and euro sign that texts are likely to use.
const ImWchar kGlyphRanges[] = {0x0020, 0x00FF, 0x2013, 0x2014, 0x2022, 0x2022,
                                0x2026, 0x2026, 0x20AC, 0x20AC, 0};

ImVec2 iv(Vec2 v) {
  return ImVec2(v.x, v.y);
}

// One laid-out line. begin and end point into the caller's text rather than a copy, so that text
// must outlive the lines.
struct Line {
  const char* begin;
  const char* end;
  float width;
};

// Splits text at newlines and, when wrapPx is above 0, wraps each paragraph to that many pixels. A
// wrapPx of 0 or less turns wrapping off.
std::vector<Line> splitLines(const ImFont* font, float size, std::string_view text, float wrapPx) {
  std::vector<Line> lines;
  const char* p = text.data();
  const char* end = text.data() + text.size();
  // The word wrap call takes a scale while the measuring call takes a pixel size. Text of 36 px
  // drawn from the 48 px font has a scale of 0.75.
  const float scale = size / font->FontSize;
  while (true) {
    const char* nl = std::find(p, end, '\n');
    const char* s = p;
    if (wrapPx > 0) {
      do {
        const char* cut = font->CalcWordWrapPositionA(scale, s, nl, wrapPx);
        if (cut <= s) {  // a word wider than the rect: break after its first character
          // s has to move forward on each pass or the loop would not end. The step then runs over
          // UTF-8 continuation bytes (10xxxxxx) so a character is not cut in half: for a two-byte
          // letter, cut goes from s + 1 to s + 2.
          cut = s + 1;
          while (cut < nl && (static_cast<unsigned char>(*cut) & 0xC0) == 0x80) ++cut;
        }
        // Spaces at the break are left out of the line, so its width covers just the visible text
        // and right-aligned or centred lines sit true.
        const char* lineEnd = cut;
        while (lineEnd > s && lineEnd[-1] == ' ') --lineEnd;
        lines.push_back({s, lineEnd, font->CalcTextSizeA(size, FLT_MAX, 0, s, lineEnd).x});
        // Spaces after the break are skipped too, so a wrapped line does not start indented.
        // Spaces that open a paragraph stay, as s starts at p.
        s = cut;
        while (s < nl && *s == ' ') ++s;
      } while (s < nl);
      if (p == nl) lines.push_back({p, p, 0});
    } else {
      lines.push_back({s, nl, font->CalcTextSizeA(size, FLT_MAX, 0, s, nl).x});
    }
    if (nl == end) break;
    // A newline at the very end leaves p == end and the loop runs once more, so unwrapped "a\n"
    // gives two lines, the second empty.
    p = nl + 1;
  }
  return lines;
}

// Gives the share of the free space that goes before the text on each axis. With an 80 px line in
// a 200 px rect, 120 px are free: 0 puts it at the left edge, 0.5 at 60 and 1 at 120.
Vec2 alignFactors(TextAlign a) {
  switch (a) {
    case TextAlign::TopLeft:
      return {0, 0};
    case TextAlign::Top:
      return {0.5f, 0};
    case TextAlign::TopRight:
      return {1, 0};
    case TextAlign::Left:
      return {0, 0.5f};
    case TextAlign::Center:
      return {0.5f, 0.5f};
    case TextAlign::Right:
      return {1, 0.5f};
    case TextAlign::BottomLeft:
      return {0, 1};
    case TextAlign::Bottom:
      return {0.5f, 1};
    case TextAlign::BottomRight:
      return {1, 1};
  }
  // Reached only by a value outside the enumerators; it falls back to the top left.
  return {0, 0};
}

}  // namespace

// Owns the atlas and, per weight, a list of (pixel size, font) pairs in ascending size. The ImFont
// pointers belong to the atlas, so they live just as long as this struct. The constructor leaves
// neither list empty, which pick() depends on.
struct UiSystem::Fonts {
  ImFontAtlas atlas;
  std::vector<std::pair<float, ImFont*>> regular, bold;

  Fonts(const std::string& regularPath, const std::string& boldPath) {
    ImFontConfig cfg;
    cfg.OversampleH = 2;
    cfg.OversampleV = 1;
    auto load = [&](const std::string& path, std::vector<std::pair<float, ImFont*>>& out) {
      // With the error code overload a failed lookup does not throw; it counts as a missing file
      // and leaves the list empty for the fallbacks below.
      std::error_code ec;
      if (!std::filesystem::is_regular_file(path, ec)) {
        log::warning("ui: font file " + path + " not found; using the built-in font");
        return;
      }
      for (float size : kFontSizes) {
        // A size that fails to load is skipped, and the remaining ones still serve.
        if (ImFont* f = atlas.AddFontFromFileTTF(path.c_str(), size, &cfg, kGlyphRanges)) {
          out.push_back({size, f});
        }
      }
    };
    load(regularPath, regular);
    load(boldPath, bold);
    if (regular.empty()) regular.push_back({13, atlas.AddFontDefault()});
    // Without a bold face, bold text is drawn with whatever the regular list holds, which may be
    // the built-in font.
    if (bold.empty()) bold = regular;
    // Baking comes last, once the fonts of both weights have been added to the atlas.
    atlas.Build();
  }

  // Takes the first size at or above px, which is the nearest one because the list ascends: 30 px
  // gets the 32 px font. Above the largest size the last font is scaled up, so 100 px text comes
  // from the 72 px one.
  const ImFont* pick(float px, bool wantBold) const {
    const auto& set = wantBold ? bold : regular;
    for (const auto& [size, font] : set) {
      if (size >= px) return font;
    }
    return set.back().second;
  }
};

// --- Construction ------------------------------------------------------------------------------

UiSystem::UiSystem(Engine& engine, UiConfig config) : engine_(engine), config_(std::move(config)) {
  // Written as a negated comparison so that NaN fails as well as zero and negative sizes. One bad
  // axis replaces both.
  if (!(config_.windowSizePx.x > 0) || !(config_.windowSizePx.y > 0)) {
    config_.windowSizePx = Vec2(1280, 800);
  }
  if (!config_.headless) ensureContext();
}

UiSystem::~UiSystem() {
  if (context_) {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::DestroyContext(context_);
    // Hands ImGui back to another context that was current before, but does not restore the
    // pointer just destroyed. The atlas is shared with the context, so the context has to go
    // first, while fonts_ still exists.
    if (previous != context_) ImGui::SetCurrentContext(previous);
    context_ = nullptr;
  }
}

// Can be called repeatedly: fonts and context are each created once. A headless system gets the
// fonts, which measuring needs, but no context.
void UiSystem::ensureContext() {
  if (!fonts_) fonts_ = std::make_unique<Fonts>(config_.fontRegular, config_.fontBold);
  if (config_.headless || context_) return;
  context_ = ImGui::CreateContext(&fonts_->atlas);
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  // Null file names stop ImGui from writing its settings and log files.
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  io.DisplaySize = iv(config_.windowSizePx);
}

// Drops the touch, focus and layout state. The fonts and the ImGui context stay until the
// destructor.
void UiSystem::shutdown(Engine&) {
  captures_.clear();
  holds_.clear();
  focused_.reset();
  widgets_.clear();
  index_.clear();
  indexStale_ = true;
}

// Works without an ImGui context, so text can be measured in headless runs. The result is in the
// units of fontSize and wrapWidth: the widest line by fontSize per line, so two lines at 24 are 48
// high.
Vec2 UiSystem::measureText(std::string_view text, float fontSize, bool bold, float wrapWidth) {
  if (!fonts_) fonts_ = std::make_unique<Fonts>(config_.fontRegular, config_.fontBold);
  if (!(fontSize > 0)) return Vec2(0);
  const ImFont* font = fonts_->pick(fontSize, bold);
  auto lines = splitLines(font, fontSize, text, wrapWidth);
  float w = 0;
  for (const Line& l : lines) w = std::max(w, l.width);
  return Vec2(w, fontSize * static_cast<float>(lines.size()));
}

// --- Widget painters ---------------------------------------------------------------------------

namespace {

// Fades a colour by the widget's alpha and packs it for the draw list. The colour's own alpha
// still counts: 0.5 on a widget at 0.5 gives 0.25.
ImU32 col(const Color& c, float alpha) {
  return c.withAlpha(c.a * alpha).packed();
}

// Finds the tint for an Image from the Selectables on its object. The first that is either not
// interactable or held decides, and not interactable is tested first. With none, the tint is
// white, which changes nothing.
Color tintFor(const GameObject& o) {
  for (Selectable* s : o.getComponents<Selectable>()) {
    if (!s->isInteractable()) return s->disabledTint;
    if (s->held()) return s->pressedTint;
  }
  return Color(1, 1, 1, 1);
}

// Turns a radius into pixels, at most half the shorter side. A radius of 18 at 2 pixels per unit
// asks for 36, but a 200 x 50 box gets 25. The sides must not be negative, or the clamp's bounds
// would cross.
float rounding(float radiusUnits, float ppu, const Rect& px) {
  return std::clamp(radiusUnits * ppu, 0.0f, 0.5f * std::min(px.width, px.height));
}

// Angles grow clockwise because y points down, and start is the top. Slices are needed because the
// fill call accepts convex paths only, and a pie of more than half a turn is not convex. A fill of
// 0.6 is 216 degrees, drawn as 90, 90 and 36.
void drawPie(ImDrawList* dl, ImVec2 c, float r, float fill, ImU32 color) {
  // Convex fans of at most a quarter turn each, clockwise from the top.
  const float start = -0.5f * math::kPi;
  const float total = 2 * math::kPi * std::clamp(fill, 0.0f, 1.0f);
  for (float a = 0; a < total; a += 0.5f * math::kPi) {
    float b = std::min(total, a + 0.5f * math::kPi);
    dl->PathLineTo(c);
    dl->PathArcTo(c, r, start + a, start + b);
    dl->PathFillConvex(color);
  }
}

// Paints back to front: panel shadow, body, outline. Empty rects leave before rounding() is
// called, which keeps its clamp bounds in order.
void drawImage(ImDrawList* dl, const Image& img, const LaidOutWidget& w, bool isPanel) {
  const Rect& px = w.pixelRect;
  if (px.width <= 0 || px.height <= 0) return;
  const float alpha = w.alpha;
  // The tint multiplies alpha too, so a disabled tint with a low alpha makes the image
  // see-through.
  Color c = img.color * tintFor(img.gameObject());
  float r = rounding(img.cornerRadius, w.pixelsPerUnit, px);
  ImVec2 a(px.x, px.y), b(px.x + px.width, px.y + px.height);
  float fill = std::clamp(img.fillAmount, 0.0f, 1.0f);
  if (fill <= 0) return;

  if (isPanel && c.a * alpha > 0.5f) {
    // A soft drop shadow lifts panels off the scene behind them.
    float off = 4 * w.pixelsPerUnit;
    dl->AddRectFilled(ImVec2(a.x, a.y + off), ImVec2(b.x, b.y + off),
                      Color(0, 0, 0, 0.28f).packed(), r);
  }

  bool clipped = fill < 1 && img.fillMethod != FillMethod::Radial360;
  // A straight part fill draws the whole body behind a clip rect, so the texture is cut off rather
  // than squeezed and the corners keep their shape. Horizontal fills from the left, the other
  // method from the bottom up.
  if (clipped) {
    if (img.fillMethod == FillMethod::Horizontal) {
      dl->PushClipRect(a, ImVec2(a.x + px.width * fill, b.y), true);
    } else {
      dl->PushClipRect(ImVec2(a.x, b.y - px.height * fill), b, true);
    }
  }
  // A partial radial fill is a plain coloured pie as wide as the shorter side. At a full 1 the
  // image takes one of the branches below.
  if (img.fillMethod == FillMethod::Radial360 && fill < 1) {
    ImVec2 centre((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f);
    drawPie(dl, centre, 0.5f * std::min(px.width, px.height), fill, col(c, alpha));
  } else if (img.texture) {
    dl->AddImageRounded(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(img.texture)), a,
                        b, iv(img.uvMin), iv(img.uvMax), col(c, alpha), r);
  } else {
    dl->AddRectFilled(a, b, col(c, alpha), r);
  }
  // The clip ends before the outline is drawn, so the outline frames the whole rect however little
  // is filled.
  if (clipped) dl->PopClipRect();
  if (img.outlineThickness > 0 && img.outlineColor.a > 0) {
    dl->AddRect(a, b, col(img.outlineColor, alpha), r, 0, img.outlineThickness * w.pixelsPerUnit);
  }
}

// Places the block of lines by the vertical factor and each line by the horizontal one. Text
// taller than the rect makes the free space negative, so centred text spills equally above and
// below.
void drawTextIn(ImDrawList* dl, const UiSystem::Fonts& fonts, std::string_view text, float sizePx,
                bool bold, const Color& c, float alpha, TextAlign align, bool wrap,
                const Rect& px) {
  if (text.empty() || !(sizePx > 0)) return;
  const ImFont* font = fonts.pick(sizePx, bold);
  auto lines = splitLines(font, sizePx, text, wrap ? px.width : 0);
  Vec2 f = alignFactors(align);
  float total = sizePx * static_cast<float>(lines.size());
  float y = px.y + (px.height - total) * f.y;
  for (const Line& l : lines) {
    float x = px.x + (px.width - l.width) * f.x;
    // Rounding to whole pixels keeps glyphs sharp. y itself stays unrounded, so the errors do not
    // add up over many lines.
    dl->AddText(font, sizePx, ImVec2(std::round(x), std::round(y)), col(c, alpha), l.begin, l.end);
    y += sizePx;
  }
}

void drawSlider(ImDrawList* dl, const Slider& s, const LaidOutWidget& w) {
  const Rect& px = w.pixelRect;
  // A bar without a handle is a read-only display and keeps its full colour.
  const float alpha = w.alpha * (s.isInteractable() || !s.showHandle ? 1.0f : 0.5f);
  const bool vertical =
      s.direction == SliderDirection::BottomToTop || s.direction == SliderDirection::TopToBottom;
  const float t = std::clamp(s.normalizedValue(), 0.0f, 1.0f);
  // With a handle the track is a thin strip, 0.36 of the cross size (14.4 px on a 40 px high
  // slider); without one the bar takes up the full size.
  const float thick =
      s.showHandle ? 0.36f * (vertical ? px.width : px.height) : (vertical ? px.width : px.height);
  ImVec2 c(px.x + px.width * 0.5f, px.y + px.height * 0.5f);
  ImVec2 a, b;
  if (vertical) {
    a = ImVec2(c.x - thick * 0.5f, px.y);
    b = ImVec2(c.x + thick * 0.5f, px.y + px.height);
  } else {
    a = ImVec2(px.x, c.y - thick * 0.5f);
    b = ImVec2(px.x + px.width, c.y + thick * 0.5f);
  }
  float r = thick * 0.5f;
  dl->AddRectFilled(a, b, col(s.trackColor, alpha), r);
  // The fill starts as the whole track and the switch pulls in one edge. For a track from x = 100
  // to 400 at t = 0.25, LeftToRight moves the right edge to 175 and RightToLeft the left edge to
  // 325. The handle's centre sits on the moved edge.
  ImVec2 fa = a, fb = b, handle = c;
  switch (s.direction) {
    case SliderDirection::LeftToRight:
      fb.x = a.x + (b.x - a.x) * t;
      handle.x = fb.x;
      break;
    case SliderDirection::RightToLeft:
      fa.x = b.x - (b.x - a.x) * t;
      handle.x = fa.x;
      break;
    case SliderDirection::BottomToTop:
      // y grows downwards, so filling from the bottom moves the top edge.
      fa.y = b.y - (b.y - a.y) * t;
      handle.y = fa.y;
      break;
    case SliderDirection::TopToBottom:
      fb.y = a.y + (b.y - a.y) * t;
      handle.y = fb.y;
      break;
  }
  if (t > 0) dl->AddRectFilled(fa, fb, col(s.fillColor, alpha), r);
  if (s.showHandle) {
    // The handle spans the full cross size, and its centre travels to the very ends of the track,
    // so at 0 and 1 it reaches past the rect by its radius.
    float hr = 0.5f * (vertical ? px.width : px.height);
    if (s.held()) hr *= 1.12f;  // the handle swells while dragged
    dl->AddCircleFilled(ImVec2(handle.x, handle.y + hr * 0.08f), hr, Color(0, 0, 0, 0.3f).packed());
    dl->AddCircleFilled(handle, hr, col(s.handleColor, alpha));
    dl->AddCircleFilled(handle, hr * 0.38f, col(s.fillColor, alpha));
  }
}

void drawToggle(ImDrawList* dl, const Toggle& t, const LaidOutWidget& w) {
  const Rect& px = w.pixelRect;
  const float alpha = w.alpha * (t.isInteractable() ? 1.0f : 0.5f);
  float side = std::min(px.width, px.height);
  // The box is a square at the rect's left, centred in height; the rest of a wide rect stays
  // unpainted.
  ImVec2 a(px.x, px.y + (px.height - side) * 0.5f), b(a.x + side, a.y + side);
  float r = side * 0.22f;
  Color box = t.isOn() ? t.checkColor : t.boxColor;
  if (t.held()) box = box * t.pressedTint;
  dl->AddRectFilled(a, b, col(box, alpha), r);
  dl->AddRect(a, b, col(Color(1, 1, 1, 0.35f), alpha), r, 0, std::max(1.0f, side * 0.05f));
  if (t.isOn()) {
    // The tick's three points are fractions of the side, from the top left of the box, so it
    // scales with it. The minimum line width keeps it readable on tiny boxes.
    ImVec2 p1(a.x + side * 0.24f, a.y + side * 0.52f), p2(a.x + side * 0.43f, a.y + side * 0.70f),
        p3(a.x + side * 0.77f, a.y + side * 0.30f);
    float th = std::max(2.0f, side * 0.11f);
    dl->AddLine(p1, p2, col(Color(1, 1, 1), alpha), th);
    dl->AddLine(p2, p3, col(Color(1, 1, 1), alpha), th);
  }
}

// Draws the box, its edge, then the text or placeholder and the caret, both clipped to the box.
// now is in seconds and only drives the blinking.
void drawInputField(ImDrawList* dl, const UiSystem::Fonts& fonts, const InputField& f,
                    const LaidOutWidget& w, double now) {
  const Rect& px = w.pixelRect;
  const float alpha = w.alpha * (f.isInteractable() ? 1.0f : 0.5f);
  ImVec2 a(px.x, px.y), b(px.x + px.width, px.y + px.height);
  float r = std::min(12 * w.pixelsPerUnit, px.height * 0.5f);
  dl->AddRectFilled(a, b, col(f.boxColor, alpha), r);
  Color edge = f.focused() ? f.focusColor : Color(0, 0, 0, 0.18f);
  dl->AddRect(a, b, col(edge, alpha), r, 0, (f.focused() ? 3.0f : 1.5f) * w.pixelsPerUnit);
  float pad = 14 * w.pixelsPerUnit;
  Rect inner{px.x + pad, px.y, std::max(0.0f, px.width - 2 * pad), px.height};
  float sizePx = w.textPixels(f.fontSize);
  bool empty = f.text().empty();
  const std::string& shown = empty ? f.placeholder : f.text();
  dl->PushClipRect(a, b, true);
  drawTextIn(dl, fonts, shown, sizePx, false, empty ? f.placeholderColor : f.textColor, alpha,
             TextAlign::Left, false, inner);
  // The caret shows for the first 0.6 of each second.
  if (f.focused() && std::fmod(now, 1.0) < 0.6) {
    const ImFont* font = fonts.pick(sizePx, false);
    // Measured with the same font and size as the text just drawn, so the caret lands at its end.
    // Over a placeholder it stands at the start.
    float tw = empty ? 0 : font->CalcTextSizeA(sizePx, FLT_MAX, 0, f.text().c_str()).x;
    // Text too long for the box would carry the caret out of sight; the cap holds it half a
    // padding inside the right edge.
    float x = std::min(inner.x + tw + 2, b.x - pad * 0.5f);
    float cy = px.y + px.height * 0.5f;
    dl->AddLine(ImVec2(x, cy - sizePx * 0.55f), ImVec2(x, cy + sizePx * 0.55f),
                col(f.textColor, alpha), std::max(1.5f, 2 * w.pixelsPerUnit));
  }
  dl->PopClipRect();
}

void drawSteeringWheel(ImDrawList* dl, const SteeringWheel& s, const LaidOutWidget& w) {
  const Rect& px = w.pixelRect;
  const float alpha = w.alpha * (s.isInteractable() ? 1.0f : 0.5f);
  ImVec2 c(px.x + px.width * 0.5f, px.y + px.height * 0.5f);
  float R = 0.5f * std::min(px.width, px.height);
  float rad = s.angle() * math::kDeg2Rad;
  // One wheel unit is the radius R. With y down, a positive angle turns clockwise: at 90 degrees
  // the top point (0, -1) lands on (1, 0), the right.
  auto rot = [&](float x, float y) {  // (x, y) in wheel units, y down, turned by the angle
    float cs = std::cos(rad), sn = std::sin(rad);
    return ImVec2(c.x + R * (x * cs - y * sn), c.y + R * (x * sn + y * cs));
  };
  if (s.texture) {
    dl->AddImageQuad(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(s.texture)),
                     rot(-1, -1), rot(1, -1), rot(1, 1), rot(-1, 1), ImVec2(0, 0), ImVec2(1, 0),
                     ImVec2(1, 1), ImVec2(0, 1), col(Color(1, 1, 1), alpha));
    return;
  }
  const float rim = R * 0.17f;
  Color rimColor = s.held() ? s.rimColor * s.pressedTint : s.rimColor;
  dl->AddCircleFilled(ImVec2(c.x, c.y + R * 0.04f), R, Color(0, 0, 0, 0.25f).packed(), 64);
  // A stroke is centred on its path, so the radius is pulled in by half the rim's width to put the
  // outer edge at R.
  dl->AddCircle(c, R - rim * 0.5f, col(rimColor, alpha), 64, rim);
  // Three spokes: left, right and down.
  float spoke = R * 0.14f;
  // Spokes run from 0.18 to 0.83 of the radius, where the rim's inner edge lies. The hub, 0.26
  // wide and drawn after them, covers their inner ends.
  dl->AddLine(rot(-0.18f, 0), rot(-(1 - 0.17f), 0), col(s.spokeColor, alpha), spoke);
  dl->AddLine(rot(0.18f, 0), rot(1 - 0.17f, 0), col(s.spokeColor, alpha), spoke);
  dl->AddLine(rot(0, 0.18f), rot(0, 1 - 0.17f), col(s.spokeColor, alpha), spoke);
  dl->AddCircleFilled(c, R * 0.26f, col(rimColor, alpha), 32);
  dl->AddCircleFilled(c, R * 0.16f, col(s.spokeColor, alpha), 32);
  // The top mark shows where straight ahead is.
  dl->AddLine(rot(0, -1 + rim * 0.15f / R), rot(0, -1 + rim * 0.85f / R), col(s.markColor, alpha),
              R * 0.1f);
}

void drawShapes(ImDrawList* dl, const Shapes& shapes, const LaidOutWidget& w) {
  const Rect& px = w.pixelRect;
  if (px.width <= 0 || px.height <= 0) return;
  const float ppu = w.pixelsPerUnit;
  // Maps a point from the widget's own units to window pixels: with the rect at x = 100 and 2
  // pixels per unit, x = 30 lands on 160.
  auto at = [&](Vec2 p) { return ImVec2(px.x + p.x * ppu, px.y + p.y * ppu); };
  if (shapes.clipToRect) {
    dl->PushClipRect(ImVec2(px.x, px.y), ImVec2(px.x + px.width, px.y + px.height), true);
  }
  // One buffer serves the whole list, so its storage is reused from shape to shape.
  std::vector<ImVec2> pts;
  for (const Shape& s : shapes.shapes()) {
    const ImU32 c = col(s.color, w.alpha);
    pts.clear();
    for (Vec2 p : s.points) pts.push_back(at(p));
    switch (s.kind) {
      case Shape::Kind::Polyline:
        if (pts.size() >= 2) {
          // Thin lines are held at one pixel or more, so they do not vanish on a small window.
          dl->AddPolyline(pts.data(), static_cast<int>(pts.size()), c,
                          s.closed ? ImDrawFlags_Closed : ImDrawFlags_None,
                          std::max(1.0f, s.thickness * ppu));
        }
        break;
      case Shape::Kind::Polygon:
        if (pts.size() >= 3) dl->AddConvexPolyFilled(pts.data(), static_cast<int>(pts.size()), c);
        break;
      case Shape::Kind::Circle:
        if (!pts.empty()) {
          if (s.thickness > 0) {
            // A segment count of 0 lets ImGui choose one to suit the radius.
            dl->AddCircle(pts[0], s.radius * ppu, c, 0, s.thickness * ppu);
          } else {
            dl->AddCircleFilled(pts[0], s.radius * ppu, c);
          }
        }
        break;
    }
  }
  if (shapes.clipToRect) dl->PopClipRect();
}

}  // namespace

// --- The draw pass -----------------------------------------------------------------------------

void UiSystem::draw() {
  ensureContext();
  // Another context may have been made current since the last frame, and the ImGui calls below act
  // on the current one.
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = iv(config_.windowSizePx);
  // ImGui wants a time step above zero, and the first or a very quick frame could report none.
  io.DeltaTime = std::max(1e-4f, engine_.time().unscaledDeltaTime());
  ImGui::NewFrame();
  ImDrawList* dl = ImGui::GetBackgroundDrawList();
  const double now = engine_.time().unscaledTime();

  for (const LaidOutWidget& w : widgets_) {
    if (!w.shown || w.alpha <= 0.001f) continue;
    const GameObject& o = *w.object;
    // Components paint in the order they sit on the object, so a Text after an Image lies on top
    // of it. Each takes the first matching branch, and kinds not listed paint nothing themselves.
    for (auto& comp : o.components()) {
      Component* c = comp.get();
      if (!c->enabled()) continue;
      if (auto* img = dynamic_cast<Image*>(c)) {
        drawImage(dl, *img, w, dynamic_cast<Panel*>(c) != nullptr);
      } else if (auto* txt = dynamic_cast<Text*>(c)) {
        drawTextIn(dl, *fonts_, txt->text, w.textPixels(txt->fontSize), txt->bold, txt->color,
                   w.alpha, txt->alignment, txt->wrap, w.pixelRect);
      } else if (auto* sl = dynamic_cast<Slider*>(c)) {
        drawSlider(dl, *sl, w);
      } else if (auto* tg = dynamic_cast<Toggle*>(c)) {
        drawToggle(dl, *tg, w);
      } else if (auto* f = dynamic_cast<InputField*>(c)) {
        drawInputField(dl, *fonts_, *f, w, now);
      } else if (auto* sw = dynamic_cast<SteeringWheel*>(c)) {
        drawSteeringWheel(dl, *sw, w);
      } else if (auto* sh = dynamic_cast<Shapes*>(c)) {
        drawShapes(dl, *sh, w);
      }
    }
  }

  // The navigation focus: a bright ring that reads on any button colour.
  if (Selectable* f = navFocus_.get(); f && f->isInteractable()) {
    // A focused widget that has no layout entry gets no ring.
    if (const LaidOutWidget* w = laidOutFor(&f->gameObject())) {
      const float grow = 4 * w->pixelsPerUnit;
      const Rect& r = w->pixelRect;
      // The ring stands 4 units outside the rect on each side, so it does not hide the widget's
      // own outline.
      dl->AddRect(
          ImVec2(r.x - grow, r.y - grow), ImVec2(r.x + r.width + grow, r.y + r.height + grow),
          col(Color::rgba8(255, 214, 64), 1), 10 * w->pixelsPerUnit, 0, 3 * w->pixelsPerUnit);
    }
  }

  // Labels carry their own pixel rect and font size, and are drawn at full alpha since no widget
  // fades them.
  for (const LabelRecord& l : labels_) {
    drawTextIn(dl, *fonts_, l.text, l.pixelFontSize, l.style.bold, l.style.color, 1,
               l.style.alignment, l.style.wrap, l.pixelRect);
  }
  // Closes the frame and completes the draw data; every draw list call has to come before it.
  ImGui::Render();
}

}  // namespace platform
