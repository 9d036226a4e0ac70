// libFuzzer target: the menu's links (links.json).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/menu/menu_links.h"
#include "refusal.h"

// Passes arbitrary bytes as text to MenuLinks::parse, where success or a LinksError that mentions
// fuzz.json is fine and another standard exception aborts.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  return fuzztarget::expectLoadOrRefusal<LinksError>("fuzz.json",
                                                     [&] { MenuLinks::parse(text, "fuzz.json"); });
}
