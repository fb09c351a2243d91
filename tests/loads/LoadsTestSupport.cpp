/*
 * Implements the loads test helpers. FakeOwner keeps an in-memory position document and serves it,
 * its load-combination data and its transfers through the owner interface. BeamSource,
 * ActionsParentFor and WriteSource build the source position files that a refresh reads from the
 * current folder; WriteSource places the actions where the program id expects them and writes
 * either the default support A or a caller's exports. Messages turns the message-box log into
 * plain texts for comparison.
 */
#include "tests/loads/LoadsTestSupport.h"

#include "formula/FormulaEngine.h"
#include "tests/support/EngineEnvironment.h"

namespace {

// The formula engine runs for the whole test process.
testing::Environment* const g_environment = AddEngineEnvironment<FormulaEngineStartup, FormulaEngineShutdown>();

}  // namespace

namespace loadstest {

// The design code is set both in the document's lastUeberlagerung and in lk, so the stored form
// and the in-memory data agree. lk and transfers point back at this object.
FakeOwner::FakeOwner(const char* prog, const char* module, int lknorm) {
  doc = QXDOM_CreateDoc("own");
  HQXELEM root = QXDOM_GetRootElement(doc);
  QXDOM_SetString(root, "progname", prog);
  QXDOM_SetString(root, "modulename", module);
  HQXELEM input = QXDOM_AddChildElement(root, "input");
  QXDOM_SetInt(QXDOM_AddChildElement(input, "lastUeberlagerung"), "lknorm", lknorm);
  fileName = "C:\\proj\\Own.qxx";
  lk.owner = this;
  lk.SetNorm(lknorm);
  transfers.owner = this;
}

FakeOwner::~FakeOwner() { QXDOM_CloseDoc(doc); }

// Opens the file only to read its root names and closes it again; a file that cannot be opened
// gives an empty id. The id is lowercased, so DREL and B2 give drelb2.
CString FakeOwner::GetProgramIdOfFile(LPCTSTR path) {
  HQXDOC file = QXDOM_OpenDoc(path);
  if (!file) return CString();
  HQXELEM root = QXDOM_GetRootElement(file);
  CString id = QXDOM_GetString(root, "progname") + QXDOM_GetString(root, "modulename");
  QXDOM_CloseDoc(file);
  id.MakeLower();
  return id;
}

HQXELEM FakeOwner::Input() const { return QXDOM_FindFirstChild(QXDOM_GetRootElement(doc), "input"); }

// Returns the list's last element, the one just added, so callers can set its fields before a
// refresh.
CLUDataObj& FakeOwner::AddTransfer(const char* position, const char* support, int einwModus) {
  CLUDataObj transfer;
  transfer.position = position;
  transfer.auflager = support;
  transfer.einwModus = einwModus;
  transfers.Add(transfer);
  return transfers.GetAt(transfers.GetSize() - 1);
}

SourceDesc BeamSource() {
  SourceDesc source;
  // Permanent action in group 0, then imposed load, snow and wind in group 1 with categories 0, 7
  // and 6.
  source.actions = {{1, 0, 0, 0, "1: Eigengewicht"},
                  {2, 1, 0, 0, "2: Nutzlast"},
                  {3, 1, 7, 0, "3: Schnee"},
                  {4, 1, 6, 0, "4: Wind"}};
  source.loadCases = {{1, 1}, {2, 2}, {3, 3}, {4, 4}};
  // Max and min reaction per action; only the imposed load and wind have negative minima.
  source.reactions = {{"1: Eigengewicht", 12.0, 12.0}, {"2: Nutzlast", 8.0, -3.0}, {"3: Schnee", 5.0, 0.0},
                    {"4: Wind", 2.0, -2.0}};
  return source;
}

HQXELEM ActionsParentFor(HQXELEM root, const CString& programId) {
  // Reuses an existing child or adds one, so a nested path such as paxob3's is built only once per
  // root.
  auto child = [](HQXELEM parent, const char* name) {
    HQXELEM element = QXDOM_FindFirstChild(parent, name);
    return element ? element : QXDOM_AddChildElement(parent, name);
  };
  // Find == 0 makes each test a prefix match on the lowercased id. velm and drelh4 to drelh8 put
  // the actions under export_einw, paxob3 under input/Einwirkungen/BauZustand, and all others
  // under input.
  if (programId.Find("velm") == 0 || programId.Find("drelh4") == 0 || programId.Find("drelh5") == 0 ||
      programId.Find("drelh6") == 0 || programId.Find("drelh7") == 0 || programId.Find("drelh8") == 0)
    return child(root, "export_einw");
  if (programId.Find("paxob3") == 0) return child(child(child(root, "input"), "Einwirkungen"), "BauZustand");
  return child(root, "input");
}

void WriteSource(const std::string& name, const SourceDesc& source) {
  HQXDOC doc = QXDOM_CreateDoc("source");
  HQXELEM root = QXDOM_GetRootElement(doc);
  QXDOM_SetString(root, "progname", source.prog);
  QXDOM_SetString(root, "modulename", source.module);
  // The id is lowercased as GetProgramIdOfFile gives it, so ActionsParentFor sees the same form.
  CString id = CString(source.prog) + source.module;
  id.MakeLower();
  HQXELEM input = QXDOM_AddChildElement(root, "input");
  // quer is written only when not negative; the default -1 leaves the element out.
  if (source.quer >= 0.0) QXDOM_SetDouble(QXDOM_AddChildElement(input, "quer"), "e", source.quer);
  if (source.withActions) {
    HQXELEM lk = QXDOM_AddChildElement(ActionsParentFor(root, id), "lastUeberlagerung");
    QXDOM_SetInt(lk, "modus", 3);
    QXDOM_SetInt(lk, "lknorm", source.lknorm);
    QXDOM_SetInt(lk, "version", 2);
    HQXELEM cases = QXDOM_AddChildElement(lk, "lastfaelle");
    for (const auto& [lf, einw] : source.loadCases) {
      HQXELEM c = QXDOM_AddChildElement(cases, "lastfall");
      QXDOM_SetInt(c, "lf", lf);
      QXDOM_SetInt(c, "einw", einw);
    }
    HQXELEM actions = QXDOM_AddChildElement(lk, "einwirkungen");
    for (const SourceAction& a : source.actions) {
      HQXELEM e = QXDOM_AddChildElement(actions, "einwirkung");
      QXDOM_SetInt(e, "einw", a.einw);
      // -1 in indexGruppe means the value of indexGruppeHHHH is written.
      QXDOM_SetInt(e, "indexGruppe", a.indexGruppe >= 0 ? a.indexGruppe : a.indexGruppeHHHH);
      QXDOM_SetInt(e, "indexGruppeHHHH", a.indexGruppeHHHH);
      QXDOM_SetInt(e, "indexKategorie", a.indexKategorie);
      QXDOM_SetInt(e, "alternativgruppe", a.alternativgruppe);
      QXDOM_SetString(e, "desc", a.desc);
    }
  }
  HQXELEM exports = QXDOM_AddChildElement(root, "exports");
  if (source.exports) {
    source.exports(exports);
  } else {
    // Without a callback, the default support A holds one direction folder with one folder per
    // reaction, each with a max and a min value.
    HQXELEM support = QXDOM_AddChildElement(exports, "folder");
    QXDOM_SetString(support, "desc", "A");
    HQXELEM direction = QXDOM_AddChildElement(support, "folder");
    QXDOM_SetString(direction, "desc", source.direction);
    for (const Reaction& r : source.reactions) {
      HQXELEM folder = QXDOM_AddChildElement(direction, "folder");
      QXDOM_SetString(folder, "desc", r.folder);
      for (const auto& [desc, value] : {std::pair<const char*, double>{"max", r.max}, {"min", r.min}}) {
        HQXELEM v = QXDOM_AddChildElement(folder, "value");
        QXDOM_SetString(v, "desc", desc);
        QXDOM_SetString(v, "unit", r.unit);
        QXDOM_SetDouble(v, "val", value);
      }
    }
  }
  // A relative name, so the file lands in the current folder, which LoadsTest sets to the project
  // folder.
  const std::string file = name + ".qxx";
  // A failed save counts as a test failure, but the document is still closed.
  EXPECT_TRUE(QXDOM_SaveDocAs(doc, file.c_str())) << file;
  QXDOM_CloseDoc(doc);
}

std::vector<std::string> Messages() {
  std::vector<std::string> texts;
  // Each shown message box's text, in the order shown.
  for (const winplat::MessageBoxRecord& record : winplat::GetMessageBoxLog()) texts.push_back(record.text);
  return texts;
}

}  // namespace loadstest
