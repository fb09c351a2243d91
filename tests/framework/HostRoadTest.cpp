// The host's road through the module's main dialog, every step an action of interfaceFunc as a host drives
// it, on a copy of the shipped example project: the dialog goes into a host window, a position comes in, the
// engineer types and calculates with keys the host offers the module first, the position goes back; and
// what the actions refuse: foreign windows, foreign documents, unknown handles.
#include <string>
#include <vector>

#include "FrameworkTestEnv.h"
#include "env/Folders.h"
#include "framework/InterfaceProtocol.h"
#include "grid/SimpleGrid.h"
#include "platform/ui/uiplat.h"
#include "platform/win/winplat_msgbox.h"
#include "resources/EditorIds.h"
#include "resources/FindDialogIds.h"

namespace {

class HostRoad : public fwtest::ModuleFixture {
 protected:
  void SetUp() override {
    ui::ResetForTests();
    ModuleFixture::SetUp();
    fwtest::CopyExampleProject(Host("proj"));
    SetCurrentDirectory(Win("proj"));
    ASSERT_TRUE(host_.Make(900, 700));
    hostId_ = RegisterInterfaceObject(static_cast<CWnd*>(&host_), "CWnd*");
  }
  void TearDown() override {
    // The host owns what the module handed out.
    for (int dialog : dialogs_) delete FindInterfaceObjectAs<CWnd>(dialog, "CWnd*");
    for (HQXDOC doc : docs_) QXDOM_CloseDoc(doc);
    UnregisterInterfaceObject(hostId_);
    host_.DestroyWindow();
    ModuleFixture::TearDown();
    ui::ResetForTests();
  }

  struct Param {
    const char* type;
    int value;
  };
  // One action through the module's export, as the host sends it.
  int Action(const char* action, const std::vector<Param>& params) {
    HQXDOC doc = CreateInterfaceDoc(action, true);
    for (const Param& p : params) AddInterfaceParam(doc, p.type, p.value);
    const int result = interface_(DocumentValue(doc));
    QXDOM_CloseDoc(doc);
    return result;
  }
  // "CreateInputDlg" in the host window; the host sizes the dialog to its client area and shows it.
  int CreateDialog() {
    const int id = Action("CreateInputDlg", {{"CWnd*", hostId_}});
    if (id == 0) return 0;
    dialogs_.push_back(id);
    CRect client;
    host_.GetClientRect(&client);
    Dialog(id)->MoveWindow(client);
    Dialog(id)->ShowWindow(SW_SHOW);
    return id;
  }
  static CWnd* Dialog(int id) { return FindInterfaceObjectAs<CWnd>(id, "CWnd*"); }
  static HWND Editor(int id) { return ::GetWindow(Dialog(id)->GetSafeHwnd(), GW_CHILD); }
  static HWND Text(int id) { return ::GetDlgItem(Editor(id), IDC_QUVO_RICHEDIT); }
  static std::string TextOf(int id) {
    CString text;
    CWnd::FromHandle(Text(id))->GetWindowText(text);
    return text.str();
  }
  HQXDOC Open(const std::string& file) {
    HQXDOC doc = QXDOM_OpenDoc(Win("proj/" + file));
    docs_.push_back(doc);
    return doc;
  }

  // The host's loop: each message is offered to the module first; what it leaves is translated and
  // dispatched. Returns whether the module took any.
  bool HostPump() {
    bool taken = false;
    MSG msg;
    CInterfaceObjectId msgId(&msg, "MSG*");
    for (int n = 0; n < 10000 && ::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++n) {
      if (Action("PreTranslateMessage", {{"MSG*", msgId.Value()}})) {
        taken = true;
        continue;
      }
      ::TranslateMessage(&msg);
      ::DispatchMessage(&msg);
    }
    return taken;
  }
  // A key at the focus window with MK_SHIFT or MK_CONTROL held; whether the module took the key.
  bool Key(UINT vk, UINT modifiers = 0) {
    if (modifiers & MK_SHIFT) ui::SetKeyDown(VK_SHIFT, true);
    if (modifiers & MK_CONTROL) ui::SetKeyDown(VK_CONTROL, true);
    ui::SetKeyDown(vk, true);
    ::PostMessage(::GetFocus(), WM_KEYDOWN, vk, 1);
    const bool taken = HostPump();
    ui::SetKeyDown(vk, false);
    ::PostMessage(::GetFocus(), WM_KEYUP, vk, static_cast<LPARAM>(0xC0000001u));
    HostPump();
    if (modifiers & MK_SHIFT) ui::SetKeyDown(VK_SHIFT, false);
    if (modifiers & MK_CONTROL) ui::SetKeyDown(VK_CONTROL, false);
    return taken;
  }
  // Characters as the keyboard's translation gives them; whether the module took any.
  bool Type(const std::string& text) {
    bool taken = false;
    for (unsigned char c : text) {
      ::PostMessage(::GetFocus(), WM_CHAR, c, 1);
      taken = HostPump() || taken;
    }
    return taken;
  }

  // The digest of a root child, as hex.
  static std::string Fingerprint(HQXDOC doc, const char* child) {
    BYTE digest[16] = {0};
    QXDOM_GetFingerPrint(QXDOM_FindFirstChild(QXDOM_GetRootElement(doc), child), digest);
    std::string hex;
    for (BYTE b : digest) hex += "0123456789abcdef"[b >> 4], hex += "0123456789abcdef"[b & 15];
    return hex;
  }
  static CString PosDesc(HQXDOC doc) {
    return QXDOM_GetString(QXDOM_FindFirstChild(QXDOM_GetRootElement(doc), "input"), "posDesc");
  }

  CCurrentDirGuard folder_;  // the project folder is current while the test runs
  fwtest::CHostWindow host_;
  int hostId_ = 0;
  std::vector<int> dialogs_;
  std::vector<HQXDOC> docs_;
};

TEST_F(HostRoad, APositionComesInIsEditedAndCalculatedAndGoesBack) {
  const int dlg = CreateDialog();
  ASSERT_NE(dlg, 0);
  EXPECT_EQ(::GetParent(Dialog(dlg)->GetSafeHwnd()), host_.GetSafeHwnd());
  EXPECT_STREQ(Dialog(dlg)->GetRuntimeClass()->m_lpszClassName, "CQuvoDlg");

  // The beam comes in: loaded, calculated, the focus in its text.
  HQXDOC beam = Open("Beam.qxx");
  ASSERT_NE(beam, nullptr);
  EXPECT_EQ(Action("SetData", {{"CWnd*", dlg}, {"int", DocumentValue(beam)}}), 1);
  EXPECT_NE(TextOf(dlg).find("l = 5,0 = 5.00 [m]"), std::string::npos) << TextOf(dlg);
  EXPECT_NE(TextOf(dlg).find("A = Ag + Aq = 54.02 [kN]"), std::string::npos) << TextOf(dlg);
  EXPECT_EQ(::GetFocus(), Text(dlg));

  // A new line typed at the end, marked as a formula (F9) and calculated (F5): the keys the editor's
  // accelerators translate are taken by the module, the typed characters are left to the host.
  EXPECT_FALSE(Key(VK_END, MK_CONTROL));
  EXPECT_FALSE(Key(VK_RETURN));
  EXPECT_FALSE(Type("x = 2*l = 0 [m]"));
  EXPECT_FALSE(Key(VK_HOME, MK_SHIFT));
  EXPECT_TRUE(Key(VK_F9));
  EXPECT_TRUE(Key(VK_F5));
  EXPECT_NE(TextOf(dlg).find("x = 2*l = 10 [m]"), std::string::npos) << TextOf(dlg);

  // The description is read and replaced through the host's text object.
  CString text;
  CInterfaceObjectId textId(&text, "CString*");
  EXPECT_EQ(Action("PosAnnotation", {{"CWnd*", dlg}, {"CString*", textId.Value()}, {"BOOL", 0}}), 1);
  EXPECT_EQ(text, CString("Deckentr\xE4ger"));
  text = "Deckentr\xE4ger Achse B";
  EXPECT_EQ(Action("PosAnnotation", {{"CWnd*", dlg}, {"CString*", textId.Value()}, {"BOOL", 1}}), 1);

  // The position goes back: the edited, calculated text, its exports and the description are in the file.
  EXPECT_EQ(Action("GetData", {{"CWnd*", dlg}, {"int", DocumentValue(beam)}}), 1);
  ASSERT_TRUE(QXDOM_SaveDoc(beam));
  HQXDOC saved = Open("Beam.qxx");
  const std::string stored = fwtest::StoredPartText(saved);
  EXPECT_NE(stored.find("x = 2*l = 10 [m]"), std::string::npos) << stored;
  EXPECT_NE(stored.find("Md = pd*l^2/8 = 93.51 [kNm]"), std::string::npos) << stored;
  // The sums add the shown results: gk = 12.50 + 3.75 + 0.36.
  EXPECT_NEAR(fwtest::ExportedValue(saved, "Auflagerkraft"), 54.025, 1e-9);
  EXPECT_NEAR(fwtest::ExportedValue(saved, "Auflagerkraft q"), 12.5, 1e-9);
  EXPECT_EQ(PosDesc(saved), CString("Deckentr\xE4ger Achse B"));

  // The host's calculation of the written position finds nothing left to change in its input and exports.
  const std::string input = Fingerprint(saved, "input"), exports = Fingerprint(saved, "exports");
  EXPECT_EQ(calc_(DocumentValue(saved), 0), 1);
  EXPECT_EQ(fwtest::StoredPartText(saved), stored);
  EXPECT_EQ(Fingerprint(saved, "input"), input);
  EXPECT_EQ(Fingerprint(saved, "exports"), exports);

  // A new position: an empty document the host owns, which the dialog then edits.
  const int fresh = Action("CreateEmptyDoc", {{"CWnd*", dlg}});
  HQXDOC empty = DocumentFromValue(fresh);
  ASSERT_NE(QXDOM_GetRootElement(empty), nullptr);
  docs_.push_back(empty);
  HQXELEM newInput = QXDOM_FindFirstChild(QXDOM_GetRootElement(empty), "input");
  ASSERT_NE(newInput, nullptr);
  EXPECT_EQ(QXDOM_FindFirstChild(newInput, "Quvo"), nullptr) << "no document part yet";
  EXPECT_EQ(QXDOM_GetFirstChild(QXDOM_FindFirstChild(newInput, "vardef")), nullptr) << "no variables";
  EXPECT_EQ(QXDOM_GetFirstChild(QXDOM_FindFirstChild(QXDOM_GetRootElement(empty), "exports")), nullptr);
  EXPECT_EQ(Action("SetData", {{"CWnd*", dlg}, {"int", fresh}}), 1);
  EXPECT_EQ(TextOf(dlg).find("Deckentr"), std::string::npos) << TextOf(dlg);
  EXPECT_EQ(Messages(), "");
}

// A template position asks for its input values as it comes in; the entered span is calculated.
TEST_F(HostRoad, ATemplateAsksForItsInputValuesWhenItComesIn) {
  const int dlg = CreateDialog();
  ASSERT_NE(dlg, 0);
  // The beam as a template whose span is an input value (a plain definition "l = 5").
  HQXDOC beam = Open("Beam.qxx");
  HQXELEM root = QXDOM_GetRootElement(beam);
  QXDOM_SetInt(QXDOM_FindFirstChild(root, "info"), "bIsTemplate", 1);
  HQXELEM part = QXDOM_FindFirstChild(QXDOM_FindFirstChild(root, "input"), "Quvo");
  std::string rtf = fwtest::StoredPartText(beam);
  const size_t span = rtf.find("l = 5,0 = 0.00 [m]");
  ASSERT_NE(span, std::string::npos);
  rtf.replace(span, 18, "l = 5\\cf0  [m]");
  QXDOM_SetBinData(part, "rtfData", static_cast<DWORD>(rtf.size()), rtf.data(), 1);
  HQXELEM inputs = QXDOM_FindFirstChild(part, "inputValues");
  HQXELEM input = QXDOM_AddChildElement(inputs, "inputValue");
  QXDOM_SetString(input, "desc", "St\xFCtzweite");
  QXDOM_SetString(input, "varName", "l");
  QXDOM_SetDouble(input, "val", 5.0);
  QXDOM_SetString(input, "unit", "m");

  std::string shown;
  ui::PushModalScript(ui::ModalScript{"#" + std::to_string(IDD_QUVO_INPUTVAL), {}}
                          .Do([&shown](HWND h) {
                            auto* grid = static_cast<CSimpleGrid*>(
                                CWnd::FromHandlePermanent(::GetDlgItem(h, IDC_QUVO_INPUTVAL_GRID)));
                            ASSERT_NE(grid, nullptr);
                            shown = grid->GetItemText(0, 0).str();
                            grid->SetFocusToCell(0, 1);
                            ui::KeyPress(VK_F2);
                            ASSERT_TRUE(grid->IsItemEditing(0, 1));
                            grid->GetCell(0, 1)->GetEditWnd()->SetWindowText("6");
                            grid->SetFocus();
                            ui::PumpMessages();
                          })
                          .Click(IDOK));
  EXPECT_EQ(Action("SetData", {{"CWnd*", dlg}, {"int", DocumentValue(beam)}}), 1);
  EXPECT_EQ(ui::TakeModalFailures(), std::vector<std::string>{});
  EXPECT_EQ(ui::PendingModalScripts(), 0);
  EXPECT_EQ(shown, "St\xFCtzweite");
  EXPECT_NE(TextOf(dlg).find("l = 6 [m]"), std::string::npos) << TextOf(dlg);
  EXPECT_NE(TextOf(dlg).find("A = Ag + Aq = 64.83 [kN]"), std::string::npos) << TextOf(dlg);
  EXPECT_EQ(::GetFocus(), Text(dlg));
}

// What a dialog action refuses changes nothing: not the dialog's position, text or description, not the
// other document, and no document is handed out.
TEST_F(HostRoad, ForeignWindowsDocumentsAndHandlesAreRefused) {
  const int dlg = CreateDialog();
  ASSERT_NE(dlg, 0);
  HQXDOC beam = Open("Beam.qxx");
  ASSERT_EQ(Action("SetData", {{"CWnd*", dlg}, {"int", DocumentValue(beam)}}), 1);
  HQXDOC column = Open("Column.qxx");
  QXDOM_DeleteAllElements(QXDOM_GetRootElement(column), "input");
  const int other = DocumentValue(column);
  const int own = DocumentValue(beam);
  HQXDOC closed = QXDOM_CreateDoc("");
  const int closedValue = DocumentValue(closed);
  QXDOM_CloseDoc(closed);
  const std::string before = TextOf(dlg);
  CString text("unver\xE4ndert");
  CInterfaceObjectId textId(&text, "CString*");
  MSG unknownMsg{};
  const int unknown = 987654;

  struct Case {
    const char* rule;
    const char* action;
    std::vector<Param> params;
    int result;
    const char* message;
  } cases[] = {
      {"GetData with another document returns 1 and writes nothing", "GetData", {{"CWnd*", dlg}, {"int", other}}, 1, ""},
      {"GetData on a foreign window writes nothing", "GetData", {{"CWnd*", hostId_}, {"int", other}}, 1, ""},
      {"GetData with no document writes nothing", "GetData", {{"CWnd*", dlg}, {"int", 0}}, 1, ""},
      {"CreateEmptyDoc on a foreign window returns 0 and creates no document", "CreateEmptyDoc",
       {{"CWnd*", hostId_}}, 0, ""},
      {"CreateEmptyDoc on an unknown window returns 0", "CreateEmptyDoc", {{"CWnd*", unknown}}, 0, ""},
      {"PosAnnotation with set 0 on a foreign window leaves the text unchanged and returns 1", "PosAnnotation",
       {{"CWnd*", hostId_}, {"CString*", textId.Value()}, {"BOOL", 0}}, 1, ""},
      {"PosAnnotation with set 1 on a foreign window leaves the description", "PosAnnotation",
       {{"CWnd*", hostId_}, {"CString*", textId.Value()}, {"BOOL", 1}}, 1, ""},
      {"SetData on a foreign window reads nothing", "SetData", {{"CWnd*", hostId_}, {"int", other}}, 1, ""},
      {"SetData on an unknown window reads nothing", "SetData", {{"CWnd*", unknown}, {"int", other}}, 1, ""},
      {"SetData with a value that names no document is refused", "SetData", {{"CWnd*", dlg}, {"int", unknown}}, 0,
       "Type mismatch!\n"},
      {"SetData with a closed document is refused", "SetData", {{"CWnd*", dlg}, {"int", closedValue}}, 0,
       "Type mismatch!\n"},
      {"PosAnnotation with an unknown text object is refused", "PosAnnotation",
       {{"CWnd*", dlg}, {"CString*", unknown}, {"BOOL", 1}}, 0, "Type mismatch!\n"},
      {"PreTranslateMessage with an unknown message is refused", "PreTranslateMessage", {{"MSG*", unknown}}, 0,
       "Type mismatch!\n"},
      {"CreateInputDlg in an unknown host window is refused", "CreateInputDlg", {{"CWnd*", unknown}}, 0,
       "Type mismatch!\n"},
      {"a message for no window is nobody's to translate", "PreTranslateMessage", {{"MSG*", 0}}, 0, ""},
      {"parameters are checked before the dialog is looked at", "GetData", {{"CWnd*", dlg}, {"BOOL", own}}, 0,
       "Type mismatch!\n"},
  };
  CInterfaceObjectId msgId(&unknownMsg, "MSG*");
  for (Case& c : cases) {
    SCOPED_TRACE(c.rule);
    for (Param& p : c.params)
      if (std::string(p.type) == "MSG*" && p.value == 0) p.value = msgId.Value();
    winplat::ClearMessageBoxLog();
    const int windows = ui::WindowCount();
    CInterfaceObjectId probe(&text, "probe");
    EXPECT_EQ(Action(c.action, c.params), c.result);
    EXPECT_EQ(Messages(), c.message);
    // Nothing handed out: the next id follows the probe and the action's own parameter document.
    CInterfaceObjectId next(&text, "probe");
    EXPECT_EQ(next.Value(), probe.Value() + 2);
    EXPECT_EQ(ui::WindowCount(), windows);
    EXPECT_EQ(QXDOM_FindFirstChild(QXDOM_GetRootElement(column), "input"), nullptr);
    EXPECT_EQ(text, CString("unver\xE4ndert"));
    EXPECT_EQ(TextOf(dlg), before);
  }
  // The dialog still holds the beam with its description and writes it on request.
  CString desc;
  CInterfaceObjectId descId(&desc, "CString*");
  EXPECT_EQ(Action("PosAnnotation", {{"CWnd*", dlg}, {"CString*", descId.Value()}, {"BOOL", 0}}), 1);
  EXPECT_EQ(desc, CString("Deckentr\xE4ger"));
  QXDOM_DeleteAllElements(QXDOM_GetRootElement(beam), "input");
  EXPECT_EQ(Action("GetData", {{"CWnd*", dlg}, {"int", own}}), 1);
  EXPECT_NE(fwtest::StoredPartText(beam).find("l = 5,0 = 5.00 [m]"), std::string::npos);

  // A dialog the host has destroyed is known no more.
  delete Dialog(dlg);
  dialogs_.clear();
  EXPECT_EQ(Action("CreateEmptyDoc", {{"CWnd*", dlg}}), 0);
}

// The host may take the data after its window, and with it the dialog's, is gone: the position keeps its
// text (the editor without a window holds none).
TEST_F(HostRoad, ADialogWhoseWindowIsGoneKeepsThePositionsText) {
  const int dlg = CreateDialog();
  ASSERT_NE(dlg, 0);
  HQXDOC beam = Open("Beam.qxx");
  ASSERT_EQ(Action("SetData", {{"CWnd*", dlg}, {"int", DocumentValue(beam)}}), 1);
  Dialog(dlg)->DestroyWindow();
  EXPECT_EQ(Action("GetData", {{"CWnd*", dlg}, {"int", DocumentValue(beam)}}), 1);
  EXPECT_NE(fwtest::StoredPartText(beam).find("l = 5,0 = 5.00 [m]"), std::string::npos);
  HQXDOC column = Open("Column.qxx");
  const std::string text = fwtest::StoredPartText(column);
  ASSERT_NE(text.find("Innenst"), std::string::npos);
  EXPECT_EQ(Action("SetData", {{"CWnd*", dlg}, {"int", DocumentValue(column)}}), 1);
  EXPECT_EQ(Action("GetData", {{"CWnd*", dlg}, {"int", DocumentValue(column)}}), 1);
  EXPECT_EQ(fwtest::StoredPartText(column), text);
  EXPECT_EQ(Messages(), "");
}

}  // namespace
