#pragma once
// Where the game keeps the player's files (the preference store and anything else that must
// outlive the process).

#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// The data directory, in order of preference: the override (the app's --data-dir), then
// $XDG_DATA_HOME/citybus, then $HOME/.local/share/citybus. Relative or empty environment values
// are ignored, as the XDG rules ask. With nothing usable the current directory's
// "citybus-data" is used and a warning is logged. Does not touch the file system.
std::filesystem::path resolveDataDirectory(
    const std::optional<std::filesystem::path>& overrideDir = {});

struct DataDirectoryResult {
  std::filesystem::path path;
  // Empty when the directory exists (or was created); otherwise what went wrong.
  std::string error;
  bool ok() const { return error.empty(); }
};

// Resolves the data directory and creates it (with its parents) when missing.
DataDirectoryResult prepareDataDirectory(
    const std::optional<std::filesystem::path>& overrideDir = {});

}  // namespace platform
