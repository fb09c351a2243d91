// Printing on the system's printers: `lpstat -e` names them, `lp -d PRINTER -n COPIES FILE` prints a finished
// PDF. Both start from an argument vector (never through a shell) and get a time limit.
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cerrno>
#include <csignal>
#include <sstream>

#include "platform/gtk/gtkdesk.h"
#include "platform/ui/printdc.h"

extern char** environ;

namespace gtkdesk {

namespace {

constexpr int kTimeLimitMs = 20000;

// Runs the program; its exit code (-1 when it did not start, ran out of time or was killed), its standard
// output in *out, its error output in *err.
int Run(const std::vector<std::string>& args, std::string* out, std::string* err) {
  int pipes[2][2];
  if (pipe2(pipes[0], O_CLOEXEC) != 0) return -1;
  if (pipe2(pipes[1], O_CLOEXEC) != 0) {
    close(pipes[0][0]);
    close(pipes[0][1]);
    return -1;
  }
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&fa, pipes[0][1], 1);
  posix_spawn_file_actions_adddup2(&fa, pipes[1][1], 2);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  const bool started = posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&fa);
  close(pipes[0][1]);
  close(pipes[1][1]);
  std::string* sinks[2] = {out, err};
  pollfd fds[2] = {{pipes[0][0], POLLIN, 0}, {pipes[1][0], POLLIN, 0}};
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTimeLimitMs);
  int open = 2;
  bool late = false;
  while (started && open > 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
    if (left <= 0) {
      late = true;
      break;
    }
    if (poll(fds, 2, static_cast<int>(left)) < 0) break;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buf[4096];
      const ssize_t n = read(fds[i].fd, buf, sizeof buf);
      if (n > 0) {
        if (sinks[i]) sinks[i]->append(buf, static_cast<size_t>(n));
      } else {
        fds[i].fd = -1;
        --open;
      }
    }
  }
  close(pipes[0][0]);
  close(pipes[1][0]);
  if (!started) return -1;
  if (late) kill(pid, SIGKILL);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return !late && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class LpSpooler : public ui::PrintSpooler {
 public:
  std::vector<std::string> Printers() override {
    std::vector<std::string> names;
    std::string out;
    if (Run({"lpstat", "-e"}, &out, nullptr) != 0) return names;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
      while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
      if (!line.empty() && line.find_first_of(" \t") == std::string::npos) names.push_back(line);
    }
    return names;
  }

  bool Print(const std::string& pdfPath, const std::string& printer, int copies, std::string* why) override {
    std::string err;
    // "--" ends the options: a file name starting with '-' stays a file name.
    const int rc = Run({"lp", "-d", printer, "-n", std::to_string(copies < 1 ? 1 : copies), "--", pdfPath}, nullptr, &err);
    if (rc == 0) return true;
    if (why) *why = rc < 0 ? "lp could not be run" : "lp: " + err;
    return false;
  }
};

}  // namespace

void InstallPrintSpooler() {
  static LpSpooler spooler;
  ui::SetPrintSpooler(&spooler);
}

}  // namespace gtkdesk
