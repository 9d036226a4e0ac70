#include "game/state/shared_assets.h"

// Function-local statics: constructed on first use, so a component that reaches them during
// static initialisation of another file still finds them built.
LevelHandler& LevelHandler::instance() {
  static LevelHandler asset;
  return asset;
}

RouteHandler& RouteHandler::instance() {
  static RouteHandler asset;
  return asset;
}
