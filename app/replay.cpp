/*
 * Saves a recorded run as JSON, loads it back with checks, and picks file names for new
 * recordings. writeReplay() and readReplay() are two halves of one format, as are prefJson() and
 * prefFrom(), so a field added, renamed or moved in one must change in the other. While reading,
 * the helpers and checks throw, and readReplay() turns the exception into its error text.
 */
#include "app/replay.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace app {

// Only chooses a name and creates nothing. If the name with the UTC stamp is taken, "-2", "-3" and
// so on are tried, up to "-999". exists() gets an error code so that a folder it cannot examine
// does not throw.
std::filesystem::path newReplayPath(const std::filesystem::path& folder, std::time_t now) {
  std::tm utc{};
  gmtime_r(&now, &utc);
  // The stamp takes 22 characters and a terminator for a four-digit year.
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "replay-%Y%m%d-%H%M%S", &utc);
  std::filesystem::path path = folder / (std::string(stamp) + ".replay");
  std::error_code ec;
  for (int n = 2; std::filesystem::exists(path, ec) && n < 1000; ++n) {
    path = folder / (std::string(stamp) + "-" + std::to_string(n) + ".replay");
  }
  return path;
}

namespace {

// Written to each file and compared for equality on reading, so raising it makes readReplay()
// refuse older files.
constexpr int kVersion = 1;

nlohmann::json prefJson(const platform::PrefEntry& e) {
  nlohmann::json j = {{"key", e.key}, {"type", std::string(platform::prefTypeName(e.type))}};
  std::visit([&](const auto& v) { j["value"] = v; }, e.value);
  return j;
}

platform::PrefEntry prefFrom(const nlohmann::json& j) {
  platform::PrefEntry e;
  e.key = j.at("key").get<std::string>();
  const std::string type = j.at("type").get<std::string>();
  // The type tag decides how the value is read, since a JSON number alone does not say whether an
  // int or a float was stored.
  if (type == "int") {
    e.type = platform::PrefType::Int;
    e.value = j.at("value").get<int>();
  } else if (type == "float") {
    e.type = platform::PrefType::Float;
    e.value = j.at("value").get<float>();
  } else if (type == "string") {
    e.type = platform::PrefType::String;
    e.value = j.at("value").get<std::string>();
  } else {
    throw std::runtime_error("preference \"" + e.key + "\" has an unknown type \"" + type + "\"");
  }
  return e;
}

}  // namespace

std::string writeReplay(const std::string& path, const Replay& r) {
  nlohmann::json j;
  j["citybus_replay"] = kVersion;
  j["seed"] = r.seed;
  j["mode"] = r.mode;
  j["route"] = r.route ? nlohmann::json(*r.route) : nlohmann::json(nullptr);
  j["autopilot"] = r.autopilot;
  j["frames"] = r.frames;
  j["frame_seconds"] = r.frameSeconds;
  j["prefs"] = nlohmann::json::array();
  for (const auto& e : r.prefs) j["prefs"].push_back(prefJson(e));
  j["events"] = nlohmann::json::array();
  for (const auto& e : r.events) {
    // The seven values are positional; readReplay() fetches them by index 0 to 6.
    j["events"].push_back({e.frame, e.kind, e.name, e.id, e.position.x, e.position.y, e.value});
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return "cannot open it for writing";
  out << j.dump() << '\n';
  // Flushing first makes a failed write show in the stream's state before it is tested.
  out.flush();
  return out ? std::string() : std::string("the write failed");
}

std::optional<Replay> readReplay(const std::string& path, std::string& error) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    error = "not a readable file";
    return std::nullopt;
  }
  // file_size() returns the largest possible number on an error, so that case is refused here too.
  // Shifting by 20 turns bytes into MiB.
  if (std::filesystem::file_size(path, ec) > kMaxReplayBytes) {
    error = "larger than " + std::to_string(kMaxReplayBytes >> 20) + " MiB";
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  Replay r;
  // Names the part being read, for messages such as "event 3: out of frame order"; events count
  // from 0.
  std::string where = "the file";
  try {
    const nlohmann::json j = nlohmann::json::parse(text.str());
    if (!j.is_object() || !j.contains("citybus_replay")) throw std::runtime_error("not a replay");
    if (j.at("citybus_replay").get<int>() != kVersion) {
      throw std::runtime_error("a replay of another version");
    }
    r.seed = j.at("seed").get<unsigned long long>();
    r.mode = j.at("mode").get<std::string>();
    if (!r.mode.empty() && r.mode != "free" && r.mode != "challenge") {
      throw std::runtime_error("unknown mode \"" + r.mode + "\"");
    }
    if (!j.at("route").is_null()) {
      r.route = j.at("route").get<int>();
      if (*r.route < 1 || *r.route > 15) throw std::runtime_error("route out of range");
    }
    r.autopilot = j.at("autopilot").get<bool>();
    r.frames = j.at("frames").get<long long>();
    if (r.frames < 0 || r.frames > 100'000'000) throw std::runtime_error("frames out of range");
    r.frameSeconds = j.at("frame_seconds").get<std::vector<double>>();
    for (double dt : r.frameSeconds) {
      if (!std::isfinite(dt) || dt < 0 || dt > 1) throw std::runtime_error("a bad frame time");
    }
    for (const auto& p : j.at("prefs")) {
      where = "a preference";
      r.prefs.push_back(prefFrom(p));
    }
    std::size_t n = 0;
    for (const auto& e : j.at("events")) {
      where = "event " + std::to_string(n++);
      platform::Input::Recorded ev;
      ev.frame = e.at(0).get<std::int64_t>();
      ev.kind = e.at(1).get<std::string>();
      ev.name = e.at(2).get<std::string>();
      ev.id = e.at(3).get<int>();
      ev.position = platform::Vec2(e.at(4).get<float>(), e.at(5).get<float>());
      ev.value = e.at(6).get<float>();
      if (!platform::Input::knownRecordedKind(ev.kind)) {
        throw std::runtime_error("unknown kind \"" + ev.kind + "\"");
      }
      // Several events may share a frame: 5, 5, 7 is accepted, 5 then 4 is not.
      if (!r.events.empty() && ev.frame < r.events.back().frame) {
        throw std::runtime_error("out of frame order");
      }
      r.events.push_back(std::move(ev));
    }
  } catch (const std::exception& e) {
    error = where + ": " + e.what();
    return std::nullopt;
  }
  return r;
}

}  // namespace app
