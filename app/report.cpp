/*
 * Runs the providers in the order added over one JSON object, then saves it as indented text.
 */
#include "app/report.h"

#include <fstream>

#include "platform/core/log.h"

namespace app {

nlohmann::json Report::build() const {
  nlohmann::json j = nlohmann::json::object();
  for (auto& p : providers_) p(j);
  return j;
}

bool Report::write(const std::string& path) const {
  std::ofstream out(path);
  if (!out) {
    platform::log::error("cannot write the report to " + path);
    return false;
  }
  out << build().dump(2) << "\n";
  // Closing flushes the buffer, so a late write error shows in the next check.
  out.close();
  if (!out) {
    platform::log::error("writing the report to " + path + " failed");
    return false;
  }
  return true;
}

}  // namespace app
