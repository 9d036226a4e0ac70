#pragma once
// Small cities for the road-network tests, and a temp file to load them from.

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace world::testing {

// Three by three streets 80 m apart (four blocks), one lane each way, one bay, the depot.
inline const char* kSmallCity = R"({
  "road": {"lane_width_m": 3.5, "kerb_width_m": 0.3, "pavement_width_m": 3.0},
  "grid": {
    "columns": [{"name": "West St", "x": 0, "lanes": 1},
                {"name": "Mid St", "x": 80, "lanes": 2},
                {"name": "East St", "x": 160, "lanes": 1}],
    "rows": [{"name": "South Rd", "z": 0, "lanes": 1},
             {"name": "Centre Rd", "z": 80, "lanes": 1},
             {"name": "North Rd", "z": 160, "lanes": 1}]
  },
  "bays": [{"name": "Corner Shop", "street": "Centre Rd", "from": "West St",
            "toward": "Mid St", "at_m": 40}],
  "starts": {
    "depot": {"street": "West St", "from": "South Rd", "toward": "Centre Rd", "at_m": 30},
    "highway": {"street": "North Rd", "direction": "forward", "at_m": 100},
    "free_run": {"street": "East St", "direction": "backward", "at_m": 40}
  },
  "career_routes": [{"name": "Route 1", "stops": ["Corner Shop"]}]
})";

// The small city with a JSON merge patch applied (null removes a field, lists are replaced).
inline std::string patchedCity(const std::string& patch) {
  nlohmann::json city = nlohmann::json::parse(kSmallCity);
  city.merge_patch(nlohmann::json::parse(patch));
  return city.dump(2);
}

// A file under the system temp folder, removed when the test ends.
class TempFile {
 public:
  TempFile(const std::string& name, const std::string& text)
      : path_(std::filesystem::temp_directory_path() / ("citybus_world_" + name)) {
    std::ofstream(path_) << text;
  }
  ~TempFile() {
    std::error_code ec;
    std::filesystem::remove(path_, ec);
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  std::string path() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

inline std::string cityPath() {
  return std::string(CITYBUS_SOURCE_DIR) + "/assets/world/city.json";
}

}  // namespace world::testing
