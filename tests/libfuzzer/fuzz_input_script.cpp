// libFuzzer target: the input-script parser. It never throws; what it quotes from the file in
// its messages is printable, and the commands come out in time order.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/core/log.h"
#include "platform/ui/input_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    platform::log::setPrintLevel(platform::LogLevel::Error);
    return true;
  }();
  (void)quiet;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  platform::InputScript s = platform::parseInputScript(text, "fuzz.txt");
  for (const auto& e : s.errors) {
    for (char c : e.message) {
      auto b = static_cast<unsigned char>(c);
      if (b < 0x20 || b == 0x7F) std::abort();
    }
  }
  for (std::size_t i = 1; i < s.commands.size(); ++i) {
    if (s.commands[i].time < s.commands[i - 1].time) std::abort();
  }
  return 0;
}
