/*
 * Tests CProgDB, the table of program entries it builds from the description files in the
 * installation's "pi" folder and from its own built-in rows. Each fixture test first writes
 * descriptions with WriteDescription, along with stub libraries or executables under "bin" in the
 * private installation. It then constructs a CProgDB, which reads the folder at that point, and
 * checks the entries through FindEntry. Other tests cover GetProgVersion and GetProgVersionDoc,
 * which read only the table registered with SetProgDB, so each test sets nullptr again before its
 * table goes out of scope. The rest cover icon names and the image list, writing plug-in
 * descriptions from a template, and deletion of attached windows.
 */
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "FrameworkTestEnv.h"
#include "env/RegSettings.h"
#include "framework/ProgDB.h"
#include "framework/ProgImageList.h"
#include "platform/win/errhandlingapi.h"
#include "platform/win/pathmap.h"
#include "platform/win/winplat_files.h"
#include "tests/support/RequiredTools.h"

using fwtest::Exists;
using fwtest::WriteHostFile;

namespace {

// Holds the fields of one description file; D() sets only the key fields, so each case changes
// just the fields under test from these defaults (a module with modular flag 1, an "icon" element
// and one mask).
struct Desc {
  std::string file;
  std::string prog;
  std::string module;
  double version = 1.0;
  int type = PROGTYPE_MODULE;
  int modular = 1;
  std::string iconName = "IDI_ZAKE";
  std::string progName;
  std::string dll;
  std::string plugInExe;
  std::string plugInExt;
  int num = 1;          // masks "m0.txt", "m1.txt" ...
  bool icon = true;     // the "icon" element
  // Each pair becomes its own "contextmenue" child with "desc" and "command", in vector order; the
  // entry later reads them back in the same order.
  std::vector<std::pair<std::string, std::string>> menus;
};

// Sets only the file name and the two key parts; a test changes further fields on the copy it gets
// back.
Desc D(const std::string& file, const std::string& prog, const std::string& module) {
  Desc d;
  d.file = file;
  d.prog = prog;
  d.module = module;
  return d;
}

// Every description gets the same module name, group and calc procedure name; versionDoc is "doc-"
// plus the program name, which the MASKS case checks as "doc-MASKS". The ASSERT_TRUE on save only
// leaves this function, so the calling test goes on running.
void WriteDescription(const CString& path, const Desc& d) {
  HQXDOC doc = QXDOM_CreateDoc("");
  HQXELEM root = QXDOM_GetRootElement(doc);
  QXDOM_SetString(root, "shortProgName", d.prog.c_str());
  QXDOM_SetString(root, "progName", d.progName.c_str());
  QXDOM_SetString(root, "shortModuleName", d.module.c_str());
  QXDOM_SetString(root, "moduleName", "Modul");
  QXDOM_SetString(root, "progGroup", "Gruppe");
  QXDOM_SetString(root, "iconName", d.iconName.c_str());
  QXDOM_SetString(root, "versionDoc", ("doc-" + d.prog).c_str());
  QXDOM_SetInt(root, "progType", d.type);
  QXDOM_SetInt(root, "bModularisieren", d.modular);
  QXDOM_SetDouble(root, "progVersion", d.version);
  HQXELEM iface = QXDOM_AddChildElement(root, "interface");
  QXDOM_SetString(iface, "DLLName", d.dll.c_str());
  QXDOM_SetString(iface, "calcProcName", "calc");
  QXDOM_SetString(iface, "plugInExe", d.plugInExe.c_str());
  QXDOM_SetString(iface, "plugInExt", d.plugInExt.c_str());
  if (d.icon) QXDOM_AddChildElement(root, "icon");
  HQXELEM masks = QXDOM_AddChildElement(root, "additionalFiles");
  QXDOM_SetInt(masks, "num", d.num);
  // At most three mask elements are written whatever num says, so the "HUGE" case gets a count of
  // two billion with only three masks present.
  for (int i = 0; i < d.num && i < 3; ++i)
    QXDOM_SetString(masks, ("mask_" + std::to_string(i)).c_str(), ("m" + std::to_string(i) + ".txt").c_str());
  for (const auto& [desc, command] : d.menus) {
    HQXELEM menu = QXDOM_AddChildElement(root, "contextmenue");
    QXDOM_SetString(menu, "desc", desc.c_str());
    QXDOM_SetString(menu, "command", command.c_str());
  }
  ASSERT_TRUE(QXDOM_SaveDocAs(doc, path));
  QXDOM_CloseDoc(doc);
}

class ProgDBTest : public fwtest::InstallFixture {
 protected:
  void Describe(const Desc& d) { WriteDescription(Win("pi/" + d.file), d); }

  // Copies the repository's shipped descriptions into the private installation.
  bool CopyShippedDescriptions() {
    // When the variable is unset or empty, this returns false so the caller can skip or fail;
    // nothing is copied.
    const char* source = getenv("QUVO_TEST_SOURCE_DIR");
    if (!source || !*source) return false;
    // copy_file with default options fails if the target exists, so this runs at most once per
    // test on a fresh installation.
    for (const auto& file : std::filesystem::directory_iterator(std::string(source) + "/pi"))
      std::filesystem::copy_file(file.path(), Host("pi/" + file.path().filename().string()));
    return true;
  }
};

// Counts its deletions; stands for a module window attached to entries.
struct CountedWindow : CObject {
  explicit CountedWindow(int* deletions) : deletions_(deletions) {}
  ~CountedWindow() override { ++*deletions_; }
  int* deletions_;
};

TEST_F(ProgDBTest, ShippedDescriptionsNameThisModuleAndTheProjectCentre) {
  if (!CopyShippedDescriptions()) QUVO_SKIP_OR_FAIL("QUVO_TEST_SOURCE_DIR is not set");
  // The content does not matter, only that the file exists; DlgQuvo.dll is looked for as
  // bin/libDlgQuvo.so, and removing it at the end drops the entry.
  WriteHostFile(Host("bin/libDlgQuvo.so"), "ELF");

  CProgDB table;
  // An empty module name selects the entry described without a module.
  const CProgDB::CProgEntry* quvo = table.FindEntry("Quvo", "");
  ASSERT_NE(quvo, nullptr);
  EXPECT_EQ(quvo->progType, PROGTYPE_MODULE);
  EXPECT_STREQ(quvo->DLLName, "DlgQuvo.dll");
  EXPECT_STREQ(quvo->ProcName, "interfaceFunc");
  EXPECT_STREQ(quvo->calcDLLName, "DlgQuvo.dll");
  EXPECT_STREQ(quvo->calcProcName, "calcFunc");
  EXPECT_TRUE(quvo->rtfDLLName.IsEmpty() && quvo->rtfProcName.IsEmpty());
  EXPECT_EQ(quvo->iconId, 549);
  EXPECT_GE(quvo->progVersion, 2.099);  // new files keep the document part under "input\Quvo"
  ASSERT_EQ(quvo->additionalFiles.GetSize(), 1);
  EXPECT_STREQ(quvo->additionalFiles[0], "%s.rtf");
  EXPECT_NE(quvo->piFileTime, 0);
  EXPECT_STREQ(quvo->GetTitle(), "QX-Quvo");

  // The project centre's version is what the settings read from the same description.
  const CProgDB::CProgEntry* centre = table.FindEntry("TRAGON Halmund", "");
  ASSERT_NE(centre, nullptr);
  // A fresh CRegSettings takes its version from the same description, so both values must match
  // exactly.
  CRegSettings settings;
  EXPECT_DOUBLE_EQ(settings.m_dProgVersion, centre->progVersion);
  EXPECT_NE(centre->progVersion, 2.42);  // not the settings' default

  // GetProgVersion accepts the title "QX-Quvo" as well as the short name, returns -1.0 when
  // nothing is found, and compares case-sensitively, as the lower-case lookup shows.
  SetProgDB(&table);
  EXPECT_DOUBLE_EQ(GetProgVersion("QX-Quvo", ""), quvo->progVersion);
  EXPECT_DOUBLE_EQ(GetProgVersion("tragon halmund", ""), -1.0);
  EXPECT_DOUBLE_EQ(GetProgVersion("TRAGON Halmund", ""), centre->progVersion);
  // Unregistering here keeps later lookups from reaching this table after it is destroyed.
  SetProgDB(nullptr);

  // Without its library the module is not installed and has no entry.
  std::filesystem::remove(Host("bin/libDlgQuvo.so"));
  // A second table reads the folder again, now without the library; the project centre entry needs
  // no library and stays.
  CProgDB without;
  EXPECT_EQ(without.FindEntry("Quvo", ""), nullptr);
  EXPECT_NE(without.FindEntry("TRAGON Halmund", ""), nullptr);
}

TEST_F(ProgDBTest, DescriptionsEnterTheTableByTheirRules) {
  // Here.dll in h.pi resolves to this file, so HERELIB is entered; Gone.dll has no such file, so
  // MISSINGLIB is not.
  WriteHostFile(Host("bin/libHere.so"), "ELF");
  // plug.bin in i.pi is a bare name found in "bin"; j.pi names an absolute path that does not
  // exist and is refused.
  WriteHostFile(Host("bin/plug.bin"), "exe");
  // Each description, changed from the defaults of D(), and whether the table then has an entry of its
  // program and module.
  const struct {
    const char* file;
    const char* prog;
    const char* module;
    void (*change)(Desc&);
    // Rules the cases show: a1 and a2 share a key and the higher version wins; b1 and b2 share a
    // key and equal versions keep "first". Modular flag 0, no icon element, a missing library or
    // plug-in executable, or a name not ending in ".pi" mean no entry.
    bool entered;
  } descriptions[] = {
      {"a1.pi", "NEWER", "M", [](Desc& d) { d.version = 1.0; }, true},
      {"a2.pi", "NEWER", "M", [](Desc& d) { d.version = 2.0; }, true},
      {"b1.pi", "EQUAL", "", [](Desc& d) { d.progName = "first"; }, true},
      {"b2.pi", "EQUAL", "", [](Desc& d) { d.progName = "second"; }, true},
      {"c.pi", "OLDSTYLE", "", [](Desc& d) { d.modular = 0; }, false},
      {"d.pi", "NOICON", "", [](Desc& d) { d.icon = false; }, false},
      {"e.pi", "PLUMEN", "", [](Desc& d) { d.progName = "described"; }, true},
      {"f.pi", "MASKS", "0",
       [](Desc& d) {
         d.num = 0;
         // With num 0 no masks are read, but the two menu pairs still arrive.
         d.menus = {{"Öffnen", "open"}, {"Drucken", "print"}};
       },
       true},
      {"f2.pi", "MASKS", "2",
       [](Desc& d) {
         d.num = 2;
         // An unknown icon name gives id 101, checked below.
         d.iconName = "IDI_NONE";
       },
       true},
      {"f3.pi", "MASKS", "HUGE", [](Desc& d) { d.num = 2000000000; }, true},
      {"g.pi", "MISSINGLIB", "", [](Desc& d) { d.dll = "Gone.dll"; }, false},
      {"h.pi", "HERELIB", "", [](Desc& d) { d.dll = "Here.dll"; }, true},
      {"i.pi", "PLUG", "",
       [](Desc& d) {
         d.type = PROGTYPE_PLUGIN;
         d.plugInExe = "plug.bin";
         d.plugInExt = ".abc";
         // The icon name "-1" yields icon id -1 for this plug-in.
         d.iconName = "-1";
       },
       true},
      {"j.pi", "NOPLUG", "",
       [](Desc& d) {
         d.type = PROGTYPE_PLUGIN;
         d.plugInExe = "C:\\nowhere\\plug.bin";
       },
       false},
      {"l.txt", "NOTPI", "", [](Desc&) {}, false},
  };
  for (const auto& c : descriptions) {
    Desc d = D(c.file, c.prog, c.module);
    c.change(d);
    Describe(d);
  }
  // The length 9 is needed because the literal starts with a zero byte, which would end a C string
  // at once; the file cannot be read as a description.
  WriteHostFile(Host("pi/k.pi"), std::string("\x00\x01garbage", 9));
  // A description over the limit of its kind is not read; it and the broken one are listed with why.
  Describe(D("m.pi", "LARGE", ""));
  // One byte over the limit for this file kind, so the file is rejected without being read.
  std::filesystem::resize_file(Host("pi/m.pi"), winplat::LimitOf(winplat::FileKind::kProgramDescription).maxBytes + 1);
  // One the system refuses to open.
  Describe(D("n.pi", "DENIED", ""));
  // The table constructed next gets access denied when it opens n.pi.
  winplat::FailOpenForTests(winplat::ToWindowsPath(Host("pi/n.pi")).c_str(), ERROR_ACCESS_DENIED, -1);

  CProgDB table;
  // Cleared only after the table has read the folder, so that read sees the failure and later
  // tests do not.
  winplat::ClearOpenFailuresForTests();
  const auto find = [&](const char* prog, const char* module) { return table.FindEntry(prog, module); };
  for (const auto& c : descriptions)
    EXPECT_EQ(find(c.prog, c.module) != nullptr, c.entered) << c.file;
  EXPECT_EQ(find("LARGE", ""), nullptr);
  EXPECT_EQ(find("DENIED", ""), nullptr);
  // Both maps are keyed by host path, so they can be indexed with Host() below.
  std::map<std::string, std::string> unread, english;
  for (const winplat::UnreadFile& file : table.GetUnreadDescriptions()) {
    unread[winplat::ToHostPath(file.winPath.c_str())] = file.reason;
    english[winplat::ToHostPath(file.winPath.c_str())] = winplat::UnreadReason(file, winplat::kEnglish);
  }
  // Only files that could not be read are listed (m, k and n); descriptions refused by their
  // content or skipped by extension are not.
  EXPECT_EQ(unread.size(), 3u);
  // The stored reason and the kEnglish text differ for the size limit, which names the 1 MB limit.
  EXPECT_EQ(unread[Host("pi/m.pi")], "die Datei ist gr\xF6\xDF" "er als die 1 MB, die das System von einer Programmbeschreibung liest");
  EXPECT_EQ(english[Host("pi/m.pi")], "it is larger than the 1 MB the system reads of a program description");
  EXPECT_FALSE(unread[Host("pi/k.pi")].empty());
  EXPECT_EQ(english[Host("pi/k.pi")], unread[Host("pi/k.pi")]) << "where it breaks is said in English already";
  // For an open failure the reason comes from ReadFailureReason with the kind and error code; in
  // English it is the system's message.
  EXPECT_EQ(unread[Host("pi/n.pi")],
            winplat::ReadFailureReason(winplat::FileKind::kProgramDescription, ERROR_ACCESS_DENIED));
  EXPECT_EQ(english[Host("pi/n.pi")], "Access is denied.");

  ASSERT_NE(find("NEWER", "M"), nullptr);
  EXPECT_DOUBLE_EQ(find("NEWER", "M")->progVersion, 2.0);
  ASSERT_NE(find("EQUAL", ""), nullptr);
  EXPECT_STREQ(find("EQUAL", "")->progNameRaw, "first");

  // The description gave progName "described", but the built-in row's name, type and empty mask
  // list take its place.
  ASSERT_NE(find("PLUMEN", ""), nullptr);  // the built-in row replaces the description
  EXPECT_STREQ(find("PLUMEN", "")->progName, "Freie Textposition");
  EXPECT_EQ(find("PLUMEN", "")->progType, PROGTYPE_FREETEXT);
  EXPECT_EQ(find("PLUMEN", "")->additionalFiles.GetSize(), 0);
  // KASTIR is a built-in row with no description behind it.
  ASSERT_NE(find("KASTIR", ""), nullptr);
  EXPECT_EQ(find("KASTIR", "")->progType, PROGTYPE_PRETEXT);

  const CProgDB::CProgEntry* noMasks = find("MASKS", "0");
  ASSERT_NE(noMasks, nullptr);
  EXPECT_EQ(noMasks->additionalFiles.GetSize(), 0);
  ASSERT_EQ(noMasks->contextMenuDescs.GetSize(), 2);
  EXPECT_STREQ(noMasks->contextMenuDescs[0], "Öffnen");
  EXPECT_STREQ(noMasks->contextMenuCommands[1], "print");
  // The default icon name IDI_ZAKE gives 114, the same id as the classic ZAKE row.
  EXPECT_EQ(noMasks->iconId, 114);
  EXPECT_STREQ(noMasks->progGroup, "Gruppe");
  EXPECT_STREQ(noMasks->versionDoc, "doc-MASKS");
  ASSERT_NE(find("MASKS", "2"), nullptr);
  ASSERT_EQ(find("MASKS", "2")->additionalFiles.GetSize(), 2);
  EXPECT_STREQ(find("MASKS", "2")->additionalFiles[1], "m1.txt");
  EXPECT_EQ(find("MASKS", "2")->iconId, 101);
  ASSERT_NE(find("MASKS", "HUGE"), nullptr);
  // Two billion requested masks are capped at 1024 at most.
  EXPECT_LE(find("MASKS", "HUGE")->additionalFiles.GetSize(), 1024);

  const CProgDB::CProgEntry* plug = find("PLUG", "");
  ASSERT_NE(plug, nullptr);
  EXPECT_EQ(plug->iconId, -1);
  EXPECT_STREQ(plug->plugInExt, ".abc");
  EXPECT_STREQ(plug->plugInExe, "plug.bin");
}

TEST_F(ProgDBTest, PlugInPathsExpandRegistryPlaceholders) {
  std::filesystem::create_directories(Host("opt"));
  WriteHostFile(Host("opt/tool.bin"), "exe");
  CRegSettings settings;
  // The registry value holds the Windows path of the tool, which the placeholder below refers to.
  ASSERT_TRUE(settings.SetString("PlugIns", "Tool", Win("opt/tool.bin")));
  Desc d = D("p.pi", "PLUG", "");
  d.type = PROGTYPE_PLUGIN;
  // The table replaces the bracketed "[$HCU\...]" key path with the string stored under it, so
  // plugInExe becomes that path.
  d.plugInExe = std::string("[$HCU\\") + kSettingsBaseKey + "\\PlugIns\\Tool]";
  Describe(d);

  CProgDB table;
  const CProgDB::CProgEntry* expanded = table.FindEntry("PLUG", "");
  ASSERT_NE(expanded, nullptr);
  EXPECT_STREQ(expanded->plugInExe, Win("opt/tool.bin"));
}

TEST_F(ProgDBTest, ClassicRowsNeedTheirExecutable) {
  // yoskdw.exe is lower case while the others are upper case; its row is still found.
  for (const char* exe : {"ZAKEDW.EXE", "yoskdw.exe", "TAVIW.EXE", "ZAMSDW.EXE"})
    WriteHostFile(Host(std::string("bin/") + exe), "");
  CProgDB table;
  // Each classic row has three masks, the last "%s.sdb", and a raw program name.
  for (const char* prog : {"ZAKE", "ZAKE/KR", "TAVI", "ZAKE/MS"}) {
    SCOPED_TRACE(prog);
    const CProgDB::CProgEntry* entry = table.FindEntry(prog, "classic");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->progType, PROGTYPE_CLASSIC);
    ASSERT_EQ(entry->additionalFiles.GetSize(), 3);
    EXPECT_STREQ(entry->additionalFiles[2], "%s.sdb");
    EXPECT_FALSE(entry->progNameRaw.IsEmpty());
  }
  EXPECT_EQ(table.FindEntry("ZAKE", "classic")->iconId, 114);
  EXPECT_EQ(table.FindEntry("ZAKE/KR", "classic")->iconId, 200);
  // No executable was written for YARF, so it has no row.
  EXPECT_EQ(table.FindEntry("YARF", "classic"), nullptr);
  EXPECT_EQ(table.FindEntry("zake", "classic"), nullptr);  // keys are case-sensitive
  // Four classic rows plus the built-in PLUMEN and KASTIR rows.
  EXPECT_EQ(table.GetCount(), 6);
}

TEST(ProgDBNames, ClassicExecutablesTitlesAndIcons) {
  const struct {
    const char* code;
    const char* exe;
  } exes[] = {{"ZAKE", "ZAKEDW"}, {"ZAKE/MS", "ZAMSDW"}, {"zake/kr", "YOSKDW"}, {"TAVI", "TAVIW"},
              {"DREL/BT", "DRBTDW"}, {"PAXO/Z2", "PAZ2DW"}, {"AB", "ABDW"}, {"", "DW"}};
  // Slashed codes join the first two letters with the part after the slash plus "DW" (DREL/BT
  // gives DRBTDW); ZAKE, zake/kr and TAVI have names of their own, and an empty code gives "DW".
  for (const auto& c : exes) EXPECT_STREQ(GetClassicExeName(c.code), c.exe) << c.code;

  const struct {
    const char* prog;
    const char* module;
    const char* title;
  } titles[] = {
      {"ZAKE", "classic", "QX-ZAKE Classic"}, {"TAVI", "classic", "QX-TAVI"}, {"_Abc", "", "Abc"},
      {"_Abc", "X", "Abc"},                   {"ZAKE", "G3", "QX-ZAKE/G3"},   {"TAVI", "G3", "QX-TAVI"},
      {"Quvo", "", "QX-Quvo"},                {"MOLT", "HAND", "QX-TRAGON"},  {"MOLT", "", "QX-TRAGON"},
      {"PLUMEN", "", "QX-TRAGON"},            {"KASTIR", "", "QX-TRAGON"},    {"ZIRP", "", "QX-TRAGON"},
      {"MOLT", "hand", "QX-MOLT/hand"},
  };
  // Per the table: a leading underscore is dropped with the module ignored, "classic" adds "
  // Classic" only for ZAKE, and MOLT, PLUMEN, KASTIR and ZIRP show "QX-TRAGON" except MOLT with
  // "hand".
  for (const auto& c : titles) {
    CProgDB::CProgEntry entry;
    entry.shortProgName = c.prog;
    entry.shortModuleName = c.module;
    EXPECT_STREQ(entry.GetTitle(), c.title) << c.prog << "/" << c.module;
  }

  const struct {
    const char* name;
    int id;
  } icons[] = {{"IDI_Quvo", 549}, {"IDI_QUVO", 101}, {"IDI_RELT", 172}, {"IDI_KOBUT2", 560}, {"", 101}};
  // Names are matched case-sensitively; "IDI_QUVO", the empty name and nullptr all fall back to
  // 101.
  for (const auto& c : icons) EXPECT_EQ(GetIconIdByName(c.name), c.id) << c.name;
  EXPECT_EQ(GetIconIdByName(nullptr), 101);

  // A default entry has version 0.01 and the single mask "%s.rtf".
  CProgDB::CProgEntry fresh;
  EXPECT_DOUBLE_EQ(fresh.progVersion, 0.01);
  ASSERT_EQ(fresh.additionalFiles.GetSize(), 1);
  EXPECT_STREQ(fresh.additionalFiles[0], "%s.rtf");
}

TEST_F(ProgDBTest, VersionLookupsAndGroupNames) {
  CProgDB table;
  CProgDB::CProgEntry entry;
  entry.shortProgName = "ZAKE";
  entry.shortModuleName = "G3";
  entry.progVersion = 3.5;
  entry.versionDoc = "Hinweise 3.5";
  entry.progGroup = "Holzbau";
  entry.progGroupNew = "Tragwerke";
  // AddEntry stores a copy under the given key, so changes to entry after this do not reach the
  // table.
  table.AddEntry("ZAKE", "G3", entry);
  SetProgDB(&table);
  EXPECT_DOUBLE_EQ(GetProgVersion("QX-ZAKE", "G3"), 3.5);
  EXPECT_DOUBLE_EQ(GetProgVersion("ZAKE", "G3"), 3.5);
  // The module part is matched case-sensitively, and an empty module does not match "G3".
  EXPECT_DOUBLE_EQ(GetProgVersion("QX-ZAKE", "g3"), -1.0);
  EXPECT_DOUBLE_EQ(GetProgVersion("QX-ZAKE", ""), -1.0);
  EXPECT_STREQ(GetProgVersionDoc("QX-ZAKE", "G3"), "Hinweise 3.5");
  // An unknown key gives an empty document text.
  EXPECT_STREQ(GetProgVersionDoc("ZAKE", "G4"), "");
  SetProgDB(nullptr);
  EXPECT_DOUBLE_EQ(GetProgVersion("ZAKE", "G3"), -1.0);

  const CProgDB::CProgEntry* stored = table.FindEntry("ZAKE", "G3");
  ASSERT_NE(stored, nullptr);
  EXPECT_STREQ(stored->GetGroupName(), "Holzbau");
  // Creating the settings alone does not switch groups; only bProgGroupNew set to 1 makes
  // GetGroupName return progGroupNew, and an empty progGroupNew still falls back to progGroup.
  CRegSettings& settings = CreateRegSettings();
  EXPECT_STREQ(stored->GetGroupName(), "Holzbau");
  settings.SetInt("", "bProgGroupNew", 1);
  EXPECT_STREQ(stored->GetGroupName(), "Tragwerke");
  CProgDB::CProgEntry noNewGroup = *stored;
  noNewGroup.progGroupNew.Empty();
  EXPECT_STREQ(noNewGroup.GetGroupName(), "Holzbau");
  // Paired with CreateRegSettings above.
  DestroyRegSettings();
}

TEST_F(ProgDBTest, ImageListMapsIconIds) {
  CProgDB table;  // PLUMEN (106) and KASTIR (106) only
  CProgDB::CProgEntry entry;
  entry.shortProgName = "A";
  entry.iconId = 549;
  table.AddEntry("A", "", entry);
  entry.shortProgName = "P";
  entry.iconId = -1;
  entry.progType = PROGTYPE_PLUGIN;
  table.AddEntry("P", "", entry);

  // GetImageIndex returns the list position of an already loaded id, and the id itself for one
  // never loaded.
  EXPECT_EQ(table.GetImageIndex(104), 0);
  EXPECT_EQ(table.GetImageIndex(106), 2);  // already loaded, not added again
  EXPECT_EQ(table.GetImageIndex(174), 7);
  EXPECT_EQ(table.GetImageIndex(549), 8);
  EXPECT_EQ(table.GetImageIndex(530), 12);
  EXPECT_EQ(table.GetImageIndex(4242), 4242);  // never loaded: the id itself
  const CProgImageList* images = table.GetImageList();
  ASSERT_NE(images, nullptr);
  // Thirteen images, so index 13 is one past the last and GetIconId gives -1.
  EXPECT_EQ(images->GetImageCount(), 13);
  EXPECT_EQ(images->GetIconId(8), 549);
  EXPECT_EQ(images->GetIconId(13), -1);
  EXPECT_EQ(table.FindEntry("P", "")->iconId, -1);  // a program file yields no icon here
  // The list is built once; later calls return the same pointer.
  EXPECT_EQ(table.GetImageList(), images);
}

TEST_F(ProgDBTest, PlugInDescriptionsAreWrittenFromTheTemplate) {
  if (!CopyShippedDescriptions()) QUVO_SKIP_OR_FAIL("QUVO_TEST_SOURCE_DIR is not set");
  WriteHostFile(Host("bin/tool.bin"), "exe");
  CProgDB::CProgEntry plugin;
  plugin.shortProgName = "TOOL";
  plugin.progName = "Werkzeug";
  plugin.progGroup = "Extras";
  plugin.plugInExe = "tool.bin";
  plugin.plugInExt = ".tol";
  plugin.progType = PROGTYPE_PLUGIN;

  // Parent references, subfolders, drive-relative and absolute paths, the empty name and ".." are
  // all refused.
  for (const char* bad : {"..\\evil.pi", "sub\\x.pi", "C:x.pi", "/tmp/x.pi", "", ".."}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(plugin.WritePlugInFile(bad));
  }
  EXPECT_FALSE(Exists(Host("evil.pi")));
  CProgDB::CProgEntry module = plugin;
  module.progType = PROGTYPE_MODULE;
  // Only plug-in entries can be written; a module entry is refused and leaves no file.
  EXPECT_FALSE(module.WritePlugInFile("Module.pi"));
  EXPECT_FALSE(Exists(Host("pi/Module.pi")));

  // The file is built from the copied template Plugin_pi.vor; a new table reads it back with
  // bUserPlugIn set.
  ASSERT_TRUE(plugin.WritePlugInFile("Tool.pi"));
  CProgDB table;
  const CProgDB::CProgEntry* read = table.FindEntry("TOOL", "");
  ASSERT_NE(read, nullptr);
  EXPECT_STREQ(read->progName, "Werkzeug");
  EXPECT_STREQ(read->progGroup, "Extras");
  EXPECT_STREQ(read->plugInExt, ".tol");
  EXPECT_EQ(read->progType, PROGTYPE_PLUGIN);
  EXPECT_TRUE(read->bUserPlugIn);

  // Without the template, writing fails.
  std::filesystem::remove(Host("pi/Plugin_pi.vor"));
  EXPECT_FALSE(plugin.WritePlugInFile("Other.pi"));
}

TEST_F(ProgDBTest, DestructionDeletesEachAttachedWindowOnce) {
  int deletions = 0;
  int kept = 0;
  auto* shared = new CountedWindow(&deletions);
  auto* survivor = new CountedWindow(&kept);
  {
    CProgDB table;
    CProgDB::CProgEntry entry;
    // The same window in both slots and in two entries must still be deleted only once when the
    // table is destroyed.
    entry.moduleWnds[0] = shared;
    entry.moduleWnds[1] = shared;
    table.AddEntry("A", "", entry);
    table.AddEntry("B", "", entry);
    entry.moduleWnds[0] = survivor;
    entry.moduleWnds[1] = nullptr;
    // With bNeverDeleteWnds the table leaves this window alone, so the test deletes it itself
    // afterwards.
    entry.bNeverDeleteWnds = TRUE;
    table.AddEntry("C", "", entry);
  }
  EXPECT_EQ(deletions, 1);
  EXPECT_EQ(kept, 0);
  delete survivor;
}

}  // namespace
