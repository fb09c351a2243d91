// What the benchmarks of the host program share: running it, in the build's installation, to its end.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace benchhost {

// A private folder of the benchmark program (<temp>/quvo-bench-<name>-<pid>) with a settings file of its own,
// removed at the end.
class PrivateFolder {
 public:
  explicit PrivateFolder(const std::string& name)
      : path(std::filesystem::temp_directory_path() / ("quvo-bench-" + name + "-" + std::to_string(getpid()))) {
    std::filesystem::create_directories(path);
    setenv("QUVO_REGISTRY_FILE", (path + "/registry.reg").c_str(), 1);
  }
  ~PrivateFolder() { std::filesystem::remove_all(path); }
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;

  const std::string path;
};

// Runs the program (its path first) to its end with its output discarded; the seconds it took. *exitStatus gets
// its exit status (-1 when it could not be started or did not exit), *peakMb its peak resident memory in MB.
inline double Run(std::vector<std::string> args, int* exitStatus = nullptr, double* peakMb = nullptr) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  int status = 0;
  rusage ru{};
  const auto start = std::chrono::steady_clock::now();
  const bool started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
  if (started) wait4(pid, &status, 0, &ru);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  posix_spawn_file_actions_destroy(&actions);
  if (exitStatus) *exitStatus = started && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (peakMb) *peakMb = static_cast<double>(ru.ru_maxrss) / 1024.0;  // kilobytes on Linux
  return seconds;
}

// The host program of the build's installation with the arguments, as Run takes it.
inline std::vector<std::string> HostCommand(std::vector<std::string> args) {
  args.insert(args.begin(), QUVO_INSTALL_DIR "/bin/tragon2005");
  return args;
}

// Runs the host program with the arguments; its exit status as Run gives it.
inline int RunHost(std::vector<std::string> args, double* peakMb = nullptr) {
  int status = -1;
  Run(HostCommand(std::move(args)), &status, peakMb);
  return status;
}

}  // namespace benchhost
