#pragma once
// The files a run writes when it ends (--report, --screenshot, --dump-ui), checked before the
// run starts so a long drive does not end in a write that cannot happen.

#include <filesystem>
#include <optional>
#include <string>

namespace app {

// Why `file` cannot be written, or nullopt when it can: its folder must exist and take a new
// file, or the file must exist and be writable. The check leaves no trace: an existing file is
// not truncated, and a probe file is removed again.
std::optional<std::string> whyNotWritable(const std::filesystem::path& file);

}  // namespace app
