// A save that cannot reach the disk says why, keeps every change, and succeeds at the next
// save once the disk has room again.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/prefs/preferences.h"
#include "prefs_test_util.h"
#include "tests/support/small_disk.h"

namespace {

using platform::Preferences;
using ::testing::HasSubstr;

TEST(FailedSaveTest, FullDiskIsReportedKeptAndRetried) {
  SmallDisk disk;
  if (!disk.ready()) GTEST_SKIP() << disk.skipReason();
  {
    Preferences p(disk.path());
    p.setInt("Coins", 620);
    ASSERT_TRUE(p.save());
    disk.fill();

    LogCapture log;
    // Enough new data that SQLite must grow the file and write a journal.
    for (int i = 0; i < 20; ++i) p.setString("Key" + std::to_string(i), std::string(400, 'x'));
    p.setInt("Coins", 740);
    EXPECT_FALSE(p.save());
    EXPECT_THAT(p.lastSaveError(), HasSubstr("disk"));
    EXPECT_TRUE(p.hasPendingChanges());
    EXPECT_EQ(p.getInt("Coins"), 740);
    ASSERT_FALSE(log.lines.empty());
    EXPECT_THAT(log.lines[0], HasSubstr("could not be saved"));
    EXPECT_FALSE(p.save()) << "a retry on a still-full disk fails the same way";
    EXPECT_EQ(Preferences(disk.path(), platform::PrefAccess::ReadOnly).getInt("Coins"), 620)
        << "the file keeps its last good save";

    disk.unfill();
    EXPECT_TRUE(p.save());
    EXPECT_EQ(p.lastSaveError(), "");
  }
  EXPECT_EQ(Preferences(disk.path()).getInt("Coins"), 740);
}

}  // namespace
