// The interface scale on the gameplay scene: at 150 % the driving display and every panel
// (shown or not) stay inside the 1280 x 800 frame while the driving controls grow towards the
// middle; at 75 % no text drops below the readable size.

#include "platform/ui/rect_transform.h"
#include "tests/scenes/gameplay/gameplay_fixture.h"
#include "tests/support/ui_frame_check.h"

namespace gameplay_test {
namespace {

// A shown widget's rect when one of that name is shown (the pause and fail panels both have a
// Restart).
platform::Rect pixelRect(GameplayWorld& w, const char* name) {
  return w.ui->findWidget(name)->getComponent<platform::RectTransform>()->pixelRect();
}

TEST(UiScaleGameplay, AtOneAndAHalfEveryPanelStaysInsideTheFrame) {
  GameplayWorld w;
  w.ui->setUiScale(1.5f);
  EXPECT_EQ(testsupport::widgetsOutsideFrame(*w.ui), std::vector<std::string>{})
      << testsupport::joined(testsupport::widgetsOutsideFrame(*w.ui));
  // Each panel opened on its own, over the driving display.
  for (const char* name :
       {"PausePanel", "RevivePanel", "FailPanel", "CompletePanel", "CompleteCongratesPanel",
        "WeatherLevelsPanel", "SelectControllerPanel"}) {
    SCOPED_TRACE(name);
    w.object(name)->setActive(true);
    w.frames(1);
    EXPECT_EQ(testsupport::widgetsOutsideFrame(*w.ui), std::vector<std::string>{})
        << testsupport::joined(testsupport::widgetsOutsideFrame(*w.ui));
    w.object(name)->setActive(false);
    w.frames(1);
  }
}

TEST(UiScaleGameplay, AnOpenPanelGrowsOverTheDrivingDisplayAndTakesTapsWhereItIsDrawn) {
  GameplayWorld w;
  w.object("FailPanel")->setActive(true);
  w.frames(30);  // past its opening clip
  const platform::Rect restart = pixelRect(w, "Restart");
  w.ui->setUiScale(1.5f);
  w.ui->layout();
  const platform::Rect big = pixelRect(w, "Restart");
  // The driving display's buttons under the backdrop do not hold it back.
  EXPECT_GT(big.width, restart.width * 1.4f);
  // Taps on a grid over the part only the grown button covers reach it.
  int outside = 0, reached = 0;
  for (int i = 1; i < 20; ++i) {
    for (int j = 1; j < 10; ++j) {
      const platform::Vec2 p(big.x + big.width * i / 20.0f, big.y + big.height * j / 10.0f);
      if (restart.contains(p)) continue;
      ++outside;
      platform::Selectable* hit = w.ui->hitTest(p);
      if (hit && hit->gameObject().name() == "Restart") {
        ++reached;
      }
    }
  }
  ASSERT_GT(outside, 10);
  EXPECT_EQ(reached, outside);
}

// The buttons of the driving display a tap at their centre reaches, by name, with their rects
// in the last layout.
std::vector<std::pair<std::string, platform::Rect>> shownButtons(GameplayWorld& w) {
  w.ui->layout();
  std::vector<std::pair<std::string, platform::Rect>> out;
  for (const platform::LaidOutWidget& lw : w.ui->laidOut()) {
    auto* s = lw.object->getComponent<platform::Selectable>();
    if (lw.shown && s && w.ui->hitTest(lw.pixelRect.center()) == s) {
      out.emplace_back(lw.object->name(), lw.rect);
    }
  }
  return out;
}

// Crossing by more than a touch (2 units), as the interface itself counts it.
bool overlap(const platform::Rect& a, const platform::Rect& b) {
  constexpr float kTouch = 2;
  return a.x + kTouch < b.x + b.width && b.x + kTouch < a.x + a.width &&
         a.y + kTouch < b.y + b.height && b.y + kTouch < a.y + a.height;
}

// The driving display is packed edge to edge at 1280 x 800: it grows only as far as its
// buttons stay clear of each other.
TEST(UiScaleGameplay, GrownControlsDoNotGrowIntoEachOther) {
  GameplayWorld w;
  const auto before = shownButtons(w);
  ASSERT_GT(before.size(), 5u);
  w.ui->setUiScale(1.5f);
  w.ui->layout();
  auto rectNow = [&](const std::string& name) {
    return w.object(name)->getComponent<platform::RectTransform>()->screenRect();
  };
  for (std::size_t i = 0; i < before.size(); ++i) {
    for (std::size_t j = i + 1; j < before.size(); ++j) {
      if (overlap(before[i].second, before[j].second)) continue;
      EXPECT_FALSE(overlap(rectNow(before[i].first), rectNow(before[j].first)))
          << before[i].first << " and " << before[j].first;
    }
  }
  // And it did not shrink.
  EXPECT_GE(rectNow("Brake").width, 132 - 0.5f) << "the brake's design width";
}

TEST(UiScaleGameplay, AtThreeQuartersNoTextIsTooSmallToRead) {
  GameplayWorld w;
  w.ui->setUiScale(0.75f);
  int checked = 0;
  const auto small = testsupport::textsSmallerThan(*w.ui, 12.0f - 1e-3f, &checked);
  // Only texts already drawn below 12 px at 100 % may be so (none are, today).
  EXPECT_EQ(small, std::vector<std::string>{}) << testsupport::joined(small);
  EXPECT_GT(checked, 20);
}

}  // namespace
}  // namespace gameplay_test
