// Widgets made and pinned in one call: where they land on the reference screen, and the look
// each carries (the screens' kits rely on both).
#include "ui_fixture.h"

using namespace platform;
using uitest::UiTest;

namespace {

void expectRect(const Rect& r, Rect want) {
  EXPECT_NEAR(r.x, want.x, 1e-3f);
  EXPECT_NEAR(r.y, want.y, 1e-3f);
  EXPECT_NEAR(r.width, want.width, 1e-3f);
  EXPECT_NEAR(r.height, want.height, 1e-3f);
}

}  // namespace

// The pivot sits on the anchor, so a corner widget moved inwards by position stays on screen;
// a position and size swapped, or a pivot left in the middle, land elsewhere.
TEST_F(UiTest, PlacedWidgetsPinTheirPivotToTheAnchor) {
  struct Case {
    const char* what;
    Vec2 anchor, position, size;
    Rect want;  // at 1280 x 800, reference units are pixels
  };
  const Case cases[] = {
      {"top left", anchor::kTopLeft, {20, 10}, {100, 50}, {20, 10, 100, 50}},
      {"top", anchor::kTop, {0, 30}, {200, 60}, {540, 30, 200, 60}},
      {"top right", anchor::kTopRight, {-20, 10}, {100, 50}, {1160, 10, 100, 50}},
      {"left", anchor::kLeft, {40, 0}, {120, 80}, {40, 360, 120, 80}},
      {"centre", anchor::kCentre, {10, -20}, {300, 100}, {500, 330, 300, 100}},
      {"right", anchor::kRight, {-40, 0}, {120, 80}, {1120, 360, 120, 80}},
      {"bottom left", anchor::kBottomLeft, {20, -10}, {100, 50}, {20, 740, 100, 50}},
      {"bottom", anchor::kBottom, {0, -30}, {200, 60}, {540, 710, 200, 60}},
      {"bottom right", anchor::kBottomRight, {-20, -10}, {100, 50}, {1160, 740, 100, 50}},
  };
  struct Made {
    Component* button;
    Component* text;
    Component* panel;
  };
  std::vector<Made> made;
  for (const auto& c : cases) {
    made.push_back({placed::button(root, "B", "B", theme::kButton, c.anchor, c.position, c.size),
                    placed::text(root, "T", "T", 20, c.anchor, c.position, c.size),
                    placed::panel(root, "P", c.anchor, c.position, c.size)});
  }
  frame();
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].what);
    expectRect(layoutOf(*made[i].button).screenRect(), cases[i].want);
    expectRect(layoutOf(*made[i].text).screenRect(), cases[i].want);
    expectRect(layoutOf(*made[i].panel).screenRect(), cases[i].want);
  }
}

TEST_F(UiTest, PlacedButtonWearsItsLookAndKeepsItsLabelInside) {
  Button* b = placed::button(root, "Buy", "BUY", theme::kButtonGo, anchor::kBottom, {0, -40},
                             {300, 80}, {.radius = 22, .outlineAlpha = 0.3f, .fontSize = 34});
  frame();
  auto* img = b->gameObject().getComponent<Image>();
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(img->color, theme::kButtonGo);
  EXPECT_FLOAT_EQ(img->cornerRadius, 22);
  EXPECT_EQ(img->outlineColor, Color(1, 1, 1, 0.3f));
  EXPECT_FLOAT_EQ(img->outlineThickness, 1.5f);
  auto* label = b->gameObject().getComponentInChildren<Text>();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->gameObject().name(), "Label");
  EXPECT_EQ(label->text, "BUY");
  EXPECT_FLOAT_EQ(label->fontSize, 34);
  EXPECT_TRUE(label->bold);
  // The label fills the button less its margins, wherever the button is pinned.
  expectRect(layoutOf(*label).screenRect(), {490 + 8, 680 + 4, 300 - 16, 80 - 8});

  // The default look is the theme's button.
  Button* plain = placed::button(root, "Plain", "OK", theme::kButton, anchor::kCentre, {}, {1, 1});
  EXPECT_FLOAT_EQ(plain->gameObject().getComponent<Image>()->cornerRadius, theme::kButtonRadius);
  EXPECT_FLOAT_EQ(plain->gameObject().getComponentInChildren<Text>()->fontSize,
                  theme::kButtonTextSize);

  // Placed, it still clicks like any button.
  int clicks = 0;
  b->onClick.addListener([&] { ++clicks; });
  tap({640, 720});
  EXPECT_EQ(clicks, 1);
}

// Panels are built hidden and filled in afterwards: a button made under a hidden parent must
// still get its label's size and weight.
TEST_F(UiTest, PlacedButtonUnderAHiddenParentStillWearsItsLabelLook) {
  GameObject* hidden = makeGroup(root, "HiddenPanel");
  hidden->setActive(false);
  Button* b = placed::button(*hidden, "More", "GAME 1", theme::kButton, anchor::kCentre, {},
                             {96, 40}, {.fontSize = 14});
  auto* label = b->gameObject().getComponentInChildren<Text>(true);
  ASSERT_NE(label, nullptr);
  EXPECT_FLOAT_EQ(label->fontSize, 14);
  EXPECT_TRUE(label->bold);
}

TEST_F(UiTest, PlacedTextIsOneLineInItsOwnColour) {
  Text* t =
      placed::text(root, "Score", "a long line that would wrap in a narrow box", 30,
                   anchor::kTopRight, {-10, 10}, {80, 40}, TextAlign::Right, true, theme::kAccent);
  EXPECT_EQ(t->text, "a long line that would wrap in a narrow box");
  EXPECT_FLOAT_EQ(t->fontSize, 30);
  EXPECT_EQ(t->alignment, TextAlign::Right);
  EXPECT_TRUE(t->bold);
  EXPECT_EQ(t->color, theme::kAccent);
  EXPECT_FALSE(t->wrap);

  Text* plain = placed::text(root, "Plain", "x", 20, anchor::kCentre, {}, {10, 10});
  EXPECT_EQ(plain->alignment, TextAlign::Center);
  EXPECT_FALSE(plain->bold);
  EXPECT_EQ(plain->color, theme::kText);
}

TEST_F(UiTest, PanelsAndCoversTakeTheirColourAndRadius) {
  Panel* themed = placed::panel(root, "Themed", anchor::kCentre, {}, {400, 300});
  EXPECT_EQ(themed->color, theme::kPanel);
  EXPECT_FLOAT_EQ(themed->cornerRadius, theme::kPanelRadius);
  Panel* own = placed::panel(root, "Own", anchor::kCentre, {}, {400, 300}, theme::kPanelLight, 4);
  EXPECT_EQ(own->color, theme::kPanelLight);
  EXPECT_FLOAT_EQ(own->cornerRadius, 4);

  // A cover spans its parent however that parent is placed, and takes touches.
  Image* veil = placed::cover(own->gameObject(), "Veil", Color(0, 0, 0, 0.5f), 12);
  Image* flat = placed::cover(root, "Backdrop", Color(0, 0, 0, 0.7f));
  frame();
  expectRect(layoutOf(*veil).screenRect(), {440, 250, 400, 300});
  expectRect(layoutOf(*flat).screenRect(), {0, 0, 1280, 800});
  EXPECT_EQ(veil->color, Color(0, 0, 0, 0.5f));
  EXPECT_FLOAT_EQ(veil->cornerRadius, 12);
  EXPECT_FLOAT_EQ(flat->cornerRadius, 0);
  EXPECT_TRUE(veil->raycastTarget);
}
