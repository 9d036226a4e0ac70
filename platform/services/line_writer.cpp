#include "platform/services/line_writer.h"

#include <fstream>

#include "platform/core/log.h"

namespace platform {

LineWriter::LineWriter(std::filesystem::path file)
    : file_(std::move(file)), thread_([this] { run(); }) {}

LineWriter::~LineWriter() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void LineWriter::append(std::string line) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(line));
    ++queued_;
  }
  wake_.notify_one();
}

void LineWriter::flush() {
  std::unique_lock lock(mutex_);
  const std::uint64_t target = queued_;
  done_.wait(lock, [&] { return written_ + dropped_ >= target; });
}

std::uint64_t LineWriter::dropped() const {
  std::lock_guard lock(mutex_);
  return dropped_;
}

void LineWriter::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stop_ || !queue_.empty(); });
    if (queue_.empty() && stop_) return;
    std::vector<std::string> batch;
    batch.swap(queue_);
    lock.unlock();
    // The disk is touched with the lock released: append() never waits on it.
    bool ok = false;
    {
      std::ofstream out(file_, std::ios::app | std::ios::binary);
      if (out) {
        for (const auto& line : batch) out << line << '\n';
        out.flush();
        ok = static_cast<bool>(out);
      }
    }
    bool logNow = false;
    lock.lock();
    if (ok) {
      written_ += batch.size();
    } else {
      dropped_ += batch.size();
      logNow = !failureLogged_;
      failureLogged_ = true;
    }
    done_.notify_all();
    if (logNow) {
      lock.unlock();
      log::warning("cannot append to " + file_.string() + "; its lines are dropped");
      lock.lock();
    }
  }
}

}  // namespace platform
