// The Graphics screen over the settings: one row per setting with its value between < and >
// buttons, the quality level's meaning under its row, DONE.
#include "game/menu/graphics_screen.h"
#include "platform/ui/text.h"
#include "scenes/menu/menu_kit.h"
#include "scenes/menu/menu_parts.h"

namespace scenes::menu {

using namespace kit;
using platform::TextAlign;

// Builds a layer that starts hidden and changes settings through its GraphicsScreen component. The
// arrow buttons call step with the row and -1 or +1, while the value texts are created empty and
// handed to the component through values and qualityDetail. The callbacks hold a Ref or a handle
// and test it, so a click after the object has gone does nothing. The opening button sits on
// settingsSheet, outside the layer, so it can be reached while the layer is hidden.
void buildGraphicsScreen(MenuBuild& m, GameObject& settingsSheet) {
  GameObject* layer = platform::makeGroup(*m.canvas, "GraphicsPanel");
  cover(*layer, "GraphicsBackdrop", Color::rgba8(6, 10, 18, 160));
  auto* sheet = panel(*layer, "GraphicsSheet", kCentre, {0, 44}, {900, 690}, kit::kSolid);
  GameObject& s = sheet->gameObject();
  auto* screen = layer->addComponent<GraphicsScreen>();
  platform::Ref<GraphicsScreen> ref = screen;
  text(s, "GraphicsHeading", "Graphics", 34, kTopLeft, {36, 12}, {400, 48}, TextAlign::Left, true);

  struct RowInfo {
    const char* id;
    const char* label;
  };
  // The order must match GraphicsScreen::Row, since the loop casts the index to it. Too few
  // entries would leave a null id, which std::string must not be built from.
  constexpr RowInfo rows[GraphicsScreen::kRows] = {
      {"Display", "Display"}, {"Resolution", "Window size"}, {"Vsync", "Vsync"},
      {"Quality", "Quality"}, {"UiScale", "Interface size"}, {"ColourBlind", "Colour-blind look"},
  };
  // Rows 0 to 3 start at 84, 168, 252 and 336; with the extra 24, rows 4 and 5 start at 444 and
  // 528.
  constexpr float kTop = 84, kRowStep = 84;
  for (int i = 0; i < GraphicsScreen::kRows; ++i) {
    const auto row = static_cast<GraphicsScreen::Row>(i);
    const std::string id = rows[i].id;
    // The quality row carries its meaning on a second line, so the rows below sit lower.
    const float y = kTop + i * kRowStep + (i > 3 ? 24.0f : 0.0f);
    text(s, "Graphics" + id + "Label", rows[i].label, 22, kTopLeft, {40, y + 12}, {260, 30},
         TextAlign::Left);
    button(s, "Graphics" + id + "Back", "<", kCardLight, kTopLeft, {320, y}, {60, 54},
           m.click([ref, row](UI_Manager&) {
             if (auto* g = ref.get()) g->step(row, -1);
           }),
           28);
    auto* card = image(s, "Graphics" + id + "Card", kCard, kTopLeft, {392, y}, {340, 54}, 12);
    screen->values[static_cast<std::size_t>(i)] =
        text(card->gameObject(), "Graphics" + id + "Value", "", 22, kCentre, {0, 0}, {320, 54},
             TextAlign::Center, true);
    button(s, "Graphics" + id + "Next", ">", kCardLight, kTopLeft, {744, y}, {60, 54},
           m.click([ref, row](UI_Manager&) {
             if (auto* g = ref.get()) g->step(row, +1);
           }),
           28);
    if (row == GraphicsScreen::Row::Quality) {
      // Spans 396 to 420, between the buttons' lower edge at 390 and the next row at 444.
      screen->qualityDetail = text(s, "GraphicsQualityDetail", "", 17, kTopLeft, {392, y + 60},
                                   {412, 24}, TextAlign::Center, false, kDim);
    }
  }
  platform::ObjectHandle self = layer->handle();
  button(s, "GraphicsBack", "DONE", kGo, kBottomRight, {-36, -20}, {180, 60},
         m.click([self](UI_Manager&) {
           if (GameObject* o = self.get()) o->setActive(false);
         }),
         24);
  button(settingsSheet, "GraphicsOpen", "GRAPHICS", kCardLight, kBottomRight, {-456, -26},
         {200, 60}, m.click([self](UI_Manager&) {
           if (GameObject* o = self.get()) o->setActive(true);
         }),
         20);
  layer->setActive(false);
}

}  // namespace scenes::menu
