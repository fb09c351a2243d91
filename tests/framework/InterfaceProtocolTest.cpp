// The sending side of the host interface: parameter documents, the calls per action, the host function
// table and the handle table of objects passed through parameters.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "framework/InterfaceProtocol.h"
#include "framework/ProgDB.h"
#include "platform/win/winplat_msgbox.h"

namespace {

// What the registered host function saw: "action|warning|type=value,..." per call.
std::string g_seen;
// Keeps the handle of the last parameter document the host function received, so the test can
// check after the call that the document was closed.
HQXDOC g_lastDoc = nullptr;

// Turns the integer passed to the host function back into its parameter document, reads the action
// and the NotImplementedWarning flag (0 when absent), then reads each parameter by index, and
// stores the joined text in g_seen; for example SilentCalc(9) records "SilentCalc|0|int=9,".
// Returning 77 lets the test see that the caller passes the host function's result through.
int RecordingProc(int value) {
  HQXDOC doc = DocumentFromValue(value);
  g_lastDoc = doc;
  HQXELEM root = QXDOM_GetRootElement(doc);
  std::string seen = std::string(QXDOM_GetString(root, "action")) + "|" +
                     std::to_string(QXDOM_GetIntWithDefault(root, "NotImplementedWarning", 0, 0)) + "|";
  const int count = QXDOM_GetInt(root, "numOfParams");
  // Parameters are read by index from 0 up to numOfParams, so g_seen lists them in index order.
  for (int i = 0; i < count; ++i) {
    const InterfaceParam p = ReadInterfaceParam(doc, i);
    seen += std::string(p.type) + "=" + std::to_string(p.value) + ",";
  }
  g_seen = seen;
  return 77;
}

class InterfaceProtocol : public ::testing::Test {
 protected:
  // The ProcName matches the name registered for RecordingProc, so calls through entry_ reach it;
  // the message box log is cleared so each test sees only its own boxes.
  void SetUp() override {
    entry_.DLLName = "tragon2005.exe";
    entry_.ProcName = "4A3F10";
    RegisterHostInterfaceProc("4A3F10", RecordingProc);
    winplat::ClearMessageBoxLog();
  }
  // Drops the registrations so a later test cannot reach RecordingProc.
  void TearDown() override { UnregisterHostInterfaceProcs(); }
  CProgDB::CProgEntry entry_;
};

TEST_F(InterfaceProtocol, EveryActionSendsItsParametersInOrder) {
  // Kept outside the table because the CreatePreviewDlg case captures it by reference; its TRUE is
  // recorded as BOOL=1.
  BOOL flag = TRUE;
  struct Case {
    std::function<int(CProgDB::CProgEntry&)> call;
    const char* seen;
  } cases[] = {
      {[](auto& e) { return e.PreTranslateMessage(5); }, "PreTranslateMessage|1|MSG*=5,"},
      {[](auto& e) { return e.CreateInputDlg(6); }, "CreateInputDlg|1|CWnd*=6,"},
      {[&](auto& e) { return e.CreatePreviewDlg(1, 2, flag); }, "CreatePreviewDlg|0|CWnd*=1,CWnd*=2,BOOL=1,"},
      {[](auto& e) { return e.SetData(3, 4); }, "SetData|1|CWnd*=3,int=4,"},
      {[](auto& e) { return e.GetData(3, 4); }, "GetData|1|CWnd*=3,int=4,"},
      {[](auto& e) { return e.CreateEmptyDoc(3); }, "CreateEmptyDoc|1|CWnd*=3,"},
      {[](auto& e) { return e.SilentCalc(9); }, "SilentCalc|0|int=9,"},
      {[](auto& e) { return e.Annotation(1, 2, FALSE); }, "Annotation|1|CWnd*=1,CString*=2,BOOL=0,"},
      {[](auto& e) { return e.PosAnnotation(1, 2, TRUE); }, "PosAnnotation|1|CWnd*=1,CString*=2,BOOL=1,"},
      {[](auto& e) { return e.RegisterShowRtfTip(8); }, "RegisterShowRtfTip|1|TYPE_SHOWRTFTIP=8,"},
      {[](auto& e) { return e.CanExportTo(8, 0); }, "CanExportTo|1|vecExportToStruct*=8,int=0,"},
      {[](auto& e) { return e.Export(1, 2, 3, 4); }, "Export|1|int=1,CString*=2,CString*=3,CString*=4,"},
  };
  // g_seen is cleared before each call, so a call that never reaches the host function leaves it
  // empty and fails the comparison.
  for (const Case& c : cases) {
    g_seen.clear();
    EXPECT_EQ(c.call(entry_), 77);
    EXPECT_EQ(g_seen, c.seen);
    // A null root shows the caller closed the document it built for this call.
    EXPECT_EQ(QXDOM_GetRootElement(g_lastDoc), nullptr) << "the parameter document is closed after the call";
  }
  // Every call found the registered function, so no box was shown.
  EXPECT_TRUE(winplat::GetMessageBoxLog().empty());
}

TEST_F(InterfaceProtocol, ParameterDocumentsAndLookups) {
  HQXDOC doc = CreateInterfaceDoc("X", false);
  HQXELEM root = QXDOM_GetRootElement(doc);
  EXPECT_EQ(DocumentFromValue(DocumentValue(doc)), doc);
  EXPECT_EQ(DocumentValue(doc), DocumentValue(doc));
  // A value that was never handed out maps to no document.
  EXPECT_EQ(DocumentFromValue(DocumentValue(doc) + 1), nullptr);
  AddInterfaceParam(doc, "int", 10);
  // Values are stored as signed integers, so -1 reads back unchanged, and numOfParams counts each
  // added parameter.
  AddInterfaceParam(doc, "BOOL", -1);
  EXPECT_EQ(QXDOM_GetInt(root, "numOfParams"), 2);
  EXPECT_EQ(std::string(ReadInterfaceParam(doc, 1).type), "BOOL");
  EXPECT_EQ(ReadInterfaceParam(doc, 1).value, -1);
  // A receiver finds a parameter by its "num" text, whatever the element's name; a missing one has no type.
  QXDOM_SetString(QXDOM_AddChildElement(root, "other"), "num", "7");
  QXDOM_SetString(QXDOM_FindFirstChild(root, "other"), "type", "CWnd*");
  EXPECT_EQ(std::string(ReadInterfaceParam(doc, 7).type), "CWnd*");
  // Index 2 has no element, so its type reads as empty.
  EXPECT_TRUE(ReadInterfaceParam(doc, 2).type.IsEmpty());
  QXDOM_CloseDoc(doc);
  AddInterfaceParam(doc, "int", 1);  // a closed document: nothing happens

  CString text("x");
  // The returned id finds the object only together with the exact type text it was registered
  // under.
  const int id = RegisterInterfaceObject(&text, "CString*");
  EXPECT_EQ(FindInterfaceObjectAs<CString>(id, "CString*"), &text);
  EXPECT_EQ(FindInterfaceObject(id, "CWnd*"), nullptr);  // another type text
  EXPECT_EQ(FindInterfaceObject(id + 1, "CString*"), nullptr);
  UnregisterInterfaceObject(id);
  EXPECT_EQ(FindInterfaceObject(id, "CString*"), nullptr);
  {
    // Registers the same object again for this scope under a fresh id.
    CInterfaceObjectId held(&text, "CString*");
    EXPECT_NE(held.Value(), id) << "ids are not reused";
    EXPECT_EQ(FindInterfaceObject(held.Value(), "CString*"), &text);
  }
}

TEST_F(InterfaceProtocol, UnreachableProceduresAreReportedAndGiveZero) {
  entry_.ProcName = "4A3F11";  // no host function of that name: never an address read from the text
  // No host function has this name, so the call gives 0 and shows a box naming the executable.
  EXPECT_EQ(entry_.SilentCalc(1), 0);
  CProgDB::CProgEntry library;
  library.DLLName = "NoSuchModule.dll";
  library.ProcName = "interfaceFunc";
  // A module that cannot be found also gives 0, with its own message.
  EXPECT_EQ(library.SilentCalc(1), 0);
  const auto boxes = winplat::GetMessageBoxLog();
  // One box per failed call, in call order.
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, "Interface im Modul tragon2005.exe nicht gefunden");
  EXPECT_EQ(boxes[1].text, "Modul NoSuchModule.dll nicht gefunden");
}

}  // namespace
