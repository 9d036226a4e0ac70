/*
 * Builds the synthesised clips up front and serves them by name. Finding a present name takes no
 * lock, so add must not run while another thread reads the same library.
 */
#include "platform/audio/clip_library.h"

#include <chrono>
#include <mutex>
#include <set>

#include "platform/audio/clip_recipes.h"
#include "platform/core/log.h"

namespace platform {

ClipLibrary::ClipLibrary(std::uint64_t seed) {
  auto t0 = std::chrono::steady_clock::now();
  // Each group gets its own seed stream so adding a clip to one does not change the others.
  for (auto& c : recipes::vehicleClips(seed * 3 + 1)) add(std::move(c));
  // Seed 1 gives the three groups 4, 5 and 6, and seed 2 gives 7, 8 and 9, so neighbouring seeds
  // share no stream.
  for (auto& c : recipes::worldClips(seed * 3 + 2)) add(std::move(c));
  for (auto& c : recipes::musicClips(seed * 3 + 3)) add(std::move(c));
  buildSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

const ClipLibrary& ClipLibrary::shared() {
  static const ClipLibrary library;
  return library;
}

ClipPtr ClipLibrary::get(std::string_view name) const {
  auto it = clips_.find(name);
  if (it != clips_.end()) return it->second;
  static std::mutex mutex;
  static std::set<std::string, std::less<>> reported;
  std::lock_guard lock(mutex);
  // The set is static, so a name missing from several libraries is still logged once.
  if (reported.insert(std::string(name)).second) {
    log::warning("clip library: no clip named '" + std::string(name) + "'");
  }
  return nullptr;
}

std::vector<std::string> ClipLibrary::names() const {
  std::vector<std::string> out;
  out.reserve(clips_.size());
  for (auto& [name, clip] : clips_) out.push_back(name);
  return out;
}

void ClipLibrary::add(ClipPtr clip) {
  if (!clip) return;
  clips_[clip->name()] = std::move(clip);
}

}  // namespace platform
