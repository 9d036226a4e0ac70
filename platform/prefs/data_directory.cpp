/*
 * Chooses the data directory from the override, the environment or a relative fallback, and
 * creates it on request. Choosing only reads; prepareDataDirectory makes the choice first, then
 * puts any file system failure into the result as text.
 */
#include "platform/prefs/data_directory.h"

#include <cstdlib>
#include <system_error>

#include "platform/core/log.h"

namespace platform {

namespace {

// Unset, empty and relative values all give nullopt, so HOME=games is passed over just like a
// missing HOME.
std::optional<std::filesystem::path> absoluteFromEnv(const char* name) {
  const char* value = std::getenv(name);
  if (!value || !*value) return std::nullopt;
  std::filesystem::path path(value);
  if (!path.is_absolute()) return std::nullopt;
  return path;
}

}  // namespace

std::filesystem::path resolveDataDirectory(
    const std::optional<std::filesystem::path>& overrideDir) {
  // Unlike the environment values, the override may be relative; an empty one counts as not given.
  if (overrideDir && !overrideDir->empty()) return *overrideDir;
  if (auto xdg = absoluteFromEnv("XDG_DATA_HOME")) return *xdg / "citybus";
  if (auto home = absoluteFromEnv("HOME")) return *home / ".local" / "share" / "citybus";
  log::warning("Data directory: neither XDG_DATA_HOME nor HOME is set; using ./citybus-data");
  return std::filesystem::path("citybus-data");
}

DataDirectoryResult prepareDataDirectory(const std::optional<std::filesystem::path>& overrideDir) {
  DataDirectoryResult result;
  result.path = resolveDataDirectory(overrideDir);
  std::error_code ec;
  std::filesystem::create_directories(result.path, ec);
  if (ec) {
    result.error = "cannot create " + result.path.string() + ": " + ec.message();
  } else if (!std::filesystem::is_directory(result.path, ec)) {
    result.error = result.path.string() + " exists and is not a directory";
  }
  return result;
}

}  // namespace platform
