/*
 * Turns the command line into an Options value in one pass from left to right. parseOptions()
 * takes each option with its value, checks the value at once and returns at the first error. Rules
 * about pairs of options wait until the loop is done, so they hold in whatever order the options
 * come. No file is opened here: paths and preference keys are stored as given, for the caller to
 * check.
 */
#include "app/options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace app {

namespace {

// from_chars stops at the first character it cannot use, so the end pointer must be tested as
// well: "12x" parses as 12 but leaves ptr at the x and is refused. Empty strings, leading spaces,
// a leading plus and values too large for T fail too, as does a minus sign when T is unsigned.
template <class T>
bool parseNumber(const std::string& s, T& out) {
  const char* end = s.data() + s.size();
  auto [ptr, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// A finite decimal number; "nan", "inf" and values past the double range are refused.
bool parseDouble(const std::string& s, double& out) {
  if (s.empty()) return false;
  // from_chars takes no leading plus, so one is skipped: "+1.5" reads as 1.5, while "++1" still
  // fails on the second plus.
  const char* begin = s.data() + (s.front() == '+' ? 1 : 0);
  const char* end = s.data() + s.size();
  auto [ptr, ec] = std::from_chars(begin, end, out);
  // from_chars reads "inf" and "nan" without an error, which is why isfinite is needed; "1e309" is
  // refused through ec.
  return ec == std::errc() && ptr == end && std::isfinite(out);
}

}  // namespace

// The limits in this text are typed by hand, so a change to kMaxFrames, kMaxSeconds or a level
// range in parseOptions() has to be repeated here.
std::string helpText() {
  return R"(citybus - drive a city bus: career routes, free drive, challenges.

Usage: citybus [options]

Display
  --headless            no window, no sound device, fixed frame time of 1/60 s
  --offscreen           render with no display (SDL's offscreen driver)
  --fullscreen          start in fullscreen (F11 toggles)
  --no-vsync            do not wait for the display's refresh
  --screenshot FILE     write the last frame as PNG on exit (needs a window or --offscreen)

Running
  --frames N            stop after N frames (0 to 100000000)
  --seconds S           stop after S seconds of unscaled frame time, 0 to 1000000 (a paused
                        game still ends)
  --seed N              seed of the game's random numbers, 0 to 18446744073709551615
                        (default 1)
  --data-dir DIR        where the save file lives (default $XDG_DATA_HOME/citybus,
                        falling back to ~/.local/share/citybus)
  --report FILE         write a JSON report on exit (fields: see README)
  --progress            print a progress line every second: run time, frames drawn per
                        second of the wall clock (fps), then report fields such as the
                        speed and the level clock's time_left

Starting a level directly
  --mode free           free drive on the highway
  --mode challenge      challenge mode: the furthest open challenge
  --challenge N         challenge N (1 to 15, then checked against assets/challenges.json)
  --mode endless        the endless highway
  --route N             career route N (1 to 15)
  --parking N           parking level N (1 to 30), as chosen on the parking grid
  --autopilot           the autopilot drives the bus
  --until-result        stop as soon as the level shows its completion or failure panel
                        (in a parking level: the level, win or fail panel)

Adverts and the network
  --offline             the network is unreachable: no advert loads or shows, the analytics
                        kit does not start, the game plays on
  --ad-fill F           chance (0 to 1) that an advert load fills, for both advert networks,
                        instead of the settings' fill rates

For maintainers and tests
  --prefs               print every key of the game's key table and exit: key, type, value,
                        and "stored" or "default" (the first-run default where there is one)
  --set-pref KEY=VALUE  store a value before the run starts (repeatable; typed by the key;
                        an unknown key, a wrong value or a save that cannot be written
                        stores nothing and fails)
  --input-script FILE   play a script of timed input lines (see README); TIME is seconds of
                        unscaled time since the first frame, so a script keeps running while
                        the game is paused and can press Resume, Restart or MainMenu. At most
                        4 MiB and 4096 bytes a line (a larger file or a folder is refused with
                        exit status 2); at most 256 lines run in one frame, the rest in the
                        next frames
  --dump-ui FILE        write the widget tree as JSON on exit
  --record FILE         write a replay of this run on exit: its seed, start, the save's values
                        and every input with its frame number (and each frame's time step)
  --replay FILE         play a recorded run back from its own start and input, to the same
                        report; the save file is not touched (no --input-script with it)
  --widget-demo         show the widget demo screen
  --help                this text

The files of --report, --screenshot and --dump-ui are checked before the run starts: a
file that cannot be written stops it at once, and a write that fails at the end fails the run.

Exit status: 0 done; 1 the run failed or a file could not be written or stored; 2 a bad
command line (an option's value out of its range, an input script refused) or a refused
--set-pref.
)";
}

// args must not hold the program name, since anything that is not a known option is an error. A
// repeated option keeps its last value, except --set-pref, which adds to a list. After an error,
// options still holds whatever was read before it, so callers must test error first.
ParseResult parseOptions(const std::vector<std::string>& args) {
  ParseResult r;
  Options& o = r.options;
  auto fail = [&](std::string msg) {
    r.error = std::move(msg);
    return r;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument as the option's value and moves i onto it, so the loop's own step
    // goes on to the argument after that. The next argument is taken whatever it looks like:
    // "--report --headless" names a file "--headless". At the end of the line it returns false and
    // leaves out unchanged.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    // Fresh for each argument, so an empty v in the messages below means that the value was
    // missing or empty and there is nothing to quote.
    std::string v;
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--headless") {
      o.display = DisplayMode::Headless;
    } else if (a == "--offscreen") {
      o.display = DisplayMode::Offscreen;
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--no-vsync") {
      o.noVsync = true;
    } else if (a == "--frames") {
      long long n = 0;
      // The order of the tests matters: v is filled, then n is parsed from it, and only then is n
      // compared with the range. 100000000 passes and 100000001 is refused, though both parse.
      if (!value(v) || !parseNumber(v, n) || n < 0 || n > kMaxFrames)
        return fail("--frames needs a whole number from 0 to " + std::to_string(kMaxFrames) +
                    (v.empty() ? "" : ", got \"" + v + "\""));
      o.frames = n;
    } else if (a == "--seconds") {
      double s = 0;
      // The limit is cast to a whole number for the message because to_string on a double would
      // print 1000000.000000.
      if (!value(v) || !parseDouble(v, s) || s < 0 || s > kMaxSeconds)
        return fail("--seconds needs a number of seconds from 0 to " +
                    std::to_string(static_cast<long long>(kMaxSeconds)) +
                    (v.empty() ? "" : ", got \"" + v + "\""));
      o.seconds = s;
    } else if (a == "--seed") {
      unsigned long long n = 0;
      // No range test is needed: the full range of the type is allowed, and parseNumber() refuses
      // a minus sign or an overflow.
      if (!value(v) || !parseNumber(v, n))
        return fail("--seed needs a whole number from 0 to " +
                    std::to_string(std::numeric_limits<unsigned long long>::max()) +
                    (v.empty() ? "" : ", got \"" + v + "\""));
      o.seed = n;
      // Tells an explicit --seed 1 from the default, which has the same value.
      o.seedGiven = true;
    } else if (a == "--data-dir") {
      // An empty folder name is refused because an empty dataDir already means that none was
      // given.
      if (!value(o.dataDir) || o.dataDir.empty()) return fail("--data-dir needs a folder");
    } else if (a == "--report") {
      if (!value(o.reportPath) || o.reportPath.empty()) return fail("--report needs a file");
    } else if (a == "--screenshot") {
      if (!value(o.screenshotPath) || o.screenshotPath.empty())
        return fail("--screenshot needs a file");
    } else if (a == "--input-script") {
      if (!value(o.inputScriptPath) || o.inputScriptPath.empty())
        return fail("--input-script needs a file");
    } else if (a == "--dump-ui") {
      if (!value(o.dumpUiPath) || o.dumpUiPath.empty()) return fail("--dump-ui needs a file");
    } else if (a == "--prefs") {
      o.printPrefs = true;
    } else if (a == "--set-pref") {
      if (!value(v)) return fail("--set-pref needs KEY=VALUE");
      // The split is at the first equals sign, so "a=b=c" gives key a and value b=c. "KEY=" passes
      // on an empty value, but an empty key is refused.
      auto eq = v.find('=');
      if (eq == std::string::npos || eq == 0)
        return fail("--set-pref needs KEY=VALUE, got \"" + v + "\"");
      o.setPrefs.emplace_back(v.substr(0, eq), v.substr(eq + 1));
    } else if (a == "--mode") {
      if (!value(v) || (v != "free" && v != "challenge" && v != "endless"))
        return fail("--mode takes free, challenge or endless");
      o.mode = v;
    } else if (a == "--route") {
      int n = 0;
      if (!value(v) || !parseNumber(v, n) || n < 1 || n > 15)
        return fail("--route takes a route number from 1 to 15" +
                    (v.empty() ? std::string() : ", got \"" + v + "\""));
      o.route = n;
    } else if (a == "--parking") {
      int n = 0;
      if (!value(v) || !parseNumber(v, n) || n < 1 || n > 30)
        return fail("--parking takes a parking level from 1 to 30" +
                    (v.empty() ? std::string() : ", got \"" + v + "\""));
      o.parking = n;
    } else if (a == "--challenge") {
      int n = 0;
      if (!value(v) || !parseNumber(v, n) || n < 1 || n > 15)
        return fail("--challenge takes a challenge number from 1 to 15" +
                    (v.empty() ? std::string() : ", got \"" + v + "\""));
      o.challenge = n;
    } else if (a == "--autopilot") {
      o.autopilot = true;
    } else if (a == "--until-result") {
      o.untilResult = true;
    } else if (a == "--progress") {
      o.progress = true;
    } else if (a == "--offline") {
      o.offline = true;
    } else if (a == "--ad-fill") {
      double f = 0;
      if (!value(v) || !parseDouble(v, f) || f < 0 || f > 1)
        return fail("--ad-fill needs a fill rate from 0 to 1" +
                    (v.empty() ? std::string() : ", got \"" + v + "\""));
      o.adFill = f;
    } else if (a == "--widget-demo") {
      o.widgetDemo = true;
    } else if (a == "--record") {
      if (!value(o.recordPath) || o.recordPath.empty()) return fail("--record needs a file");
    } else if (a == "--replay") {
      if (!value(o.replayPath) || o.replayPath.empty()) return fail("--replay needs a file");
    } else {
      // A stray value ends here too: in "--frames 10 20" the 20 is read as an option.
      return fail("unknown option \"" + a + "\" (see --help)");
    }
  }
  if (!o.mode.empty() && o.route) return fail("--mode and --route cannot be combined");
  if (o.parking && (o.route || !o.mode.empty()))
    return fail("--parking cannot be combined with --route or --mode");
  if (o.challenge && (o.route || !o.mode.empty()))
    return fail("--challenge cannot be combined with --mode or --route");
  if (!o.replayPath.empty() && !o.inputScriptPath.empty())
    return fail("--replay plays the recorded input; it takes no --input-script");
  // Tests the final display mode: of --headless and --offscreen the later one wins, so a
  // screenshot is accepted when --offscreen comes last.
  if (!o.screenshotPath.empty() && o.display == DisplayMode::Headless)
    return fail("--screenshot needs a window or --offscreen; a headless run draws nothing");
  return r;
}

}  // namespace app
