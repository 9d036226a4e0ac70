#pragma once
// The parking courses: one record per parking level, read from assets/parking/courses.json.
//
// File format (JSON, // comments allowed; metres, degrees; heading 0 is +Z, 90 is +X):
//   { "courses": [ {                       exactly kParkingLevels entries, level 1 first
//       "level": 1,                        1-based, in order
//       "name": "Straight in",             shown nowhere; for the designer and the log
//       "start": {"x": 0, "z": -30, "heading": 0},   where the bus stands when the level opens
//       "bay":   {"x": 0, "z": 20, "heading": 0},    the bay's centre and long axis
//       "obstacles": [ {"kind": "cone" | "barrier" | "car" | "kerb",
//                       "x": .., "z": .., "heading": .., "length": ..} ],   length: barrier
//                                                    and kerb only (metres, default 4)
//       "path": [ {"x": .., "z": .., "dir": 1 | -1} ],  the guide from the start to the bay:
//                                                    dir is the drive direction reaching that
//                                                    point; the first point is the start, the
//                                                    last the bay's centre (within 0.5 m)
//       "zones":  [ {"name": "T1", "x": .., "z": ..} ],   lesson zones ("T1".."T5"), optional
//       "checks": [ {"x": .., "z": .., "heading": ..} ]   guided-level check points, optional
//   } ] }
// Every position lies inside the yard (|x|, |z| below kParkingYardHalf_m). A fault stops the
// load with "<file>: <entry>: <fault>" (world::ContentError).

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace parking {

inline constexpr int kParkingLevels = 30;
inline constexpr float kParkingYardHalf_m = 60;
inline constexpr float kPathEndTolerance_m = 0.5f;

struct CoursePose {
  float x = 0, z = 0;
  float headingDeg = 0;
};

enum class ObstacleKind { Cone, Barrier, Car, Kerb };

struct CourseObstacle {
  ObstacleKind kind = ObstacleKind::Cone;
  CoursePose pose;
  float length_m = 4;  // barriers and kerbs
};

struct PathPoint {
  float x = 0, z = 0;
  int dir = 1;  // 1 forwards, -1 reversing towards this point
};

struct CourseZone {
  std::string name;  // "T1" .. "T5"
  float x = 0, z = 0;
};

struct ParkingCourse {
  int level = 1;
  std::string name;
  CoursePose start;
  CoursePose bay;
  std::vector<CourseObstacle> obstacles;
  std::vector<PathPoint> path;
  std::vector<CourseZone> zones;
  std::vector<CoursePose> checks;

  // The drive direction the level opens with: that of the guide's first leg.
  int startDirection() const { return path.size() > 1 ? path[1].dir : 1; }
};

std::vector<ParkingCourse> parseParkingCourses(std::string_view jsonText,
                                               const std::string& fileName);
std::vector<ParkingCourse> loadParkingCourses(const std::filesystem::path& file);

const char* obstacleKindName(ObstacleKind kind);

}  // namespace parking
