#pragma once
// Opening a store page or web address. The app publishes the desktop opener; without one the
// address is only logged. Every address asked for is remembered (tests, the --report).

#include <functional>
#include <string>
#include <vector>

namespace store_pages {

void setOpener(std::function<void(const std::string& address)> opener);
// Empty addresses are ignored.
void open(const std::string& address);
const std::vector<std::string>& opened();
void clearOpened();

}  // namespace store_pages
