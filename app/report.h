#pragma once
// The --report file: a JSON object written when the run ends. Fields are gathered from
// providers so each layer adds its own without the app knowing their insides.

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace app {

class Report {
 public:
  using Provider = std::function<void(nlohmann::json&)>;
  void add(Provider p) { providers_.push_back(std::move(p)); }
  nlohmann::json build() const;
  // Returns false (and logs) when the file cannot be written.
  bool write(const std::string& path) const;

 private:
  std::vector<Provider> providers_;
};

}  // namespace app
