// The writer thread behind analytics.jsonl and notifications.jsonl: lines arrive whole and in
// order without the caller waiting on the disk, and a file that cannot be written costs only
// its lines.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/services/line_writer.h"

namespace {

std::vector<std::string> readLines(const std::filesystem::path& file) {
  std::vector<std::string> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

TEST(LineWriter, ManyLinesArriveInOrderAndFlushWaitsForThem) {
  auto dir = std::filesystem::temp_directory_path() / "citybus-line-writer";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  {
    platform::LineWriter w(dir / "a.jsonl");
    for (int i = 0; i < 2000; ++i) w.append("{\"n\":" + std::to_string(i) + "}");
    w.flush();
    auto lines = readLines(w.file());
    ASSERT_EQ(lines.size(), 2000u);
    for (int i = 0; i < 2000; ++i)
      EXPECT_EQ(lines[static_cast<std::size_t>(i)], "{\"n\":" + std::to_string(i) + "}");
    w.append("last");  // written by the destructor
  }
  EXPECT_EQ(readLines(dir / "a.jsonl").back(), "last");
  // A second writer appends; nothing is overwritten.
  {
    platform::LineWriter w(dir / "a.jsonl");
    w.append("again");
  }
  EXPECT_EQ(readLines(dir / "a.jsonl").size(), 2002u);
  std::filesystem::remove_all(dir);
}

TEST(LineWriter, AnUnwritableFileDropsItsLinesAndNothingElse) {
  platform::LineWriter w(std::filesystem::temp_directory_path() / "citybus-missing" / "x" / "a");
  w.append("one");
  w.append("two");
  w.flush();
  EXPECT_EQ(w.dropped(), 2u);
  EXPECT_FALSE(std::filesystem::exists(w.file()));
}

}  // namespace
