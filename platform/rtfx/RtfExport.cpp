// The process-wide export of the RTF export library (ordinals 22, 26, 1, 3, 18, 7, 11, 12, 14, 9, 2) and
// its extras: the template, the body tables, pictures with their result.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/rtfx/detail/RtfDocument.h"
#include "platform/rtfx/detail/RtfHeader.h"
#include "platform/rtfx/detail/RtfPicture.h"
#include "platform/rtfx/detail/StoredTexts.h"
#include "platform/rtfx/rtfx.h"
#include "platform/win/windows.h"
#include "platform/win/winplat_files.h"

namespace {

// One state for the whole process. Every entry point that reads or changes it holds the mutex.
struct ExportState {
  std::mutex mutex;
  std::string pendingPath;  // named by ordinal 26
  std::string path;         // of the open document
  std::unique_ptr<rtfx::HeaderTables> bodyTables;  // given for the next document
  std::unique_ptr<rtfx::CRtfDocument> doc;
  winplat::UnreadFile templateNotRead;  // of the last StartDocument
};

ExportState& State() {
  static ExportState state;
  return state;
}

std::string WithoutTrailingBackslash(std::string folder) {
  if (!folder.empty() && folder.back() == '\\') folder.pop_back();
  return folder;
}

// The text before the final backslash; a bare drive ("C:") stays; empty otherwise.
std::string ParentFolder(const std::string& path) {
  // "C:\A\b.exe" gives "C:\A", "C:\b.exe" gives "C:", "C:" stays "C:", and "b.exe" gives "".
  const size_t slash = path.rfind('\\');
  if (slash != std::string::npos) return path.substr(0, slash);
  if (path.size() == 2 && path[1] == ':') return path;
  return {};
}

bool IsFolder(const std::string& path) {
  const DWORD attributes = GetFileAttributes(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The template the suite's settings use while no "Vorlage" is stored: "Standard Vorlage.rtf" in the data
// folder, which is the common application data + "\orvan" when that folder exists, else the installation
// root (the parent of the host program's folder).
std::string DefaultTemplatePath() {
  std::string dataFolder;
  char common[MAX_PATH + 1] = {0};
  // The explicit terminator guards against a result that fills the buffer.
  if (!FAILED(SHGetFolderPath(nullptr, CSIDL_COMMON_APPDATA, nullptr, 0, common))) {
    common[MAX_PATH] = '\0';
    dataFolder = WithoutTrailingBackslash(common);
    // Folders of four characters or fewer get no subfolder and are checked as they are.
    if (dataFolder.size() > 4) dataFolder += "\\orvan";
    if (!IsFolder(dataFolder)) dataFolder.clear();
  }
  if (dataFolder.empty()) {
    std::vector<char> module(32768, '\0');
    const DWORD length = GetModuleFileName(nullptr, module.data(), static_cast<DWORD>(module.size()));
    // A length of 0 is a failure, and one that reaches the buffer's end may be truncated. Both
    // give an empty path, so no template is read.
    if (length == 0 || length >= module.size() - 1) return {};
    // Two steps up from the program file: "D:\App\bin\host.exe" gives "D:\App".
    dataFolder = ParentFolder(ParentFolder(std::string(module.data(), length)));
  }
  return dataFolder + "\\Standard Vorlage.rtf";
}

// Reads a template; false when it cannot be read or is no RTF document. *notRead, when given, names a template
// that is there but cannot be read.
bool ReadTemplate(const std::string& templatePath, rtfx::TemplateDocument& tmpl,
                  winplat::UnreadFile* notRead = nullptr) {
  // Cleared first, so a report from an earlier read never survives a later one.
  if (notRead) *notRead = winplat::UnreadFile();
  std::string rtf;
  if (templatePath.empty()) return false;
  if (!winplat::ReadWholeFile(templatePath.c_str(), winplat::FileKind::kTemplate, rtf)) {
    const DWORD error = GetLastError();
    // A missing file or folder is not reported; any other error is recorded with its reason.
    if (notRead && error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND)
      *notRead = {templatePath, winplat::ReadFailureReason(winplat::FileKind::kTemplate, error),
                  winplat::FileKind::kTemplate, error};
    return false;
  }
  // ParseTemplate decides whether the bytes are an RTF template.
  return rtfx::ParseTemplate(rtf, tmpl);
}

std::string PictureMessage(rtfx::PictureResult result, const std::string& file, const std::string& format) {
  switch (result) {
    case rtfx::PictureResult::kEmbedded: return {};
    case rtfx::PictureResult::kNoDocument: return "Das Bild \"" + file + "\" kann nicht ausgegeben werden: kein Dokument geöffnet.";
    case rtfx::PictureResult::kFileNotRead: return "Die Bilddatei \"" + file + "\" kann nicht gelesen werden.";
    case rtfx::PictureResult::kNotEmbeddable:
      return "Das Bild \"" + file + "\" kann nicht eingebettet werden (Format: " + format + ").";
  }
  // Reached only for a result the switch does not name.
  return {};
}

}  // namespace

namespace rtfx {

std::string TemplatePath() {
  std::string path;
  // A stored path takes precedence over the default.
  if (!ReadStoredText("Vorlage", path)) path = DefaultTemplatePath();
  return path;
}

winplat::UnreadFile LastTemplateNotRead() {
  ExportState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.templateNotRead;
}

bool ReadTemplateTables(const std::string& templatePath, HeaderTables& tables) {
  TemplateDocument tmpl;
  const bool read = ReadTemplate(templatePath, tmpl);
  // Only the tables of a header built from default options are kept. Without a readable template
  // they come from the header's defaults.
  tables = ComposeHeader(DocumentOptions(), read ? &tmpl : nullptr, nullptr).tables;
  return read;
}

BOOL SetBodyTables(const HeaderTables& tables) {
  ExportState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  // Refused while a document is open. The tables are consumed by the next RTFX_StartDocument.
  if (s.doc) return FALSE;
  s.bodyTables = std::make_unique<HeaderTables>(tables);
  return TRUE;
}

PictureResult AppendPicture(LPCSTR file, double width, double height, std::string* message) {
  ExportState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  const std::string name = file ? file : "";
  std::string bytes, pict;
  PictureResult result = PictureResult::kEmbedded;
  // An empty or null file name is reported as kNoDocument too.
  if (!s.doc || name.empty()) {
    result = PictureResult::kNoDocument;
  } else if (!winplat::ReadWholeFile(file, winplat::FileKind::kPicture, bytes)) {
    result = PictureResult::kFileNotRead;
  } else if ((pict = MakePictGroup(bytes, width, height)).empty()) {
    result = PictureResult::kNotEmbeddable;
  } else {
    s.doc->AppendPictGroup(pict);
  }
  if (message)
    *message = PictureMessage(result, name, result == PictureResult::kNotEmbeddable ? UnsupportedFormatName(bytes) : "");
  return result;
}

BOOL AppendRtf(std::string_view rtf) {
  ExportState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (!s.doc) return FALSE;
  s.doc->AppendRtf(rtf);
  return TRUE;
}

}  // namespace rtfx

// Drops any open document without writing it, along with the pending path, body tables and
// template report.
BOOL RTFX_BeginExport() {
  ExportState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.doc.reset();
  s.path.clear();
  s.pendingPath.clear();
  s.bodyTables.reset();
  s.templateNotRead = winplat::UnreadFile();
  return TRUE;
}

BOOL RTFX_SetOutputFile(LPCSTR path) {
  ExportState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  // The output file can only be named while no document is open.
  if (s.doc || path == nullptr || *path == '\0') return FALSE;
  s.pendingPath = path;
  return TRUE;
}

BOOL RTFX_StartDocument(LPCSTR path, int /*nReserved1*/, int /*nReserved2*/, int nFirstPage, LPCSTR options,
                        int cbOptions) {
  ExportState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  // A path given here wins over one named earlier with RTFX_SetOutputFile.
  std::string target = (path != nullptr && *path != '\0') ? std::string(path) : s.pendingPath;
  if (target.empty()) return FALSE;
  rtfx::DocumentOptions opts = rtfx::ParseOptions(options, cbOptions);
  opts.firstPage = nFirstPage;
  // Each line is pushed whether or not it was read, so there are always five customer lines,
  // Customer0 to Customer4.
  for (int i = 0; i < 5; ++i) {
    std::string line;
    rtfx::ReadStoredText("Customer" + std::to_string(i), line);
    opts.customerLines.push_back(line);
  }
  rtfx::TemplateDocument tmpl;
  // An unreadable template does not stop the document; it is only recorded for
  // LastTemplateNotRead.
  const bool haveTemplate = ReadTemplate(rtfx::TemplatePath(), tmpl, &s.templateNotRead);
  s.doc = std::make_unique<rtfx::CRtfDocument>(
      rtfx::ComposeHeader(opts, haveTemplate ? &tmpl : nullptr, s.bodyTables.get()));
  s.path = std::move(target);
  s.pendingPath.clear();
  // The pending path and body tables are used up by this document.
  s.bodyTables.reset();
  return TRUE;
}

BOOL RTFX_AppendRtf(LPCSTR rtf) {
  if (rtf == nullptr) return FALSE;
  // No lock here: rtfx::AppendRtf takes the non-recursive mutex itself, and taking it twice would
  // deadlock.
  return rtfx::AppendRtf(rtf);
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
  // Only an embedded picture counts as success; no message is requested.
  return rtfx::AppendPicture(file, dWidth, dHeight) == rtfx::PictureResult::kEmbedded ? TRUE : FALSE;
}

BOOL RTFX_Finish(int /*nReserved*/) {
  ExportState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (!s.doc) return FALSE;
  const std::string rtf = s.doc->Finish();
  // The document is dropped before writing, so a failed write still ends the export.
  s.doc.reset();
  const std::string path = std::move(s.path);
  // Cleared explicitly because a moved-from string is left in an unspecified state.
  s.path.clear();
  return winplat::WriteOutputFile(path.c_str(), rtf) ? TRUE : FALSE;
}
