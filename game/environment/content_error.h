#pragma once
// The one error a content file raises. The message always reads
// "<file>: <entry>: <fault>" so a designer can go straight to the line to fix.

#include <stdexcept>
#include <string>

namespace world {

class ContentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace world
