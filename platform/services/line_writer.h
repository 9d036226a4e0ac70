#pragma once
// Appends text lines to a file from a thread of its own, so that a frame never waits on the
// disk. append() only queues the line; the writer thread opens the file for appending, writes
// every queued line and closes it again (so another run, or a reader, always sees whole lines).
// flush() waits until everything queued so far is on disk; the destructor flushes.
//
// A file that cannot be opened is reported once in the log; its lines are dropped and the game
// carries on.

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform {

class LineWriter {
 public:
  explicit LineWriter(std::filesystem::path file);
  ~LineWriter();
  LineWriter(const LineWriter&) = delete;
  LineWriter& operator=(const LineWriter&) = delete;

  // One line, without its newline. Never blocks on the disk.
  void append(std::string line);
  // Waits until every line appended before the call is written (or dropped).
  void flush();
  const std::filesystem::path& file() const { return file_; }
  // Lines that could not be written.
  std::uint64_t dropped() const;

 private:
  void run();

  std::filesystem::path file_;
  mutable std::mutex mutex_;
  std::condition_variable wake_, done_;
  std::vector<std::string> queue_;
  std::uint64_t queued_ = 0, written_ = 0, dropped_ = 0;
  bool stop_ = false;
  bool failureLogged_ = false;
  std::thread thread_;
};

}  // namespace platform
