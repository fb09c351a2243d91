// The value-import dialogs over the positions of a project folder: the positions listed with their program,
// the exports of one as a tree, values taken by double-click with generated names, the transfer merged into
// the variable list, the single-value import with its remembered choice, and the road through the editor: the
// value used by F5, refreshed from its source by the next calculation, and the dialog of values that could
// not be refreshed once the source is gone.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "FrameworkTestEnv.h"
#include "document/editor/QuvoSubDlg.h"
#include "env/RegSettings.h"
#include "formula/DlgImpValWarning.h"
#include "formula/ExportsTree.h"
#include "formula/FormulaEngine.h"
#include "formula/ImpValMerge.h"
#include "formula/VarDefEntries.h"
#include "framework/DlgImportVal.h"
#include "framework/DlgQuvoApp.h"
#include "framework/DlgSimpleImportVal.h"
#include "framework/ProgDB.h"
#include "framework/QuvoData.h"
#include "platform/ui/uiplat.h"
#include "platform/win/winplat_msgbox.h"
#include "resources/EditorIds.h"
#include "resources/ImportValIds.h"
#include "resources/ResourceIds.h"
#include "resources/SuiteResources.h"

namespace {

namespace fs = std::filesystem;

// One exported value: its path below "exports" ("Auflager\A"), variable name, value, unit.
struct Export {
  const char* path;
  const char* varName;
  double val;
  const char* unit;
};

const std::vector<Export> kBeam = {
    {"Auflager\\A", "A", 12.5, "kN"},
    {"Auflager\\B", "B", 7.25, "kN"},
    {"Auflager\\Lager 2\\C", "C", 3.0, "kN"},
    {"Mmax", "Mmax", 25.0, "kNm"},
};
const char kBeamFile[] = "1 Tr\xE4ger.qxx";  // code page 1252 inside, UTF-8 on disk
const char kBeamName[] = "1 Tr\xE4ger";

class COwnerWnd : public CWnd {
 public:
  BOOL Make() {
    return CreateEx(0, AfxRegisterWndClass(0), "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 1000, 760, nullptr,
                    nullptr);
  }
};

// ---- The controls through their messages ----

std::string ListText(HWND list, int item, int column) {
  char buf[260] = {0};
  LVITEM it{};
  it.iSubItem = column;
  it.pszText = buf;
  it.cchTextMax = sizeof buf;
  ::SendMessage(list, LVM_GETITEMTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&it));
  return buf;
}

std::vector<std::string> ListColumn(HWND list, int column) {
  std::vector<std::string> out;
  const int count = static_cast<int>(::SendMessage(list, LVM_GETITEMCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) out.push_back(ListText(list, i, column));
  return out;
}

std::string SelectedPosition(HWND list) {
  const int i = static_cast<int>(::SendMessage(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
  return i < 0 ? "(none)" : ListText(list, i, 0);
}

// The user clicks the position in the list.
void ClickPosition(HWND dialog, const std::string& name) {
  HWND list = ::GetDlgItem(dialog, IDC_IMPORTVAL_POSITIONS);
  const std::vector<std::string> names = ListColumn(list, 0);
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i] != name) continue;
    RECT r{};
    r.left = LVIR_BOUNDS;
    ::SendMessage(list, LVM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&r));
    ui::Click(list, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    return;
  }
  ADD_FAILURE() << "no position " << name;
}

std::string TreeText(HWND tree, HTREEITEM item) {
  char buf[260] = {0};
  TVITEM it{};
  it.mask = TVIF_TEXT | TVIF_HANDLE;
  it.hItem = item;
  it.pszText = buf;
  it.cchTextMax = sizeof buf;
  ::SendMessage(tree, TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&it));
  return buf;
}

HTREEITEM TreeNext(HWND tree, HTREEITEM item, UINT code) {
  return reinterpret_cast<HTREEITEM>(::SendMessage(tree, TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(item)));
}

// The texts of the children of an item (null: the top level), in tree order.
std::vector<std::string> TreeLevel(HWND tree, HTREEITEM parent) {
  std::vector<std::string> out;
  for (HTREEITEM i = parent ? TreeNext(tree, parent, TVGN_CHILD) : TreeNext(tree, nullptr, TVGN_ROOT); i;
       i = TreeNext(tree, i, TVGN_NEXT))
    out.push_back(TreeText(tree, i));
  return out;
}

// The item at a path of item texts joined by "\", or null.
HTREEITEM TreeItem(HWND tree, const std::string& path) {
  HTREEITEM parent = nullptr;
  size_t start = 0;
  for (;;) {
    const size_t cut = path.find('\\', start);
    const std::string text = path.substr(start, cut == std::string::npos ? std::string::npos : cut - start);
    HTREEITEM found = nullptr;
    for (HTREEITEM i = parent ? TreeNext(tree, parent, TVGN_CHILD) : TreeNext(tree, nullptr, TVGN_ROOT); i && !found;
         i = TreeNext(tree, i, TVGN_NEXT))
      if (TreeText(tree, i) == text) found = i;
    if (!found || cut == std::string::npos) return found;
    parent = found;
    start = cut + 1;
  }
}

bool IsBold(HWND tree, HTREEITEM item) {
  return (::SendMessage(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), TVIS_BOLD) & TVIS_BOLD) != 0;
}

HWND Tree(HWND dialog) { return ::GetDlgItem(dialog, IDC_IMPORTVAL_TREE); }

// The user double-clicks the tree item at that path (made visible first).
void DoubleClickValue(HWND dialog, const std::string& path) {
  HWND tree = Tree(dialog);
  HTREEITEM item = TreeItem(tree, path);
  ASSERT_NE(item, nullptr) << path;
  ::SendMessage(tree, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item));
  RECT r{};
  std::memcpy(&r, &item, sizeof item);  // the item goes in where the rectangle comes back
  ASSERT_TRUE(::SendMessage(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&r)));
  ui::DoubleClick(tree, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// The user selects the tree item at that path.
void SelectValue(HWND dialog, const std::string& path) {
  HTREEITEM item = TreeItem(Tree(dialog), path);
  ASSERT_NE(item, nullptr) << path;
  ::SendMessage(Tree(dialog), TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
}

// Each text must be drawn; the picture is kept in the test artifacts.
void CheckPicture(HWND window, const std::string& name, const std::vector<std::string>& texts) {
  const ui::Rendering r = ui::RenderWindow(window);
  EXPECT_TRUE(ui::SavePng(r, std::string(FRAMEWORK_ARTIFACT_DIR) + "/" + name + ".png"));
  for (const std::string& t : texts) EXPECT_NE(nullptr, r.FindText(t)) << name << ": " << t;
}

// ---- Variable lists as texts ----

// "V:name", "H:title", "I:path=varName"
std::vector<std::string> Entries(const CVarDef& list) {
  std::vector<std::string> out;
  for (int i = 0; i < list.GetSize(); ++i) {
    const CVarDef::CVarDefEntry* entry = list.GetEntry(i);
    if (entry->GetType() == CVarDef::TYPE_HEADER) {
      out.push_back("H:" + static_cast<const CVarDef::CVarDefHeader*>(entry)->m_sTitle.str());
    } else if (entry->GetType() == CVarDef::TYPE_IMPVAL) {
      const CImportData::ImpVal& v = static_cast<const CVarDef::CVarDefImpVal*>(entry)->m_impVal;
      out.push_back("I:" + v.varPath.str() + "=" + v.varName.str());
    } else if (entry->GetType() == CVarDef::TYPE_VARIABLE) {
      out.push_back("V:" + static_cast<const CVarDef::CVarDefVariable*>(entry)->m_sVarName.str());
    } else {
      out.push_back("?");
    }
  }
  return out;
}

CImportData::ImpVal Value(const std::string& pathAndName, double value = 0.0) {
  CImportData::ImpVal v;
  const size_t eq = pathAndName.find('=');
  v.varPath = pathAndName.substr(0, eq).c_str();
  v.varName = eq == std::string::npos ? "" : pathAndName.substr(eq + 1).c_str();
  v.value = value;
  return v;
}

// The list from texts as Entries gives them.
void Fill(CVarDef& list, const std::vector<std::string>& entries) {
  for (const std::string& e : entries) {
    const std::string text = e.substr(2);
    if (e[0] == 'H') {
      auto* header = static_cast<CVarDef::CVarDefHeader*>(CVarDef::CreateEntry(CVarDef::TYPE_HEADER));
      header->m_sTitle = text.c_str();
      list.Add(header);
    } else if (e[0] == 'I') {
      auto* entry = static_cast<CVarDef::CVarDefImpVal*>(CVarDef::CreateEntry(CVarDef::TYPE_IMPVAL));
      entry->m_impVal = Value(text);
      list.Add(entry);
    } else {
      auto* variable = static_cast<CVarDef::CVarDefVariable*>(CVarDef::CreateEntry(CVarDef::TYPE_VARIABLE));
      variable->m_sVarName = text.c_str();
      variable->m_val.SetText("2.5");
      list.Add(variable);
    }
  }
}

// ---- The project folder ----

class ImportVal : public fwtest::InstallFixture {
 protected:
  void SetUp() override {
    InstallFixture::SetUp();
    const char* source = std::getenv("QUVO_TEST_SOURCE_DIR");
    ASSERT_TRUE(source && *source);
    // The shipped program description names this module, which the installation must hold.
    fs::copy_file(std::string(source) + "/pi/Quvo.pi", Host("pi/Quvo.pi"));
    fs::create_symlink(QUVO_MODULE_LIBRARY, Host("bin/libDlgQuvo.so"));
    dir_.MakeFolder("proj");
    previous_ = fs::current_path();
    fs::current_path(Host("proj"));
    winplat::SetMessageBoxEcho(false);
    // The module's process-wide objects: program table, settings, the last choices of the single-value
    // import, the registered dialog of imports that could not be refreshed.
    ModuleLoad();
    ASSERT_TRUE(IsModuleLoaded());
    ui::ResetForTests();
    suiteres::RegisterSuiteResources();
    winplat::ClearMessageBoxLog();
    ASSERT_TRUE(owner_.Make());
  }
  void TearDown() override {
    owner_.DestroyWindow();
    EXPECT_EQ(ui::TakeModalFailures(), std::vector<std::string>{});
    ui::ResetForTests();
    ModuleUnload();
    fs::current_path(previous_);
  }

  // A position of this module in the project folder exporting the values (no "exports" when `exports` is
  // false).
  void WriteSource(const std::string& fileName, const std::vector<Export>& values, bool exports = true) {
    HQXDOC doc = QXDOM_CreateDoc("");
    HQXELEM root = QXDOM_GetRootElement(doc);
    QXDOM_SetString(root, "progname", "Quvo");
    QXDOM_SetString(root, "modulename", "");
    QXDOM_SetString(root, "version", "2.10");
    if (exports) {
      HQXELEM element = QXDOM_AddChildElement(root, "exports");
      for (const Export& e : values) {
        const std::string path = e.path;
        const std::string label = path.substr(path.rfind('\\') == std::string::npos ? 0 : path.rfind('\\') + 1);
        WriteExportValue(element, e.path, label.c_str(), e.varName, e.val, e.unit);
      }
    }
    ASSERT_TRUE(QXDOM_SaveDocAs(doc, Win("proj/" + fileName)));
    QXDOM_CloseDoc(doc);
  }

  // Runs the dialog with the steps inside, then presses the button (0: the steps close it themselves).
  INT_PTR Run(CDialog& dlg, const std::function<void(HWND)>& inside, int button = IDOK) {
    ui::ModalScript script;
    script.expect = "Wertübernahme";
    script.Do(inside);
    if (button) script.Click(button);
    ui::PushModalScript(script);
    return dlg.DoModal();
  }

  COwnerWnd owner_;
  fs::path previous_;
};

TEST(ImportValNames, GeneratedNamesComeFromTheFileNamesBytes) {
  struct Case {
    const char* rule;
    const char* file;
    const char* varName;
    const char* name;
  };
  const Case cases[] = {
      {"a leading digit gets P_, a blank and a code page 1252 letter one _ each", "1 Tr\xE4ger.qxx", "Mmax",
       "P_1_Tr_ger_Mmax"},
      {"only the name behind the last backslash", "C:\\proj\\Pos 1.qxx", "A", "Pos_1_A"},
      {"the extension goes whatever its case", "X.QXX", "M", "X_M"},
      {"mixed case too", "X.Qxx", "M", "X_M"},
      {"every .qxx in the name goes", "9.qxx.qxx", "v", "P_9_v"},
      {"the variable's own odd characters become _ as well", "a-b.qxx", "N.x", "a_b_N_x"},
  };
  for (const Case& c : cases) EXPECT_EQ(MakeImportVarName(c.file, c.varName).str(), c.name) << c.rule;
}

TEST_F(ImportVal, PositionsAreListedWithTheirProgramAndTheirExportsAsATree) {
  WriteSource(kBeamFile, kBeam);
  WriteSource("Leer.qxx", {}, false);
  WriteSource("X.QXX", {{"Mmax", "M", 4.0, "kNm"}});
  dir_.Write("proj/fremd.qxx", "not a position");
  // The file keeps its name on disk as UTF-8.
  ASSERT_TRUE(fs::exists(Host("proj/1 Tr\xC3\xA4ger.qxx")));

  CDlgSimpleImportVal dlg(&owner_);
  EXPECT_EQ(Run(dlg,
                [&](HWND h) {
                  HWND list = ::GetDlgItem(h, IDC_IMPORTVAL_POSITIONS);
                  // Sorted ignoring case; a file the program table does not know is left out.
                  EXPECT_EQ(ListColumn(list, 0), (std::vector<std::string>{kBeamName, "Leer", "X"}));
                  EXPECT_EQ(ListColumn(list, 1), (std::vector<std::string>{"QX-Quvo", "QX-Quvo", "QX-Quvo"}));
                  EXPECT_EQ(SelectedPosition(list), "(none)");
                  EXPECT_EQ(TreeLevel(Tree(h), nullptr), std::vector<std::string>{});

                  ClickPosition(h, kBeamName);
                  // The values of a level come before its folders.
                  EXPECT_EQ(TreeLevel(Tree(h), nullptr), (std::vector<std::string>{"Mmax [kNm] =  25.00", "Auflager"}));
                  HTREEITEM support = TreeItem(Tree(h), "Auflager");
                  EXPECT_EQ(TreeLevel(Tree(h), support),
                            (std::vector<std::string>{"A [kN] =  12.50", "B [kN] =   7.25", "Lager 2"}));
                  EXPECT_EQ(dlg.GetAvailableValues().GetSize(), 4);
                  const CImportData::ImpVal* c = dlg.GetItemValue(TreeItem(Tree(h), "Auflager\\Lager 2\\C [kN] =   3.00"));
                  ASSERT_NE(c, nullptr);
                  EXPECT_EQ(c->varPath.str(), std::string(kBeamName) + "\\Auflager\\Lager 2\\C");
                  EXPECT_EQ(c->varName.str(), "C");
                  EXPECT_EQ(dlg.GetItemValue(support), nullptr);

                  ClickPosition(h, "Leer");
                  EXPECT_EQ(TreeLevel(Tree(h), nullptr),
                            std::vector<std::string>{"Die Datei 'Leer.qxx' exportiert keine Ergebnisse!"});

                  // "X.QXX" is opened as "X.qxx".
                  ClickPosition(h, "X");
                  EXPECT_EQ(TreeLevel(Tree(h), nullptr), std::vector<std::string>{"Mmax [kNm] =   4.00"});
                  EXPECT_EQ(dlg.GetShownFileName().str(), "X.qxx");
                  EXPECT_TRUE(dlg.SelectPosition("x"));  // names compared ignoring case
                  EXPECT_FALSE(dlg.SelectPosition("fremd"));
                  EXPECT_EQ(SelectedPosition(list), "X");
                },
                IDCANCEL),
            IDCANCEL);
}

TEST_F(ImportVal, DoubleClickTakesValuesAndAFolderTakesItsSubtree) {
  WriteSource(kBeamFile, kBeam);
  CQuvoData data;
  CDlgImportVal dlg(&owner_);
  dlg.m_pData = &data;
  CImportValGrid& grid = dlg.GetGrid();
  auto rows = [&] {
    std::vector<std::string> out;
    for (int r = 1; r < grid.GetRowCount(); ++r)
      out.push_back(grid.GetCellText(r, 0).str() + "|" + grid.GetCellText(r, 1).str() + "|" +
                    grid.GetCellText(r, 2).str());
    return out;
  };
  const std::string beam = kBeamName;
  ASSERT_EQ(Run(dlg, [&](HWND h) {
              ClickPosition(h, kBeamName);
              DoubleClickValue(h, "Mmax [kNm] =  25.00");
              EXPECT_EQ(rows(), std::vector<std::string>{beam + "\\Mmax|P_1_Tr_ger_Mmax|25.00 kNm"});
              EXPECT_TRUE(IsBold(Tree(h), TreeItem(Tree(h), "Mmax [kNm] =  25.00")));
              EXPECT_TRUE(grid.IsCellEditable(1, CImportValGrid::COL_VARIABLE));
              EXPECT_FALSE(grid.IsCellEditable(1, CImportValGrid::COL_PATH));
              EXPECT_FALSE(grid.IsCellEditable(1, CImportValGrid::COL_VALUE));

              // A folder adds every value below it, sub-folders too, depth first.
              SelectValue(h, "Auflager");
              ::SendMessage(h, WM_COMMAND, MAKEWPARAM(IDC_IMPORTVAL_ADD, BN_CLICKED),
                            reinterpret_cast<LPARAM>(::GetDlgItem(h, IDC_IMPORTVAL_ADD)));
              EXPECT_EQ(rows(), (std::vector<std::string>{beam + "\\Mmax|P_1_Tr_ger_Mmax|25.00 kNm",
                                                          beam + "\\Auflager\\A|P_1_Tr_ger_A|12.50 kN",
                                                          beam + "\\Auflager\\B|P_1_Tr_ger_B|7.25 kN",
                                                          beam + "\\Auflager\\Lager 2\\C|P_1_Tr_ger_C|3.00 kN"}));
              EXPECT_TRUE(IsBold(Tree(h), TreeItem(Tree(h), "Auflager\\Lager 2\\C [kN] =   3.00")));

              // A name the user edited survives values taken later.
              grid.SetCellText(1, CImportValGrid::COL_VARIABLE, "Mx");
              // Removing the folder takes all of its values out.
              SelectValue(h, "Auflager");
              ::SendMessage(h, WM_COMMAND, MAKEWPARAM(IDC_IMPORTVAL_REMOVE, BN_CLICKED),
                            reinterpret_cast<LPARAM>(::GetDlgItem(h, IDC_IMPORTVAL_REMOVE)));
              EXPECT_EQ(rows(), std::vector<std::string>{beam + "\\Mmax|Mx|25.00 kNm"});
              EXPECT_FALSE(IsBold(Tree(h), TreeItem(Tree(h), "Auflager\\A [kN] =  12.50")));
              DoubleClickValue(h, "Auflager\\B [kN] =   7.25");
              EXPECT_EQ(rows(), (std::vector<std::string>{beam + "\\Mmax|Mx|25.00 kNm",
                                                          beam + "\\Auflager\\B|P_1_Tr_ger_B|7.25 kN"}));
              grid.SetDoubleBuffering(FALSE);  // paint straight into the picture, so that its texts are recorded
              CheckPicture(h, "ImportValDialog",
                           {"Bitte wählen Sie eine Position", "Werte durch 'Doppelklick' auswählen / entfernen",
                            "Übernommene Werte", "Position", "Programm", kBeamName, "QX-Quvo", "Mmax [kNm] =  25.00",
                            "Auflager", "B [kN] =   7.25", "Beschreibung", "Variable", "Wert/Einheit",
                            beam + "\\Auflager\\B", "P_1_Tr_ger_B", "7.25 kN", "OK", "Abbrechen", "Hilfe"});

              // A double-click on a value taken takes it again from the file under the name it has, which the
              // formulas use.
              DoubleClickValue(h, "Mmax [kNm] =  25.00");
              EXPECT_EQ(rows(), (std::vector<std::string>{beam + "\\Auflager\\B|P_1_Tr_ger_B|7.25 kN",
                                                          beam + "\\Mmax|Mx|25.00 kNm"}));

              // "Wert löschen" on the first row: the tree is loaded again, B no longer bold.
              RECT cell{};
              grid.GetCellRect(1, 0, &cell);
              ui::PushMenuChoice(CImportValGrid::kDeleteCommand);
              ui::RightClick(grid.GetSafeHwnd(), cell.left + 3, (cell.top + cell.bottom) / 2);
              EXPECT_EQ(rows(), std::vector<std::string>{beam + "\\Mmax|Mx|25.00 kNm"});
              EXPECT_FALSE(IsBold(Tree(h), TreeItem(Tree(h), "Auflager\\B [kN] =   7.25")));
              EXPECT_TRUE(IsBold(Tree(h), TreeItem(Tree(h), "Mmax [kNm] =  25.00")));
              // "Hilfe" opens nothing here (no help file installed) and leaves the dialog open.
              ::SendMessage(h, WM_COMMAND, MAKEWPARAM(IDHELP, BN_CLICKED), 0);
              EXPECT_TRUE(::IsWindow(h));
            }),
            IDOK);
  // The variable list was empty: no header.
  EXPECT_EQ(Entries(data.m_varDef), std::vector<std::string>{"I:" + beam + "\\Mmax=Mx"});
  ASSERT_NE(data.m_parser.FindVariable("Mx"), nullptr);  // the variables were refreshed
}

TEST_F(ImportVal, TheChosenValuesStartBoldAndRemoveAllOrCancelChangeNothingYet) {
  WriteSource("X.QXX", {{"Mmax", "M", 4.0, "kNm"}, {"N", "N", 1.0, "kN"}});
  WriteSource("Y.qxx", {{"V", "V", 2.0, "kN"}});
  CQuvoData data;
  Fill(data.m_varDef, {"V:b", "H:Lastübernahmen", "I:Y\\V=Y_V", "I:x\\Mmax=x_M"});
  CDlgImportVal dlg(&owner_);
  dlg.m_pData = &data;
  EXPECT_EQ(Run(dlg,
                [&](HWND h) {
                  // The position of the last chosen value is selected though its path spells it in another
                  // case, and its chosen value is bold.
                  EXPECT_EQ(SelectedPosition(::GetDlgItem(h, IDC_IMPORTVAL_POSITIONS)), "X");
                  EXPECT_TRUE(IsBold(Tree(h), TreeItem(Tree(h), "Mmax [kNm] =   4.00")));
                  EXPECT_FALSE(IsBold(Tree(h), TreeItem(Tree(h), "N [kN] =   1.00")));
                  EXPECT_EQ(dlg.GetGrid().GetRowCount(), 3);
                  ::SendMessage(h, WM_COMMAND, MAKEWPARAM(IDC_IMPORTVAL_REMOVE_ALL, BN_CLICKED), 0);
                  EXPECT_EQ(dlg.GetGrid().GetRowCount(), 1);
                  EXPECT_EQ(dlg.GetChosenValues().GetSize(), 0);
                  EXPECT_FALSE(IsBold(Tree(h), TreeItem(Tree(h), "Mmax [kNm] =   4.00")));
                },
                IDCANCEL),
            IDCANCEL);
  EXPECT_EQ(Entries(data.m_varDef), (std::vector<std::string>{"V:b", "H:Lastübernahmen", "I:Y\\V=Y_V", "I:x\\Mmax=x_M"}));
}

TEST(ImportValMerge, ChosenValuesMergeIntoTheVariableList) {
  struct Case {
    const char* rule;
    std::vector<std::string> list;
    std::vector<std::string> chosen;
    std::vector<std::string> result;
  };
  const Case cases[] = {
      {"a list without imports that does not start with a header gets one", {"V:b"}, {"P\\A=a"},
       {"V:b", "H:Lastübernahmen", "I:P\\A=a"}},
      {"a list starting with a header gets none", {"H:Werte", "V:b"}, {"P\\A=a"}, {"H:Werte", "V:b", "I:P\\A=a"}},
      {"an empty list gets none", {}, {"P\\A=a", "P\\B=b"}, {"I:P\\A=a", "I:P\\B=b"}},
      {"deselected imports go, chosen ones are updated, new ones follow the last import",
       {"V:b", "H:Lastübernahmen", "I:P\\A=a", "I:P\\B=b", "V:c"},
       {"p\\b=b2", "P\\C=c"},
       {"V:b", "H:Lastübernahmen", "I:p\\b=b2", "I:P\\C=c", "V:c"}},
      {"a removed import leaves the insertion point on the entry before it",
       {"V:b", "I:P\\B=b", "V:x", "I:P\\A=a", "V:c"},
       {"P\\B=b", "P\\C=c"},
       {"V:b", "I:P\\B=b", "V:x", "I:P\\C=c", "V:c"}},
      {"a header needed is appended at the end, and the values follow it",
       {"V:b", "I:P\\A=a", "V:c"},
       {"P\\C=c"},
       {"V:b", "V:c", "H:Lastübernahmen", "I:P\\C=c"}},
      {"only deselected imports: they go, and new values get a header of their own",
       {"V:b", "H:Lastübernahmen", "I:P\\A=a"},
       {"P\\C=c"},
       {"V:b", "H:Lastübernahmen", "H:Lastübernahmen", "I:P\\C=c"}},
      {"paths differing in case are one value of the list", {"V:b"}, {"P\\A=a1", "p\\a=a2"},
       {"V:b", "H:Lastübernahmen", "I:P\\A=a1"}},
      {"nothing chosen empties the imports", {"V:b", "I:P\\A=a"}, {}, {"V:b"}},
  };
  for (const Case& c : cases) {
    CVarDef list;
    Fill(list, c.list);
    CImportValSourceDlg::ImpValList chosen;
    for (const std::string& v : c.chosen) chosen.Add(Value(v));
    MergeImpValsIntoVarDef(list, chosen);
    EXPECT_EQ(Entries(list), c.result) << c.rule;
  }
}

// The single-value import: a value not imported yet is merged under its own name; one imported already (its
// path compared ignoring case) refreshes its imports, which keep their names, the names to insert.
TEST(ImportValMerge, ASingleValueImportedAlreadyKeepsTheNamesOfItsImports) {
  struct Case {
    const char* rule;
    std::vector<std::string> list;
    const char* value;
    std::string name;
    std::vector<std::string> result;
  };
  const Case cases[] = {
      {"a new value", {"V:b", "I:P\\A=a"}, "P\\B=P_B", "P_B", {"V:b", "I:P\\A=a", "I:P\\B=P_B"}},
      {"a value imported already", {"V:b", "I:P\\A=a", "I:P\\B=b"}, "p\\a=P_A", "a",
       {"V:b", "I:P\\A=a", "I:P\\B=b"}},
      {"a value imported twice keeps both names", {"I:P\\A=a", "I:P\\A=a2"}, "P\\A=P_A", "a",
       {"I:P\\A=a", "I:P\\A=a2"}},
  };
  for (const Case& c : cases) {
    CVarDef list;
    Fill(list, c.list);
    CImportData::ImpVal value = Value(c.value, 7.5);
    value.unit = "kN";
    EXPECT_EQ(MergeSingleValueImport(list, value).str(), c.name) << c.rule;
    EXPECT_EQ(Entries(list), c.result) << c.rule;
    CArray<CImportData::ImpVal, const CImportData::ImpVal&> imports;
    list.GetImpVals(imports);
    for (INT_PTR i = 0; i < imports.GetSize(); ++i) {
      if (imports[i].varPath.CompareNoCase(value.varPath) != 0) continue;
      EXPECT_EQ(imports[i].value, 7.5) << c.rule;  // refreshed
      EXPECT_EQ(imports[i].unit.str(), "kN") << c.rule;
    }
  }
}

TEST_F(ImportVal, SingleValueImportTakesTheValueAndRemembersTheChoice) {
  WriteSource(kBeamFile, kBeam);
  WriteSource("Leer.qxx", {}, false);
  CQuvoData data;
  Fill(data.m_varDef, {"V:b"});
  const std::string valuePath = "Auflager\\A [kN] =  12.50";

  ui::ModalScript script;
  script.expect = "Wertübernahme";
  script.Do([&](HWND h) {
        EXPECT_EQ(SelectedPosition(::GetDlgItem(h, IDC_IMPORTVAL_POSITIONS)), "(none)");
        ClickPosition(h, kBeamName);
        SelectValue(h, "Auflager");
      })
      .Click(IDOK)  // a folder: the dialog stays open
      .Click(IDHELP)
      .Do([&](HWND h) {
        EXPECT_TRUE(::IsWindow(h));
        DoubleClickValue(h, valuePath);
      });
  ui::PushModalScript(script);
  CString name = "unchanged";
  ASSERT_TRUE(data.RunSingleValueImport(&owner_, name));
  EXPECT_EQ(name.str(), "P_1_Tr_ger_A");
  EXPECT_EQ(Entries(data.m_varDef), (std::vector<std::string>{"V:b", "H:Lastübernahmen",
                                                              "I:" + std::string(kBeamName) + "\\Auflager\\A=P_1_Tr_ger_A"}));
  const auto* imported = data.m_parser.FindVariable("P_1_Tr_ger_A");
  ASSERT_NE(imported, nullptr);
  EXPECT_EQ(imported->value, 12.5);
  EXPECT_EQ(LastImportPosition().str(), kBeamName);
  EXPECT_EQ(LastImportVariable().str(), valuePath);

  // The next opening starts at the same position and value; Cancel changes nothing.
  ui::ModalScript again;
  again.expect = "Wertübernahme";
  again.Do([&](HWND h) {
         EXPECT_EQ(SelectedPosition(::GetDlgItem(h, IDC_IMPORTVAL_POSITIONS)), kBeamName);
         const HTREEITEM selected = TreeNext(Tree(h), nullptr, TVGN_CARET);
         EXPECT_EQ(selected, TreeItem(Tree(h), valuePath));
       })
      .Click(IDCANCEL);
  ui::PushModalScript(again);
  name = "unchanged";
  EXPECT_FALSE(data.RunSingleValueImport(&owner_, name));
  EXPECT_EQ(name.str(), "unchanged");
  EXPECT_EQ(data.m_varDef.GetSize(), 3);
}

// ---- The road through the editor ----

const char kSheet[] =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1031{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 Arial;}"
    "{\\f1\\froman\\fprq2\\fcharset2 Symbol;}}\r\n"
    "{\\colortbl ;\\red7\\green13\\blue255;}\r\n"
    "\\viewkind4\\uc1\\pard\\lang1031\\f0\\fs20 Moment aus Pos. 1\\par\r\n"
    "\\cf1 y = P_1_Tr_ger_Mmax*2 = 0.00 [kNm]\\cf0\\par\r\n}\r\n";

class ImportValRoad : public ImportVal {
 protected:
  void SetUp() override {
    ImportVal::SetUp();
    WriteSource(kBeamFile, kBeam);
    doc_ = QXDOM_CreateDoc("");
    ASSERT_TRUE(QXDOM_SaveDocAs(doc_, Win("proj/Pos 2.qxx")));
    data_.m_hDoc = doc_;
    data_.m_strProgName = "Quvo";
    Fill(data_.m_varDef, {"V:b"});
    data_.m_subData.m_rtfText.AppendCopy(kSheet, static_cast<int>(sizeof kSheet));
    data_.m_subData.m_bIsEmpty = FALSE;
    data_.m_subData.m_pEditor = &editor_;
    editor_.m_pSubData = &data_.m_subData;
    editor_.m_bRestricted = FALSE;
    ASSERT_TRUE(editor_.Create(IDD_QUVO_SUBDLG, &owner_));
    editor_.MoveWindow(0, 0, 980, 720);
    editor_.ShowWindow(SW_SHOW);
    ASSERT_TRUE(editor_.SyncDocument(FALSE));  // opened as the host's SetData opens it
    editor_.GetDocumentCtrl().SetFocus();
  }
  void TearDown() override {
    editor_.DestroyWindow();
    data_.m_subData.m_pEditor = nullptr;
    data_.m_hDoc = nullptr;
    QXDOM_CloseDoc(doc_);
    ImportVal::TearDown();
  }

  // The host's loop: every message is offered to the editor first.
  void HostPump() {
    MSG msg;
    for (int n = 0; n < 10000 && ::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++n) {
      if (editor_.PreTranslateMessage(&msg)) continue;
      ::TranslateMessage(&msg);
      ::DispatchMessage(&msg);
    }
  }
  // A function key pressed at the editor, Shift held when asked.
  void Key(UINT vk, bool shift = false) {
    if (shift) ui::SetKeyDown(VK_SHIFT, true);
    ui::SetKeyDown(vk, true);
    ::PostMessage(::GetFocus(), WM_KEYDOWN, vk, 1);
    HostPump();
    ui::SetKeyDown(vk, false);
    ::PostMessage(::GetFocus(), WM_KEYUP, vk, static_cast<LPARAM>(0xC0000001u));
    HostPump();
    if (shift) ui::SetKeyDown(VK_SHIFT, false);
  }
  std::string Text() {
    CString text;
    editor_.GetDocumentCtrl().GetWindowText(text);
    return text.str();
  }

  HQXDOC doc_ = nullptr;
  CQuvoData data_;
  CQuvoSubDlg editor_;
};

TEST_F(ImportValRoad, AValueTakenOverIsCalculatedRefreshedAndMissedWhenItsSourceIsGone) {
  const std::string beam = kBeamName;
  ui::ModalScript transfer;
  transfer.expect = "#522";
  transfer.Do([&](HWND h) {
    ClickPosition(h, kBeamName);
    DoubleClickValue(h, "Mmax [kNm] =  25.00");
  });
  transfer.Click(IDOK);
  ui::PushModalScript(transfer);
  editor_.SendMessage(WM_COMMAND, ID_QUVO_TAKEOVER);
  EXPECT_EQ(ui::PendingModalScripts(), 0);
  EXPECT_EQ(Entries(data_.m_varDef),
            (std::vector<std::string>{"V:b", "H:Lastübernahmen", "I:" + beam + "\\Mmax=P_1_Tr_ger_Mmax"}));
  EXPECT_NE(Text().find("y = P_1_Tr_ger_Mmax*2 = 50.00 [kNm]"), std::string::npos) << Text();

  // The sheet as it was before (no result): F5 calculates it with the value taken over.
  CRtfChunkBuffer sheet;
  sheet.AppendCopy(kSheet, static_cast<int>(sizeof kSheet));
  editor_.GetDocumentCtrl().StreamInRtf(sheet, FALSE);
  ASSERT_NE(Text().find("= 0.00 [kNm]"), std::string::npos) << Text();
  Key(VK_F5);
  EXPECT_NE(Text().find("= 50.00 [kNm]"), std::string::npos) << Text();

  // The source is calculated anew. F5 goes on with the value taken; the next calculation of the position
  // (Shift+F5) refreshes it from the source.
  WriteSource(kBeamFile, {{"Mmax", "Mmax", 30.0, "kNm"}});
  Key(VK_F5);
  EXPECT_NE(Text().find("= 50.00 [kNm]"), std::string::npos) << Text();
  Key(VK_F5, true);
  EXPECT_NE(Text().find("= 60.00 [kNm]"), std::string::npos) << Text();

  // The source is gone: the next calculation asks whether to keep the value; "Alle entfernen" drops it.
  ASSERT_TRUE(fs::remove(Host("proj/1 Tr\xC3\xA4ger.qxx")));
  std::vector<std::string> shown;
  ui::ModalScript warning;
  warning.expect = "#562";
  warning.Do([&](HWND h) {
    HWND tree = ::GetDlgItem(h, IDC_IMPVAL_TREE);
    shown = TreeLevel(tree, nullptr);
    for (const std::string& s : TreeLevel(tree, TreeItem(tree, beam))) shown.push_back(s);
    CheckPicture(h, "ImpValWarningOnTheRoad", {"Wertübernahme", beam, "Mmax [kNm] = 30.00", "Alle entfernen"});
  });
  warning.Click(IDC_IMPVAL_REMOVE_ALL);
  ui::PushModalScript(warning);
  Key(VK_F5, true);
  EXPECT_EQ(ui::PendingModalScripts(), 0);
  EXPECT_EQ(shown, (std::vector<std::string>{beam, "Mmax [kNm] = 30.00"}));
  EXPECT_EQ(Entries(data_.m_varDef), (std::vector<std::string>{"V:b", "H:Lastübernahmen"}));
}

// A value imported already, taken again with the single-value import (the value menu's "Einzelwert direkt
// übernehmen"): its name goes in at the caret, and the imports and the formulas using them stay as they were,
// through F5, the value-transfer dialog and its OK.
TEST_F(ImportValRoad, ASingleValueImportedAgainKeepsItsNameAndEveryImport) {
  const std::string beam = kBeamName;
  data_.m_varDef.RemoveAll();
  Fill(data_.m_varDef, {"I:" + beam + "\\Auflager\\A=A", "I:" + beam + "\\Auflager\\B=B"});
  const char sheet[] =
      "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 Arial;}}\r\n"
      "{\\colortbl ;\\red7\\green13\\blue255;}\r\n"
      "\\viewkind4\\uc1\\pard\\f0\\fs20\\cf1 F = A + B = 0.00 [kN]\\cf0\\par\r\n\\par\r\n}\r\n";
  CRtfChunkBuffer text;
  text.AppendCopy(sheet, static_cast<int>(sizeof sheet));
  editor_.GetDocumentCtrl().StreamInRtf(text, FALSE);
  Key(VK_F5, true);  // the imports read from their source
  const std::string calculated = "F = A + B = 19.75 [kN]";
  ASSERT_NE(Text().find(calculated), std::string::npos) << Text();
  const std::vector<std::string> imports = Entries(data_.m_varDef);

  const long end = editor_.GetDocumentCtrl().GetTextLength();
  editor_.GetDocumentCtrl().SetSel(end, end);
  ui::ModalScript single;
  single.expect = "Wertübernahme";
  single.Do([&](HWND h) {
    ClickPosition(h, kBeamName);
    DoubleClickValue(h, "Auflager\\B [kN] =   7.25");
  });
  ui::PushModalScript(single);
  ui::PushMenuChoice(400);
  MSG right{};
  right.hwnd = editor_.GetDocumentCtrl().GetSafeHwnd();
  right.message = WM_RBUTTONDOWN;
  EXPECT_TRUE(editor_.PreTranslateMessage(&right));
  EXPECT_EQ(ui::PendingModalScripts(), 0);
  EXPECT_EQ(Text().substr(Text().size() - 1), "B") << Text();
  EXPECT_EQ(Entries(data_.m_varDef), imports);
  // The value menu still lists the formula's variable beside the imports.
  ui::PushMenuChoice(0);
  EXPECT_TRUE(editor_.PreTranslateMessage(&right));
  std::string listed;
  const std::function<void(const std::vector<ui::MenuItemView>&)> list = [&](const auto& items) {
    for (const ui::MenuItemView& entry : items) {
      listed += entry.text + "|";
      list(entry.children);
    }
  };
  for (const ui::MenuItemView& item : ui::LastTrackedMenu())
    if (item.text == "Wertübernahme") list(item.children);
  for (const char* variable : {"(A=12.5 kN)", "(B=7.25 kN)", "(F=19.75 kN)"})
    EXPECT_NE(listed.find(variable), std::string::npos) << variable << " in " << listed;

  Key(VK_F5);
  EXPECT_NE(Text().find(calculated), std::string::npos) << Text();
  EXPECT_EQ(Entries(data_.m_varDef), imports);

  // The value-transfer dialog shows the imports under their names; B taken again there (a double-click) keeps
  // its name, and OK keeps them all.
  std::vector<std::string> names;
  ui::ModalScript transfer;
  transfer.expect = "#522";
  transfer.Do([&](HWND h) {
    DoubleClickValue(h, "Auflager\\B [kN] =   7.25");
    auto* grid = static_cast<CGridCtrl*>(CWnd::FromHandlePermanent(::GetDlgItem(h, IDC_IMPORTVAL_GRID)));
    ASSERT_NE(grid, nullptr);
    for (int row = 1; row < grid->GetRowCount(); ++row) names.push_back(grid->GetItemText(row, 1).str());
  });
  transfer.Click(IDOK);
  ui::PushModalScript(transfer);
  editor_.SendMessage(WM_COMMAND, ID_QUVO_TAKEOVER);
  EXPECT_EQ(ui::PendingModalScripts(), 0);
  EXPECT_EQ(names, (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(Entries(data_.m_varDef), imports);
  EXPECT_NE(Text().find(calculated), std::string::npos) << Text();
}

}  // namespace
