#pragma once
// Seeded random damage to a valid file, the kind a careless edit, a cut download or a hostile
// user makes: flipped bytes, cuts, inserted junk and numbers past every range. The same seed
// always gives the same case, so a failure names the seed that reproduces it.

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>

namespace fuzztest {

// Cases per target: CITYBUS_FUZZ_CASES when set (make fuzz runs many), else the bounded count
// of the everyday suite.
inline int caseCount(int everyday = 2000) {
  if (const char* env = std::getenv("CITYBUS_FUZZ_CASES")) {
    long n = std::strtol(env, nullptr, 10);
    if (n > 0 && n <= 100'000'000) return static_cast<int>(n);
  }
  return everyday;
}

inline std::string mutate(std::string_view original, std::uint64_t seed) {
  static constexpr std::string_view kJunk[] = {
      "1e309",
      "-1e309",
      "nan",
      "inf",
      "-0",
      "99999999999999999999",
      "-9223372036854775809",
      "2147483648",
      "-2147483649",
      "4294967296",
      "1.5",
      "null",
      "true",
      "\"\"",
      "[]",
      "{}",
      "[",
      "{",
      "]",
      "}",
      ",",
      ":",
      "\"",
      "\\",
      "\\u0000",
      "\\ud800",
      "//",
      "/*",
      "\xff\xfe",
      "\n",
      "#",
      " ",
      std::string_view("\0", 1),
      "0x10",
      "1e-400",
      "\"https://\"",
      "\"x\"",
  };
  std::mt19937_64 rng(seed);
  std::string s(original);
  auto pick = [&](std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(rng() % n); };
  const int edits = 1 + static_cast<int>(rng() % 4);
  for (int e = 0; e < edits; ++e) {
    switch (rng() % 7) {
      case 0:  // flip bits of one byte
        if (!s.empty()) s[pick(s.size())] ^= static_cast<char>(1 + rng() % 255);
        break;
      case 1:  // cut the file short
        s.resize(pick(s.size() + 1));
        break;
      case 2: {  // insert a junk token
        std::string_view junk = kJunk[pick(std::size(kJunk))];
        s.insert(pick(s.size() + 1), junk.data(), junk.size());
        break;
      }
      case 3: {  // overwrite a number with one past every range
        std::size_t at = pick(s.size());
        while (at < s.size() && !(s[at] >= '0' && s[at] <= '9')) ++at;
        std::size_t end = at;
        while (end < s.size() && ((s[end] >= '0' && s[end] <= '9') || s[end] == '.')) ++end;
        if (at < s.size()) s.replace(at, end - at, kJunk[pick(8)]);
        break;
      }
      case 4: {  // delete a stretch
        std::size_t at = pick(s.size() + 1);
        s.erase(at, pick(64));
        break;
      }
      case 5: {  // duplicate a stretch
        std::size_t at = pick(s.size() + 1);
        std::string part = s.substr(at, pick(128));
        s.insert(pick(s.size() + 1), part);
        break;
      }
      default:  // a random byte
        s.insert(pick(s.size() + 1), 1, static_cast<char>(rng() % 256));
        break;
    }
  }
  return s;
}

}  // namespace fuzztest
