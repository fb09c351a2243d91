#include "framework/PosIdentify.h"

#include <unzip.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "env/FileSystem.h"
#include "framework/PosConverter.h"
#include "framework/ProgDB.h"
#include "platform/win/winplat_files.h"

namespace {

constexpr int kHeadBytes = 128;        // read from a position file
constexpr int kHeadText = 127;         // of which this many are searched
constexpr int kClassicHeaderBytes = 88;
constexpr int kMemberNameBytes = 512;
constexpr int kMemberTextBytes = 8192;

// Reads up to maxBytes from the start of a file as text that ends at the first NUL. FALSE when the file
// cannot be read or yields no bytes.
BOOL ReadFileStart(LPCTSTR path, UINT maxBytes, CString& text) {
  std::string bytes;
  if (!path || !winplat::ReadFileHead(path, bytes, maxBytes) || bytes.empty()) return FALSE;
  text = CString(bytes.c_str());
  return TRUE;
}

// The zip reader's file functions over an archive held in memory (the functions' opaque pointer is the
// std::string of the bytes); read only.
struct ArchiveStream {
  const std::string* bytes;
  ZPOS64_T pos;
};

voidpf ZCALLBACK OpenArchiveStream(voidpf opaque, const void* /*name*/, int mode) {
  if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ) return nullptr;
  return new ArchiveStream{static_cast<const std::string*>(opaque), 0};
}

uLong ZCALLBACK ReadArchiveStream(voidpf /*opaque*/, voidpf stream, void* buf, uLong size) {
  auto* s = static_cast<ArchiveStream*>(stream);
  const ZPOS64_T length = s->bytes->size();
  if (s->pos >= length) return 0;
  const uLong n = static_cast<uLong>(std::min<ZPOS64_T>(size, length - s->pos));
  std::memcpy(buf, s->bytes->data() + s->pos, n);
  s->pos += n;
  return n;
}

uLong ZCALLBACK WriteArchiveStream(voidpf, voidpf, const void*, uLong) { return 0; }

ZPOS64_T ZCALLBACK TellArchiveStream(voidpf /*opaque*/, voidpf stream) {
  return static_cast<ArchiveStream*>(stream)->pos;
}

// As fseeko: a position past the end is allowed (reads there give nothing), one beyond the range of off_t
// is not.
long ZCALLBACK SeekArchiveStream(voidpf /*opaque*/, voidpf stream, ZPOS64_T offset, int origin) {
  auto* s = static_cast<ArchiveStream*>(stream);
  ZPOS64_T base = 0;
  switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET: base = 0; break;
    case ZLIB_FILEFUNC_SEEK_CUR: base = s->pos; break;
    case ZLIB_FILEFUNC_SEEK_END: base = s->bytes->size(); break;
    default: return -1;
  }
  constexpr ZPOS64_T kMaxPos = static_cast<ZPOS64_T>(INT64_MAX);
  if (base > kMaxPos || offset > kMaxPos - base) return -1;
  s->pos = base + offset;
  return 0;
}

int ZCALLBACK CloseArchiveStream(voidpf /*opaque*/, voidpf stream) {
  delete static_cast<ArchiveStream*>(stream);
  return 0;
}

int ZCALLBACK ArchiveStreamError(voidpf, voidpf) { return 0; }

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
  std::string bytes;
  if (!path || !winplat::ReadWholeFile(path, winplat::FileKind::kArchive, bytes)) return 0;
  zlib_filefunc64_def io{};
  io.zopen64_file = OpenArchiveStream;
  io.zread_file = ReadArchiveStream;
  io.zwrite_file = WriteArchiveStream;
  io.ztell64_file = TellArchiveStream;
  io.zseek64_file = SeekArchiveStream;
  io.zclose_file = CloseArchiveStream;
  io.zerror_file = ArchiveStreamError;
  io.opaque = &bytes;
  unzFile zip = unzOpen2_64(path, &io);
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
