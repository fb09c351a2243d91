#include "host/PositionFile.h"

#include <cstdio>
#include <system_error>

#include "platform/win/codepage.h"
#include "platform/win/errhandlingapi.h"
#include "platform/win/pathmap.h"
#include "platform/win/winplat_files.h"
#include "platform/win/winplat_registry.h"

void Say(const std::string& file, const std::string& text) {
  std::fprintf(stderr, "tragon2005: %s: %s\n", winplat::EscapeControls(file).c_str(),
               winplat::EscapeControls(text).c_str());
}

void ListWritten(const std::string& file) { std::printf("%s\n", winplat::EscapeControls(file).c_str()); }

std::vector<UnreadStartFile> UnreadStartFiles(const CProgDB& table) {
  std::vector<UnreadStartFile> unread;
  const std::string settings = winplat::RegistryReadError(winplat::kEnglish);
  if (!settings.empty()) {
    const std::string file = winplat::RegistryFilePath();
    unread.push_back({file, "cannot be read: " + settings + "; the settings' defaults are used",
                      "Der Einstellungsspeicher " + winplat::ToWindowsPath(file) + " kann nicht gelesen werden: " +
                          winplat::RegistryReadError() + ". Es gelten die Voreinstellungen."});
  }
  for (const winplat::UnreadFile& description : table.GetUnreadDescriptions()) {
    const std::string host = winplat::ToHostPath(description.winPath.c_str());
    unread.push_back({host.empty() ? description.winPath : host,
                      "cannot be read as a program description: " +
                          winplat::UnreadReason(description, winplat::kEnglish) +
                          "; its program is unknown to this installation",
                      "Die Programmbeschreibung " + description.winPath + " kann nicht gelesen werden: " +
                          winplat::UnreadReason(description, 0) + ". Ihr Programm ist dieser Installation unbekannt."});
  }
  return unread;
}

std::string CannotCarryReason(const std::string& file) {
  std::error_code ec;
  const std::string what = winplat::UncarriableCharacter(std::filesystem::absolute(file, ec).string());
  return what.empty() ? what : "cannot be used: the system's file names cannot hold " + what;
}

std::string CannotMakeReason(const std::string& file) {
  std::string why = CannotCarryReason(file);
  if (!why.empty()) return why;
  std::error_code ec;
  if (winplat::CanMakeNewHostFile(std::filesystem::absolute(file, ec).string())) return std::string();
  const DWORD error = GetLastError();
  if (error == ERROR_FILE_EXISTS) return "exists already; --new does not overwrite a position";
  const std::filesystem::path folder = std::filesystem::path(file).parent_path();
  const std::string shown = folder.empty() ? std::string(".") : folder.string();
  if (error == ERROR_PATH_NOT_FOUND || error == ERROR_DIRECTORY) {
    if (std::filesystem::exists(folder, ec) && !std::filesystem::is_directory(folder, ec))
      return "cannot be made: " + shown + " is no folder";
    return "cannot be made: the folder " + shown + " does not exist";
  }
  return "cannot be made: " + winplat::Cp1252ToUtf8(winplat::SystemErrorText(error, winplat::kEnglish));
}

std::string NewerVersionReason(HQXDOC doc, const CProgDB::CProgEntry& entry) {
  const double version = QXDOM_GetDouble(QXDOM_GetRootElement(doc), "version");
  if (version <= entry.progVersion + 1e-9) return std::string();
  char text[160];
  std::snprintf(text, sizeof text, "written by version %.2f of the program, this installation has %.2f", version,
                entry.progVersion);
  return text;
}

namespace {

// For a sheet given where a position belongs: how to make a position of it.
std::string SheetHint(const std::filesystem::path& host, const std::string& file) {
  if (!winplat::EqualsNoCaseCp1252(host.extension().string(), ".rtf")) return std::string();
  return "; a sheet becomes a position with --new NAME.qxx --from " + file;
}

}  // namespace

bool OpenPositionFile(CProgDB& table, const std::string& file, OpenedPosition& out, std::string* why) {
  out = OpenedPosition();
  *why = CannotCarryReason(file);
  if (!why->empty()) return false;
  std::error_code ec;
  const std::filesystem::path host = std::filesystem::absolute(file, ec);
  if (ec || !std::filesystem::exists(host, ec)) {
    *why = "no such file";
    return false;
  }
  if (!std::filesystem::is_regular_file(host, ec)) {
    *why = "not a file";
    return false;
  }
  // A file that cannot be read (no permission, too large for a position, reading longer than its size says as
  // files of /proc do) is said as such before its head is looked at.
  const DWORD error = winplat::CheckWholeHostFile(host.string(), winplat::FileKind::kPosition) ? ERROR_SUCCESS
                                                                                              : GetLastError();
  if (error != ERROR_SUCCESS) {
    *why = "cannot be read as a position file: " +
           winplat::ReadFailureReason(winplat::FileKind::kPosition, error, winplat::kEnglish) + SheetHint(host, file);
    return false;
  }
  const CString win = winplat::BindHostPath(host.string()).c_str();
  CProgDB::CProgEntry* entry = table.FindEntryForFile(win);
  if (!entry) {
    *why = "not a position file of a program this installation knows" + SheetHint(host, file);
    return false;
  }
  CString failure;
  HQXDOC doc = QXDOM_OpenDocWithError(win, failure, winplat::FileKind::kPosition, winplat::kEnglish);
  if (!doc) {
    *why = "cannot be read as a position file: " + std::string(failure);
    *why += SheetHint(host, file);
    return false;
  }
  out.host = host;
  out.win = win;
  out.entry = entry;
  out.doc = doc;
  return true;
}
