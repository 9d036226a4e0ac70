#pragma once
// The report fields that describe the level being played: the bus, the level clock and how the
// level stands. They read the scene's one GamePlay and bus, and stay absent when there is none.

namespace platform {
class Engine;
}

namespace app {

class Report;

void addLevelReport(Report& report, platform::Engine& engine);
// The level shows its completion or failure panel (what --until-result waits for).
bool levelShowsResult();

}  // namespace app
