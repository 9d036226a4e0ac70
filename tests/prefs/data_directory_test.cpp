/*
 * Checks which data directory is chosen from an override and the environment, and that preparing
 * it creates the directory or reports what blocks it. Environment variables belong to the whole
 * process, so tests change them through a scoped guard that puts the earlier values back.
 */
#include "platform/prefs/data_directory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using platform::prepareDataDirectory;
using platform::resolveDataDirectory;

// Sets (or, with nullptr, unsets) an environment variable for the scope.
class EnvVar {
 public:
  EnvVar(const char* name, const char* value) : name_(name) {
    // Copies the old value, since the pointer from getenv may not survive the setenv below.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  // A variable that was unset before is unset again, not left empty.
  ~EnvVar() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  // Not copied, so the name must outlive the guard; the callers pass literals.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(DataDirectoryTest, ResolutionOrder) {
  struct Case {
    const char* name;
    const char* xdg;
    const char* home;
    std::optional<fs::path> override;
    fs::path expected;
  };
  // An empty or relative XDG value falls through to HOME, and an empty override counts as none,
  // while a relative override is kept as given.
  const Case cases[] = {
      {"override wins", "/xdg", "/home/p", fs::path("/custom/dir"), "/custom/dir"},
      {"relative override kept", "/xdg", "/home/p", fs::path("rel/dir"), "rel/dir"},
      {"empty override ignored", "/xdg", "/home/p", fs::path(), "/xdg/citybus"},
      {"xdg", "/xdg", "/home/p", std::nullopt, "/xdg/citybus"},
      {"empty xdg", "", "/home/p", std::nullopt, "/home/p/.local/share/citybus"},
      {"relative xdg", "data", "/home/p", std::nullopt, "/home/p/.local/share/citybus"},
      {"no xdg", nullptr, "/home/p", std::nullopt, "/home/p/.local/share/citybus"},
      {"nothing", nullptr, nullptr, std::nullopt, "citybus-data"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EnvVar xdg("XDG_DATA_HOME", c.xdg);
    EnvVar home("HOME", c.home);
    EXPECT_EQ(resolveDataDirectory(c.override), c.expected);
  }
}

class PrepareDataDirectoryTest : public TempDirTest {};

TEST_F(PrepareDataDirectoryTest, CreatesMissingParents) {
  // The temporary path lives until the end of this statement, which is enough because setenv
  // copies the value.
  EnvVar xdg("XDG_DATA_HOME", (dir() / "a" / "b").c_str());
  auto result = prepareDataDirectory();
  ASSERT_TRUE(result.ok()) << result.error;
  EXPECT_EQ(result.path, dir() / "a" / "b" / "citybus");
  EXPECT_TRUE(fs::is_directory(result.path));
  // A second run finds it in place.
  EXPECT_TRUE(prepareDataDirectory().ok());
}

TEST_F(PrepareDataDirectoryTest, AFileInTheWayIsReported) {
  fs::path blocker = dir() / "blocker";
  std::ofstream(blocker) << "x";
  // The file is first the target itself and then a parent of it; both errors must contain the
  // file's path.
  for (const fs::path& target : {blocker, blocker / "below"}) {
    SCOPED_TRACE(target.string());
    auto result = prepareDataDirectory(target);
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.error.find(blocker.string()), std::string::npos) << result.error;
  }
}

}  // namespace
