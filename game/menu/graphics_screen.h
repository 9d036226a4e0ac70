#pragma once
// The Graphics screen (from the settings): window or fullscreen, the window's size, vsync,
// the quality level, the interface size and the colour-blind look, one row each, stepped with
// the row's < and > buttons. Every step is stored in the save at once and applied live
// (display_settings.h), so the screen itself shows the new interface size as it is chosen.

#include <array>
#include <string>

#include "game/state/display_settings.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace platform {
class Text;
}

class GraphicsScreen : public platform::Component {
 public:
  enum class Row { Display, Resolution, Vsync, Quality, UiScale, ColourBlind };
  static constexpr int kRows = 6;

  // Filled by the builder: each row's value label and the line under the quality row.
  std::array<platform::Ref<platform::Text>, kRows> values;
  platform::Ref<platform::Text> qualityDetail;

  // Reads the save (the quality level the game runs with stands in for a save without one).
  void onEnable() override;

  // One step forward (+1) or back (-1) through the row's choices, wrapping round; stored and
  // applied.
  void step(Row row, int direction);
  const DisplaySettings& settings() const { return settings_; }

  // The text a row shows for the settings.
  static std::string valueText(Row row, const DisplaySettings& settings);
  // What a quality level turns on, as the player reads it ("4x anti-aliasing, per-pixel light").
  static std::string qualityText(int level);

 private:
  void refresh();

  DisplaySettings settings_;
};
