#include "framework/PosIdentify.h"

#include <unzip.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "env/FileSystem.h"
#include "framework/PosConverter.h"
#include "framework/ProgDB.h"
#include "platform/win/pathmap.h"

namespace {

constexpr int kHeadBytes = 128;        // read from a position file
constexpr int kHeadText = 127;         // of which this many are searched
constexpr int kClassicHeaderBytes = 88;
constexpr int kMemberNameBytes = 512;
constexpr int kMemberTextBytes = 8192;

// Reads up to maxBytes from the start of a file, sharing reading and writing with others, as text that ends at
// the first NUL. FALSE when the file cannot be opened or yields no bytes.
BOOL ReadFileStart(LPCTSTR path, UINT maxBytes, CString& text) {
  CFile file;
  if (!path || !file.Open(path, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary)) return FALSE;
  std::string buffer(maxBytes, '\0');
  UINT got = 0;
  try {
    got = file.Read(buffer.data(), maxBytes);
    file.Close();
  } catch (CException* e) {
    e->Delete();
    file.Abort();
    return FALSE;
  }
  if (got == 0) return FALSE;
  buffer.resize(got > maxBytes ? maxBytes : got);
  text = CString(buffer.c_str());
  return TRUE;
}

// Reads the "ModuleType" number of the member the archive stands on; 0 when it cannot be read.
int ReadMemberModuleType(unzFile zip) {
  if (unzOpenCurrentFile(zip) != UNZ_OK) return 0;
  std::string buffer(kMemberTextBytes + 1, '\0');
  const int got = unzReadCurrentFile(zip, buffer.data(), kMemberTextBytes);
  unzCloseCurrentFile(zip);
  if (got <= 0) return 0;
  buffer[static_cast<size_t>(got)] = '\0';

  const char* text = buffer.c_str();
  const char* found = strstr(text, "ModuleType");
  if (!found) return 0;
  // The number stands after ModuleType=" and has at most three digits.
  const size_t start = static_cast<size_t>(found - text) + 12;
  const size_t length = strlen(text);
  if (start >= length) return 0;
  char digits[4] = {};
  strncpy(digits, text + start, 3);
  int type = 0;
  if (sscanf(digits, "%d", &type) != 1) return 0;
  return type;
}

}  // namespace

CString ExtractQuotedAttr(const CString& text, LPCTSTR name) {
  if (!name || !*name) return CString();
  const int at = text.Find(name);
  if (at < 0) return CString();
  const int start = at + static_cast<int>(strlen(name)) + 2;
  if (start > text.GetLength()) return CString();
  const int end = text.Find('"', start);
  if (end < 0) return CString();
  return text.Mid(start, end - start);
}

BOOL ReadPosFileHead(LPCTSTR path, CString& progCode, CString& moduleCode, CString* version) {
  CString head;
  if (!ReadFileStart(path, kHeadBytes, head)) return 1;
  head = head.Left(kHeadText);
  progCode = ExtractQuotedAttr(head, "progname");
  moduleCode = ExtractQuotedAttr(head, "modulename");
  if (version) {
    const int root = head.Find("root");
    *version = root < 0 ? CString() : ExtractQuotedAttr(head.Mid(root), "version");
  }
  return 1;
}

CString ReadClassicProgName(LPCTSTR path) {
  CString header;
  if (!ReadFileStart(path, kClassicHeaderBytes, header)) return CString();
  const int lineEnd = header.Find('\n');
  if (lineEnd >= 0) header = header.Left(lineEnd);

  CString name;
  const int apostrophe = header.Find('\'');
  const int hyphen = header.Find('-');
  if (apostrophe >= 0) {
    name = header.Mid(apostrophe + 1, 7);
  } else if (hyphen >= 0) {
    const int start = hyphen >= 2 ? hyphen - 2 : 0;
    name = header.Mid(start, 7);
  } else if (header.Find("TAVI") >= 0) {
    name = "QX-TAVI";
  }

  static const char* const suffixes[][2] = {
      {"ZAMS", "QX-ZAKE/MS"}, {"DRBT", "QX-DREL/BT"}, {"DRCH", "QX-DREL/CH"}, {"DRSC", "QX-DREL/SC"},
      {"PAUD", "QX-PAXO/UD"}, {"PAZ2", "QX-PAXO/Z2"}, {"YOSK", "QX-ZAKE/KR"},
  };
  for (const auto& suffix : suffixes)
    if (name.Right(4).CompareNoCase(suffix[0]) == 0) name = suffix[1];
  return name;
}

int ReadArchiveModuleType(LPCTSTR path) {
  if (!path) return 0;
  const std::string hostPath = winplat::ToHostPath(path);
  unzFile zip = unzOpen64(hostPath.c_str());
  if (!zip) return 0;
  int type = 0;
  unz_global_info64 global;
  if (unzGetGlobalInfo64(zip, &global) == UNZ_OK) {
    for (int rc = unzGoToFirstFile(zip); rc == UNZ_OK; rc = unzGoToNextFile(zip)) {
      char name[kMemberNameBytes + 1] = {};
      unz_file_info64 info;
      if (unzGetCurrentFileInfo64(zip, &info, name, kMemberNameBytes, nullptr, 0, nullptr, 0) != UNZ_OK) continue;
      name[kMemberNameBytes] = '\0';
      if (strlen(name) < 10 || strncmp(name, "Ubim", 4) != 0) continue;
      type = ReadMemberModuleType(zip);
      break;
    }
  }
  unzClose(zip);
  return type;
}

CString GetArchiveProgCode(int moduleType) {
  switch (moduleType) {
    case 100: return "_ULV100";
    case 101: return "_ULV101";
    case 102: return "_ULV102";
    case 200: return "_ULV200";
    case 600: return "_ULV600";
    case 650: return "_ULV650";
    default: return CString();
  }
}

CProgDB::CProgEntry* CProgDB::FindEntryForFile(LPCTSTR path) {
  if (!path) return nullptr;
  const CString ext = "." + GetFileExtension(path);
  CString progCode;
  CString moduleCode;
  if (ext == ".qxx") {
    CString version;
    ReadPosFileHead(path, progCode, moduleCode, &version);
    if (modularMode) {
      CPosConverter* converter = GetPosConverter();
      if (converter && converter->Convert(path, progCode, moduleCode, version))
        ReadPosFileHead(path, progCode, moduleCode, nullptr);
    }
  } else if (ext == ".qx1") {
    progCode = ReadClassicProgName(path);
    if (progCode.Left(3) == "QX-") progCode = progCode.Mid(3);
    moduleCode = "classic";
  } else if (ext == ".rtf") {
    progCode = "PLUMEN";
  } else if (ext == ".ulvx") {
    progCode = GetArchiveProgCode(ReadArchiveModuleType(path));
  }

  if (ext != ".ulvx") {
    for (POSITION pos = GetStartPosition(); pos;) {
      CProgEntry* entry = nullptr;
      GetNextEntry(pos, entry);
      if (entry && entry->progType == PROGTYPE_PLUGIN && entry->plugInExt.CompareNoCase(ext) == 0)
        progCode = entry->shortProgName;
    }
  }
  return FindEntry(progCode, moduleCode);
}
