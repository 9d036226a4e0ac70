/*
 * Records each non-empty address, then passes it to the published opener, or to the log when there
 * is none.
 */
#include "game/services/store_pages.h"

#include <utility>

#include "platform/core/log.h"

namespace store_pages {
namespace {
std::function<void(const std::string&)> gOpener;
std::vector<std::string> gOpened;
}  // namespace

void setOpener(std::function<void(const std::string&)> opener) {
  gOpener = std::move(opener);
}

void open(const std::string& address) {
  if (address.empty()) return;
  gOpened.push_back(address);
  if (gOpener) {
    gOpener(address);
  } else {
    platform::log::info("store page: " + address);
  }
}

// Refers to the live list: later calls to open add to it and clearOpened empties it.
const std::vector<std::string>& opened() {
  return gOpened;
}
void clearOpened() {
  gOpened.clear();
}

}  // namespace store_pages
