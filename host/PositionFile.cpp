#include "host/PositionFile.h"

#include <cstdio>
#include <system_error>

#include "platform/win/pathmap.h"

void Say(const std::string& file, const std::string& text) {
  std::fprintf(stderr, "tragon2005: %s: %s\n", file.c_str(), text.c_str());
}

std::string NewerVersionReason(HQXDOC doc, const CProgDB::CProgEntry& entry) {
  const double version = QXDOM_GetDouble(QXDOM_GetRootElement(doc), "version");
  if (version <= entry.progVersion + 1e-9) return std::string();
  char text[160];
  std::snprintf(text, sizeof text, "written by version %.2f of the program, this installation has %.2f", version,
                entry.progVersion);
  return text;
}

bool OpenPositionFile(CProgDB& table, const std::string& file, OpenedPosition& out, std::string* why) {
  out = OpenedPosition();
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
  const CString win = winplat::ToWindowsPath(host.string()).c_str();
  CProgDB::CProgEntry* entry = table.FindEntryForFile(win);
  if (!entry) {
    *why = "not a position file of a program this installation knows";
    return false;
  }
  CString error;
  HQXDOC doc = QXDOM_OpenDocWithError(win, error);
  if (!doc) {
    *why = "cannot be read as a position file: " + std::string(error);
    return false;
  }
  out.host = host;
  out.win = win;
  out.entry = entry;
  out.doc = doc;
  return true;
}
