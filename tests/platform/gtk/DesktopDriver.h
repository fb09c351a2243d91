// Driving the desktop from a test: outside programs (xdotool, xclip, ImageMagick) run while the desktop's loop
// keeps turning (they wait for windows the loop shows, or ask for the clipboard it serves), each under a time
// limit; pixels of screenshots.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/gtk/desktop.h"
#include "tests/support/TempDir.h"

extern char** environ;

namespace desktoptest {

// Starts a program from an argument vector, its output into outFile (when not empty); the child's id, or -1.
inline pid_t Spawn(const std::vector<std::string>& args, const std::string& outFile = "") {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, outFile.empty() ? "/dev/null" : outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&fa);
  return pid;
}

// Turns the loop until done() holds or the time is up; whether done() held.
inline bool IterateUntil(const std::function<bool()>& done, int timeoutMs = 5000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    ui::DesktopIterate(false);
    usleep(2000);
  }
  return true;
}

// Turns the loop for a while (events the X server still delivers).
inline void Settle(int ms = 150) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  IterateUntil([&] { return std::chrono::steady_clock::now() > end; }, ms + 1000);
}

// Runs a program while the loop turns; its exit code, -1 when it did not start or ran out of time (killed).
inline int RunWhileTurning(const std::vector<std::string>& args, const std::string& outFile = "", int timeoutMs = 10000) {
  const pid_t pid = Spawn(args, outFile);
  if (pid < 0) return -1;
  int status = 0;
  bool exited = false;
  IterateUntil([&] { return exited = waitpid(pid, &status, WNOHANG) == pid; }, timeoutMs);
  if (!exited) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A pixel of a PNG as "#RRGGBB" (ImageMagick), empty when it cannot be read.
inline std::string PixelOf(const std::string& png, int x, int y, const std::string& scratch) {
  const std::string crop = "1x1+" + std::to_string(x) + "+" + std::to_string(y);
  if (RunWhileTurning({"convert", png, "-crop", crop, "-depth", "8", "txt:-"}, scratch) != 0) return "";
  const std::string text = quvotest::ReadHostFile(scratch);
  const size_t hash = text.find('#', text.find('\n'));
  return hash == std::string::npos ? "" : text.substr(hash, 7);
}

}  // namespace desktoptest
