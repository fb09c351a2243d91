// Dialogs from templates driven as a user drives them, the controls, menus, resource scripts and rendering.
#include <sys/stat.h>

#include <cstring>
#include <map>

#include "platform/ui/commctrl.h"
#include "platform/win/winplat_resources.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace {

const char* kDialog = R"(
#define IDC_NAME 100
#define IDC_BOLD 101
#define IDC_A 102
#define IDC_B 103
#define IDC_KIND 104
#define IDC_LIST 105
#define IDC_TREE 106
#define IDC_BAR 107
#define IDC_LABEL 108
900 DIALOGEX 0, 0, 220, 160
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Prüfung"
FONT 8, "MS Sans Serif"
BEGIN
    LTEXT           "&Name:",IDC_LABEL,7,7,40,8
    EDITTEXT        IDC_NAME,50,5,100,12,ES_AUTOHSCROLL
    AUTOCHECKBOX    "Fett",IDC_BOLD,7,22,60,10
    AUTORADIOBUTTON "A",IDC_A,7,36,30,10,WS_GROUP | WS_TABSTOP
    AUTORADIOBUTTON "B",IDC_B,40,36,30,10
    COMBOBOX        IDC_KIND,80,36,80,60,CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP | WS_GROUP
    LISTBOX         IDC_LIST,7,52,60,40,LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP
    CONTROL         "",IDC_TREE,"SysTreeView32",TVS_HASBUTTONS | WS_BORDER | WS_TABSTOP,80,52,80,60
    CONTROL         "",IDC_BAR,"msctls_progress32",WS_BORDER,7,118,150,10
    DEFPUSHBUTTON   "OK",IDOK,163,5,50,14
    PUSHBUTTON      "Abbrechen",IDCANCEL,163,22,50,14
END
)";

std::map<int, int> g_commands;  // id -> BN_CLICKED count

INT_PTR CALLBACK TestDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM) {
  if (msg == WM_INITDIALOG) return TRUE;
  if (msg == WM_COMMAND && HIWORD(wp) == BN_CLICKED) {
    ++g_commands[LOWORD(wp)];
    if (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL) EndDialog(dlg, LOWORD(wp));
    return TRUE;
  }
  return FALSE;
}

class DialogTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    g_commands.clear();
    ui::RegisterDialogTemplate(Parse(kDialog));
  }
  HWND Modeless() {
    HWND dlg = CreateDialogParam(nullptr, MAKEINTRESOURCE(900), nullptr, TestDlgProc, 0);
    EXPECT_NE(nullptr, dlg);
    ShowWindow(dlg, SW_SHOW);
    return dlg;
  }
};

TEST_F(DialogTest, TemplateBecomesWindowsInDialogUnitsWithTheDialogFont) {
  HWND dlg = Modeless();
  EXPECT_EQ("Prüfung", Text(dlg));
  RECT bar;
  GetWindowRect(GetDlgItem(dlg, 107), &bar);
  LONG units = GetDialogBaseUnits();
  EXPECT_EQ(MulDiv(150, LOWORD(units), 4), bar.right - bar.left);
  HWND combo = GetDlgItem(dlg, 104);
  HWND edit = GetDlgItem(combo, IDC_COMBO_EDIT);  // a drop-down combo has its edit child
  ASSERT_NE(nullptr, edit);
  EXPECT_EQ(SendMessage(dlg, WM_GETFONT, 0, 0), SendMessage(edit, WM_GETFONT, 0, 0));
}

TEST_F(DialogTest, TabOrderSkipsDisabledControlsAndKeysReachTheDefaultButton) {
  HWND dlg = Modeless();
  HWND name = GetDlgItem(dlg, 100);
  EXPECT_EQ(name, GetFocus());  // the first tab stop
  ui::KeyPress(VK_TAB);
  EXPECT_EQ(GetDlgItem(dlg, 101), GetFocus());
  EnableWindow(GetDlgItem(dlg, 102), FALSE);
  ui::KeyPress(VK_TAB);
  EXPECT_EQ(GetDlgItem(GetDlgItem(dlg, 104), IDC_COMBO_EDIT), GetFocus());  // radio A is disabled
  ui::KeyPress(VK_TAB, MK_SHIFT);
  EXPECT_EQ(GetDlgItem(dlg, 101), GetFocus());
  ui::KeyPress(VK_SPACE);
  EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(dlg, 101));
  ui::KeyPress(VK_RETURN);
  EXPECT_EQ(1, g_commands[IDOK]);
  ui::KeyPress(VK_ESCAPE);
  EXPECT_EQ(1, g_commands[IDCANCEL]);
  // Alt + the mnemonic of a label focuses the control after it.
  SetFocus(GetDlgItem(dlg, IDOK));
  ui::KeyPress('N', FALT);
  EXPECT_EQ(name, GetFocus());
}

TEST_F(DialogTest, ControlsAnswerTheirMessagesAsAUserChangesThem) {
  HWND dlg = Modeless();
  ui::ClickCenter(GetDlgItem(dlg, 102));
  ui::ClickCenter(GetDlgItem(dlg, 103));
  EXPECT_EQ(BST_UNCHECKED, IsDlgButtonChecked(dlg, 102));
  EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(dlg, 103));
  SetFocus(GetDlgItem(dlg, 100));
  ui::TypeText("Stütze");
  ui::KeyPress(VK_BACK);
  char buf[64];
  GetDlgItemText(dlg, 100, buf, sizeof(buf));
  EXPECT_STREQ("Stütz", buf);
  HWND combo = GetDlgItem(dlg, 104);
  for (const char* s : {"Beton", "Stahl", "Holz"}) SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  SetFocus(combo);
  ui::KeyPress(VK_DOWN);
  ui::KeyPress(VK_DOWN);
  EXPECT_EQ(1, SendMessage(combo, CB_GETCURSEL, 0, 0));
  GetWindowText(combo, buf, sizeof(buf));
  EXPECT_STREQ("Stahl", buf);
  HWND list = GetDlgItem(dlg, 105);
  for (const char* s : {"a", "b", "c"}) SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  RECT item;
  SendMessage(list, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&item));
  ui::Click(list, 3, item.top + 1);
  EXPECT_EQ(2, SendMessage(list, LB_GETCURSEL, 0, 0));
  EXPECT_EQ(CB_ERR, SendMessage(combo, CB_GETLBTEXTLEN, 9, 0));
}

TEST_F(DialogTest, ModalDialogRunsItsScriptAndReturnsTheResult) {
  ui::PushModalScript(ui::ModalScript{}.SetText(100, "HEA 200").Check(101, BST_CHECKED).Click(IDOK));
  EXPECT_EQ(IDOK, DialogBoxParam(nullptr, MAKEINTRESOURCE(900), nullptr, TestDlgProc, 0));
  EXPECT_EQ(1, g_commands[IDOK]);
  EXPECT_EQ(0, ui::WindowCount());
}

TEST_F(DialogTest, AnEndedModalDialogHandsActivationAndFocusBackToItsOwner) {
  HWND owner = Modeless();
  HWND list = GetDlgItem(owner, 105);
  SetFocus(list);
  ui::PushModalScript(ui::ModalScript{}.Do([](HWND dlg) { SetFocus(GetDlgItem(dlg, 100)); }).Click(IDOK));
  EXPECT_EQ(IDOK, DialogBoxParam(nullptr, MAKEINTRESOURCE(900), owner, TestDlgProc, 0));
  EXPECT_EQ(GetActiveWindow(), owner);
  EXPECT_EQ(GetFocus(), list);  // where it was before the dialog took it
  DestroyWindow(owner);
}

TEST_F(DialogTest, ModalScriptThatNeverClosesFailsClearly) {
  HWND owner = CreateWindowEx(0, "Static", "owner", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
  ui::PushModalScript(ui::ModalScript{}.SetText(100, "x"));
  EXPECT_EQ(-1, DialogBoxParam(nullptr, MAKEINTRESOURCE(900), owner, TestDlgProc, 0));
  std::vector<std::string> failures = ui::TakeModalFailures();
  ASSERT_EQ(1u, failures.size());
  EXPECT_NE(failures[0].find("still open"), std::string::npos);
  EXPECT_TRUE(IsWindowEnabled(owner));  // the owner is enabled again
  EXPECT_EQ(-1, DialogBoxParam(nullptr, MAKEINTRESOURCE(900), owner, TestDlgProc, 0));  // no script at all
  EXPECT_EQ(1u, ui::TakeModalFailures().size());
}

TEST_F(DialogTest, TemplatesWithUnknownControlsOrMissingIdsAreRefused) {
  ui::DialogTemplate t = Parse(R"(901 DIALOG 0,0,50,50
BEGIN
  CONTROL "",1,"NoSuchClass",0,1,1,10,10
END)");
  ui::RegisterDialogTemplate(t);
  EXPECT_EQ(nullptr, CreateDialogParam(nullptr, MAKEINTRESOURCE(901), nullptr, TestDlgProc, 0));
  EXPECT_NE(ui::LastUiError().find("NoSuchClass"), std::string::npos);
  EXPECT_EQ(0, ui::WindowCount());
  EXPECT_EQ(-1, DialogBoxParam(nullptr, MAKEINTRESOURCE(4242), nullptr, TestDlgProc, 0));
  t.style |= DS_NOFAILCREATE;  // the control is skipped instead
  HWND dlg = CreateDialogIndirectParam(nullptr, &t, nullptr, TestDlgProc, 0);
  EXPECT_NE(nullptr, dlg);
  EXPECT_EQ(nullptr, GetDlgItem(dlg, 1));
}

TEST_F(DialogTest, ResourceScriptErrorsNameTheLine) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"1 DIALOG 0,0,10,10\nBEGIN\n  SLIDER 1,2,3,4,5\nEND", "line 3: unknown control keyword 'SLIDER'"},
      {"1 DIALOG 0,0,10,10\nSTYLE WS_NOPE\nBEGIN\nEND", "line 2: unknown name 'WS_NOPE'"},
      {"STRINGTABLE\nBEGIN\n 5 \"open\nEND", "line 3: line break inside a string"},
      {"7 WIDGET\n", "line 1: unknown resource type 'WIDGET'"},
      {"7 RTF \"none.rtf\"\n", "line 1: resource file 'none.rtf' is not embedded"},
      {"\nIDD_UNDEFINED DIALOG 0,0,10,10\nBEGIN\nEND", "line 2: unknown name 'IDD_UNDEFINED'"},
  };
  for (const Case& c : cases) {
    ui::ResourceSet set;
    std::string err;
    EXPECT_FALSE(ui::ParseResourceScript(c.text, set, err)) << c.text;
    EXPECT_EQ(c.message, err);
  }
}

TEST_F(DialogTest, CustomResourcesTakeTheBytesOfTheirFiles) {
  const ui::ResourceFiles files{{"a.rtf", std::string("{\\rtf1 a}\0", 10)}, {"b.bin", ""}};
  ui::ResourceSet set;
  std::string err;
  ASSERT_TRUE(ui::ParseResourceScript("#define IDR_A 12\n#define RT_OWN 300\n"
                                      "IDR_A RTF \"a.rtf\"\nSample rt_own \"b.bin\"\n9 RT_OWN \"a.rtf\"\n",
                                      set, err, files))
      << err;
  ASSERT_EQ(set.customs.size(), 3u);
  struct Row {
    const char* rule;
    int id;
    std::string name;
    int typeId;
    std::string type;
    std::string bytes;
  } rows[] = {
      {"a defined name is an id; a type not defined is upper-cased text", 12, "", 0, "RTF", files.at("a.rtf")},
      {"a name not defined is upper-cased text", 0, "SAMPLE", 0, "RT_OWN", ""},
      {"a defined type is a type id", 9, "", 300, "", files.at("a.rtf")},
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(rows[i].rule);
    const ui::CustomResource& c = set.customs[i];
    EXPECT_EQ(c.id, rows[i].id);
    EXPECT_EQ(c.name, rows[i].name);
    EXPECT_EQ(c.typeId, rows[i].typeId);
    EXPECT_EQ(c.type, rows[i].type);
    EXPECT_EQ(c.bytes, rows[i].bytes);
  }
}

namespace {

ui::DialogTemplate Dialog950(const char* caption) {
  ui::DialogTemplate t;
  t.id = 950;
  t.caption = caption;
  return t;
}
ui::MenuTemplate Menu950(const char* text) {
  ui::MenuTemplateItem item;
  item.text = text;
  item.id = 1;
  return {950, {item}};
}

// A source of one template of each kind (id 950), counting its runs.
int g_templateSourceRuns = 0;
void TemplateSource() {
  ++g_templateSourceRuns;
  ui::ResourceSet set;
  set.dialogs.push_back(Dialog950("Quelle"));
  set.menus.push_back(Menu950("Quelle"));
  set.accelerators.push_back({950, {{FVIRTKEY, 'Q', 1}}});
  set.toolbars.push_back({.id = 950, .buttons = {1}});
  set.images.push_back({.id = 950, .width = 1, .height = 1, .pixels = {RGB(1, 2, 3)}});
  ui::RegisterResourceSet(set);
}

// The templates of id 950 as the tables give them: caption, menu item, accelerator key, toolbar button, bitmap
// width.
std::string Templates950() {
  const ui::DialogTemplate* dialog = ui::FindDialogTemplate(MAKEINTRESOURCE(950));
  char item[32] = "";
  HMENU menu = LoadMenu(nullptr, MAKEINTRESOURCE(950));
  GetMenuString(menu, 0, item, sizeof item, MF_BYPOSITION);
  DestroyMenu(menu);
  ACCEL accel{};
  HACCEL accels = LoadAccelerators(nullptr, MAKEINTRESOURCE(950));
  CopyAcceleratorTable(accels, &accel, 1);
  DestroyAcceleratorTable(accels);
  const ui::ToolbarTemplate* toolbar = ui::FindToolbarTemplate(950);
  BITMAP bm{};
  HBITMAP bitmap = LoadBitmap(nullptr, MAKEINTRESOURCE(950));
  GetObject(bitmap, sizeof bm, &bm);
  DeleteObject(bitmap);
  return (dialog ? dialog->caption : "") + "|" + item + "|" + static_cast<char>(accel.key) + "|" +
         std::to_string(toolbar && !toolbar->buttons.empty() ? toolbar->buttons[0] : 0) + "|" +
         std::to_string(bm.bmWidth);
}

}  // namespace

// Every template table runs a pending source once before its first use: a lookup finds what it registers, a
// template registered later replaces the source's.
TEST_F(DialogTest, TemplateTablesRunAPendingSourceBeforeTheirFirstUse) {
  struct Case {
    const char* rule;
    void (*use)();
    const char* templates;  // afterwards
  } cases[] = {
      {"FindDialogTemplate", [] { ui::FindDialogTemplate(MAKEINTRESOURCE(950)); }, "Quelle|Quelle|Q|1|1"},
      {"LoadMenu", [] { DestroyMenu(LoadMenu(nullptr, MAKEINTRESOURCE(950))); }, "Quelle|Quelle|Q|1|1"},
      {"LoadAccelerators", [] { DestroyAcceleratorTable(LoadAccelerators(nullptr, MAKEINTRESOURCE(950))); },
       "Quelle|Quelle|Q|1|1"},
      {"FindToolbarTemplate", [] { ui::FindToolbarTemplate(950); }, "Quelle|Quelle|Q|1|1"},
      {"LoadBitmap", [] { DeleteObject(LoadBitmap(nullptr, MAKEINTRESOURCE(950))); }, "Quelle|Quelle|Q|1|1"},
      {"a dialog registered later", [] { ui::RegisterDialogTemplate(Dialog950("Später")); },
       "Später|Quelle|Q|1|1"},
      {"a menu registered later", [] { ui::RegisterMenuTemplate(Menu950("Später")); },
       "Quelle|Später|Q|1|1"},
      {"accelerators registered later", [] { ui::RegisterAccelTemplate({950, {{FVIRTKEY, 'L', 2}}}); },
       "Quelle|Quelle|L|1|1"},
      {"a toolbar registered later", [] { ui::RegisterToolbarTemplate({.id = 950, .buttons = {2}}); },
       "Quelle|Quelle|Q|2|1"},
      {"a bitmap registered later",
       [] { ui::RegisterImageTemplate({.id = 950, .width = 2, .height = 1, .pixels = {0, 0}}); },
       "Quelle|Quelle|Q|1|2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    const int before = g_templateSourceRuns;
    winplat::SetPendingResources(&TemplateSource);
    EXPECT_EQ(g_templateSourceRuns, before);
    c.use();
    EXPECT_EQ(g_templateSourceRuns, before + 1);
    EXPECT_EQ(Templates950(), c.templates);
    EXPECT_EQ(g_templateSourceRuns, before + 1) << "runs once";
  }
}

TEST_F(DialogTest, PopupMenusReturnTheScriptedChoiceAndCanBeInspected) {
  HWND dlg = Modeless();
  HMENU sub = CreatePopupMenu();
  AppendMenu(sub, MF_STRING | MF_CHECKED, 11, "Zwei");
  HMENU menu = CreatePopupMenu();
  AppendMenu(menu, MF_STRING, 10, "Eins");
  AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenu(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "Mehr");
  AppendMenu(menu, MF_STRING | MF_GRAYED, 12, "Grau");
  EXPECT_EQ(0, TrackPopupMenu(menu, TPM_RETURNCMD, 5, 6, 0, dlg, nullptr));  // nothing scripted: nothing chosen
  ui::PushMenuChoiceByPath("Mehr\\Zwei");
  EXPECT_EQ(11, TrackPopupMenu(menu, TPM_RETURNCMD, 5, 6, 0, dlg, nullptr));
  ui::PushMenuChoice(12);  // a greyed item cannot be chosen
  EXPECT_EQ(0, TrackPopupMenu(menu, TPM_RETURNCMD, 5, 6, 0, dlg, nullptr));
  auto tree = ui::LastTrackedMenu();
  ASSERT_EQ(4u, tree.size());
  EXPECT_TRUE(tree[1].flags & MF_SEPARATOR);
  ASSERT_EQ(1u, tree[2].children.size());
  EXPECT_TRUE(tree[2].children[0].flags & MF_CHECKED);
  ui::PushMenuChoice(10);
  TrackPopupMenu(menu, 0, 5, 6, 0, dlg, nullptr);  // posted as a command
  ui::PumpMessages();
  DestroyMenu(menu);
  EXPECT_FALSE(IsMenu(sub));
  EXPECT_EQ(FALSE, TrackPopupMenu(menu, TPM_RETURNCMD, 0, 0, 0, dlg, nullptr));
}

TEST_F(DialogTest, TreeItemsNotifyTheirParentAndDeleteWithTheirSubtree) {
  HWND dlg = Modeless();
  HWND tree = GetDlgItem(dlg, 106);
  auto insert = [&](HTREEITEM parent, const char* text) {
    TVINSERTSTRUCT is{};
    is.hParent = parent;
    is.hInsertAfter = TVI_LAST;
    is.item.mask = TVIF_TEXT;
    is.item.pszText = const_cast<char*>(text);
    return reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&is)));
  };
  HTREEITEM a = insert(TVI_ROOT, "A");
  HTREEITEM b = insert(a, "B");
  insert(b, "C");
  insert(TVI_ROOT, "D");
  EXPECT_EQ(4, SendMessage(tree, TVM_GETCOUNT, 0, 0));
  SendMessage(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(a));
  RECT r{};
  memcpy(&r, &b, sizeof(b));
  ASSERT_TRUE(SendMessage(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&r)));
  ui::Click(tree, r.left + 2, r.top + 2);
  EXPECT_EQ(reinterpret_cast<LRESULT>(b), SendMessage(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
  SendMessage(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(a));
  EXPECT_EQ(1, SendMessage(tree, TVM_GETCOUNT, 0, 0));
  EXPECT_EQ(0, SendMessage(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
  TVITEM stale{};
  stale.mask = TVIF_TEXT;
  stale.hItem = b;  // a deleted item's handle is refused
  EXPECT_FALSE(SendMessage(tree, TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&stale)));
}

TEST_F(DialogTest, RenderedDialogShowsItsTextsWhereTheLayoutPutsThemAndTheBarFilled) {
  HWND dlg = Modeless();
  HWND bar = GetDlgItem(dlg, 107);
  SendMessage(bar, PBM_SETRANGE, 0, MAKELPARAM(0, 4));
  SendMessage(bar, PBM_SETPOS, 1, 0);
  ui::Rendering r = ui::RenderWindow(dlg);
  const std::string png = std::string(UI_ARTIFACT_DIR) + "/test_dialog.png";
  ASSERT_TRUE(ui::SavePng(r, png));
  struct stat st{};
  EXPECT_EQ(0, stat(png.c_str(), &st));
  const ui::Primitive* caption = r.FindText("Prüfung");
  ASSERT_NE(nullptr, caption);
  EXPECT_LT(caption->bounds.top, 25);
  const ui::Primitive* ok = r.FindText("OK");
  ASSERT_NE(nullptr, ok);
  RECT okRect;
  GetWindowRect(GetDlgItem(dlg, IDOK), &okRect);
  RECT dlgRect;
  GetWindowRect(dlg, &dlgRect);
  OffsetRect(&okRect, -dlgRect.left, -dlgRect.top);
  EXPECT_GE(ok->bounds.left, okRect.left);
  EXPECT_LE(ok->bounds.right, okRect.right);
  RECT barRect;
  GetWindowRect(bar, &barRect);
  OffsetRect(&barRect, -dlgRect.left, -dlgRect.top);
  const int inner = (barRect.right - barRect.left) - 2;
  const int y = (barRect.top + barRect.bottom) / 2;
  EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), r.PixelAt(barRect.left + 1 + inner / 4 - 2, y));
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), r.PixelAt(barRect.left + 1 + inner / 4 + 2, y));
}

TEST_F(DialogTest, TextIsMeasuredWithTheLiberationFaces) {
  EXPECT_EQ("Liberation Sans", ui::ResolveFace("MS Sans Serif"));
  EXPECT_EQ("Liberation Serif", ui::ResolveFace("Times New Roman"));
  EXPECT_EQ("Liberation Mono", ui::ResolveFace("Courier New"));
  HDC dc = GetDC(nullptr);
  HFONT f = CreateFont(-20, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Courier New");
  SelectObject(dc, f);
  SIZE one, ten;
  GetTextExtentPoint32(dc, "i", 1, &one);
  GetTextExtentPoint32(dc, "iiiiiiiiii", 10, &ten);
  EXPECT_EQ(ten.cx, 10 * one.cx);  // a monospaced face
  RECT r{0, 0, 60, 0};
  const int h1 = DrawText(dc, "eins zwei drei vier fünf", -1, &r, DT_CALCRECT | DT_WORDBREAK);
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  EXPECT_GT(h1, tm.tmHeight);  // wrapped onto several lines
  EXPECT_EQ(0, h1 % tm.tmHeight);
  SetMapMode(dc, MM_LOMETRIC);  // 0.1 mm units, y upwards
  POINT p{254, -254};
  LPtoDP(dc, &p, 1);
  EXPECT_EQ(96, p.x);
  EXPECT_EQ(96, p.y);
  ReleaseDC(nullptr, dc);
  DeleteObject(f);
}

}  // namespace

namespace {

// The dialog a script expects is named by its caption, written as the system's narrow strings (code page
// 1252) or as UTF-8, or by its template id; another caption or id is a failure.
TEST_F(DialogTest, ModalScriptMatchesTheCaptionInEitherEncodingOrTheTemplateId) {
  const std::string cases[] = {"Prüfung", reinterpret_cast<const char*>(u8"Prüfung"), "'Prüfung'", "#900"};
  for (const std::string& expect : cases) {
    ui::ModalScript script;
    script.expect = expect;
    script.Click(IDOK);
    ui::PushModalScript(script);
    EXPECT_EQ(IDOK, DialogBoxParam(nullptr, MAKEINTRESOURCE(900), nullptr, TestDlgProc, 0));
    EXPECT_TRUE(ui::TakeModalFailures().empty());
  }
  for (const char* other : {"Prüfen", "#901"}) {
    ui::ModalScript wrong;
    wrong.expect = other;
    wrong.Click(IDOK);
    ui::PushModalScript(wrong);
    EXPECT_EQ(-1, DialogBoxParam(nullptr, MAKEINTRESOURCE(900), nullptr, TestDlgProc, 0));
    EXPECT_EQ(1u, ui::TakeModalFailures().size()) << other;
  }
}

}  // namespace
