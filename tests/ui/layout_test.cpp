/*
 * Checks where widgets end up and which one lies on top. Each test sets anchors, pivots, scale or
 * sort order, calls layout on the UI and then reads rects, alpha or hit tests, since the results
 * are computed by that call and not when a property is set. Rects come in two forms: screenRect in
 * reference units and pixelRect in window pixels, related by the canvas scale factor.
 */
#include "ui_fixture.h"

using namespace platform;
using uitest::UiTest;

namespace {

// Compares with a small tolerance, because the scale of the wide window is a square root and its
// results are not exact.
void expectRect(const Rect& r, float x, float y, float w, float h) {
  EXPECT_NEAR(r.x, x, 1e-3f);
  EXPECT_NEAR(r.y, y, 1e-3f);
  EXPECT_NEAR(r.width, w, 1e-3f);
  EXPECT_NEAR(r.height, h, 1e-3f);
}

}  // namespace

TEST_F(UiTest, AnchorsAtTwoWindowSizes) {
  // Size is added to the span between the anchors, and the pivot says which point of the widget
  // sits at the position. Bottom right corner: x = 1280 - 20 - 100 = 1160. With the 10 margin the
  // width is 1280 - 20 = 1260, and x = 640 - 1260 / 2 = 10.
  struct Case {
    const char* what;
    Vec2 anchorMin, anchorMax, pivot, position, size;
    Rect at1280x800;  // reference units = pixels
    Rect at1920x800;  // match 0.5: 1.2247 px per unit, canvas 1567.7 x 653.2 units
  };
  // The window is 1.5 times the reference width and 1 times its height. A match of 0.5 takes the
  // geometric mean of the two, the square root of 1.5.
  const float s = std::sqrt(1.5f);
  const float cw = 1920 / s, ch = 800 / s;
  Case cases[] = {
      {"top left corner",
       {0, 0},
       {0, 0},
       {0, 0},
       {20, 10},
       {100, 50},
       {20, 10, 100, 50},
       {20, 10, 100, 50}},
      {"bottom right corner",
       {1, 1},
       {1, 1},
       {1, 1},
       {-20, -10},
       {100, 50},
       {1160, 740, 100, 50},
       {cw - 120, ch - 60, 100, 50}},
      {"centred",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0, 0},
       {200, 100},
       {540, 350, 200, 100},
       {cw / 2 - 100, ch / 2 - 50, 200, 100}},
      {"top bar stretched across",
       {0, 0},
       {1, 0},
       {0.5f, 0},
       {0, 0},
       {0, 80},
       {0, 0, 1280, 80},
       {0, 0, cw, 80}},
      {"full with 10 margin",
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {0, 0},
       {-20, -20},
       {10, 10, 1260, 780},
       {10, 10, cw - 20, ch - 20}},
      {"right half",
       {0.5f, 0},
       {1, 1},
       {0, 0},
       {0, 0},
       {0, 0},
       {640, 0, 640, 800},
       {cw / 2, 0, cw / 2, ch}},
  };
  // Filled in the order of the cases, so one index serves both arrays in the loops below.
  std::vector<RectTransform*> rts;
  for (const Case& c : cases) {
    GameObject* o = makeGroup(root, c.what);
    RectTransform& rt = layoutOf(*o);
    rt.anchorMin = c.anchorMin;
    rt.anchorMax = c.anchorMax;
    rt.pivot = c.pivot;
    rt.anchoredPosition = c.position;
    rt.size = c.size;
    rts.push_back(&rt);
  }
  ui->layout();
  for (size_t i = 0; i < rts.size(); ++i) {
    SCOPED_TRACE(cases[i].what);
    const Rect& e = cases[i].at1280x800;
    expectRect(rts[i]->screenRect(), e.x, e.y, e.width, e.height);
    expectRect(rts[i]->pixelRect(), e.x, e.y, e.width, e.height);
  }
  // Nothing but the window size changes; the same widgets are laid out again from their anchors.
  ui->setWindowSize(1920, 800);
  ui->layout();
  EXPECT_NEAR(canvas->scaleFactor(), s, 1e-5f);
  for (size_t i = 0; i < rts.size(); ++i) {
    SCOPED_TRACE(cases[i].what);
    const Rect& e = cases[i].at1920x800;
    expectRect(rts[i]->screenRect(), e.x, e.y, e.width, e.height);
    expectRect(rts[i]->pixelRect(), e.x * s, e.y * s, e.width * s, e.height * s);
  }
}

TEST_F(UiTest, ChildrenFollowParentsAndScaleAboutThePivot) {
  Panel* panel = makePanel(root, "Panel");
  layoutOf(*panel).place(Vec2(0, 0), Vec2(100, 100), Vec2(400, 200));
  Button* b = makeButton(panel->gameObject(), "B", "B");
  // The panel ends at 500, 300. Ten units in from there, less the button's own 100 x 50, puts its
  // corner at 390, 240.
  layoutOf(*b).place(Vec2(1, 1), Vec2(-10, -10), Vec2(100, 50));  // bottom right inside
  ui->layout();
  expectRect(layoutOf(*b).screenRect(), 390, 240, 100, 50);
  // The label stretches over the button less its margins (8 left/right, 4 top/bottom).
  auto* label = b->gameObject().transform().find("Label")->gameObject().getComponent<Text>();
  expectRect(layoutOf(*label).screenRect(), 398, 244, 84, 42);

  // A move of the pivot alone would shift the panel, so the position moves with it to the panel's
  // centre: 100 + 400 / 2 = 300 and 100 + 200 / 2 = 200.
  layoutOf(*panel).pivot = Vec2(0.5f, 0.5f);
  layoutOf(*panel).anchoredPosition = Vec2(300, 200);  // same rect as before
  // The panel shrinks towards 300, 200, and its children shrink towards that same point, not
  // towards their own pivots.
  layoutOf(*panel).scale = Vec2(0.5f);
  ui->layout();
  expectRect(layoutOf(*panel).screenRect(), 200, 150, 200, 100);
  expectRect(layoutOf(*b).screenRect(), 345, 220, 50, 25);  // 300 + (390 - 300) / 2
}

TEST_F(UiTest, AlphaMultipliesDownTheTree) {
  Panel* panel = makePanel(root, "Panel");
  Text* t = makeText(panel->gameObject(), "T", "hi");
  layoutOf(*panel).alpha = 0.5f;
  layoutOf(*t).alpha = 0.5f;
  ui->layout();
  // 0.5 from the panel times 0.5 of its own.
  EXPECT_FLOAT_EQ(layoutOf(*t).combinedAlpha(), 0.25f);
}

TEST_F(UiTest, LaterCanvasesAndLaterSiblingsAreOnTop) {
  Button* under = makeButton(root, "Under", "U");
  layoutOf(*under).place(Vec2(0, 0), Vec2(0, 0), Vec2(200, 200));
  Button* over = makeButton(root, "Over", "O");
  layoutOf(*over).place(Vec2(0, 0), Vec2(0, 0), Vec2(100, 100));
  ui->layout();
  EXPECT_EQ(ui->hitTest(Vec2(50, 50)), over);
  // This point is outside the smaller button, so the earlier sibling beneath it is found.
  EXPECT_EQ(ui->hitTest(Vec2(150, 150)), under);

  Canvas* overlay = makeCanvas(engine.activeScene(), "Overlay", 5);
  Button* top = makeButton(overlay->gameObject(), "Top", "T");
  layoutOf(*top).place(Vec2(0, 0), Vec2(0, 0), Vec2(300, 300));
  canvas->sortOrder = 10;  // the first canvas now sorts above the overlay
  ui->layout();
  EXPECT_EQ(ui->hitTest(Vec2(50, 50)), over);
  // Root's buttons reach only to 200, so the hit falls through to the canvas below with its 300 x
  // 300 button.
  EXPECT_EQ(ui->hitTest(Vec2(250, 250)), top);
}

TEST_F(UiTest, PersistentCanvasSurvivesAndDrawsOverTheScene) {
  Canvas* hud = makeCanvas(engine.activeScene(), "Hud");
  engine.dontDestroyOnLoad(&hud->gameObject());
  Button* b = makeButton(hud->gameObject(), "Hud Button", "H");
  layoutOf(*b).stretch();
  Button* scene = makeButton(root, "Scene Button", "S");
  // Both buttons fill their canvases, so the tested point lies on both and the order of the
  // canvases alone decides.
  layoutOf(*scene).stretch();
  ui->layout();
  EXPECT_EQ(ui->hitTest(Vec2(10, 10)), b);
}
