#pragma once
// Helpers shared by the preference store's tests: a log capture and raw access to the file, as
// another program (or an older or newer build) would have it.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/log.h"

namespace fs = std::filesystem;

// Collects warnings and errors said while it lives.
class LogCapture {
 public:
  LogCapture() {
    id_ = platform::log::addSink([this](platform::LogLevel level, std::string_view line) {
      if (level >= platform::LogLevel::Warning) lines.emplace_back(line);
    });
  }
  ~LogCapture() { platform::log::removeSink(id_); }
  std::vector<std::string> lines;

 private:
  int id_;
};

inline std::string readBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Runs SQL on a file directly, as another program (or an older build) would.
inline void rawExec(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* err = nullptr;
  int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
  std::string message = err ? err : "";
  sqlite3_free(err);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << message;
}
