/*
 * Builds a folder path from the process id and the running test's name, so tests in parallel
 * processes do not share a save. The helpers turn names below it into strings for a command line;
 * data() only names the save folder and creates nothing.
 */
#pragma once
// A scratch folder per test for the program's save file and output files, removed afterwards.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace apptest {

class Program : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("citybus-app-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    // A parameterized test's name contains a slash, so two levels may be needed here.
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ec;
    // Entries cannot be deleted from a folder without write permission, so the owner's rights come
    // back first; ec absorbs the error when no such folder exists.
    std::filesystem::permissions(dir_ / "read-only", std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(dir_);
  }

  nlohmann::json readJson(const std::filesystem::path& p) {
    std::ifstream in(p);
    return nlohmann::json::parse(in);
  }
  std::string data() const { return (dir_ / "data").string(); }
  std::string file(const char* name) const { return (dir_ / name).string(); }
  std::string writeFile(const char* name, const std::string& text) {
    std::ofstream(dir_ / name) << text;
    return file(name);
  }

  std::filesystem::path dir_;
};

}  // namespace apptest
