#include "framework/PosConverter.h"

#include "env/FileSystem.h"
#include "env/Folders.h"
#include "env/GlobalUtilities.h"
#include "platform/win/windows.h"
#include "platform/win/winplat_numbers.h"

namespace {

// What the document store gives for an absent value: not 0, not 1, not any listed code.
constexpr int kAbsent = -999999;

// The converter GetPosConverter gives (the module's own while it is loaded, or one a test sets).
CPosConverter* g_activePosConverter = nullptr;

int ReadInt(HQXDOC doc, LPCTSTR path, LPCTSTR name) {
  return QXDOM_GetIntByPath(doc, path, name, kAbsent);
}

void SetModuleCode(HQXELEM root, LPCTSTR code) {
  QXDOM_SetString(root, "modulename", code);
}

// The rules that end in a new module code, the file then to be written; the modular ones also set
// "bModularisieren".
BOOL Recode(HQXELEM root, LPCTSTR code) {
  SetModuleCode(root, code);
  return TRUE;
}

BOOL RecodeModular(HQXELEM root, LPCTSTR code) {
  CPosConverter::CDocConverter::SetModular(root);
  return Recode(root, code);
}

// The code of a value in a table of {value, code}; empty for other values.
struct Code {
  int value;
  const char* code;
};
template <size_t N>
const char* CodeOf(int value, const Code (&table)[N]) {
  for (const Code& c : table)
    if (c.value == value) return c.code;
  return "";
}

// The folder part of a path with its final backslash; "." for a bare name.
CString FolderOf(const CString& path) {
  const int slash = path.ReverseFind('\\');
  return slash < 0 ? CString(".") : path.Left(slash + 1);
}

// Saves the document into a new file of a unique name in the folder; the file's path, or empty when that
// fails. The reserved name is freed first so that the store creates the file as any new document.
CString SaveToNewFile(HQXDOC doc, const CString& folder) {
  char tempPath[MAX_PATH + 1] = {};
  if (!GetTempFileName(folder, "qxc", 0, tempPath)) return CString();
  tempPath[MAX_PATH] = '\0';
  if (!DeleteFile(tempPath) || !QXDOM_SaveDocAs(doc, tempPath)) {
    DeleteFile(tempPath);
    return CString();
  }
  return CString(tempPath);
}

// Moves a finished file to its place; replacing an existing file only when asked. The moved file is gone from
// its old name on success, and deleted on failure.
BOOL PlaceFile(const CString& from, const CString& to, BOOL replace) {
  if (MoveFileEx(from, to, replace ? MOVEFILE_REPLACE_EXISTING : 0)) return TRUE;
  DeleteFile(from);
  return FALSE;
}

// Writes the document over the file it was opened from. The store replaces a file whole (never half
// written), keeps its permissions and links, and refuses a read-only one.
BOOL ReplaceFileWithDoc(HQXDOC doc) {
  return QXDOM_SaveDoc(doc);
}

// The path with a text put before its final extension: "C:\p\P1.qxx" -> "C:\p\P1 (konsole).qxx". Only the
// file name's extension, in any case: replacing every ".qxx" would save "P1.QXX" over itself (then delete it)
// or move parts into a folder "x.qxx" that does not exist.
CString InsertBeforeExtension(const CString& path, LPCTSTR text) {
  const int slash = path.ReverseFind('\\');
  const int dot = path.ReverseFind('.');
  if (dot <= slash + 1) return path + text;
  return path.Left(dot) + text + path.Mid(dot);
}

// A library "Name.dll" of the suite is installed here as "libName.so"; either name counts.
BOOL LibraryExists(const CString& dllPath) {
  if (FileExistsByOpen(dllPath)) return TRUE;
  const int slash = dllPath.ReverseFind('\\');
  const int len = dllPath.GetLength();
  if (len - slash - 1 <= 4 || dllPath.Right(4).CompareNoCase(".dll") != 0) return FALSE;
  return FileExistsByOpen(dllPath.Left(slash + 1) + "lib" + dllPath.Mid(slash + 1, len - 4 - slash - 1) + ".so");
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Base and document converters

void CPosConverter::CBaseConverter::Convert(LPCTSTR /*path*/) {}

void CPosConverter::CDocConverter::Convert(LPCTSTR path) {
  if (!path) return;
  HQXDOC doc = QXDOM_OpenDoc(path);
  if (!doc) return;
  if (HQXELEM root = QXDOM_GetRootElement(doc)) {
    if (Rewrite(doc, root)) ReplaceFileWithDoc(doc);
  }
  QXDOM_CloseDoc(doc);
}

void CPosConverter::CDocConverter::SetModular(HQXELEM root) {
  if (HQXELEM info = QXDOM_FindFirstChild(root, "info")) QXDOM_SetInt(info, "bModularisieren", 1);
}

void CPosConverter::CDocConverter::SetNormNine(HQXELEM root) {
  HQXELEM info = QXDOM_FindFirstChild(root, "info");
  if (!info) return;
  const int norm = QXDOM_GetInt(info, "norm");
  if (norm != 9 && norm != 10) QXDOM_SetInt(info, "norm", 9);
}

// ---------------------------------------------------------------------------------------------------------
// The rules

BOOL CPosConverter::CDrelPaxoSTConverter::Rewrite(HQXDOC, HQXELEM root) {
  return Recode(root, "S2");
}

BOOL CPosConverter::CZakeConverter::Rewrite(HQXDOC doc, HQXELEM root) {
  static const Code codes[] = {{0, "G3"}, {1, "G4"}, {2, "G2"}, {3, "G1"}};
  return Recode(root, CodeOf(ReadInt(doc, "input\\geom", "form"), codes));
}

BOOL CPosConverter::CZakeKRConverter::Rewrite(HQXDOC, HQXELEM root) {
  return Recode(root, "G5");
}

BOOL CPosConverter::CZakeMSConverter::Rewrite(HQXDOC, HQXELEM root) {
  return Recode(root, "G6");
}

BOOL CPosConverter::CGimbConverter::Rewrite(HQXDOC doc, HQXELEM root) {
  static const Code codes[] = {{0, "G7"}, {1, "G9"}, {2, "G8"}};
  QXDOM_SetString(root, "progname", "ZAKE");
  return Recode(root, CodeOf(ReadInt(doc, "input\\steu", "system"), codes));
}

BOOL CPosConverter::CJupeConverter::Rewrite(HQXDOC doc, HQXELEM root) {
  static const Code codes[] = {{3, "G2"}, {0, "G1"}, {1, "G1"}, {2, "G1"}, {4, "G1"}};
  return Recode(root, CodeOf(ReadInt(doc, "input\\steu", "berart"), codes));
}

BOOL CPosConverter::CUmbaConverter::Rewrite(HQXDOC, HQXELEM root) {
  return Recode(root, "B1");
}

BOOL CPosConverter::CVelm88Converter::Rewrite(HQXDOC doc, HQXELEM root) {
  static const Code codes[] = {{0, "H4"}, {1, "H2"}, {2, "H3"}, {3, "H1"}, {4, "H1"}, {5, "H5"}, {6, "H6"}};
  QXDOM_SetString(root, "progname", "VELM1988");
  if (HQXELEM info = QXDOM_FindFirstChild(root, "info")) QXDOM_SetInt(info, "norm", 5);
  return Recode(root, CodeOf(ReadInt(doc, "input\\steu", "dachtyp"), codes));
}

BOOL CPosConverter::CVelmConverter::Rewrite(HQXDOC doc, HQXELEM root) {
  if (!LibraryExists(GetInstallRoot() + "\\prog\\DlgVelm1988.dll")) return FALSE;
  const int norm = ReadInt(doc, "info", "norm");
  if (norm == 3 || norm == 4 || norm == 5 || norm == 32) return FALSE;
  return CVelm88Converter::Rewrite(doc, root);
}

BOOL CPosConverter::CHexuConverter::Rewrite(HQXDOC doc, HQXELEM root) {
  const BOOL console = ReadInt(doc, "input\\geom", "mitkonsole") != 0;
  const BOOL beam = ReadInt(doc, "input\\geom", "mitbalken") != 0;
  if (console && !beam) SetModuleCode(root, "B1");
  if (beam && !console) SetModuleCode(root, "B2");
  return TRUE;
}

void CPosConverter::CHexuConverter::Convert(LPCTSTR pathText) {
  if (!pathText) return;
  const CString path(pathText);
  HQXDOC doc = QXDOM_OpenDoc(path);
  if (!doc) return;
  HQXELEM root = QXDOM_GetRootElement(doc);
  if (!root) {
    QXDOM_CloseDoc(doc);
    return;
  }
  const BOOL split = ReadInt(doc, "input\\geom", "mitkonsole") != 0 && ReadInt(doc, "input\\geom", "mitbalken") != 0;
  if (!split) {
    if (Rewrite(doc, root)) ReplaceFileWithDoc(doc);
    QXDOM_CloseDoc(doc);
    return;
  }

  // Both parts: two new positions beside the original. Positions already under the new names are never
  // overwritten, and the original goes only when both new files are in place.
  const CString folder = FolderOf(path);
  const CString consolePath = InsertBeforeExtension(path, " (konsole)");
  const CString beamPath = InsertBeforeExtension(path, " (balken)");
  if (CFileSystem::FileExists(consolePath) || CFileSystem::FileExists(beamPath)) {
    QXDOM_CloseDoc(doc);
    return;
  }
  SetModuleCode(root, "B1");
  const CString consoleTemp = SaveToNewFile(doc, folder);
  SetModuleCode(root, "B2");
  const CString beamTemp = SaveToNewFile(doc, folder);
  QXDOM_CloseDoc(doc);

  if (consoleTemp.IsEmpty() || beamTemp.IsEmpty()) {
    if (!consoleTemp.IsEmpty()) DeleteFile(consoleTemp);
    if (!beamTemp.IsEmpty()) DeleteFile(beamTemp);
    return;
  }
  if (!PlaceFile(consoleTemp, consolePath, FALSE)) {
    DeleteFile(beamTemp);
    return;
  }
  if (!PlaceFile(beamTemp, beamPath, FALSE)) {
    DeleteFile(consolePath);
    return;
  }
  DeleteFile(path);
}

BOOL CPosConverter::CFeskConverter::Rewrite(HQXDOC doc, HQXELEM root) {
  static const Code codes[] = {{0, "M2"}, {1, "M1"}};
  return Recode(root, CodeOf(ReadInt(doc, "input\\nago", "vereinfacht"), codes));
}

BOOL CPosConverter::CPaxoSBConverter::Rewrite(HQXDOC, HQXELEM root) {
  return RecodeModular(root, "B2");
}

BOOL CPosConverter::CPaxoHOConverter::Rewrite(HQXDOC, HQXELEM root) {
  return RecodeModular(root, "H2");
}

BOOL CPosConverter::CDrelSBConverter::Rewrite(HQXDOC, HQXELEM root) {
  return RecodeModular(root, "B2");
}

BOOL CPosConverter::CDrelHOConverter::Rewrite(HQXDOC, HQXELEM root) {
  return RecodeModular(root, "H3");
}

namespace {

// The rule of the not yet modular variants: only a file whose "bModularisieren" reads 0 is rewritten.
BOOL RewriteUnmodular(HQXDOC doc, HQXELEM root, LPCTSTR code) {
  if (ReadInt(doc, "info", "bModularisieren") != 0) return FALSE;
  return RecodeModular(root, code);
}

}  // namespace

BOOL CPosConverter::CPaxoB1Converter::Rewrite(HQXDOC doc, HQXELEM root) {
  return RewriteUnmodular(doc, root, "B1");
}

BOOL CPosConverter::CPaxoH1Converter::Rewrite(HQXDOC doc, HQXELEM root) {
  return RewriteUnmodular(doc, root, "H1");
}

BOOL CPosConverter::CPaxoS1Converter::Rewrite(HQXDOC doc, HQXELEM root) {
  return RewriteUnmodular(doc, root, "S1");
}

BOOL CPosConverter::CFeskB1Converter::Rewrite(HQXDOC doc, HQXELEM root) {
  return RewriteUnmodular(doc, root, "B1");
}

BOOL CPosConverter::CYarfConverter::Rewrite(HQXDOC doc, HQXELEM root) {
  return RecodeModular(root, ReadInt(doc, "input\\system", "Querschnitt") > 1 ? "B2" : "B1");
}

BOOL CPosConverter::COrbaConverter::Rewrite(HQXDOC doc, HQXELEM root) {
  return RecodeModular(root, ReadInt(doc, "input\\system", "Typ") != 0 ? "B2" : "B1");
}

BOOL CPosConverter::CKeshConverter::Rewrite(HQXDOC, HQXELEM root) {
  return RecodeModular(root, "B1");
}

BOOL CPosConverter::CMoltConverter::Rewrite(HQXDOC, HQXELEM root) {
  return RecodeModular(root, "HAND");
}

BOOL CPosConverter::CReltConverter::Rewrite(HQXDOC, HQXELEM root) {
  static const char* const codes[][2] = {{"AH", "H1"}, {"BL", "H2"}, {"DK", "H3"}, {"LA", "H4"},
                                         {"SB", "H5"}, {"VE", "H6"}, {"ZA", "H7"}};
  const CString old = QXDOM_GetString(root, "modulename");
  const char* code = "";
  for (const auto& c : codes)
    if (old == c[0]) code = c[1];
  return RecodeModular(root, code);
}

void CPosConverter::CSolpConverter::Convert(LPCTSTR path) {
  double version = 0.0;
  if (winplat::ReadLeadingDouble(static_cast<LPCTSTR>(m_version), version) == 0 ||
      !(version > 1.0 && version < 2012.019))
    return;
  CDocConverter::Convert(path);
}

BOOL CPosConverter::CSolpConverter::Rewrite(HQXDOC, HQXELEM root) {
  return Recode(root, QXDOM_GetString(root, "modulename") + "DIN");
}

// ---------------------------------------------------------------------------------------------------------
// CPosConverter

template <class T>
void CPosConverter::Register(std::initializer_list<const char*> ids) {
  for (const char* id : ids) m_converters.SetAt(id, new T);
}

CPosConverter::CPosConverter() {
  m_converters.InitHashTable(87);
  Register<CDrelPaxoSTConverter>({"DRELST", "PAXOST"});
  Register<CZakeConverter>({"ZAKE"});
  Register<CZakeKRConverter>({"ZAKEKR"});
  Register<CZakeMSConverter>({"ZAKEMS"});
  Register<CGimbConverter>({"GIMB"});
  Register<CJupeConverter>({"JUPE"});
  Register<CUmbaConverter>({"UMBA"});
  Register<CVelmConverter>({"VELM", "VELMH1", "VELMH2", "VELMH3", "VELMH4", "VELMH5", "VELMH6"});
  Register<CVelm88Converter>({"VELM88", "VELM88H1", "VELM88H2", "VELM88H3", "VELM88H4", "VELM88H5", "VELM88H6"});
  Register<CHexuConverter>({"HEXU"});
  Register<CFeskConverter>({"FESK"});
  Register<CGruxConverter>({"GRUX", "FESKDE"});
  Register<CPaxoSBConverter>({"PAXOSB"});
  Register<CPaxoHOConverter>({"PAXOHO"});
  Register<CDrelSBConverter>({"DRELSB"});
  Register<CDrelHOConverter>({"DRELHO"});
  Register<CPaxoB1Converter>({"PAXOB1"});
  Register<CPaxoH1Converter>({"PAXOH1"});
  Register<CPaxoS1Converter>({"PAXOS1"});
  Register<CFeskB1Converter>({"FESKB1"});
  Register<CYarfConverter>({"YARF"});
  Register<COrbaConverter>({"ORBA"});
  Register<CKeshConverter>({"KESH"});
  Register<CMoltConverter>({"MOLT"});
  Register<CReltConverter>({"RELTAH", "RELTBL", "RELTDK", "RELTLA", "RELTSB", "RELTVE", "RELTZA"});
  Register<CSolpConverter>({"SOLPS1", "SOLPS2"});
}

CPosConverter::~CPosConverter() {
  POSITION pos = m_converters.GetStartPosition();
  while (pos) {
    CString id;
    void* converter = nullptr;
    m_converters.GetNextAssoc(pos, id, converter);
    delete static_cast<CBaseConverter*>(converter);
  }
  m_converters.RemoveAll();
  if (g_activePosConverter == this) g_activePosConverter = nullptr;
}

BOOL CPosConverter::Convert(LPCTSTR path, LPCTSTR progCode, LPCTSTR moduleCode, LPCTSTR version) {
  CString id;
  id.Format("%s%s", progCode ? progCode : "", moduleCode ? moduleCode : "");
  void* found = nullptr;
  if (!m_converters.Lookup(id, found)) return FALSE;
  auto* converter = static_cast<CBaseConverter*>(found);
  converter->SetVersion(version);
  try {
    converter->Convert(path);
  } catch (CException* e) {
    e->Delete();
  }
  return TRUE;
}

CPosConverter* GetPosConverter() {
  return g_activePosConverter;
}

void SetPosConverter(CPosConverter* converter) {
  g_activePosConverter = converter;
}
