// libFuzzer target: the bus catalogue (buses.json).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/environment/content_error.h"
#include "game/vehicle/bus_catalogue.h"
#include "refusal.h"

// Feeds the fuzzer's raw bytes as text to parseBusCatalogue and accepts a normal return or a
// ContentError naming fuzz.json; other standard exceptions abort the run.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  return fuzztarget::expectLoadOrRefusal<world::ContentError>(
      "fuzz.json", [&] { parseBusCatalogue(text, "fuzz.json"); });
}
