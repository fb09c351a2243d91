// A document rich-edit control in an owner window of a private installation (its data folder holds the
// shipped empty-document template), and helpers that read the control's text, selection and model.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "document/editor/QuvoRichEditCtrl.h"
#include "platform/ui/uiplat.h"
#include "platform/win/shlobj.h"
#include "platform/win/winplat_folders.h"
#include "platform/win/winplat_modules.h"
#include "platform/win/winplat_msgbox.h"
#include "tests/support/TempDir.h"

namespace richctltest {

// The owner window; writes down the wheel messages its children send on.
class COwnerWnd : public CWnd {
 public:
  std::vector<std::pair<WPARAM, LPARAM>> wheels;

  BOOL Make() {
    return CreateEx(0, AfxRegisterWndClass(0), "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800, 600, nullptr,
                    nullptr);
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_MOUSEWHEEL) {
      wheels.emplace_back(wParam, lParam);
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

template <class Ctrl>
class RichCtrlTest : public testing::Test {
 protected:
  void SetUp() override {
    ui::ResetForTests();
    winplat::SetMessageBoxEcho(false);
    winplat::SetMainModulePathForTests(dir_.Win("bin\\tragon2005.exe").c_str());
    winplat::SetSpecialFolderForTests(CSIDL_COMMON_APPDATA, dir_.Win("common").c_str());
    std::filesystem::create_directories(dir_.Host("Vorlagen"));
    std::filesystem::copy_file(DOCUMENT_TEXT_TEMPLATE, dir_.Host("Vorlagen/Freie Textvorlage.rtf"));
    ASSERT_TRUE(owner_.Make());
    ASSERT_TRUE(ctrl_.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL,
                             CRect(5, 50, 705, 550), &owner_, 4677));
  }
  void TearDown() override {
    ctrl_.DestroyWindow();
    owner_.DestroyWindow();
  }

  // The whole text with marks as "\r\n", hidden text included.
  std::string Text() {
    CString t;
    ctrl_.GetWindowText(t);
    return t.str();
  }
  std::string Selection() {
    long s = 0, e = 0;
    ctrl_.GetSel(s, e);
    return std::to_string(s) + "-" + std::to_string(e);
  }
  std::string Rtf(BOOL selectionOnly = FALSE) {
    CRtfChunkBuffer buffer;
    ctrl_.StreamOutRtf(buffer, selectionOnly);
    EXPECT_EQ(buffer.GetBlockCount(), 1);
    return buffer.GetBlock(0);
  }
  // Streams the RTF in as one block with its zero byte (the whole text unless selectionOnly).
  void Load(const std::string& rtf, BOOL selectionOnly = FALSE) {
    CRtfChunkBuffer buffer;
    buffer.AppendCopy(rtf.c_str(), static_cast<int>(rtf.size()) + 1);
    ctrl_.StreamInRtf(buffer, selectionOnly);
  }
  const richedit::RichDocument& Doc() { return *ui::RichEditDocument(ctrl_.GetSafeHwnd()); }
  // The run of the model at a character position of a one-paragraph text.
  const richedit::RichCharFormat& FormatAt(size_t paragraph, size_t position) {
    const richedit::RichParagraph& p = Doc().paragraphs.at(paragraph);
    for (const richedit::RichRun& r : p.runs) {
      if (position < r.text.size()) return r.format;
      position -= r.text.size();
    }
    return p.runs.back().format;
  }
  static std::vector<std::string> Boxes() {
    std::vector<std::string> out;
    for (const winplat::MessageBoxRecord& r : winplat::GetMessageBoxLog()) out.push_back(r.caption + ": " + r.text);
    winplat::ClearMessageBoxLog();
    return out;
  }

  quvotest::TempDir dir_{"quvo-richctl"};
  COwnerWnd owner_;
  Ctrl ctrl_;
};

// A plain sheet of paragraphs in the editor's fonts and colours (formula colour as colour 2).
inline std::string Sheet(const std::vector<std::string>& paragraphs) {
  std::string rtf =
      "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}"
      "{\\f1\\froman\\fcharset2 Symbol;}}{\\colortbl ;\\red0\\green0\\blue0;\\red7\\green13\\blue255;}"
      "\\pard\\f0\\fs20 ";
  for (size_t i = 0; i < paragraphs.size(); ++i) rtf += paragraphs[i] + (i + 1 < paragraphs.size() ? "\\par " : "");
  return rtf + "}";
}

}  // namespace richctltest
