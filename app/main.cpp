/*
 * Parses the arguments after the program name and returns the run's exit status. Errors are tested
 * before help, so "--help --bogus" exits with 2.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "app/options.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  app::ParseResult parsed = app::parseOptions(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "citybus: %s\n", parsed.error.c_str());
    return 2;
  }
  if (parsed.options.help) {
    std::fputs(app::helpText().c_str(), stdout);
    return 0;
  }
  return app::GameApp(parsed.options).run();
}
