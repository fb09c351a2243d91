#include "RtfxTestSupport.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "platform/rtfx/rtfx.h"
#include "platform/win/windows.h"
#include "platform/win/winplat_folders.h"
#include "platform/win/winplat_modules.h"

namespace rtfxtest {

TempEnv::TempEnv() : m_dir("rtfxtest"), m_registry(m_dir.Host("registry.reg")) {
  rtfx::SetStoredTextsKey(kStoredTextsKey);
  winplat::SetMainModulePathForTests(WinPath("bin\\tragon2005.exe").c_str());
  winplat::SetSpecialFolderForTests(CSIDL_COMMON_APPDATA, WinPath("common").c_str());
}

TempEnv::~TempEnv() { rtfx::SetStoredTextsKey(nullptr); }

bool HostFileExists(const std::string& hostPath) { return std::filesystem::exists(hostPath); }

std::vector<std::string> ListHostDir(const std::string& hostDir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(hostDir))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

bool BracesBalanced(const std::string& rtf) {
  long depth = 0;
  for (size_t i = 0; i < rtf.size(); ++i) {
    if (rtf.compare(i, 4, "\\bin") == 0 && i + 4 < rtf.size() && rtf[i + 4] >= '0' && rtf[i + 4] <= '9') {
      size_t end = i + 4;
      while (end < rtf.size() && rtf[end] >= '0' && rtf[end] <= '9') ++end;
      const size_t count = std::stoul(rtf.substr(i + 4, end - i - 4));
      if (end < rtf.size() && rtf[end] == ' ') ++end;
      if (count > rtf.size() - end) return false;  // data beyond the text
      i = end + count - 1;  // the binary data holds no braces
    } else if (rtf[i] == '\\') {
      ++i;
    } else if (rtf[i] == '{') {
      ++depth;
    } else if (rtf[i] == '}') {
      if (--depth < 0) return false;
    }
  }
  return depth == 0;
}

namespace {

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The control word at `at` (a backslash), its letters and the offset behind its number and blank.
std::string WordAt(const std::string& rtf, size_t at, size_t& end) {
  size_t j = at + 1;
  while (j < rtf.size() && IsLetter(rtf[j])) ++j;
  std::string word = rtf.substr(at + 1, j - at - 1);
  if (j < rtf.size() && rtf[j] == '-') ++j;
  while (j < rtf.size() && rtf[j] >= '0' && rtf[j] <= '9') ++j;
  if (j < rtf.size() && rtf[j] == ' ') ++j;
  end = j;
  return word;
}

void Le16(std::string& s, int v) {
  s += char(v & 0xff);
  s += char((v >> 8) & 0xff);
}
void Le32(std::string& s, long v) {
  const unsigned long u = static_cast<unsigned long>(v);
  for (int i = 0; i < 4; ++i) s += char((u >> (8 * i)) & 0xff);
}

void InfoHeader(std::string& s, int width, int height, int bpp, int colors, int pixelsPerMetre) {
  Le32(s, 40);
  Le32(s, width);
  Le32(s, height);
  Le16(s, 1);
  Le16(s, bpp);
  Le32(s, 0);  // uncompressed
  Le32(s, 0);
  Le32(s, pixelsPerMetre);
  Le32(s, pixelsPerMetre);
  Le32(s, colors);
  Le32(s, 0);
}

}  // namespace

std::string GroupOf(const std::string& rtf, const std::string& word) {
  for (size_t at = rtf.find("{" + word); at != std::string::npos; at = rtf.find("{" + word, at + 1)) {
    const size_t after = at + 1 + word.size();
    if (after < rtf.size() && IsLetter(rtf[after])) continue;
    long depth = 0;
    for (size_t i = at; i < rtf.size(); ++i) {
      if (rtf[i] == '\\') {
        ++i;
      } else if (rtf[i] == '{') {
        ++depth;
      } else if (rtf[i] == '}' && --depth == 0) {
        return rtf.substr(at, i - at + 1);
      }
    }
    return {};
  }
  return {};
}

std::string PlainText(const std::string& rtf) {
  std::string out;
  for (size_t i = 0; i < rtf.size();) {
    const char c = rtf[i];
    if (c == '{' && rtf.compare(i, 3, "{\\*") == 0) {
      long depth = 0;
      for (; i < rtf.size(); ++i) {
        if (rtf[i] == '\\') ++i;
        else if (rtf[i] == '{') ++depth;
        else if (rtf[i] == '}' && --depth == 0) break;
      }
      ++i;
    } else if (c == '{' || c == '}' || c == '\r' || c == '\n') {
      ++i;
    } else if (c != '\\') {
      out += c;
      ++i;
    } else if (i + 1 < rtf.size() && IsLetter(rtf[i + 1])) {
      size_t end;
      const std::string word = WordAt(rtf, i, end);
      if (word == "par" || word == "line") out += '\n';
      if (word == "tab") out += '\t';
      i = end;
    } else if (rtf.compare(i, 2, "\\'") == 0 && i + 3 < rtf.size()) {
      out += static_cast<char>(std::stoi(rtf.substr(i + 2, 2), nullptr, 16));
      i += 4;
    } else {
      if (i + 1 < rtf.size()) out += rtf[i + 1];
      i += 2;
    }
  }
  return out;
}

int CountTables(const std::string& rtf) {
  int tables = 0;
  bool inRow = false, separated = true;
  for (size_t i = 0; i < rtf.size(); ++i) {
    if (rtf[i] != '\\' || i + 1 >= rtf.size()) continue;
    if (!IsLetter(rtf[i + 1])) {
      ++i;
      continue;
    }
    size_t end;
    const std::string word = WordAt(rtf, i, end);
    if (word == "trowd") {
      if (!inRow && separated) ++tables;
      inRow = true;
      separated = false;
    } else if (word == "row") {
      inRow = false;
    } else if (word == "par" && !inRow) {
      separated = true;
    }
    i = end - 1;
  }
  return tables;
}

std::string MakeBmp(int width, int height, int gap, int pixelsPerMetre) {
  const int rowBytes = (width * 24 + 31) / 32 * 4;
  const int pixelsAt = 14 + 40 + gap;
  std::string s = "BM";
  Le32(s, pixelsAt + rowBytes * height);
  Le32(s, 0);
  Le32(s, pixelsAt);
  InfoHeader(s, width, height, 24, 0, pixelsPerMetre);
  s += std::string(static_cast<size_t>(gap), '\x5a');
  for (int i = 0; i < rowBytes * height; ++i) s += char(i % 251);
  return s;
}

std::string MakeDib1Bit(int width, int height) {
  std::string s;
  InfoHeader(s, width, height, 1, 2, 0);
  Le32(s, 0x000000);
  Le32(s, 0xffffff);
  s += std::string(static_cast<size_t>((width + 31) / 32 * 4 * height), '\x55');
  return s;
}

std::string MakeWmf(int left, int top, int right, int bottom, int inch) {
  std::string s;
  Le32(s, 0x9AC6CDD7L);
  Le16(s, 0);
  for (int v : {left, top, right, bottom, inch}) Le16(s, v);
  Le32(s, 0);
  Le16(s, 0);  // checksum (not checked)
  Le16(s, 1);  // memory metafile
  Le16(s, 9);  // header words
  Le16(s, 0x300);
  Le32(s, 12);  // size in words: header and end record
  Le16(s, 0);
  Le32(s, 3);
  Le16(s, 0);
  Le32(s, 3);  // end record: size 3 words, function 0
  Le16(s, 0);
  return s;
}

}  // namespace rtfxtest
