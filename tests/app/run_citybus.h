#pragma once
// Runs the citybus program as a separate process, as a player or a script would.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace apptest {

struct RunResult {
  int code = -1;    // exit code; -1 if it could not run or died from a signal
  std::string out;  // what it printed on stdout
  std::string err;  // and on stderr
};

namespace detail {

inline std::string slurp(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline int spawnAndWait(const std::vector<std::string>& args, posix_spawn_file_actions_t* files) {
  std::vector<std::string> all{CITYBUS_BINARY};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, CITYBUS_BINARY, files, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) < 0) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace detail

// Exit code of `citybus args...`; -1 if it could not run or died from a signal.
inline int runCitybus(const std::vector<std::string>& args) {
  return detail::spawnAndWait(args, nullptr);
}

// The same, keeping what the program printed.
inline RunResult runCitybusCaptured(const std::vector<std::string>& args) {
  std::string base = "/tmp/citybus-run-" + std::to_string(::getpid()) + "-";
  std::string outPath = base + "out", errPath = base + "err";
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&files, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  RunResult r;
  r.code = detail::spawnAndWait(args, &files);
  posix_spawn_file_actions_destroy(&files);
  r.out = detail::slurp(outPath);
  r.err = detail::slurp(errPath);
  std::remove(outPath.c_str());
  std::remove(errPath.c_str());
  return r;
}

}  // namespace apptest
