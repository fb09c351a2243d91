// Arbitrary bytes as the files of a project: a position (.qxx), a first-generation position (.qx1) and an
// exchange archive (.ulvx), raw and as the member of a real archive; identified by their heads and looked up
// in the program table, which converts old positions. The first byte picks the converter that runs on the
// position and whether the bytes are also a program description (.pi). Checks that a conversion leaves
// either the original or a readable document (or, for a split, both new positions) and no temporary files.
#include <zip.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <set>
#include <string>
#include <utility>

#include "framework/PosConverter.h"
#include "framework/PosIdentify.h"
#include "framework/ProgDB.h"
#include "fuzz/FuzzSupport.h"
#include "platform/win/winplat.h"

namespace {

std::string g_install;  // <install>/bin/tragon2005 is the host program
std::string g_work;     // the project folder, emptied for every input
CProgDB* g_progDB = nullptr;
CPosConverter* g_converter = nullptr;

// Program ids the converters are registered for, and one that has none.
const char* const kIds[] = {
    "DRELST", "PAXOST",   "ZAKE",     "ZAKEKR",   "ZAKEMS",   "GIMB",     "JUPE",     "UMBA",   "VELM",
    "VELMH3", "VELM88",   "VELM88H6", "HEXU",     "FESK",     "GRUX",     "FESKDE",   "PAXOSB", "PAXOHO",
    "DRELSB", "DRELHO",   "PAXOB1",   "PAXOH1",   "PAXOS1",   "FESKB1",   "YARF",     "ORBA",   "KESH",
    "MOLT",   "RELTAH",   "RELTZA",   "SOLPS1",   "SOLPS2",   "NONE"};

std::string Host(const std::string& name) { return g_work + "/" + name; }
CString Win(const std::string& name) { return CString(fuzzsupport::WinPath(Host(name)).c_str()); }

bool Exists(const std::string& hostPath) { return access(hostPath.c_str(), F_OK) == 0; }

std::string ReadAll(const std::string& hostPath) {
  std::string bytes;
  if (FILE* f = std::fopen(hostPath.c_str(), "rb")) {
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
    std::fclose(f);
  }
  return bytes;
}

std::set<std::string> FolderNames(const std::string& folder) {
  std::set<std::string> names;
  if (DIR* d = opendir(folder.c_str())) {
    while (dirent* e = readdir(d)) {
      const std::string name = e->d_name;
      if (name != "." && name != "..") names.insert(name);
    }
    closedir(d);
  }
  return names;
}

// An archive holding the bytes as its "Ubim..." member, after a member that does not count.
bool WriteArchive(const std::string& hostPath, const std::string& member) {
  zipFile zip = zipOpen64(hostPath.c_str(), APPEND_STATUS_CREATE);
  if (!zip) return false;
  bool ok = true;
  const std::pair<const char*, std::string> members[] = {{"Ubim.xml", "ModuleType=\"101\""},
                                                         {"Ubim_Modul.xml", member}};
  for (const auto& [name, text] : members) {
    zip_fileinfo info{};
    ok = ok && zipOpenNewFileInZip64(zip, name, &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 1, 0) == ZIP_OK;
    ok = ok && zipWriteInFileInZip(zip, text.data(), static_cast<unsigned>(text.size())) == ZIP_OK;
    ok = ok && zipCloseFileInZip(zip) == ZIP_OK;
  }
  return zipClose(zip, nullptr) == ZIP_OK && ok;
}

void Identify(CProgDB& table, const std::string& bytes) {
  CString prog, module, version;
  ReadPosFileHead(Win("P1.qxx"), prog, module, &version);
  ReadPosFileHead(Win("P1.qxx"), prog, module, nullptr);
  (void)ReadClassicProgName(Win("P1.qx1"));
  (void)GetArchiveProgCode(ReadArchiveModuleType(Win("P1.ulvx")));
  (void)GetArchiveProgCode(ReadArchiveModuleType(Win("Z.ulvx")));
  const CString text(bytes.c_str());
  (void)ExtractQuotedAttr(text, "progname");
  (void)ExtractQuotedAttr(text, "version");

  for (const char* name : {"P1.qx1", "P1.ulvx", "P1.rtf", "P1.qxx"}) (void)table.FindEntryForFile(Win(name));
}

// Runs one converter on C.qxx and checks what is left in the folder.
void Convert(const std::string& bytes, const char* id) {
  const std::string original = Host("C.qxx");
  CString prog, module, version;
  ReadPosFileHead(Win("C.qxx"), prog, module, &version);
  const std::set<std::string> before = FolderNames(g_work);
  const BOOL registered = g_converter->Convert(Win("C.qxx"), id, "", version);
  FUZZ_CHECK(registered == (std::string(id) != "NONE"));

  std::set<std::string> expected = before;
  if (Exists(original)) {
    const std::string now = ReadAll(original);
    if (now != bytes) {
      HQXDOC doc = QXDOM_OpenDoc(Win("C.qxx"));
      FUZZ_CHECK(doc != nullptr);
      QXDOM_CloseDoc(doc);
    }
  } else {
    // Split into two positions: the original goes only when both are there.
    FUZZ_CHECK(std::string(id) == "HEXU");
    expected.erase("C.qxx");
    expected.insert("C (konsole).qxx");
    expected.insert("C (balken).qxx");
  }
  FUZZ_CHECK(FolderNames(g_work) == expected);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_install = fuzzsupport::SubFolder("install");
  g_work = fuzzsupport::SubFolder("project");
  for (const char* folder : {"bin", "pi", "prog"}) mkdir((g_install + "/" + folder).c_str(), 0700);
  // The host program and the 1988 library the VELM converter asks for.
  for (const char* file : {"bin/tragon2005", "prog/libDlgVelm1988.so"})
    fuzzsupport::WriteHostFile(g_install + "/" + file, "", 0);
  const std::string registry = g_install + "/registry.reg";
  setenv("QUVO_REGISTRY_FILE", registry.c_str(), 1);
  winplat::ResetRegistryForTests(registry.c_str());
  winplat::SetMainModulePathForTests(fuzzsupport::WinPath(g_install + "/bin/tragon2005").c_str());
  winplat::SetMessageBoxEcho(false);
  g_progDB = new CProgDB;
  g_converter = new CPosConverter;
  SetPosConverter(g_converter);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const unsigned mode = data[0];
  const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  fuzzsupport::EmptyFolder(g_work);

  for (const char* name : {"P1.qxx", "P1.qx1", "P1.ulvx", "P1.rtf", "C.qxx"})
    FUZZ_CHECK(fuzzsupport::WriteHostFile(Host(name), bytes.data(), bytes.size()));
  FUZZ_CHECK(WriteArchive(Host("Z.ulvx"), bytes));

  if (mode & 0x80) {
    // The bytes as a program description too: a table of its own reads it.
    const std::string pi = g_install + "/pi/fuzz.pi";
    FUZZ_CHECK(fuzzsupport::WriteHostFile(pi, bytes.data(), bytes.size()));
    {
      CProgDB table;
      Identify(table, bytes);
    }
    unlink(pi.c_str());
  } else {
    Identify(*g_progDB, bytes);
  }

  FUZZ_CHECK(fuzzsupport::WriteHostFile(Host("C.qxx"), bytes.data(), bytes.size()));
  Convert(bytes, kIds[(mode & 0x7F) % std::size(kIds)]);
  winplat::ClearMessageBoxLog();
  return 0;
}
