// The on-screen save notice: up with the reason while the last save failed, gone once a save
// succeeds.
#include "game/menu/save_notice.h"

#include <unistd.h>

#include <filesystem>

#include "platform/ui/text.h"
#include "startup_fixture.h"

namespace startup_test {
namespace {

namespace fs = std::filesystem;

TEST(SaveNoticeTest, ShowsTheReasonWhileTheLastSaveFailedAndGoesWhenOneSucceeds) {
  StartupWorld w{1};
  auto* panel = w.hiddenObject("SaveNotice");
  panel->setActive(true);
  platform::Text* line = platform::makeText(*panel, "SaveNoticeText", "");
  auto* notice = w.root->addComponent<SaveNotice>();
  notice->target = panel->handle();
  notice->message = line;
  w.frame();
  EXPECT_FALSE(panel->activeSelf()) << "nothing failed yet";

  // A save folder whose file is a directory: every save fails.
  const fs::path dir = fs::temp_directory_path() / ("citybus-notice-" + std::to_string(::getpid()));
  fs::create_directories(dir / platform::Preferences::kFileName);
  {
    platform::Preferences broken(dir);
    platform::Preferences::Scope scope(broken);
    broken.setInt("Coins", 740);
    EXPECT_FALSE(broken.save());
    w.frame();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(line->text, SaveNotice::messageFor(broken.lastSaveError()));
    EXPECT_EQ(line->text.rfind("Progress could not be saved: ", 0), 0u) << line->text;
  }
  w.store.setInt("Coins", 740);
  EXPECT_TRUE(w.store.save());
  w.frame();
  EXPECT_FALSE(panel->activeSelf());
  fs::remove_all(dir);
}

}  // namespace
}  // namespace startup_test
