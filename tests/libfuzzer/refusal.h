#pragma once
// The one rule every libFuzzer target checks: a loader given any bytes either loads or throws
// its own error naming the file. Anything else (another exception, a crash, a sanitizer report)
// stops the fuzzer with the input that caused it.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

namespace fuzztarget {

template <class Refusal, class Load>
int expectLoadOrRefusal(const char* fileName, Load&& load) {
  try {
    load();
  } catch (const Refusal& e) {
    if (std::strstr(e.what(), fileName) == nullptr) {
      std::fprintf(stderr, "refusal without the file name: %s\n", e.what());
      std::abort();
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "an exception of the wrong kind: %s\n", e.what());
    std::abort();
  }
  return 0;
}

}  // namespace fuzztarget
