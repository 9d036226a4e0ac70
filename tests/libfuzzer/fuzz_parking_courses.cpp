// libFuzzer target: the parking courses (parking/courses.json).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/environment/content_error.h"
#include "game/modes/parking_course.h"
#include "refusal.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A view, not a copy: the bytes need not end in a zero.
  std::string_view text(reinterpret_cast<const char*>(data), size);
  // Both names must match, since a ContentError whose text lacks this one aborts the run.
  return fuzztarget::expectLoadOrRefusal<world::ContentError>(
      "fuzz.json", [&] { parking::parseParkingCourses(text, "fuzz.json"); });
}
