/*
 * Finds out before a run whether an output file can be written, returning the reason if not.
 * Folder checks come first for clearer messages, then a trial open.
 */
#include "app/output_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace app {

std::optional<std::string> whyNotWritable(const std::filesystem::path& file) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (fs::is_directory(file, ec)) return "it is a folder";
  fs::path folder = file.parent_path();
  if (folder.empty()) folder = ".";
  if (!fs::exists(folder, ec)) return "the folder " + folder.string() + " does not exist";
  if (!fs::is_directory(folder, ec)) return folder.string() + " is not a folder";

  // Permission bits say little (root, read-only mounts, /proc): opening the file is the test.
  bool existed = fs::exists(file, ec);
  // Without O_TRUNC, an existing file keeps its content.
  int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return std::strerror(errno);
  ::close(fd);
  // Only a file this test created is removed.
  if (!existed) fs::remove(file, ec);
  return std::nullopt;
}

}  // namespace app
