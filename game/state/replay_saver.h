#pragma once
// "Save replay" on the result panels: the app keeps the run's replay as it goes (the --record
// format, from the start of the run to this frame) and writes it on request into the data
// folder under a name it makes up itself, so no text from a player or a file ever becomes a
// path. The game reaches the app through a settable function, like the quality switch.

#include <functional>
#include <string>

struct ReplaySaveResult {
  std::string path;   // where it was written; empty on failure
  std::string error;  // why not; empty on success
  bool ok() const { return !path.empty(); }
};

// Writes the replay of the run so far. Without a saver (tests of a scene alone) it fails with a
// reason a player can read.
ReplaySaveResult saveReplay();
// Replaces the saver; nullptr: no saver.
void setReplaySaver(std::function<ReplaySaveResult()> saver);
