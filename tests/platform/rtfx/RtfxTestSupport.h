// Test environment of the RTF export library: a private temporary folder and registry store per test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/ImageHeaders.h"
#include "tests/support/RegistryFile.h"
#include "tests/support/TempDir.h"

namespace rtfxtest {

// The key the tests name for the stored texts.
inline constexpr const char* kStoredTextsKey = "Software\\RtfxTest\\Texts";

// A private folder (mkdtemp) with its own registry file; removed with everything in it at the end. The
// host program is "bin\tragon2005.exe" below it (so the folder is the installation root) and the common
// application data is its "common" folder (neither is created). The shared test environment resets both
// after the test. The stored texts lie below kStoredTextsKey while the object lives.
class TempEnv {
 public:
  TempEnv();
  ~TempEnv();
  TempEnv(const TempEnv&) = delete;
  TempEnv& operator=(const TempEnv&) = delete;
  const std::string& HostDir() const { return m_dir.Host(); }
  // Windows path of a name in the folder.
  std::string WinPath(const std::string& name) const { return m_dir.Win(name); }
  std::string HostPath(const std::string& name) const { return m_dir.Host(name); }

 private:
  quvotest::TempDir m_dir;
  quvotest::RegistryFile m_registry;
};

using quvotest::ReadHostFile;
using quvotest::WriteHostFile;

bool HostFileExists(const std::string& hostPath);
// Names in a host folder, sorted.
std::vector<std::string> ListHostDir(const std::string& hostDir);

using quvotest::MakeEmfHeader;
using quvotest::MakePngHeader;

// Braces of an RTF text balanced (escapes and \bin data skipped) and never below zero; false also when
// \bin data would run past the end.
bool BracesBalanced(const std::string& rtf);

// The first group of an RTF text that opens with the control word (e.g. "\header", "\colortbl"), whole;
// empty when there is none.
std::string GroupOf(const std::string& rtf, const std::string& word);

// The text a reader shows of an RTF fragment: "\'hh" and escaped characters decoded, "\par" and "\line"
// as line ends, "\tab" as a tab, other control words and "{\*...}" groups left out.
std::string PlainText(const std::string& rtf);

// The tables an RTF reader that joins rows not separated by a paragraph end (as LibreOffice does) sees:
// the number of runs of "\trowd" ... "\row" with no "\par" outside a row between them.
int CountTables(const std::string& rtf);

// A bitmap file: 24 bits per pixel (bottom-up), `gap` unused bytes between the headers and the pixels,
// the resolution in pixels per metre (0: none).
std::string MakeBmp(int width, int height, int gap = 0, int pixelsPerMetre = 0);
// Bitmap data without the file header: an info header, a colour table of two entries and 1-bit pixels.
std::string MakeDib1Bit(int width, int height);
// A placeable Windows metafile whose frame is (right - left) x (bottom - top) units of `inch` per inch,
// with a metafile header and an end record.
std::string MakeWmf(int left, int top, int right, int bottom, int inch);

}  // namespace rtfxtest
