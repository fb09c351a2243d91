// The plausibility dialogs as the calculation pipeline shows them: the older dialog with the messages of a
// failed check, the newer one with the items of the list check (tree, counts, buttons) and the jump to the
// chosen item's tab page, grid cell or control in a main dialog; the message-box fallback without dialogs.
#include <functional>
#include <string>
#include <vector>

#include "FrameworkTestEnv.h"
#include "env/RegSettings.h"
#include "env/TreePaths.h"
#include "formula/FormulaEngine.h"
#include "framework/CalcDLL.h"
#include "framework/MainDlgBase.h"
#include "framework/PlauDlg.h"
#include "framework/PlausibilitaetDlg.h"
#include "framework/PlausibilityUi.h"
#include "framework/ProgDB.h"
#include "framework/QuvoData.h"
#include "grid/OrvanGridCtrl.h"
#include "platform/ui/uiplat.h"
#include "platform/win/winplat.h"
#include "platform/win/winplat_msgbox.h"
#include "resources/PlausibilityIds.h"
// The dialog picture check of the document tests.
#include "tests/document/editor/DialogPictures.h"

namespace {

constexpr int kMainTemplate = 30518;
constexpr int kTabId = 101, kGridId = 102, kEditId = 103;
const char kNewCaption[] = "Plausibilitätskontrolle v.2.0";
const char kOldCaption[] = "Plausibilitätskontrolle";

int g_calls = 0;
int CountingRoutine(int, int) {
  ++g_calls;
  return 0;
}

// A main dialog with three tab pages, a grid and an edit control; it counts tab changes and the plain
// commands (no notification code, no control handle) it receives.
class CTestMainDlg : public CMainDlgBase {
 public:
  CTestMainDlg() : CMainDlgBase(kMainTemplate) {}
  void OnTabChanged() override { ++tabChanges; }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (HIWORD(wParam) == 0 && lParam == 0) commands.push_back(LOWORD(wParam));
    return CMainDlgBase::OnCommand(wParam, lParam);
  }
  int tabChanges = 0;
  std::vector<int> commands;
};

// A position whose checks answer as the test sets them.
class CCheckedData : public CQuvoData {
 public:
  BOOL CheckPlausibility(CStringArray& messages, int) override {
    messages.Copy(oldMessages);
    return oldPlausible;
  }
  BOOL CheckPlausibilityList(CPlauCtrlV2& items, int) override {
    items = list;
    return listPlausible;
  }
  CStringArray oldMessages;
  BOOL oldPlausible = TRUE;
  CPlauCtrlV2 list;
  BOOL listPlausible = TRUE;
};

// The tree of a dialog, the permanent object behind its control.
CTreeCtrl* TreeOf(HWND dialog) { return static_cast<CTreeCtrl*>(CWnd::FromHandle(::GetDlgItem(dialog, IDC_PLAU_TREE))); }

HTREEITEM Find(HWND dialog, const char* path) {
  HTREEITEM item = nullptr;
  FindTreeItemByPath(item, nullptr, path, TreeOf(dialog), FALSE);
  return item;
}

// A click on the item's text, as the user chooses it.
void ClickItem(HWND dialog, const char* path, bool twice = false) {
  CTreeCtrl* tree = TreeOf(dialog);
  HTREEITEM item = Find(dialog, path);
  ASSERT_NE(item, nullptr) << path;
  tree->EnsureVisible(item);
  CRect rc;
  ASSERT_TRUE(tree->GetItemRect(item, &rc, TRUE)) << path;
  if (twice)
    ui::DoubleClick(tree->GetSafeHwnd(), rc.CenterPoint().x, rc.CenterPoint().y);
  else
    ui::Click(tree->GetSafeHwnd(), rc.CenterPoint().x, rc.CenterPoint().y);
}

bool Visible(HWND dialog, int id) { return ::IsWindowVisible(::GetDlgItem(dialog, id)) != FALSE; }
bool Enabled(HWND dialog, int id) { return ::IsWindowEnabled(::GetDlgItem(dialog, id)) != FALSE; }
std::string Text(HWND dialog, int id) {
  char text[64] = "";
  ::GetDlgItemText(dialog, id, text, sizeof text);
  return text;
}
std::string Caption(HWND dialog) {
  char text[128] = "";
  ::GetWindowText(dialog, text, sizeof text);
  return text;
}

class Plausibility : public fwtest::InstallFixture {
 protected:
  void SetUp() override {
    InstallFixture::SetUp();
    ui::ResetForTests();
    winplat::ClearMessageBoxLog();
    winplat::SetMessageBoxEcho(false);
    FormulaEngineStartup();
    GlobalSettings.Create();
    SetProgDB(table_.Create());
    CProgDB::CProgEntry entry;
    entry.shortProgName = "PLAU";
    entry.calcDLLName = "tragon2005.exe";
    entry.calcProcName = "plauCalc";
    entry.progVersion = 3.0;
    table_->AddEntry("PLAU", "", entry);
    RegisterHostCalcProc("plauCalc", CountingRoutine);
    g_calls = 0;
    RegisterPlausibilityDialogs();

    ui::DialogTemplate main;
    main.id = kMainTemplate;
    main.caption = "Position";
    main.style = WS_POPUP | WS_CAPTION | WS_VISIBLE;
    main.cx = 300;
    main.cy = 200;
    ui::RegisterDialogTemplate(main);
    ASSERT_TRUE(main_.Create(kMainTemplate, nullptr));
    ASSERT_TRUE(tab_.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 440, 24), &main_, kTabId));
    for (const char* page : {"System", "Lasten", "Nachweise"}) tab_.InsertItem(tab_.GetItemCount(), page);
    ASSERT_TRUE(grid_.Create(CRect(0, 30, 440, 230), &main_, kGridId));
    grid_.Setup(6, 4, 1, 1);
    ASSERT_TRUE(edit_.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 240, 200, 262), &main_, kEditId));

    doc_ = QXDOM_CreateDoc("");
    HQXELEM root = QXDOM_GetRootElement(doc_);
    QXDOM_SetString(root, "progname", "PLAU");
    QXDOM_SetString(root, "modulename", "");
    QXDOM_SetDouble(root, "version", 3.0);
    QXDOM_AddChildElement(root, "info");
    QXDOM_AddChildElement(root, "input");
    data_.ReadDoc(doc_);
    data_.m_hDoc = doc_;
    data_.list = CPlauCtrlV2(&main_, &tab_);
  }
  void TearDown() override {
    SetPlausibilityUi(nullptr);
    EXPECT_EQ(ui::TakeModalFailures(), std::vector<std::string>{});
    data_.m_hDoc = nullptr;
    QXDOM_CloseDoc(doc_);
    if (main_.GetSafeHwnd()) main_.DestroyWindow();
    ui::ResetForTests();
    SetProgDB(nullptr);
    table_.Destroy();
    GlobalSettings.Destroy();
    FormulaEngineShutdown();
    UnregisterHostCalcProcs();
  }

  // The pipeline with the new check; the script runs inside the dialog it shows.
  CBaseData::RecalcResult RecalcNew(const std::function<void(HWND)>& inside) {
    data_.m_bNewPlausibility = 1;
    ui::ModalScript script;
    script.expect = kNewCaption;
    script.Do(inside);
    ui::PushModalScript(script);
    data_.ResetInputFingerprint();
    return data_.Recalc(FALSE, FALSE);
  }

  CProcessObject<CProgDB> table_;
  CTestMainDlg main_;
  CTabCtrl tab_;
  COrvanGridCtrl grid_;
  CEdit edit_;
  HQXDOC doc_ = nullptr;
  CCheckedData data_;
};

// The tree, the counts and the buttons follow the items: cancel only with errors, calculate only without, the
// jump only for an item with a target.
TEST_F(Plausibility, ItemsFillTheTreeWithCountsAndButtons) {
  struct Item {
    int severity;
    const char* text;
    int page;
    bool focusOnly;  // only a focus window: no target
  };
  struct Case {
    const char* rule;
    std::vector<Item> items;
    const char* errors;
    const char* warnings;
    bool cancel, calculate, jump;
  } cases[] = {
      {"warnings only: calculate anyway, no cancel; the first item has a target",
       {{kPlauSeverityWarning, "Lasten\\Wind fehlt", 1, false}, {kPlauSeverityWarning, "Schnee", -1, false}},
       "0", "2", false, true, true},
      {"an error: cancel, no calculate; the first item has no target",
       {{kPlauSeverityError, "Material\\Beton fehlt", -1, false}, {kPlauSeverityWarning, "Lasten\\Wind", 1, false}},
       "1", "1", true, false, false},
      {"a focus window alone is no target", {{kPlauSeverityError, "Geometrie\\Höhe", -1, true}}, "1", "0", true,
       false, false},
      {"a severity of neither kind is counted as neither", {{0x4000, "Hinweis", 0, false}}, "0", "0", false, true,
       true},
  };
  data_.listPlausible = FALSE;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    data_.list.Clear();
    for (const Item& item : c.items) {
      if (item.focusOnly)
        data_.list.AddItem(item.severity, item.text, item.page, &edit_, false);
      else
        data_.list.AddItem(item.severity, item.text, item.page, nullptr, -1, -1);
    }
    const auto r = RecalcNew([&](HWND dlg) {
      EXPECT_EQ(Caption(dlg), kNewCaption);
      EXPECT_EQ(Text(dlg, IDC_PLAU_ERRORS), c.errors);
      EXPECT_EQ(Text(dlg, IDC_PLAU_WARNINGS), c.warnings);
      for (int id : {IDC_PLAU_JUMP, IDC_PLAU_ERRORS, IDC_PLAU_ERRORS_LABEL, IDC_PLAU_WARNINGS, IDC_PLAU_WARNINGS_LABEL})
        EXPECT_TRUE(Visible(dlg, id)) << id;
      EXPECT_FALSE(Visible(dlg, IDOK));
      EXPECT_EQ(Visible(dlg, IDCANCEL), c.cancel);
      EXPECT_EQ(Visible(dlg, IDC_PLAU_CALCULATE), c.calculate);
      EXPECT_EQ(Enabled(dlg, IDC_PLAU_JUMP), c.jump);
      EXPECT_EQ(TreeOf(dlg)->GetSelectedItem(), Find(dlg, c.items[0].text)) << "the first item is selected";
      ui::KeyPress(VK_ESCAPE);
    });
    EXPECT_EQ(r.cancelled, 1);
    EXPECT_EQ(g_calls, 0);
  }
}

// Levels are shared without case; every message item carries its index + 1 and its icon (the warning icon for
// anything but an error), a level above the messages carries 0.
TEST_F(Plausibility, TreeNestsTheLevelsAndMarksOnlyMessages) {
  data_.list.AddItem(kPlauSeverityError, "Lasten\\Wind fehlt", 1, nullptr, -1, -1);
  data_.list.AddItem(kPlauSeverityWarning, "lasten\\Schnee", -1, nullptr, -1, -1);
  data_.list.AddItem(0x4000, "Hinweis", -1, nullptr, -1, -1);
  data_.listPlausible = FALSE;
  RecalcNew([&](HWND dlg) {
    CTreeCtrl* tree = TreeOf(dlg);
    EXPECT_EQ(tree->GetCount(), 4u);
    const HTREEITEM folder = tree->GetRootItem();
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(std::string(tree->GetItemText(folder)), "Lasten");
    struct Expected {
      const char* path;
      int index, icon;
    } expected[] = {{"Lasten\\Wind fehlt", 0, 0}, {"Lasten\\Schnee", 1, 1}, {"Hinweis", 2, 1}};
    for (const Expected& e : expected) {
      const HTREEITEM item = Find(dlg, e.path);
      ASSERT_NE(item, nullptr) << e.path;
      EXPECT_EQ(PlausibilityTreeIndex(*tree, item), e.index) << e.path;
      EXPECT_EQ(tree->GetItemData(item), static_cast<DWORD_PTR>(e.index + 1)) << e.path;
      int image = -1, selected = -1;
      tree->GetItemImage(item, image, selected);
      EXPECT_EQ(image, e.icon) << e.path;
      EXPECT_EQ(selected, e.icon) << e.path;
    }
    EXPECT_EQ(tree->GetItemData(folder), 0u);
    EXPECT_EQ(PlausibilityTreeIndex(*tree, folder), -1);
    CImageList* images = tree->GetImageList(TVSIL_NORMAL);
    ASSERT_NE(images, nullptr);
    EXPECT_EQ(images->GetImageCount(), 2);
    int cx = 0, cy = 0;
    ImageList_GetIconSize(images->GetSafeHandle(), &cx, &cy);
    EXPECT_EQ(cx, 24);
    ui::KeyPress(VK_ESCAPE);
  });
}

// Choosing a folder level never stands for the first message (whose target is page 1): the jump stays
// disabled, Enter and a double click leave the dialog open, and no tab changes.
TEST_F(Plausibility, ChoosingAFolderNeverJumps) {
  data_.list.AddItem(kPlauSeverityError, "Lasten\\Wind fehlt", 1, nullptr, -1, -1);
  data_.list.AddItem(kPlauSeverityError, "Lasten\\Schnee fehlt", 2, nullptr, -1, -1);
  data_.listPlausible = FALSE;
  const auto r = RecalcNew([&](HWND dlg) {
    EXPECT_TRUE(Enabled(dlg, IDC_PLAU_JUMP)) << "the first message has a target";
    ClickItem(dlg, "Lasten");
    EXPECT_EQ(TreeOf(dlg)->GetSelectedItem(), Find(dlg, "Lasten"));
    EXPECT_FALSE(Enabled(dlg, IDC_PLAU_JUMP));
    ui::KeyPress(VK_RETURN);
    ClickItem(dlg, "Lasten", true);
    ::SendMessage(dlg, WM_COMMAND, MAKEWPARAM(IDC_PLAU_JUMP, BN_CLICKED), 0);
    EXPECT_TRUE(::IsWindowVisible(dlg)) << "still open";
    ClickItem(dlg, "Lasten\\Schnee fehlt");
    EXPECT_TRUE(Enabled(dlg, IDC_PLAU_JUMP));
    ClickItem(dlg, "Lasten");
    ui::KeyPress(VK_ESCAPE);
  });
  EXPECT_EQ(r.cancelled, 1);
  EXPECT_EQ(main_.tabChanges, 0);
  EXPECT_EQ(tab_.GetCurSel(), 0);
}

// The chosen item's field gets the user: its tab page, its grid cell with the focus, or its control with a
// command to the control's parent; the pipeline then does not calculate.
TEST_F(Plausibility, ChoosingAnItemJumpsToItsTabAndGridCell) {
  struct Case {
    const char* rule;
    bool doubleClick;
    bool toEdit;  // the item names the edit control (with a command) instead of a grid cell
  } cases[] = {
      {"the jump button moves to the grid cell", false, false},
      {"a double click does the same", true, false},
      {"a control gets the focus and its parent the command", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    data_.list.Clear();
    data_.list.AddItem(kPlauSeverityWarning, "System\\Spannweite", 0, nullptr, -1, -1);
    if (c.toEdit)
      data_.list.AddItem(kPlauSeverityError, "Nachweise\\Feld 2\\Last fehlt", 2, &edit_, true);
    else
      data_.list.AddItem(kPlauSeverityError, "Nachweise\\Feld 2\\Last fehlt", 2, &grid_, 3, 1);
    data_.listPlausible = FALSE;
    tab_.SetCurSel(0);
    main_.tabChanges = 0;
    main_.commands.clear();
    grid_.SetFocusCell(-1, -1);
    const auto r = RecalcNew([&](HWND dlg) {
      ClickItem(dlg, "Nachweise\\Feld 2\\Last fehlt", c.doubleClick);
      if (!c.doubleClick) {
        EXPECT_TRUE(Enabled(dlg, IDC_PLAU_JUMP));
        ui::ClickCenter(::GetDlgItem(dlg, IDC_PLAU_JUMP));
      }
    });
    EXPECT_EQ((std::vector<int>{r.calcOk, r.plausOk, r.noResult, r.cancelled}), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(g_calls, 0);
    EXPECT_EQ(tab_.GetCurSel(), 2);
    EXPECT_EQ(main_.tabChanges, 1);
    if (c.toEdit) {
      EXPECT_EQ(::GetFocus(), edit_.GetSafeHwnd());
      EXPECT_EQ(main_.commands, std::vector<int>{kEditId});
    } else {
      EXPECT_EQ(::GetFocus(), grid_.GetSafeHwnd());
      EXPECT_EQ(grid_.GetFocusCell().row, 3);
      EXPECT_EQ(grid_.GetFocusCell().col, 1);
      EXPECT_TRUE(main_.commands.empty());
    }
  }
}

// An item without a target, or a list without a main dialog or tab control, moves nothing; an index outside
// the list is refused.
TEST_F(Plausibility, JumpNeedsATargetAndAMainDialog) {
  CPlauCtrlV2 list(&main_, &tab_);
  list.AddItem(kPlauSeverityError, "nur Fokus", -1, &edit_, true);
  list.AddItem(kPlauSeverityError, "Lasten", 1, nullptr, -1, -1);
  list.JumpToField(list.GetItem(0));
  EXPECT_NE(::GetFocus(), edit_.GetSafeHwnd());
  EXPECT_TRUE(main_.commands.empty());
  CPlauCtrlV2 orphan;
  orphan.AddItem(kPlauSeverityError, "Lasten", 1, nullptr, -1, -1);
  orphan.JumpToField(orphan.GetItem(0));
  EXPECT_EQ(tab_.GetCurSel(), 0);
  list.JumpToField(list.GetItem(1));
  EXPECT_EQ(tab_.GetCurSel(), 1);
  // A grid cell without a page: the tab stays as it is.
  list.AddItem(kPlauSeverityError, "Zelle", -1, &grid_, 2, 2);
  list.JumpToField(list.GetItem(2));
  EXPECT_EQ(tab_.GetCurSel(), 1);
  EXPECT_EQ(main_.tabChanges, 1);
  EXPECT_EQ(grid_.GetFocusCell().row, 2);
  bool refused = false;
  try {
    list.GetItem(3);
  } catch (CException* e) {
    refused = true;
    e->Delete();
  }
  EXPECT_TRUE(refused);
}

// The dialog's answer decides: "Berechnung starten" and Escape leave the decision to the check, Escape also
// marks the run as cancelled; a plausible list without warnings shows no dialog at all.
TEST_F(Plausibility, PipelineTakesTheDialogsAnswer) {
  struct Case {
    const char* rule;
    int severity;
    bool escape;  // else "Berechnung starten" (warnings only) or nothing (no dialog)
    int calls, plausOk, cancelled;
  } cases[] = {
      {"warnings only, calculate anyway", kPlauSeverityWarning, false, 1, 1, 0},
      {"warnings only, Escape: cancelled but the check said plausible", kPlauSeverityWarning, true, 1, 1, 1},
      {"an error, Escape: cancelled and not calculated", kPlauSeverityError, true, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    g_calls = 0;
    data_.list.Clear();
    data_.list.AddItem(c.severity, "Lasten\\Wind", 1, nullptr, -1, -1);
    data_.listPlausible = c.severity != kPlauSeverityError;
    const auto r = RecalcNew([&](HWND dlg) {
      if (c.escape)
        ui::KeyPress(VK_ESCAPE);
      else
        ui::ClickCenter(::GetDlgItem(dlg, IDC_PLAU_CALCULATE));
    });
    EXPECT_EQ(g_calls, c.calls);
    EXPECT_EQ(r.plausOk, c.plausOk);
    EXPECT_EQ(r.cancelled, c.cancelled);
    EXPECT_EQ(tab_.GetCurSel(), 0);
  }
  // Plausible without warnings: no dialog, calculated.
  g_calls = 0;
  data_.list.Clear();
  data_.listPlausible = TRUE;
  data_.ResetInputFingerprint();
  const auto r = data_.Recalc(FALSE, FALSE);
  EXPECT_EQ(g_calls, 1);
  EXPECT_EQ(r.plausOk, 1);
}

// The older check's messages: a tree of errors with OK only (the jump and "Berechnung starten" have nothing
// to do there); the position is not calculated.
TEST_F(Plausibility, OldDialogShowsTheMessagesWithOKOnly) {
  data_.oldPlausible = FALSE;
  data_.oldMessages.Add("Geometrie\\Breite fehlt");
  data_.oldMessages.Add("geometrie\\Höhe fehlt");
  data_.oldMessages.Add("Material fehlt");
  ui::ModalScript script;
  script.expect = kOldCaption;
  script.Do([&](HWND dlg) {
    EXPECT_EQ(Caption(dlg), kOldCaption);
    CTreeCtrl* tree = TreeOf(dlg);
    EXPECT_EQ(tree->GetCount(), 4u);
    const HTREEITEM height = Find(dlg, "Geometrie\\Höhe fehlt");
    ASSERT_NE(height, nullptr);
    EXPECT_EQ(PlausibilityTreeIndex(*tree, height), 1);
    EXPECT_EQ(PlausibilityTreeIndex(*tree, Find(dlg, "Geometrie")), -1);
    int image = -1, selected = -1;
    tree->GetItemImage(Find(dlg, "Material fehlt"), image, selected);
    EXPECT_EQ(image, 0);
    int cx = 0, cy = 0;
    ImageList_GetIconSize(tree->GetImageList(TVSIL_NORMAL)->GetSafeHandle(), &cx, &cy);
    EXPECT_EQ(cx, 16);
    EXPECT_TRUE(Visible(dlg, IDOK));
    for (int id : {IDC_PLAU_JUMP, IDC_PLAU_CALCULATE, IDCANCEL, IDC_PLAU_ERRORS, IDC_PLAU_WARNINGS})
      EXPECT_FALSE(Visible(dlg, id)) << id;
    // The last message is made visible; the folder of the first two stays closed.
    const ui::Rendering picture =
        dialogtest::CheckDialogPicture(FRAMEWORK_ARTIFACT_DIR, dlg, "plausibility_old",
            {"Geometrie", "Material fehlt", "OK"});
    EXPECT_EQ(picture.FindText("Breite fehlt"), nullptr);
    EXPECT_EQ(picture.FindText("Berechnung starten"), nullptr);
  });
  script.Click(IDOK);
  ui::PushModalScript(script);
  data_.ResetInputFingerprint();
  const auto r = data_.Recalc(FALSE, FALSE);
  EXPECT_EQ(r.plausOk, 0);
  EXPECT_EQ(g_calls, 0);
  EXPECT_EQ(ui::PendingModalScripts(), 0);
}

// The newer dialog as the user sees it: the item tree, the bold "Meldung(en)", the counts, the jump and
// "Abbrechen"; neither OK nor "Berechnung starten" with an error in the list.
TEST_F(Plausibility, PictureShowsTheTreeCountsAndButtons) {
  data_.list.AddItem(kPlauSeverityError, "Lasten\\Feld 2\\Last fehlt", 1, &grid_, 2, 1);
  data_.list.AddItem(kPlauSeverityWarning, "Lasten\\Feld 2\\Last sehr groß", 1, &grid_, 2, 2);
  data_.list.AddItem(kPlauSeverityWarning, "System\\Spannweite über 20 m", 0, nullptr, -1, -1);
  data_.listPlausible = FALSE;
  RecalcNew([&](HWND dlg) {
    ClickItem(dlg, "Lasten\\Feld 2\\Last sehr groß");
    const ui::Rendering picture = dialogtest::CheckDialogPicture(FRAMEWORK_ARTIFACT_DIR, 
        dlg, "plausibility_v2",
        {"Last fehlt", "Last sehr gro\xDF", "Lasten", "Feld 2", "Fehler", "Warnung(en)", "Zum Eingabefeld springen",
         "Abbrechen"});
    for (const char* text : {"Berechnung starten", "OK"}) EXPECT_EQ(picture.FindText(text), nullptr) << text;
    const ui::Primitive* label = picture.FindText("Meldung(en)");
    ASSERT_NE(label, nullptr);
    EXPECT_GE(label->weight, 700);
    // The counts: one error, then two warnings, each drawn by its field.
    const HWND errors = ::GetDlgItem(dlg, IDC_PLAU_ERRORS), warnings = ::GetDlgItem(dlg, IDC_PLAU_WARNINGS);
    const ui::Primitive* errorCount = nullptr;
    const ui::Primitive* warningCount = nullptr;
    for (const ui::Primitive& p : picture.primitives) {
      if (p.kind != ui::Primitive::Text) continue;
      if (p.window == errors && p.text == "1") errorCount = &p;
      if (p.window == warnings && p.text == "2") warningCount = &p;
    }
    ASSERT_NE(errorCount, nullptr);
    ASSERT_NE(warningCount, nullptr);
    EXPECT_LT(errorCount->bounds.left, warningCount->bounds.left) << "errors first";
    EXPECT_LT(picture.FindText("Fehler")->bounds.left, errorCount->bounds.left);
    ui::KeyPress(VK_ESCAPE);
  });
}

// Without the dialogs (the host program without windows) the messages go to a message box and the check's
// own answer decides.
TEST_F(Plausibility, WithoutDialogsAMessageBoxShowsTheMessages) {
  SetPlausibilityUi(nullptr);
  data_.oldPlausible = FALSE;
  data_.oldMessages.Add("Breite fehlt");
  data_.oldMessages.Add("Höhe fehlt");
  data_.ResetInputFingerprint();
  data_.Recalc(FALSE, FALSE);
  ASSERT_EQ(winplat::GetMessageBoxLog().size(), 1u);
  EXPECT_EQ(winplat::GetMessageBoxLog()[0].text, "Breite fehlt\nH\xF6he fehlt");
  EXPECT_EQ(g_calls, 0);

  winplat::ClearMessageBoxLog();
  data_.m_bNewPlausibility = 1;
  data_.list.AddItem(kPlauSeverityWarning, "Lasten\\Wind", 1, nullptr, -1, -1);
  data_.ResetInputFingerprint();
  const auto r = data_.Recalc(FALSE, FALSE);
  ASSERT_EQ(winplat::GetMessageBoxLog().size(), 1u);
  EXPECT_EQ(winplat::GetMessageBoxLog()[0].text, "Lasten\\Wind");
  EXPECT_EQ(r.plausOk, 1);
  EXPECT_EQ(g_calls, 1);
  EXPECT_EQ(tab_.GetCurSel(), 0);
}

}  // namespace
