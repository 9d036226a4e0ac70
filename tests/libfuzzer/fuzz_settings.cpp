// libFuzzer target: the project record (Settings.json).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/state/settings.h"
#include "refusal.h"

// Runs Settings::parse on arbitrary bytes and tolerates success or a SettingsError that mentions
// fuzz.json; another standard exception aborts the run.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  return fuzztarget::expectLoadOrRefusal<SettingsError>(
      "fuzz.json", [&] { Settings::parse(text, "fuzz.json"); });
}
