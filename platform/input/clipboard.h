#pragma once
// The system clipboard, so that game code never reaches SDL itself.

#include <string>

namespace platform {

// Puts text on the system clipboard. False when there is no video subsystem to hold it (a
// headless run) or the system refused.
bool setClipboardText(const std::string& text);

}  // namespace platform
