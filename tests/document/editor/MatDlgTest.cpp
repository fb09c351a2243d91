// The database import dialog over the shipped material database and profile catalogue: the tree with its
// keys, the values of a material and of a profile, the ticks remembered per entry path across openings and
// through the stored form, database texts escaped for RTF, and missing or corrupt databases.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "databases/DatabasesStartup.h"
#include "document/editor/QuvoMatDlg.h"
#include "env/TreePaths.h"
#include "platform/mfc/AfxMsgBox.h"
#include "platform/qxdom/qxdom.h"
#include "platform/ui/uiplat.h"
#include "platform/velt/velt.h"
#include "platform/win/winplat.h"
#include "platform/win/winplat_msgbox.h"
#include "resources/FindDialogIds.h"
#include "tests/document/DocumentTestSupport.h"
#include "tests/document/editor/DialogPictures.h"

namespace {

namespace fs = std::filesystem;
using Items = CQuvoMatGrid::CImportItemList;

// Entry path of the concrete objects, that is category, subcategory and norm without the object.
// Tick masks are stored under this path, so C30/37 and C35/45 read and write the same mask.
const char kConcrete[] = "Beton\\Normalbeton\\EC2";

// Visible top-level window that owns each dialog. SetUp fails the test if it cannot be created, so
// every Run has a live owner.
class COwnerWnd : public CWnd {
 public:
  BOOL Make() {
    return CreateEx(0, AfxRegisterWndClass(0), "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 900, 600, nullptr,
                    nullptr);
  }
};

class MatDlg : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    // The scripted modal driver and the message-box log are reset, and echo is silenced, before
    // any window opens.
    ui::ResetForTests();
    winplat::ClearMessageBoxLog();
    winplat::SetMessageBoxEcho(false);
    // The module path and the common and user application-data folders are redirected into these
    // three folders of the test directory.
    m_dir.MakeFolder("inst/bin");
    m_dir.MakeFolder("common");
    m_dir.MakeFolder("user");
    winplat::SetMainModulePathForTests(m_dir.Win("inst\\bin\\host.exe").c_str());
    winplat::SetSpecialFolderForTests(CSIDL_COMMON_APPDATA, m_dir.Win("common").c_str());
    winplat::SetSpecialFolderForTests(CSIDL_APPDATA, m_dir.Win("user").c_str());
    VELT_RegisterModule();
    ASSERT_TRUE(owner_.Make());
  }
  void TearDown() override {
    // Databases are shut down before the modal check. Every script that Run pushed must have been
    // used without failure, which TakeModalFailures reports as an empty list.
    DatabasesShutdown();
    EXPECT_EQ(ui::TakeModalFailures(), std::vector<std::string>{});
    ui::ResetForTests();
    DocumentTest::TearDown();
  }

  void InstallShipped(bool material = true, bool profiles = true) {
    // Copies the shipped files to inst/material.dat and inst/profil.nbw, and only then starts the
    // databases, so startup sees exactly the files chosen here. Passing false leaves that file
    // absent.
    if (material) fs::copy_file(DOCUMENT_SHIPPED_MATERIAL, m_dir.Host("inst/material.dat"));
    if (profiles) fs::copy_file(DOCUMENT_SHIPPED_PROFILES, m_dir.Host("inst/profil.nbw"));
    DatabasesStartup();
  }

  // Runs the dialog on the part: the steps inside, then OK or Cancel. The dialog's result.
  INT_PTR Run(const std::function<void(CQuvoMatDlg&)>& inside, bool ok = true) {
    // A fresh dialog for each run. dlg_ outlives DoModal, so a test can still read items, grid and
    // title after the dialog has closed.
    dlg_ = std::make_unique<CQuvoMatDlg>(&owner_);
    dlg_->SetSettings(&part_);
    // The script must be pushed before DoModal, which blocks. It waits for the window captioned
    // "Datenbank Import", runs the steps against the live dialog, then clicks OK or Cancel.
    ui::ModalScript script;
    script.expect = "Datenbank Import";
    script.Do([&](HWND) { inside(*dlg_); });
    script.Click(ok ? IDOK : IDCANCEL);
    ui::PushModalScript(script);
    return dlg_->DoModal();
  }

  static HTREEITEM Find(CQuvoMatDlg& dlg, const char* path) {
    HTREEITEM item = nullptr;
    // Searches from the tree's root (a null parent) for the backslash-separated path. item stays
    // null when nothing matches.
    FindTreeItemByPath(item, nullptr, path, &dlg.GetTree(), FALSE);
    return item;
  }
  static void Select(CQuvoMatDlg& dlg, const char* path) {
    HTREEITEM item = Find(dlg, path);
    ASSERT_NE(item, nullptr) << path;
    dlg.GetTree().SelectItem(item);
  }
  static std::string Key(CQuvoMatDlg& dlg, const char* path) {
    HTREEITEM item = Find(dlg, path);
    if (!item) return "(no item)";
    // The item data points to the entry's key string and is null for folders. The two placeholders
    // let a failing case tell a missing item from a keyless one.
    auto* key = reinterpret_cast<const CString*>(dlg.GetTree().GetItemData(item));
    return key ? key->str() : "(no key)";
  }
  // The index of the item with that variable (-1 when none).
  static int IndexOf(const Items& items, const char* variable) {
    for (int i = 0; i < items.GetSize(); ++i)
      if (items[i].variable == variable) return i;
    return -1;
  }
  std::vector<int> Ticked() const {
    // These are indices into the item list, not grid rows. Grid row r shows item r-1 because row 0
    // is the header.
    std::vector<int> out;
    for (int i = 0; i < dlg_->GetItems().GetSize(); ++i)
      if (dlg_->GetItems()[i].active) out.push_back(i);
    return out;
  }
  // The mask the dialog stored in the part for an entry path, read through the dialog's own static
  // accessor.
  DWORD Mask(const char* path) const { return CQuvoMatDlg::GetTickMask(part_, path); }

  COwnerWnd owner_;
  CQuvoSubData part_;
  std::unique_ptr<CQuvoMatDlg> dlg_;
};

TEST_F(MatDlg, TreeLeavesCarryTheirUntranslatedKeysAndFoldersNone) {
  InstallShipped();
  struct Case {
    const char* rule;
    const char* path;
    const char* key;
  };
  // Leaves keep their full tree path as key, blanks included; folders carry none.
  const Case cases[] = {
      {"material object: category\\subcategory\\norm\\object", "Beton\\Normalbeton\\EC2\\C30/37",
       "Beton\\Normalbeton\\EC2\\C30/37"},
      {"a norm's name with a blank", "Stahl\\Baustahl\\EC 3\\S235", "Stahl\\Baustahl\\EC 3\\S235"},
      {"profile: Profile\\series\\name", "Profile\\IPE\\IPE 200", "Profile\\IPE\\IPE 200"},
      {"last size of a series", "Profile\\HEM\\HEM 320", "Profile\\HEM\\HEM 320"},
      {"a folder carries no key", "Beton\\Normalbeton", "(no key)"},
      {"the profile folder carries no key", "Profile\\IPE", "(no key)"},
  };
  EXPECT_EQ(Run([&](CQuvoMatDlg& dlg) {
              for (const Case& c : cases) EXPECT_EQ(Key(dlg, c.path), c.key) << c.rule;
            }),
            IDOK);
}

TEST_F(MatDlg, MaterialValuesComeFromTheObjectWithTheirTextsEscapedForRtf) {
  InstallShipped();
  ASSERT_EQ(Run([&](CQuvoMatDlg& dlg) {
              Select(dlg, "Beton\\Normalbeton\\EC2\\C30/37");
              const int fck = IndexOf(dlg.GetItems(), "fck");
              ASSERT_GE(fck, 0);
              CQuvoMatGrid& grid = dlg.GetGrid();
              // One header row plus one row per item.
              EXPECT_EQ(grid.GetRowCount(), dlg.GetItems().GetSize() + 1);
              // The grid shows plain text; "²" travels escaped in the item.
              EXPECT_EQ(grid.GetCellText(fck + 1, CQuvoMatGrid::COL_UNIT).str(), "N/mm\xB2");
              EXPECT_EQ(grid.GetCellText(fck + 1, CQuvoMatGrid::COL_NAME).str(),
                        "Charakteristische Zylinderdruckfestigkeit");
              EXPECT_EQ(grid.GetCellText(fck + 1, CQuvoMatGrid::COL_VALUE).str(), "30");
              // Only the tick column can be edited; values are shown, not changed.
              EXPECT_TRUE(grid.IsCellEditable(fck + 1, CQuvoMatGrid::COL_ACTIVE));
              EXPECT_FALSE(grid.IsCellEditable(fck + 1, CQuvoMatGrid::COL_VALUE));
            }),
            IDOK);
  // Read after OK through dlg_, which still holds the items of the last chosen entry.
  const CQuvoMatGrid::CImportItem& fck = dlg_->GetItems()[IndexOf(dlg_->GetItems(), "fck")];
  EXPECT_EQ(fck.unit.str(), "N/mm\xB2");
  // Worked: the byte 0xB2 turns into \'b2 only in UnitRtf, while unit keeps the raw byte.
  EXPECT_EQ(fck.UnitRtf().str(), "N/mm\\'b2");
  EXPECT_EQ(fck.value.str(), "30");
  EXPECT_EQ(fck.name.str(), "Charakteristische Zylinderdruckfestigkeit");
  EXPECT_NE(IndexOf(dlg_->GetItems(), "gamma_c"), -1);  // the design code's values belong to the object too
  // The title joins subcategory, norm and object with " - "; the category is left out.
  EXPECT_EQ(dlg_->GetTitle().str(), "Normalbeton - EC2 - C30/37");
  // OK stores the entry path and the object name separately, so the next opening can find the
  // entry again.
  EXPECT_EQ(part_.m_sLastMatPath.str(), kConcrete);
  EXPECT_EQ(part_.m_sLastMatObj.str(), "C30/37");
}

TEST_F(MatDlg, ProfileValuesHaveOneDecimalInMillimetresAndTwoOtherwise) {
  InstallShipped();
  ASSERT_EQ(Run([&](CQuvoMatDlg& dlg) { Select(dlg, "Profile\\IPE\\IPE 200"); }), IDOK);
  const Items& items = dlg_->GetItems();
  // IPE 200 yields 17 items.
  ASSERT_EQ(items.GetSize(), 17);
  struct Case {
    const char* rule;
    const char* variable;
    double value;  // EN 10365 / published section tables
    int decimals;
    const char* unit;
  };
  const Case cases[] = {
      {"height in mm: one decimal", "h", 200.0, 1, "mm"},
      {"web in mm: one decimal", "s", 5.6, 1, "mm"},
      {"area in cm2: two decimals, the unit keeps its markup", "A", 28.48, 2, "cm\\super 2\\nosupersub "},
      {"the symbol keeps its markup", "I\\sub y\\nosupersub ", 1943.0, 2, "cm\\super 4\\nosupersub "},
  };
  for (const Case& c : cases) {
    const int i = IndexOf(items, c.variable);
    ASSERT_GE(i, 0) << c.rule;
    const std::string value = items[i].value.str();
    // Decimals are counted as characters after the point. For "200.0": size 5, point at 3, so 5 -
    // 3 - 1 = 1 decimal.
    ASSERT_NE(value.find('.'), std::string::npos) << c.rule;
    EXPECT_EQ(static_cast<int>(value.size() - value.find('.') - 1), c.decimals) << c.rule << ": " << value;
    // The tolerance is half a percent of the table value, for example about 0.14 for A = 28.48.
    EXPECT_NEAR(std::stod(value), c.value, c.value * 0.005) << c.rule;
    EXPECT_EQ(items[i].unit.str(), c.unit) << c.rule;
    // Profile units pass through UnitRtf with their markup unchanged, unlike the escaped material
    // texts of the hostile database further down.
    EXPECT_EQ(items[i].UnitRtf().str(), c.unit) << c.rule;
  }
  // The grid's variable column shows the symbol without markup: "I\sub y\nosupersub " appears as
  // "Iy".
  EXPECT_EQ(dlg_->GetGrid().GetCellText(IndexOf(items, "I\\sub y\\nosupersub ") + 1, CQuvoMatGrid::COL_VARIABLE).str(),
            "Iy");
  EXPECT_EQ(dlg_->GetTitle().str(), "Querschnittswerte f\xFCr IPE - IPE 200");
  // The non-ASCII ü (0xFC) is escaped as \'fc only in the RTF title.
  EXPECT_EQ(dlg_->GetTitleRtf().str(), "Querschnittswerte f\\'fcr IPE - IPE 200");
  // For a profile the stored path is "Profile" plus the series, and the size is the object.
  EXPECT_EQ(part_.m_sLastMatPath.str(), "Profile\\IPE");
  EXPECT_EQ(part_.m_sLastMatObj.str(), "IPE 200");
}

TEST_F(MatDlg, TicksAreKeptPerEntryPathAndComeBackAtTheNextOpening) {
  InstallShipped();
  ASSERT_EQ(Run([&](CQuvoMatDlg& dlg) {
              Select(dlg, "Beton\\Normalbeton\\EC2\\C30/37");
              // Rows 1 and 3 are items 0 and 2. When the entry is left, the mask under kConcrete
              // becomes 0b101.
              dlg.GetGrid().SetCheck(1, CQuvoMatGrid::COL_ACTIVE, TRUE);
              dlg.GetGrid().SetCheck(3, CQuvoMatGrid::COL_ACTIVE, TRUE);
              // Another object of the same design code shares the mask stored when the first was left.
              Select(dlg, "Beton\\Normalbeton\\EC2\\C35/45");
              EXPECT_EQ(Ticked(), (std::vector<int>{0, 2}));
              // Row 2 adds item 1, so leaving C35/45 stores 0b111.
              dlg.GetGrid().SetCheck(2, CQuvoMatGrid::COL_ACTIVE, TRUE);
              // A series shares its mask over its profiles.
              Select(dlg, "Profile\\IPE\\IPE 200");
              // Row 8 is item 7, which sets bit 7 under Profile\IPE.
              dlg.GetGrid().SetCheck(8, CQuvoMatGrid::COL_ACTIVE, TRUE);
              Select(dlg, "Profile\\IPE\\IPE 300");
              EXPECT_EQ(Ticked(), (std::vector<int>{7}));
              // HEA is a path of its own with no mask yet, so nothing is ticked.
              Select(dlg, "Profile\\HEA\\HEA 200");
              EXPECT_EQ(Ticked(), (std::vector<int>{}));
              // Selected last so that it is the entry remembered at OK.
              Select(dlg, "Beton\\Normalbeton\\EC2\\C35/45");
            }),
            IDOK);
  EXPECT_EQ(Mask(kConcrete), 0b111u);
  EXPECT_EQ(Mask("Profile\\IPE"), 1u << 7);

  // Cancel at the next opening: it starts at the entry chosen last, with its ticks.
  ASSERT_EQ(Run([&](CQuvoMatDlg& dlg) {
              HTREEITEM selected = dlg.GetTree().GetSelectedItem();
              ASSERT_NE(selected, nullptr);
              EXPECT_EQ(dlg.GetTree().GetItemText(selected).str(), "C35/45");
              // Items 0 to 2 come back from 0b111, so exactly grid rows 1 to 3 are checked.
              EXPECT_EQ(Ticked(), (std::vector<int>{0, 1, 2}));
              for (int r = 1; r < dlg.GetGrid().GetRowCount(); ++r)
                EXPECT_EQ(dlg.GetGrid().GetCheck(r, CQuvoMatGrid::COL_ACTIVE), r <= 3) << r;
            },
                false),
            IDCANCEL);
}

TEST_F(MatDlg, FolderChosenAtOkForgetsTheEntryAndStoresNoTicks) {
  InstallShipped();
  // The remembered entry has no mask yet, so it opens with nothing ticked.
  part_.m_sLastMatPath = kConcrete;
  part_.m_sLastMatObj = "C30/37";
  ASSERT_EQ(Run([&](CQuvoMatDlg& dlg) {
              EXPECT_EQ(Ticked(), (std::vector<int>{}));
              // Row 2 is item 1, giving bit 1 (0b10). Selecting the folder stores that mask under
              // kConcrete and leaves the grid with only its header row.
              dlg.GetGrid().SetCheck(2, CQuvoMatGrid::COL_ACTIVE, TRUE);
              Select(dlg, "Beton\\Normalbeton");
              EXPECT_EQ(dlg.GetGrid().GetRowCount(), 1);
            }),
            IDOK);
  // OK while a folder is selected clears the remembered entry and object.
  EXPECT_EQ(part_.m_sLastMatPath.str(), "");
  EXPECT_EQ(part_.m_sLastMatObj.str(), "");
  EXPECT_EQ(part_.m_matChecks.GetCount(), 1);  // only the object left before the folder
  EXPECT_EQ(Mask(kConcrete), 0b10u);
}

// An object with 34 values whose texts hold RTF's own characters.
std::string HostileMaterial() {
  // Kategorie, Unterkategorie, Norm and Objekt nest one entry, K\U\N, with the object "O}{". The
  // first Eigenschaft holds braces, backslashes and control words in its name, short name, value
  // and unit. The loop adds 33 plain ones (W1 to W33, values 1 to 33, unit m), 34 items in all.
  std::string xml = "<root><Kategorie Name=\"K\" Prioritaet=\"0\"><Unterkategorie Name=\"U\" Prioritaet=\"0\">"
                    "<Norm Name=\"N\" Prioritaet=\"0\"><Objekt Name=\"O}{\" Prioritaet=\"0\">";
  xml += "<Eigenschaft Name=\"{\\b fett}\" Kurzname=\"x}\" Wert01=\"1\\par 2\" Einheit=\"\\u8364?\"/>";
  for (int i = 1; i < 34; ++i)
    xml += "<Eigenschaft Name=\"W" + std::to_string(i) + "\" Kurzname=\"v" + std::to_string(i) +
           "\" Wert01=\"" + std::to_string(i) + "\" Einheit=\"m\"/>";
  return xml + "</Objekt></Norm></Unterkategorie></Kategorie></root>";
}

TEST_F(MatDlg, DatabaseTextsAreEscapedAndTheThirtySecondTickSurvivesTheStoredForm) {
  m_dir.Write("inst/material.dat", HostileMaterial());
  DatabasesStartup();
  const char* entry = "K\\U\\N\\O}{";
  ASSERT_EQ(Run([&](CQuvoMatDlg& dlg) {
              Select(dlg, entry);
              ASSERT_EQ(dlg.GetItems().GetSize(), 34);
              // The grid shows database texts raw; only the Rtf accessors escape them.
              EXPECT_EQ(dlg.GetGrid().GetCellText(1, CQuvoMatGrid::COL_NAME).str(), "{\\b fett}");
              EXPECT_EQ(dlg.GetGrid().GetCellText(1, CQuvoMatGrid::COL_VALUE).str(), "1\\par 2");
              // Rows 32 to 34 are items 31 to 33.
              for (int r : {32, 33, 34}) dlg.GetGrid().SetCheck(r, CQuvoMatGrid::COL_ACTIVE, TRUE);
            }),
            IDOK);
  // After OK, dlg_ still holds the hostile object's items; the first is the one full of RTF
  // characters.
  const CQuvoMatGrid::CImportItem& first = dlg_->GetItems()[0];
  struct Case {
    const char* rule;
    CString text;
    const char* rtf;
  };
  const Case cases[] = {
      {"braces and backslash of a name escaped", first.NameRtf(), "\\{\\\\b fett\\}"},
      {"a variable's brace escaped", first.VariableRtf(), "x\\}"},
      {"a value's control word escaped", first.ValueRtf(), "1\\\\par 2"},
      {"a unit's control word escaped", first.UnitRtf(), "\\\\u8364?"},
      {"the object name in the title escaped", dlg_->GetTitleRtf(), "U - N - O\\}\\{"},
      {"a letter beyond ASCII as a hexadecimal escape", [] {
         CQuvoMatGrid::CImportItem item;
         item.unit = "N/mm\xB2";
         return item.UnitRtf();
       }(), "N/mm\\'b2"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.text.str(), c.rtf) << c.rule;
  EXPECT_EQ(Mask("K\\U\\N"), 0x80000000u);  // items from the 33rd on are not remembered

  // Through the stored form (a signed int there) and back into a fresh part.
  part_.TakeConvertedRtf("{\\rtf1 }");  // the part is stored while its text is one block
  HQXELEM stored = AddChild("Quvo");
  // The part is saved into a fresh DOM child and loaded into a new part, whose mask for K\U\N must
  // still be bit 31 alone.
  ASSERT_TRUE(part_.SaveToDom(stored, nullptr));
  CQuvoSubData reread;
  reread.LoadFromDom(stored);
  EXPECT_EQ(CQuvoMatDlg::GetTickMask(reread, "K\\U\\N"), 0x80000000u);
  // The masks read back replace the part's own, copied map entry by map entry with their void*
  // values, so the next opening depends only on the stored form.
  part_.m_matChecks.RemoveAll();
  for (POSITION pos = reread.m_matChecks.GetStartPosition(); pos;) {
    CString path;
    void* mask = nullptr;
    reread.m_matChecks.GetNextAssoc(pos, path, mask);
    part_.m_matChecks[path] = mask;
  }
  // The remembered entry is still K\U\N from the first run, so the dialog opens there with only
  // item 31 ticked, and is then cancelled.
  ASSERT_EQ(Run([&](CQuvoMatDlg&) { EXPECT_EQ(Ticked(), (std::vector<int>{31})); }, false), IDCANCEL);
}

TEST_F(MatDlg, WithoutAnyDatabaseEntryTheDialogSaysSoAndChangesNothing) {
  struct Case {
    const char* rule;
    const char* material;  // null: no material file
  };
  const Case cases[] = {
      {"no database at all", nullptr},
      {"material file not XML, no profiles", "<root><Kategorie Name=\"Beton\""},
      {"empty material root, no profiles", "<root/>"},
  };
  for (const Case& c : cases) {
    // Each case removes both material files, writes the case's material if there is one, and
    // restarts the databases. No profile file is installed in any case.
    fs::remove(m_dir.Host("inst/material.dat"));
    fs::remove(m_dir.Host("inst/user.material.dat"));
    if (c.material) m_dir.Write("inst/material.dat", c.material);
    DatabasesStartup();
    winplat::ClearMessageBoxLog();
    // A remembered entry and a mask of 5 are preset, so any change made by the dialog would show.
    part_.m_sLastMatPath = kConcrete;
    part_.m_sLastMatObj = "C30/37";
    part_.m_matChecks[kConcrete] = reinterpret_cast<void*>(5);
    dlg_ = std::make_unique<CQuvoMatDlg>(&owner_);
    dlg_->SetSettings(&part_);
    AfxSetAppName("QX-Quvo");  // as the module's load sets it
    // No modal script is pushed: the dialog ends with IDCANCEL by itself after its message box.
    EXPECT_EQ(dlg_->DoModal(), IDCANCEL) << c.rule;
    // Reset so the name does not reach later cases or tests.
    AfxSetAppName(nullptr);
    const std::vector<winplat::MessageBoxRecord> boxes = winplat::GetMessageBoxLog();
    ASSERT_FALSE(boxes.empty()) << c.rule;
    EXPECT_EQ(boxes.back().text, "Die Material- und Profildatenbanken enthalten keine Eintr\xE4ge.") << c.rule;
    EXPECT_EQ(boxes.back().caption, "QX-Quvo") << "the application's title";
    EXPECT_EQ(part_.m_sLastMatPath.str(), kConcrete) << c.rule;
    EXPECT_EQ(part_.m_sLastMatObj.str(), "C30/37") << c.rule;
    EXPECT_EQ(Mask(kConcrete), 5u) << c.rule;
    // Shut down per case so the next DatabasesStartup begins fresh; TearDown shuts down once more.
    DatabasesShutdown();
  }
}

TEST_F(MatDlg, PictureShowsTheTreeAndTheGridOfTheChosenEntry) {
  InstallShipped();
  part_.m_sLastMatPath = kConcrete;
  part_.m_sLastMatObj = "C30/37";
  ASSERT_EQ(Run([&](CQuvoMatDlg& dlg) {
              dlg.GetGrid().SetCheck(1, CQuvoMatGrid::COL_ACTIVE, TRUE);
              dlg.GetGrid().SetDoubleBuffering(FALSE);
              // Passed along with the picture are the caption, the grid's column headers, tree
              // entries, a variable and the Cancel button's text.
              dialogtest::CheckDialogPicture(DOCUMENT_ARTIFACT_DIR, dlg.GetSafeHwnd(), "mat_dialog",
                                             {"Datenbank Import", "Aktiv?", "Bezeichnung", "Variable", "Wert",
                                              "Einheit", "Beton", "C30/37", "fck", "Abbrechen"});
            },
                false),
            IDCANCEL);
}

}  // namespace
