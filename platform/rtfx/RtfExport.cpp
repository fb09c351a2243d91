// The process-wide export of the RTF export library (ordinals 22, 26, 1, 3, 18, 7, 11, 12, 14, 9, 2).
#include <memory>
#include <mutex>
#include <string>

#include "platform/rtfx/RtfDocument.h"
#include "platform/rtfx/RtfFiles.h"
#include "platform/rtfx/RtfPicture.h"
#include "platform/rtfx/StoredTexts.h"
#include "platform/rtfx/rtfx.h"

namespace {

struct ExportState {
  std::mutex mutex;
  std::string pendingPath;  // named by ordinal 26
  std::string path;         // of the open document
  std::unique_ptr<rtfx::CRtfDocument> doc;
};

ExportState& State() {
  static ExportState state;
  return state;
}

// Header tables of the template named by the stored text "Vorlage", when it can be read.
rtfx::HeaderTables TemplateTables() {
  std::string templatePath, rtf;
  if (!rtfx::ReadStoredText("Vorlage", templatePath) || templatePath.empty()) return {};
  if (!rtfx::ReadWholeFile(templatePath.c_str(), rtf)) return {};
  return rtfx::ReadHeaderTables(rtf);
}

}  // namespace

BOOL RTFX_BeginExport() {
  ExportState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.doc.reset();
  s.path.clear();
  s.pendingPath.clear();
  return TRUE;
}

BOOL RTFX_SetOutputFile(LPCSTR path) {
  ExportState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (s.doc || path == nullptr || *path == '\0') return FALSE;
  s.pendingPath = path;
  return TRUE;
}

BOOL RTFX_StartDocument(LPCSTR path, int /*nReserved1*/, int /*nReserved2*/, int nFirstPage, LPCSTR options,
                        int cbOptions) {
  ExportState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  std::string target = (path != nullptr && *path != '\0') ? std::string(path) : s.pendingPath;
  if (target.empty()) return FALSE;
  rtfx::DocumentOptions opts = rtfx::ParseOptions(options, cbOptions);
  opts.firstPage = nFirstPage;
  for (int i = 0; i < 5; ++i) {
    std::string line;
    rtfx::ReadStoredText("Customer" + std::to_string(i), line);
    opts.customerLines.push_back(line);
  }
  s.doc = std::make_unique<rtfx::CRtfDocument>(opts, TemplateTables());
  s.path = std::move(target);
  s.pendingPath.clear();
  return TRUE;
}

BOOL RTFX_AppendRtf(LPCSTR rtf) {
  ExportState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (!s.doc || rtf == nullptr) return FALSE;
  s.doc->AppendRtf(rtf);
  return TRUE;
}

BOOL RTFX_AppendText(LPCSTR rtf) {
  ExportState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (!s.doc || rtf == nullptr) return FALSE;
  s.doc->AppendText(rtf);
  return TRUE;
}

BOOL RTFX_AppendTitledText(int nStyle, LPCSTR rtf) {
  ExportState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (!s.doc || rtf == nullptr) return FALSE;
  s.doc->AppendTitledText(nStyle, rtf);
  return TRUE;
}

BOOL RTFX_StartTable(int nColumns, const double* pWidthsCm) {
  ExportState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (!s.doc) return FALSE;
  return s.doc->StartTable(nColumns, pWidthsCm) ? TRUE : FALSE;
}

BOOL RTFX_BeginTableBody(int /*nReserved*/) {
  ExportState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (!s.doc) return FALSE;
  return s.doc->BeginTableBody() ? TRUE : FALSE;
}

BOOL RTFX_EndTable() {
  ExportState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (!s.doc) return FALSE;
  s.doc->EndTable();
  return TRUE;
}

BOOL RTFX_AppendPicture(LPCSTR file, int /*nReserved*/, double dWidth, double dHeight) {
  ExportState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (!s.doc || file == nullptr) return FALSE;
  std::string bytes;
  if (!rtfx::ReadWholeFile(file, bytes)) return FALSE;
  const std::string pict = rtfx::MakePictGroup(bytes, dWidth, dHeight);
  if (pict.empty()) return FALSE;
  s.doc->AppendPictGroup(pict);
  return TRUE;
}

BOOL RTFX_Finish(int /*nReserved*/) {
  ExportState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (!s.doc) return FALSE;
  const std::string rtf = s.doc->Finish();
  s.doc.reset();
  const std::string path = std::move(s.path);
  s.path.clear();
  return rtfx::WriteFileReplacing(path.c_str(), rtf) ? TRUE : FALSE;
}
