#pragma once
// What the run's frames cost on the wall clock, for the report and the progress line: the rate,
// the median and 95th-percentile frame time, what the renderer drew, and the process's peak
// memory. Frame times go into a fixed histogram (0.05 ms steps up to 500 ms), so a run of any
// length keeps the same few kilobytes and records a frame with no allocation.

#include <array>
#include <cstdint>

#include <nlohmann/json_fwd.hpp>

namespace platform {
struct FrameStats;
}

namespace app {

class FrameTimes {
 public:
  static constexpr double kBucketMs = 0.05;
  static constexpr int kBuckets = 10000;

  // One frame of wallMs milliseconds; render is the renderer's figures for it (null headless).
  void add(double wallMs, const platform::FrameStats* render);

  std::int64_t frames() const { return frames_; }
  double fps() const;
  // The frame time below which that share (0..1) of frames fall; 0 with no frames.
  double percentileMs(double share) const;
  double meanDrawCalls() const;
  double meanTriangles() const;
  bool rendered() const { return renderedFrames_ > 0; }

  // fps, frame_ms_p50, frame_ms_p95, memory_peak_mb, memory_mb; draw_calls and triangles (means
  // per rendered frame) when anything was rendered.
  void addTo(nlohmann::json& j) const;

 private:
  std::array<std::uint32_t, kBuckets + 1> buckets_{};  // the last one holds every longer frame
  std::int64_t frames_ = 0;
  double totalMs_ = 0;
  std::int64_t renderedFrames_ = 0;
  double drawCalls_ = 0;
  double triangles_ = 0;
};

// Resident memory of this process in MB from /proc/self/status: the peak (VmHWM) and now
// (VmRSS); 0 where the system does not say.
double memoryPeakMb();
double memoryNowMb();

}  // namespace app
