#include "app/desktop_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/core/log.h"

extern char** environ;

namespace app {

bool openWithDesktop(const std::string& address) {
  // Only web addresses leave the game; anything else (a path, an option) is refused.
  if (address.rfind("https://", 0) != 0 && address.rfind("http://", 0) != 0) {
    platform::log::warning("not opening \"" + address + "\": not a web address");
    return false;
  }
  std::string program = "xdg-open";
  std::string arg = address;
  std::vector<char*> argv{program.data(), arg.data(), nullptr};
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
  if (rc != 0) {
    platform::log::warning("cannot open " + address + ": " + std::strerror(rc));
    return false;
  }
  // The opener hands the address on and exits; reap it without waiting on the browser.
  int status = 0;
  waitpid(pid, &status, WNOHANG);
  return true;
}

}  // namespace app
