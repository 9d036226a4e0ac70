#pragma once
// Runs the citybus program as a separate process, as a player or a script would.

#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

extern char** environ;

namespace apptest {

// Exit code of `citybus args...`; -1 if it could not run or died from a signal.
inline int runCitybus(const std::vector<std::string>& args) {
  std::vector<std::string> all{CITYBUS_BINARY};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, CITYBUS_BINARY, nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) < 0) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace apptest
