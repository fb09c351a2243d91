#include "host/NewPosition.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fstream>
#include <sstream>

#include "document/FormulaEvaluation.h"
#include "document/QuvoSubData.h"
#include "framework/DlgQuvoApp.h"
#include "framework/QuvoData.h"
#include "platform/qxdom/qxdom.h"
#include "platform/richedit/RtfReader.h"
#include "platform/richedit/RtfWriter.h"
#include "platform/win/pathmap.h"

namespace {

void Say(const std::string& file, const std::string& text) {
  std::fprintf(stderr, "tragon2005: %s: %s\n", file.c_str(), text.c_str());
}

}  // namespace

std::string SheetAsTheEditorWritesIt(const std::string& rtf) {
  if (!richedit::LooksLikeRtf(rtf)) return std::string();
  richedit::RtfReadStatus status = richedit::RtfReadStatus::kOk;
  const richedit::RichDocument doc = richedit::ReadRtf(rtf, richedit::RichCharFormat(), richedit::kAlignLeft, nullptr,
                                                       richedit::RtfReadLimits(), &status);
  if (status == richedit::RtfReadStatus::kTooLarge) return std::string();
  return richedit::WriteRtf(doc);
}

bool MakeNewPosition(const std::string& position, const std::string& sheet, double version) {
  struct stat st;
  if (::lstat(position.c_str(), &st) == 0) {
    Say(position, "exists already; --new does not overwrite a position");
    return false;
  }
  // Only a file is read: a named pipe would wait for a writer.
  if (::stat(sheet.c_str(), &st) != 0) {
    Say(sheet, std::string("cannot be read: ") + std::strerror(errno));
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    Say(sheet, "cannot be read: not a file");
    return false;
  }
  std::ifstream in(sheet, std::ios::binary);
  std::stringstream bytes;
  if (in) bytes << in.rdbuf();
  if (!in || in.bad()) {
    Say(sheet, std::string("cannot be read: ") + std::strerror(errno ? errno : EIO));
    return false;
  }
  const std::string rtf = SheetAsTheEditorWritesIt(bytes.str());
  if (rtf.empty()) {
    Say(sheet, richedit::LooksLikeRtf(bytes.str()) ? "is too large for a calculation sheet"
                                                     : "is no RTF document (it does not begin with {\\rtf)");
    return false;
  }

  ModuleLoad();
  bool saved = false;
  {
    HQXDOC doc = QXDOM_CreateDoc("");
    CQuvoData data;
    data.m_hDoc = doc;
    data.m_strProgName = "Quvo";
    data.m_dVersion = version;
    data.m_subData.m_rtfText.AppendCopy(rtf.c_str(), static_cast<int>(rtf.size()));
    data.m_subData.m_bIsEmpty = FALSE;
    if (SummariseFormulas(data.m_subData.m_rtfText, kFormulaColor).formulas == 0)
      Say(sheet, "warning: holds no formula (no run of the formula colour RGB(7,13,255) reads as name = "
                 "expression): the new position calculates nothing");
    data.WriteDoc(doc);
    saved = QXDOM_SaveDocAs(doc, winplat::ToWindowsPath(position).c_str());
    QXDOM_CloseDoc(doc);
  }
  ModuleUnload();
  if (!saved) Say(position, "could not be written");
  return saved;
}
