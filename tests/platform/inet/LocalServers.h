// HTTP and FTP servers for the transfer tests: the Python scripts in servers/ started on 127.0.0.1 with a
// free port, from an argument vector, and stopped at the end. Each serves a folder of its own and logs the
// requests it sees, so that a test can tell what reached the server.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/win/processthreadsapi.h"
#include "platform/win/synchapi.h"
#include "platform/win/handleapi.h"
#include "platform/win/winplat_cmdline.h"
#include "tests/support/Programs.h"
#include "tests/support/TempDir.h"

namespace inettest {

// The Python that has Debian's python3-pyftpdlib: the system's own first, else the one on PATH.
inline std::string Python() {
  if (access("/usr/bin/python3", X_OK) == 0) return "/usr/bin/python3";
  return quvotest::FindProgram("python3");
}

class LocalServer {
 public:
  // script: "http_server.py" or "ftp_server.py"; extra arguments follow the folder, ready and log files.
  explicit LocalServer(const std::string& script, std::vector<std::string> extra = {})
      : m_dir("quvo_inet_srv") {
    m_dir.MakeFolder("root");
    const std::string python = Python();
    if (python.empty()) {
      m_error = "python3 is not installed";
      return;
    }
    std::vector<std::string> args = {python, std::string(INET_TEST_SERVERS_DIR) + "/" + script,
                                     m_dir.Host("root"), m_dir.Host("ready"), m_dir.Host("log")};
    args.insert(args.end(), extra.begin(), extra.end());
    std::string commandLine;
    for (const std::string& a : args) commandLine += (commandLine.empty() ? "" : " ") + winplat::QuoteCommandLineArgument(a);
    STARTUPINFO si = {};
    si.cb = sizeof si;
    if (!CreateProcess(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &m_process)) {
      m_error = "the server did not start";
      return;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (std::chrono::steady_clock::now() < deadline) {
      const std::string port = quvotest::ReadHostFile(m_dir.Host("ready"));
      if (!port.empty()) {
        m_port = std::stoi(port);
        return;
      }
      DWORD code = 0;
      if (GetExitCodeProcess(m_process.hProcess, &code) && code != STILL_ACTIVE) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    m_error = "the server " + script + " did not come up: " + quvotest::ReadHostFile(m_dir.Host("log.err"));
  }

  ~LocalServer() {
    if (m_process.hProcess) {
      TerminateProcess(m_process.hProcess, 1);
      WaitForSingleObject(m_process.hProcess, INFINITE);
      CloseHandle(m_process.hProcess);
      if (m_process.hThread) CloseHandle(m_process.hThread);
    }
  }
  LocalServer(const LocalServer&) = delete;
  LocalServer& operator=(const LocalServer&) = delete;

  // Empty when the server runs; else why it does not.
  const std::string& Error() const { return m_error; }
  int Port() const { return m_port; }
  // "scheme://127.0.0.1:port" followed by the path.
  std::string Url(const char* scheme, const std::string& path) const {
    return std::string(scheme) + "://127.0.0.1:" + std::to_string(m_port) + path;
  }
  // The served folder's files.
  void Put(const std::string& name, const std::string& bytes) const { m_dir.Write("root/" + name, bytes); }
  std::string Get(const std::string& name) const { return m_dir.Read("root/" + name); }
  bool Has(const std::string& name) const { return m_dir.Exists("root/" + name); }
  // What the server logged so far.
  std::string Log() const { return quvotest::ReadHostFile(m_dir.Host("log")); }

 private:
  quvotest::TempDir m_dir;
  PROCESS_INFORMATION m_process = {};
  int m_port = 0;
  std::string m_error;
};

// Bytes of every value, longer than a few blocks and not a multiple of a block.
inline std::string SampleBytes(size_t size = 3 * 8192 + 123) {
  std::string bytes(size, '\0');
  unsigned state = 12345;
  for (char& c : bytes) {
    state = state * 1103515245u + 12345u;
    c = static_cast<char>(state >> 16);
  }
  return bytes;
}

}  // namespace inettest

// Ends the test when the server is not running (skipped on a developer's machine without Python or
// pyftpdlib, a failure where QUVO_REQUIRE_TOOLS=1).
#define INET_NEED_SERVER(server)                                                    \
  do {                                                                              \
    if (!(server).Error().empty()) {                                                \
      if (quvotest::ToolsRequired()) FAIL() << (server).Error();                    \
      GTEST_SKIP() << (server).Error() << " (QUVO_REQUIRE_TOOLS=1 makes this fail)"; \
    }                                                                               \
  } while (false)
