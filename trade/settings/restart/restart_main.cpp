// restart: started by the trade settings before the program quits. It waits
// until the process named by ORVEX_RESTART_PID has ended (at most
// ORVEX_RESTART_WAIT_MS, default 60000 ms), then runs "host" of its own
// folder in its place. Its one argument is the caller's tag, "jy" for the
// trade settings. Exit codes: 2 usage, 3 the caller did not end in time,
// 4 host could not be started.
#include <errno.h>
#include <limits.h>
#include <signal.h>
#include <sys/syscall.h>
#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

long envNumber(const char* name, long fallback) {
  const char* text = std::getenv(name);
  if (!text || !*text) return fallback;
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(text, &end, 10);
  return (errno || *end || value <= 0) ? -1 : value;
}

bool alive(pid_t pid) { return kill(pid, 0) == 0 || errno == EPERM; }

// pidfd where the kernel has it, else a 50 ms poll of the process.
bool waitForEnd(pid_t pid, long limitMs) {
#ifdef SYS_pidfd_open
  const int fd = int(syscall(SYS_pidfd_open, pid, 0));
  if (fd >= 0) {
    pollfd p{fd, POLLIN, 0};
    const int ready = poll(&p, 1, int(limitMs));
    close(fd);
    return ready == 1;
  }
  if (errno == ESRCH) return true;
#endif
  for (long waited = 0; alive(pid); waited += 50) {
    if (waited >= limitMs) return false;
    const timespec step{0, 50 * 1000 * 1000};
    nanosleep(&step, nullptr);
  }
  return true;
}

std::string ownFolder() {
  char path[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return ".";
  std::string text(path, size_t(n));
  return text.substr(0, text.rfind('/'));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || std::strcmp(argv[1], "jy") != 0) {
    std::fprintf(stderr, "usage: restart jy\n");
    return 2;
  }
  const long pid = envNumber("ORVEX_RESTART_PID", 0);
  const long limitMs = envNumber("ORVEX_RESTART_WAIT_MS", 60000);
  if (pid < 0 || limitMs < 0) {
    std::fprintf(stderr, "restart: bad ORVEX_RESTART_PID or ORVEX_RESTART_WAIT_MS\n");
    return 2;
  }
  if (pid > 0 && !waitForEnd(pid_t(pid), limitMs)) {
    std::fprintf(stderr, "restart: process %ld still runs, host not started\n", pid);
    return 3;
  }
  unsetenv("ORVEX_RESTART_PID");
  const std::string host = ownFolder() + "/host";
  char* const args[] = {const_cast<char*>(host.c_str()), nullptr};
  execv(host.c_str(), args);
  std::fprintf(stderr, "restart: cannot start %s: %s\n", host.c_str(), std::strerror(errno));
  return 4;
}
