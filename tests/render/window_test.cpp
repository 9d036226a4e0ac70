// The window's event pump, resize reports, frame limiter and the interface pass, offscreen.
#include <SDL2/SDL.h>
#include <imgui.h>

#include <chrono>
#include <filesystem>

#include "gl_fixture.h"

namespace rendertest {
namespace {

class WindowTest : public GlTest {};

TEST_F(WindowTest, EventsReachTheHandlerAndQuitEndsThePump) {
  int userEvents = 0;
  window_->setEventHandler([&](const SDL_Event& e) { userEvents += e.type == SDL_USEREVENT; });
  SDL_Event e{};
  e.type = SDL_USEREVENT;
  SDL_PushEvent(&e);
  SDL_PushEvent(&e);
  EXPECT_TRUE(window_->pollEvents());
  EXPECT_EQ(userEvents, 2);
  EXPECT_FALSE(window_->quitRequested());
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
  EXPECT_FALSE(window_->pollEvents());
  EXPECT_TRUE(window_->quitRequested());
  window_->setEventHandler(nullptr);
}

TEST_F(WindowTest, ResizeIsReportedOnceWithTheNewSize) {
  std::vector<std::pair<int, int>> sizes;
  window_->setResizeHandler([&](int w, int h) { sizes.emplace_back(w, h); });
  window_->resize(400, 300);
  window_->resize(400, 300);  // no change, no report
  window_->resize(2, 2);      // raised to the smallest window
  window_->setResizeHandler(nullptr);
  ASSERT_EQ(sizes.size(), 2u);
  EXPECT_EQ(sizes[0], std::make_pair(400, 300));
  EXPECT_EQ(sizes[1], std::make_pair(16, 16));
  EXPECT_EQ(window_->width(), 16);
}

TEST_F(WindowTest, OffscreenHasNoFullscreenOrVsyncAndTheLimiterHoldsTheRate) {
  EXPECT_TRUE(window_->offscreen());
  window_->toggleFullscreen();
  EXPECT_FALSE(window_->fullscreen());
  EXPECT_FALSE(window_->vsync());
  window_->setTargetFrameRate(100);
  window_->swap();
  const auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < 6; ++i) window_->swap();
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  window_->setTargetFrameRate(0);
  EXPECT_GE(ms, 55.0);  // six frames of 10 ms, less a little for timer grain
}

TEST_F(WindowTest, FrameSecondsStartsAtASixtiethAndIsClamped) {
  EXPECT_NEAR(window_->frameSeconds(), 1.0 / 60, 1e-9);
  const double next = window_->frameSeconds();
  EXPECT_GE(next, 0.0);
  EXPECT_LE(next, 0.25);
}

// Stands in for the interface module: builds an ImGui frame in its gui() hook.
class FakeInterface : public EngineModule {
 public:
  bool draw = true;
  void gui(Engine&) override {
    if (!draw) return;
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(320, 200);
    io.DeltaTime = 1.0f / 60;
    ImGui::NewFrame();
    ImGui::GetForegroundDrawList()->AddRectFilled(ImVec2(0, 0), ImVec2(100, 50),
                                                  IM_COL32(255, 128, 0, 255));
    ImGui::Render();
  }
};

TEST_F(WindowTest, ImGuiDrawDataIsDrawnOverTheSceneInItsOwnFrameOnly) {
  Camera* cam = addCamera(Vec3(0));
  cam->clear = CameraClear::SolidColor;
  cam->backgroundColor = Vec4(0, 0, 0, 1);
  frame();  // no ImGui context yet: nothing to draw, no failure
  EXPECT_TRUE(near(pixel(20, 20), Vec3(0)));

  ImGuiContext* ctx = ImGui::CreateContext();
  auto* ui = engine_->addModule(std::make_unique<FakeInterface>());
  frame();
  EXPECT_TRUE(near(pixel(20, 20), Vec3(1, 128 / 255.0f, 0)));
  EXPECT_TRUE(near(pixel(200, 150), Vec3(0)));
  EXPECT_GT(renderer_->stats().drawCalls, renderer_->stats().sceneDrawCalls);
  const std::string path =
      (std::filesystem::temp_directory_path() / "citybus-imgui-shot.png").string();
  renderer_->requestScreenshot(path);
  frame();
  EXPECT_TRUE(renderer_->lastScreenshotOk());

  ui->draw = false;  // the interface skipped a frame: last frame's data is not drawn again
  frame();
  EXPECT_TRUE(near(pixel(20, 20), Vec3(0)));
  engine_.reset();  // renderer shuts its backend down while the context still exists
  ImGui::DestroyContext(ctx);
}

// Large text on a blue background: its edges blend through the font texture's coverage.
class TextInterface : public EngineModule {
 public:
  void gui(Engine&) override {
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(320, 200);
    io.DeltaTime = 1.0f / 60;
    ImGui::NewFrame();
    ImDrawList* dl = ImGui::GetForegroundDrawList();
    dl->AddRectFilled(ImVec2(0, 0), ImVec2(320, 200), IM_COL32(0, 0, 255, 255));
    dl->AddText(ImGui::GetFont(), 60.0f, ImVec2(10, 10), IM_COL32(255, 255, 0, 255), "MWx@");
    ImGui::Render();
  }
};

TEST_F(WindowTest, FontTextureBlendsTextColourByCoverageOnly) {
  addCamera(Vec3(0));
  ImGuiContext* ctx = ImGui::CreateContext();
  engine_->addModule(std::make_unique<TextInterface>());
  frame();
  frame();  // the second frame draws with the texture as it is kept
  const PixelImage img = renderer_->readPixels();
  int full = 0, partial = 0, background = 0;
  for (int y = 5; y < 80; ++y) {
    for (int x = 5; x < 300; ++x) {
      const Vec4 p = img.at(x, y);
      // Yellow over blue by coverage a gives (a, a, 1 - a): any other reading of the texture
      // (colour scaled by coverage too, coverage as opaque boxes) leaves that line.
      ASSERT_NEAR(p.r + p.b, 1.0f, 4 / 255.0f) << x << ", " << y;
      ASSERT_NEAR(p.r, p.g, 4 / 255.0f) << x << ", " << y;
      if (p.r > 0.98f)
        ++full;
      else if (p.r > 0.15f && p.r < 0.85f)
        ++partial;
      else if (p.r < 0.02f)
        ++background;
    }
  }
  EXPECT_GT(full, 50);
  EXPECT_GT(partial, 50);
  EXPECT_GT(background, 2000);
  engine_.reset();
  ImGui::DestroyContext(ctx);
}

}  // namespace
}  // namespace rendertest
