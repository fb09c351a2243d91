#include "RtfxTestSupport.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "platform/win/windows.h"
#include "platform/win/winplat_folders.h"
#include "platform/win/winplat_modules.h"

namespace rtfxtest {

TempEnv::TempEnv() : m_dir("rtfxtest"), m_registry(m_dir.Host("registry.reg")) {
  winplat::SetMainModulePathForTests(WinPath("bin\\tragon2005.exe").c_str());
  winplat::SetSpecialFolderForTests(CSIDL_COMMON_APPDATA, WinPath("common").c_str());
}

TempEnv::~TempEnv() {
  winplat::SetMainModulePathForTests(nullptr);
  winplat::SetSpecialFolderForTests(CSIDL_COMMON_APPDATA, nullptr);
}

bool HostFileExists(const std::string& hostPath) { return std::filesystem::exists(hostPath); }

std::vector<std::string> ListHostDir(const std::string& hostDir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(hostDir))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

namespace {
void Be32(std::string& s, unsigned v) {
  s += char(v >> 24);
  s += char(v >> 16);
  s += char(v >> 8);
  s += char(v);
}
void Le32(std::string& s, int v) {
  const unsigned u = static_cast<unsigned>(v);
  s += char(u);
  s += char(u >> 8);
  s += char(u >> 16);
  s += char(u >> 24);
}
}  // namespace

std::string MakePngHeader(unsigned width, unsigned height, unsigned pixelsPerMetre) {
  std::string s("\x89PNG\r\n\x1a\n", 8);
  Be32(s, 13);
  s += "IHDR";
  Be32(s, width);
  Be32(s, height);
  s += std::string("\x08\x02\x00\x00\x00", 5);
  Be32(s, 0);  // CRC (not checked)
  if (pixelsPerMetre) {
    Be32(s, 9);
    s += "pHYs";
    Be32(s, pixelsPerMetre);
    Be32(s, pixelsPerMetre);
    s += '\x01';
    Be32(s, 0);
  }
  Be32(s, 0);
  s += "IEND";
  Be32(s, 0);
  return s;
}

std::string MakeEmfHeader(int w, int h) {
  std::string s;
  Le32(s, 1);    // EMR_HEADER
  Le32(s, 108);  // record size
  for (int v : {0, 0, 100, 100}) Le32(s, v);  // bounds (pixels)
  for (int v : {0, 0, w, h}) Le32(s, v);      // frame (0.01 mm)
  Le32(s, 0x464D4520);                        // " EMF"
  while (s.size() < 108) s += '\0';
  return s;
}

bool BracesBalanced(const std::string& rtf) {
  long depth = 0;
  for (size_t i = 0; i < rtf.size(); ++i) {
    if (rtf[i] == '\\') {
      ++i;
    } else if (rtf[i] == '{') {
      ++depth;
    } else if (rtf[i] == '}') {
      if (--depth < 0) return false;
    }
  }
  return depth == 0;
}

}  // namespace rtfxtest
