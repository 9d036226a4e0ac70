#pragma once
// The shared data assets of the parking levels and the career routes: one instance each for the
// whole run, reached through instance(). They are not saved by themselves; their mirrors in the
// preference store ("levelUnlocked", "RouteData", "routeUnlocked") are written by the screens
// that change them.

class LevelHandler {
 public:
  static LevelHandler& instance();

  // The parking level being played, 0-based (0 to 29). Not persisted.
  int CurrentLevel = 0;
  // Number of unlocked parking levels (1 to 30); loaded from "levelUnlocked".
  int LevelsUnlocked = 1;
};

class RouteHandler {
 public:
  static RouteHandler& instance();

  // The career route being played, 1-based (1 to 15); loaded from "RouteData".
  int CurrentRoute = 1;
  // Number of unlocked career routes; loaded from "routeUnlocked".
  int RoutesUnlocked = 1;
};
