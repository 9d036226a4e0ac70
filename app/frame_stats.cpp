/*
 * Collects per-frame cost in a histogram and running totals, then turns them into rates,
 * percentiles and means when a report asks. add() does constant work per frame; percentileMs()
 * walks the buckets. Memory figures are read from the system at the time of the call.
 */
#include "app/frame_stats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <nlohmann/json.hpp>

#include "platform/render/renderer.h"

namespace app {

void FrameTimes::add(double wallMs, const platform::FrameStats* render) {
  // Clamped before the cast, so the index stays in the array: 16.67 ms goes to bucket 333, and 600
  // ms to the last, 10000.
  const double bucket = std::floor(std::max(0.0, wallMs) / kBucketMs);
  const auto index = static_cast<std::size_t>(std::min(bucket, static_cast<double>(kBuckets)));
  ++buckets_[index];
  ++frames_;
  totalMs_ += std::max(0.0, wallMs);
  if (render) {
    ++renderedFrames_;
    drawCalls_ += render->drawCalls;
    triangles_ += static_cast<double>(render->triangles);
  }
}

double FrameTimes::fps() const {
  return totalMs_ > 0 ? static_cast<double>(frames_) * 1000.0 / totalMs_ : 0;
}

double FrameTimes::percentileMs(double share) const {
  if (frames_ == 0) return 0;
  // The rank is rounded up: 0.95 of 10 frames is 9.5, so the 10th fastest frame decides.
  const auto rank = static_cast<std::int64_t>(
      std::ceil(std::clamp(share, 0.0, 1.0) * static_cast<double>(frames_)));
  std::int64_t seen = 0;
  for (std::size_t i = 0; i < buckets_.size(); ++i) {
    seen += buckets_[i];
    // Answers with the bucket's middle, 16.675 ms for bucket 333. A rank of at least 1 keeps a
    // share of 0 from stopping at an empty bucket.
    if (seen >= std::max<std::int64_t>(rank, 1)) return (static_cast<double>(i) + 0.5) * kBucketMs;
  }
  return kBuckets * kBucketMs;
}

double FrameTimes::meanDrawCalls() const {
  return renderedFrames_ ? drawCalls_ / static_cast<double>(renderedFrames_) : 0;
}

double FrameTimes::meanTriangles() const {
  return renderedFrames_ ? triangles_ / static_cast<double>(renderedFrames_) : 0;
}

void FrameTimes::addTo(nlohmann::json& j) const {
  auto tenth = [](double v) { return std::round(v * 10) / 10; };
  j["fps"] = tenth(fps());
  j["frame_ms_p50"] = std::round(percentileMs(0.5) * 100) / 100;
  j["frame_ms_p95"] = std::round(percentileMs(0.95) * 100) / 100;
  j["memory_peak_mb"] = tenth(memoryPeakMb());
  j["memory_mb"] = tenth(memoryNowMb());
  if (rendered()) {
    j["draw_calls"] = std::lround(meanDrawCalls());
    j["triangles"] = std::llround(meanTriangles());
  }
}

namespace {

double statusFieldMb(const char* field) {
  std::FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return 0;
  char line[256];
  double kb = 0;
  const std::size_t n = std::strlen(field);
  while (std::fgets(line, sizeof line, f)) {
    // The colon check rejects longer names that merely begin with this field.
    if (std::strncmp(line, field, n) == 0 && line[n] == ':') {
      kb = std::strtod(line + n + 1, nullptr);
      break;
    }
  }
  std::fclose(f);
  return kb / 1024.0;
}

}  // namespace

double memoryPeakMb() {
  return statusFieldMb("VmHWM");
}

double memoryNowMb() {
  return statusFieldMb("VmRSS");
}

}  // namespace app
