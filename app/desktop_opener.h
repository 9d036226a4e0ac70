#pragma once
// Opens a web or store address with the desktop's opener (xdg-open), as one argument of a
// spawned process: never through a shell, so no address can run a command.

#include <string>

namespace app {

// Returns false (and logs) when the opener could not be started.
bool openWithDesktop(const std::string& address);

}  // namespace app
