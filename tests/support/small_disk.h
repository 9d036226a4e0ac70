#pragma once
// A tiny file system of its own (a tmpfs of a few kilobytes), so a test can fill the disk
// under the save file without touching anything else. Mounting needs root; elsewhere the
// disk is unavailable and skipReason() says why, for GTEST_SKIP.

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

class SmallDisk {
 public:
  explicit SmallDisk(const std::string& size = "64k") {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "citybus-small-disk-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
      skipReason_ = std::string("no scratch folder: ") + std::strerror(errno);
      return;
    }
    path_ = pattern;
    if (::geteuid() != 0) {
      skipReason_ = "a small tmpfs needs root to mount; the full-disk case runs as root only";
      return;
    }
    std::string options = "size=" + size;
    if (::mount("tmpfs", path_.c_str(), "tmpfs", 0, options.c_str()) != 0) {
      skipReason_ = std::string("mounting a tmpfs failed: ") + std::strerror(errno);
      return;
    }
    mounted_ = true;
  }
  ~SmallDisk() {
    if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool ready() const { return mounted_; }
  const std::string& skipReason() const { return skipReason_; }
  const std::filesystem::path& path() const { return path_; }

  // Writes a filler file until the disk refuses more.
  void fill() const {
    std::ofstream out(path_ / "filler", std::ios::binary | std::ios::app);
    const std::string block(512, '\0');
    for (int i = 0; i < 100000 && out; ++i) out.write(block.data(), block.size()), out.flush();
  }
  void unfill() const {
    std::error_code ec;
    std::filesystem::remove(path_ / "filler", ec);
  }

 private:
  std::filesystem::path path_;
  bool mounted_ = false;
  std::string skipReason_;
};
