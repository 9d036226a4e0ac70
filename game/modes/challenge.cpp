/*
 * Reads the challenge list from JSON, checks it and returns missions ready to play, and words
 * objectives and conditions for display. Loading passes the file's whole text to the parser, which
 * takes the entries in order through a Reader that knows the file and entry names, so a fault can
 * say where it lies. Each objective and condition is first checked alone against its kind's range,
 * then the two as a pair. The first fault throws world::ContentError, and no partial list comes
 * back.
 */
#include "game/modes/challenge.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "game/environment/content_error.h"

namespace {

using nlohmann::json;
using Kind = Challenge::Cmodes;

struct KindName {
  Kind kind;
  std::string_view name;
};
// Read in both directions, by name() and fromName(). A kind without a row here could not be loaded
// from a file, and name() would report it as "JustTime".
constexpr KindName kNames[] = {
    {Kind::Time, "Time"},
    {Kind::Traffic_Rules, "Traffic_Rules"},
    {Kind::Collision, "Collision"},
    {Kind::Distance, "Distance"},
    {Kind::Speed_Limited, "Speed_Limited"},
    {Kind::Overtakes, "Overtakes"},
    {Kind::JustTime, "JustTime"},
};

// What a value of each kind may be. Whole: only whole numbers (the clock compares whole
// minutes, counts are counts).
struct Range {
  double min, max;
  bool whole;
  const char* unit;
};
Range rangeOf(Kind kind) {
  switch (kind) {
    case Kind::Time:
      return {1, 30, true, "minutes"};
    case Kind::Distance:
      return {0.1, 50, false, "km"};
    case Kind::Speed_Limited:
      return {5, 120, false, "km/h"};
    case Kind::Traffic_Rules:
    case Kind::Collision:
      // 0 could never be met: the condition asks for fewer than Value.
      return {1, 50, true, "a count"};
    // 0 is a real goal here, as the condition asks for more than Value: it is met by the first
    // overtake.
    case Kind::Overtakes:
      return {0, 200, true, "a count"};
    // A JustTime entry may leave its value out; if one is written, only 0 passes.
    case Kind::JustTime:
      return {0, 0, true, "unused"};
  }
  return {0, 0, true, ""};
}

std::string number(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

class Reader {
 public:
  Reader(std::string file, std::string entry) : file_(std::move(file)), entry_(std::move(entry)) {}
  [[noreturn]] void fail(const std::string& where, const std::string& fault) const {
    // With entry "challenges[2]" and where "objective.kind" the place reads
    // "challenges[2].objective.kind"; an empty where leaves out the dot and names the entry alone.
    throw world::ContentError(file_ + ": " + entry_ + (where.empty() ? "" : "." + where) + ": " +
                              fault);
  }
  const std::string& entry() const { return entry_; }

  // Refuses misspelt keys instead of silently ignoring them; "_comment" is let through. The caller
  // must already know that o is an object, since it.key() throws on other JSON types.
  void onlyKnown(const json& o, std::initializer_list<const char*> keys,
                 const std::string& where) const {
    for (auto it = o.begin(); it != o.end(); ++it) {
      if (it.key() == "_comment") continue;
      bool known = false;
      for (const char* k : keys) known = known || it.key() == k;
      if (!known) fail(where, "unknown entry \"" + it.key() + "\"");
    }
  }

  Challenge objective(const json& o, const std::string& where) const {
    if (!o.is_object()) fail(where, "must be an object with \"kind\" and \"value\"");
    onlyKnown(o, {"kind", "value"}, where);
    auto k = o.find("kind");
    if (k == o.end() || !k->is_string()) fail(where, "\"kind\" is missing");
    auto kind = Challenge::fromName(k->get<std::string>());
    if (!kind) fail(where + ".kind", "\"" + k->get<std::string>() + "\" is not a challenge kind");
    Challenge c;
    c.state = *kind;
    const Range r = rangeOf(*kind);
    auto v = o.find("value");
    if (v == o.end()) {
      if (*kind != Kind::JustTime) fail(where, "\"value\" is missing");
      return c;
    }
    if (!v->is_number()) fail(where + ".value", "must be a number");
    const double x = v->get<double>();
    // NaN would slip through both range comparisons, so finiteness is tested as well.
    if (!std::isfinite(x) || x < r.min || x > r.max) {
      fail(where + ".value",
           number(x) + " is outside " + number(r.min) + ".." + number(r.max) + " (" + r.unit + ")");
    }
    // Time 2.5 lies within 1..30 but is refused here, while Distance 2.5 passes.
    if (r.whole && x != std::floor(x)) fail(where + ".value", number(x) + " must be whole");
    c.Value = static_cast<float>(x);
    return c;
  }

 private:
  std::string file_, entry_;
};

}  // namespace

std::string_view Challenge::name(Cmodes kind) {
  for (const auto& n : kNames) {
    if (n.kind == kind) return n.name;
  }
  return "JustTime";
}

std::optional<Challenge::Cmodes> Challenge::fromName(std::string_view name) {
  for (const auto& n : kNames) {
    if (n.name == name) return n.kind;
  }
  return std::nullopt;
}

std::vector<Mission> parseChallenges(const std::string& text, const std::string& fileName) {
  json doc;
  try {
    doc = json::parse(text);
  } catch (const json::exception& e) {
    throw world::ContentError(fileName + ": not JSON: " + e.what());
  }
  if (!doc.is_object()) throw world::ContentError(fileName + ": must be an object");
  auto list = doc.find("challenges");
  if (list == doc.end() || !list->is_array()) {
    throw world::ContentError(fileName + ": challenges: must be a list");
  }
  if (list->empty() || list->size() > static_cast<std::size_t>(kMaxChallenges)) {
    throw world::ContentError(fileName + ": challenges: holds " + std::to_string(list->size()) +
                              ", must hold 1.." + std::to_string(kMaxChallenges));
  }
  std::vector<Mission> out;
  for (std::size_t i = 0; i < list->size(); ++i) {
    // Messages count entries from 0, while the game numbers challenges from 1: challenges[0] is
    // challenge 1.
    const Reader r(fileName, "challenges[" + std::to_string(i) + "]");
    const json& o = (*list)[i];
    if (!o.is_object()) r.fail("", "must be an object");
    r.onlyKnown(o, {"title", "objective", "condition", "reward"}, "");
    Mission m;
    auto title = o.find("title");
    if (title == o.end() || !title->is_string() || title->get<std::string>().empty()) {
      r.fail("title", "is missing");
    }
    m.title = title->get<std::string>();
    // Characters, not bytes: count the UTF-8 lead bytes.
    std::size_t chars = 0;
    // A continuation byte has 10 as its top bits and is not counted: "é" is stored as C3 A9, where
    // C3 counts and A9 does not, giving one character.
    for (unsigned char ch : m.title) chars += (ch & 0xC0) != 0x80;
    if (chars > kMaxChallengeTitle) {
      r.fail("title", "is " + std::to_string(chars) + " characters, at most " +
                          std::to_string(kMaxChallengeTitle) + " fit on the tile");
    }
    auto obj = o.find("objective");
    auto cond = o.find("condition");
    if (obj == o.end()) r.fail("", "\"objective\" is missing");
    if (cond == o.end()) r.fail("", "\"condition\" is missing");
    Challenge primary = r.objective(*obj, "objective");
    Challenge condition = r.objective(*cond, "condition");
    if (primary.state != Kind::Time && primary.state != Kind::Distance) {
      r.fail("objective.kind", std::string(Challenge::name(primary.state)) +
                                   " cannot be a primary objective (Time or Distance)");
    }
    if (condition.state == Kind::Time || condition.state == Kind::Distance) {
      r.fail("condition.kind",
             std::string(Challenge::name(condition.state)) + " cannot be a condition");
    }
    // At the goal distance the controller gives a verdict only for conditions that count
    // something. These two count nothing, so the drive would pass its distance and go on
    // undecided. A time goal accepts both, because there the clock itself settles the matter.
    if (primary.state == Kind::Distance &&
        (condition.state == Kind::JustTime || condition.state == Kind::Speed_Limited)) {
      r.fail("condition.kind", "a distance with " + std::string(Challenge::name(condition.state)) +
                                   " could never complete");
    }
    auto reward = o.find("reward");
    if (reward == o.end()) r.fail("reward", "is missing");
    // 500.0 is refused too: the JSON library treats a number written with a fraction as floating
    // point.
    if (!reward->is_number_integer()) r.fail("reward", "must be a whole number of coins");
    // Read wide first, so that a number too big for int still meets the range check as itself and
    // the later cast loses nothing.
    const long long coins = reward->get<long long>();
    if (coins < 1 || coins > 100000) {
      r.fail("reward", std::to_string(coins) + " is outside 1..100000");
    }
    m.Reward = static_cast<int>(coins);
    m.Challenges = {primary, condition};
    out.push_back(std::move(m));
  }
  return out;
}

std::vector<Mission> loadChallenges(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw world::ContentError(file.string() + ": cannot be read");
  std::ostringstream s;
  // An empty file leaves an empty string, which the parser then refuses as not JSON.
  s << in.rdbuf();
  return parseChallenges(s.str(), file.string());
}

namespace {
std::string count(float v, const char* one, const char* many) {
  const int n = static_cast<int>(v);
  return std::to_string(n) + " " + (n == 1 ? one : many);
}
std::string oneDecimal(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(v));
  return buf;
}
}  // namespace

std::string describeObjective(const Challenge& c) {
  switch (c.state) {
    case Kind::Time:
      return "Drive for " + count(c.Value, "minute", "minutes");
    case Kind::Distance:
      return "Cover " + oneDecimal(c.Value) + " km";
    default:
      return std::string(Challenge::name(c.state));
  }
}

std::string describeCondition(const Challenge& c) {
  switch (c.state) {
    case Kind::Collision:
      // The wording follows the strict comparison: fewer than 1 can only mean none, so Value 1
      // reads "No crashes" and Value 3 reads "Fewer than 3 crashes".
      return c.Value <= 1 ? "No crashes" : "Fewer than " + count(c.Value, "crash", "crashes");
    case Kind::Traffic_Rules:
      return c.Value <= 1 ? "No rule breaks"
                          : "Fewer than " + count(c.Value, "rule break", "rule breaks");
    case Kind::Overtakes:
      return "More than " + count(c.Value, "overtake", "overtakes");
    case Kind::Speed_Limited:
      return "Clock runs above " + std::to_string(static_cast<int>(c.Value)) + " km/h";
    case Kind::JustTime:
    case Kind::Time:
    case Kind::Distance:
      break;
  }
  // Empty means there is nothing to word; the controller's failure text then says "The challenge"
  // instead.
  return "";
}
