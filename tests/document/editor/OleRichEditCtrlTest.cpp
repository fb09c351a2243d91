// The document's rich-edit control: RTF tables read and written as text, and the control itself in an owner
// window: its OLE callback, streaming, formats, heading styles, zoom, find and replace, keys and tables.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "document/editor/OleRichEditCtrl.h"
#include "platform/mfc/AfxOle.h"
#include "platform/ui/richeditctrl/tom.h"
#include "platform/ui/uiplat.h"
#include "resources/SuiteResources.h"
#include "tests/document/editor/RichEditCtrlTestSupport.h"

// The embedded resource script that AnRtfResourceStreamsInAsTheWholeText parses and registers.
extern const suiteres::EmbeddedScript kDocumentTestResourceScript;

namespace {

using Row = COleRichEditCtrl::CRtfTableRow;
using Rows = COleRichEditCtrl::CRtfTableRowArray;

// Copies the edges into a vector so gtest can compare and print them.
std::vector<int> Edges(const Row& row) {
  std::vector<int> edges;
  for (INT_PTR i = 0; i < row.cellEdges.GetSize(); ++i) edges.push_back(row.cellEdges[i]);
  return edges;
}

std::vector<std::string> Cells(const Row& row) {
  std::vector<std::string> cells;
  for (INT_PTR i = 0; i < row.cellTexts.GetSize(); ++i) cells.push_back(row.cellTexts[i].str());
  return cells;
}

// Adapts std containers to BuildRtfTable's MFC arrays. Rows times columns cells take the texts in
// order, and widths give one value per column.
CString Table(int rows, int columns, std::vector<int> widths, std::vector<std::string> texts) {
  CArray<int, int> w;
  for (int x : widths) w.Add(x);
  CStringArray t;
  for (const std::string& s : texts) t.Add(s.c_str());
  CString out;
  COleRichEditCtrl::BuildRtfTable(rows, columns, w, t, out);
  return out;
}

TEST(OleRichEditTable, BuiltTableHasRunningEdgesAndBareEmptyCells) {
  // Edges add up the widths: 1000, then 1000+2000 = 3000, then 3000+500 = 3500. Only four texts
  // are given for six cells. The empty text and the two missing ones are written as a bare \cell;
  // the others as a blank and the text.
  const CString rtf = Table(2, 3, {1000, 2000, 500}, {"a", "", "c", "d"});
  const std::string row = "\\trowd\\trgaph28\\trpaddl28\\trpaddr28\\trpaddfl3\\trpaddfr3\\cellx1000\\cellx3000\\cellx3500";
  EXPECT_EQ(rtf.str(),
            "{\\rtf1\\ansi\\ansicpg1252{\\colortbl ;\\red0\\green0\\blue0;\\red7\\green13\\blue255;}"
            "{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 Times New Roman;}{\\f1\\fswiss\\fcharset0 Arial;}}"
            "{\\*\\generator Msftedit 5.41.15.1503;}\\viewkind4\\uc1\\f1\\fs20" +
                row + "\\pard\\intbl a\\cell\\cell c\\cell\\row" + row + "\\pard\\intbl d\\cell\\cell\\cell\\row\\par}");
  // Without columns a row is its header and the paragraph mark; missing widths add nothing.
  EXPECT_NE(Table(1, 0, {}, {}).Find("\\trpaddfr3\\pard\\intbl\\row\\par}"), -1);
  // One width for three columns: 100, then nothing is added twice, so all three edges are 100.
  EXPECT_NE(Table(1, 3, {100}, {}).Find("\\cellx100\\cellx100\\cellx100\\pard"), -1);
}

TEST(OleRichEditTable, ParsedBuiltTableGivesBackItsRecords) {
  // Only three texts are given, so every cell of the second row is empty.
  const CString rtf = Table(2, 3, {1000, 2000, 500}, {"a", "", "c"});
  Rows rows;
  ASSERT_EQ(COleRichEditCtrl::ParseRtfTable(rtf, rows), 2);
  for (INT_PTR r = 0; r < 2; ++r) {
    EXPECT_EQ(Edges(rows[r]), (std::vector<int>{1000, 3000, 3500}));
    EXPECT_EQ(rows[r].cellCount, 3);
    EXPECT_EQ(rows[r].rowProperties, "\\trgaph28\\trpaddl28\\trpaddr28\\trpaddfl3\\trpaddfr3");
    EXPECT_FALSE(rows[r].deleted);
  }
  // The blank written in front of a text stays part of the cell text when it is read back.
  EXPECT_EQ(Cells(rows[0]), (std::vector<std::string>{" a", "", " c"}));
  EXPECT_EQ(Cells(rows[1]), (std::vector<std::string>{"", "", ""}));
  // start is the offset of a row's \trowd and end the offset just past its \row. Rows follow each
  // other with no gap, and "\par}" remains after the last one.
  EXPECT_EQ(rows[0].start, rtf.Find("\\trowd"));
  EXPECT_EQ(rows[1].start, rows[0].end);
  EXPECT_EQ(rtf.Mid(rows[1].end), "\\par}");
  // Each row written from its record is the text it was read from.
  for (INT_PTR r = 0; r < 2; ++r) {
    CString written;
    rows[r].BuildRtf(written);
    EXPECT_EQ(written, rtf.Mid(rows[r].start, rows[r].end - rows[r].start));
  }
}

// One parse case. result is ParseRtfTable's return value (rows read, or -1 when the text is
// refused); cells and edges hold one entry per complete row.
struct ParseCase {
  const char* rule;
  const char* text;
  int result;
  std::vector<std::vector<std::string>> cells;  // per complete row
  std::vector<std::vector<int>> edges;
};

TEST(OleRichEditTable, ParseCases) {
  const ParseCase cases[] = {
      {"a nested table anywhere refuses the text", "\\trowd\\cellx10\\pard\\intbl a\\nestcell\\cell\\row", -1, {}, {}},
      {"no row", "{\\rtf1 plain\\par}", 0, {}, {}},
      {"a row without \\cellx", "\\trowd\\trgaph28\\pard\\intbl a\\cell\\row", 0, {}, {}},
      {"a row without \\intbl stops the scan",
       "\\trowd\\cellx10\\pard a\\cell\\row", 0, {}, {}},
      {"a row without enough cell marks is dropped, earlier rows stay",
       "\\trowd\\cellx10\\pard\\intbl a\\cell\\row\\trowd\\cellx10\\cellx20\\pard\\intbl b\\cell\\row", 1,
       {{" a"}}, {{10}}},
      {"a row without \\row is dropped", "\\trowd\\cellx10\\pard\\intbl a\\cell", 0, {}, {}},
      {"the second of three cells empty",
       "\\trowd\\cellx1\\cellx2\\cellx3\\pard\\intbl x\\cell\\cell\\pard\\intbl z\\cell\\row", 1,
       {{" x", "", " z"}}, {{1, 2, 3}}},
      {"\\cellx behind \\intbl belongs to a table in the cell, one level deeper",
       "\\trowd\\cellx5\\pard\\intbl a\\cellx7 b\\cell c\\cell\\row", 1, {{" a\\cellx7 b\\cell c"}}, {{5}}},
      {"edges read as atoi: blanks and a sign, nothing is 0",
       "\\trowd\\cellx -40\\cellx\\cellx+30\\pard\\intbl\\cell\\cell\\cell\\row", 1, {{"", "", ""}}, {{-40, 0, 30}}},
      {"a huge edge is clamped, no overflow",
       "\\trowd\\cellx99999999999999999999\\cellx-99999999999\\pard\\intbl\\cell\\cell\\row", 1, {{"", ""}},
       {{31680, -31680}}},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.rule);
    Rows rows;
    EXPECT_EQ(COleRichEditCtrl::ParseRtfTable(c.text, rows), c.result);
    // The row count is asserted before rows are indexed, so a wrong count ends the case without
    // reading past the array.
    ASSERT_EQ(rows.GetSize(), static_cast<INT_PTR>(c.cells.size()));
    for (size_t r = 0; r < c.cells.size(); ++r) {
      EXPECT_EQ(Cells(rows[static_cast<INT_PTR>(r)]), c.cells[r]);
      EXPECT_EQ(Edges(rows[static_cast<INT_PTR>(r)]), c.edges[r]);
    }
  }
}

// A row of very many cells, and cells holding very many inner edges, read in one pass.
TEST(OleRichEditTable, HugeRowsAreReadWhole) {
  // The first row has 200000 edges (0 to 199999) and as many cells. The second row has one outer
  // edge, 200000 inner \cellx1 in its only cell, and 200001 \cell marks.
  const int n = 200000;
  std::string text = "\\trowd";
  for (int i = 0; i < n; ++i) text += "\\cellx" + std::to_string(i);
  text += "\\pard\\intbl";
  for (int i = 0; i < n; ++i) text += "\\cell";
  text += "\\row\\trowd\\cellx5\\pard\\intbl";
  for (int i = 0; i < n; ++i) text += "\\cellx1";
  for (int i = 0; i <= n; ++i) text += "\\cell";
  text += "\\row";
  Rows rows;
  ASSERT_EQ(COleRichEditCtrl::ParseRtfTable(CString(text.c_str()), rows), 2);
  EXPECT_EQ(rows[0].cellCount, n);
  EXPECT_EQ(rows[0].cellTexts.GetSize(), n);
  // 199999 is above 31680, so the last edge reads as the clamp value.
  EXPECT_EQ(rows[0].cellEdges[n - 1], n - 1 > 31680 ? 31680 : n - 1);
  ASSERT_EQ(rows[1].cellTexts.GetSize(), 1);
  // Each inner \cellx1 (7 characters) opens a level whose \cell (5 characters) stays in the text.
  // The 200001st \cell closes the outer cell, so the text is 200000*7 + 200000*5 = 2400000
  // characters long.
  EXPECT_EQ(rows[1].cellTexts[0].GetLength(), n * 7 + n * 5);
}

TEST(OleRichEditTable, ParseEmptiesTheRowsFirst) {
  // The stale row must be gone even though the text is refused with -1.
  Rows rows;
  rows.Add(Row{});
  EXPECT_EQ(COleRichEditCtrl::ParseRtfTable("\\nestcell", rows), -1);
  EXPECT_EQ(rows.GetSize(), 0);
}

TEST(OleRichEditTable, RowWrittenFromAnEditedRecord) {
  // BuildRtf writes from rowProperties, edges and texts. A negative edge goes out unchanged, and
  // each text is followed by \cell.
  Row row;
  row.rowProperties = "\\trgaph28";
  row.cellEdges.Add(100);
  row.cellEdges.Add(-5);
  row.cellTexts.Add(" a");
  row.cellTexts.Add("");
  // "old" shows that BuildRtf replaces the string instead of appending to it.
  CString out = "old";
  row.BuildRtf(out);
  EXPECT_EQ(out, "\\trowd\\trgaph28\\cellx100\\cellx-5\\pard\\intbl a\\cell\\cell\\row");
}

// ---- The control ----

using OleRichEdit = richctltest::RichCtrlTest<COleRichEditCtrl>;
using richctltest::Sheet;

TEST_F(OleRichEdit, CallbackHandsOutNumberedStoragesAndAcceptsEverythingElse) {
  ASSERT_TRUE(ctrl_.IsOleCallbackSet());
  COleRichEditCtrl::IExRichEditOleCallback* callback = ctrl_.GetOleCallback();
  ASSERT_NE(callback, nullptr);
  void* itf = nullptr;
  // Asking for IRichEditOleCallback returns the callback itself with a reference added, which the
  // Release below gives back. Other interfaces are refused and the out pointer is nulled.
  EXPECT_EQ(callback->QueryInterface(IID_IRichEditOleCallback, &itf), S_OK);
  EXPECT_EQ(itf, static_cast<IRichEditOleCallback*>(callback));
  callback->Release();
  EXPECT_EQ(callback->QueryInterface(IID_ITextDocument, &itf), E_NOINTERFACE);
  EXPECT_EQ(itf, nullptr);
  // The first embedded object gets "REOLEStorage1", the next "REOLEStorage2", in the root storage.
  for (int n = 1; n <= 2; ++n) {
    IStorage* storage = nullptr;
    // Each GetNewStorage adds one storage under the next name. It is released at once and must
    // still open by that name in the root storage.
    ASSERT_EQ(callback->GetNewStorage(&storage), S_OK);
    ASSERT_NE(storage, nullptr);
    storage->Release();
    const std::wstring name = L"REOLEStorage" + std::to_wstring(n);
    IStorage* opened = nullptr;
    EXPECT_EQ(callback->GetRootStorage()->OpenStorage(name.c_str(), nullptr, STGM_READWRITE | STGM_SHARE_EXCLUSIVE,
                                                      nullptr, 0, &opened),
              S_OK);
    if (opened) opened->Release();
  }
  EXPECT_EQ(callback->GetStorageCount(), 2);
  // Returning E_NOTIMPL from GetClipboardData leaves clipboard data to the rich edit control's own
  // handling. The other calls answer S_OK and so accept.
  EXPECT_EQ(callback->GetClipboardData(nullptr, 0, nullptr), E_NOTIMPL);
  EXPECT_EQ(callback->QueryInsertObject(nullptr, nullptr, 0), S_OK);
  EXPECT_EQ(callback->GetContextMenu(0, nullptr, nullptr, nullptr), S_OK);
  EXPECT_EQ(callback->QueryAcceptData(nullptr, nullptr, 0, TRUE, nullptr), S_OK);
}

TEST_F(OleRichEdit, AnEmbeddedObjectStreamedInGetsTheFirstStorage) {
  // The \objemb group asks the callback for one storage while streaming in, and the object is
  // still present in the RTF streamed out.
  Load(Sheet({"a{\\object\\objemb{\\*\\objclass Paint.Picture}\\objw100\\objh100{\\*\\objdata 0102}}b"}));
  EXPECT_EQ(ctrl_.GetOleCallback()->GetStorageCount(), 1);
  EXPECT_NE(Rtf().find("\\object"), std::string::npos);
}

TEST_F(OleRichEdit, StreamingOutGivesOneBlockEndingInZeroThatStreamsBackToTheSameText) {
  // Checked for an empty sheet and for a sheet of two lines.
  for (const std::vector<std::string>& text : {std::vector<std::string>{""}, {"a = 1", "b = 2"}}) {
    Load(Sheet(text));
    const std::string before = Text();
    CRtfChunkBuffer buffer;
    // Two stale blocks show that StreamOutRtf replaces the buffer's content with exactly one
    // block.
    buffer.AppendCopy("old", 3);
    buffer.AppendCopy("blocks", 6);
    ctrl_.StreamOutRtf(buffer, FALSE);
    ASSERT_EQ(buffer.GetBlockCount(), 1);
    const int size = buffer.GetBlockSize(0);
    ASSERT_GT(size, 0);
    // The block ends in a NUL and holds no earlier NUL, so strlen gives size - 1.
    EXPECT_EQ(buffer.GetBlock(0)[size - 1], '\0');
    EXPECT_EQ(static_cast<int>(std::strlen(buffer.GetBlock(0))), size - 1);
    EXPECT_EQ(std::string(buffer.GetBlock(0)).substr(0, 6), "{\\rtf1");
    // The text is changed so that streaming in has to bring the old text back; the caret ends at
    // 0-0.
    ctrl_.SetWindowText("other");
    ctrl_.StreamInRtf(buffer, FALSE);
    EXPECT_EQ(Text(), before);
    EXPECT_EQ(Selection(), "0-0");
  }
}

TEST_F(OleRichEdit, TheSelectionStreamsOutAsACompleteDocumentOfItself) {
  // The text reads "alpha beta gamma", because the blank after \b and after \b0 ends the control
  // word. "beta" is therefore 6 to 10.
  Load(Sheet({"alpha \\b beta\\b0  gamma"}));
  ctrl_.SetSel(6, 10);
  const std::string rtf = Rtf(TRUE);
  EXPECT_EQ(rtf.substr(0, 6), "{\\rtf1");
  EXPECT_NE(rtf.find("beta"), std::string::npos);
  EXPECT_EQ(rtf.find("alpha"), std::string::npos);
  EXPECT_EQ(rtf.find("gamma"), std::string::npos);
  // Streamed in over a selection, it replaces only that.
  ctrl_.SetSel(0, 5);
  // Streamed in with TRUE, the RTF replaces only "alpha" (0-5), giving "beta beta gamma".
  Load(rtf, TRUE);
  EXPECT_EQ(Text(), "beta beta gamma");
}

TEST_F(OleRichEdit, AnRtfResourceStreamsInAsTheWholeText) {
  ui::ResourceSet set;
  std::string error;
  ASSERT_TRUE(suiteres::ParseEmbeddedScript(kDocumentTestResourceScript, set, error)) << error;
  ui::RegisterResourceSet(set);
  struct Case {
    const char* rule;
    LPCTSTR name;
    LPCTSTR type;
  } found[] = {
      {"by name, without regard to case", "Sample", "rtf"},
      {"by id", MAKEINTRESOURCE(42), "RTF"},
      {"by id written as #number", "#42", "RTF"},
  };
  // Lookups work by name and type in any case, by integer id 42, and by its "#42" form. Each one
  // replaces all old text despite the selection 2-4 and leaves the caret at 0-0.
  for (const Case& c : found) {
    SCOPED_TRACE(c.rule);
    Load(Sheet({"old text"}));
    ctrl_.SetSel(2, 4);
    EXPECT_TRUE(ctrl_.StreamInResource(c.name, c.type));
    EXPECT_EQ(Text(), "Aus der Ressource\r\nzweite Zeile");
    EXPECT_EQ(Selection(), "0-0");
    EXPECT_NE(Rtf(FALSE).find("\\b Ressource"), std::string::npos);
  }
  const Case missing[] = {
      {"unknown name", "NOPE", "RTF"},
      {"known name of another type", "SAMPLE", "TXT"},
      {"unknown id", MAKEINTRESOURCE(43), "RTF"},
  };
  for (const Case& c : missing) {
    SCOPED_TRACE(c.rule);
    Load(Sheet({"kept"}));
    const std::string before = Rtf(FALSE);
    // A failed lookup returns FALSE, sets ERROR_RESOURCE_NAME_NOT_FOUND as the last error and
    // leaves the RTF as it was.
    EXPECT_FALSE(ctrl_.StreamInResource(c.name, c.type));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
    EXPECT_EQ(Rtf(FALSE), before);
  }
}

TEST_F(OleRichEdit, ABufferWithoutExactlyOneBlockShowsTheEmptyDocumentTemplate) {
  // Zero blocks and two blocks both count as not exactly one.
  for (int blocks : {0, 2}) {
    SCOPED_TRACE(blocks);
    Load(Sheet({"\\b some text"}));
    CRtfChunkBuffer buffer;
    // 10 bytes: the nine characters of "{\rtf1 x}" and its NUL.
    for (int i = 0; i < blocks; ++i) buffer.AppendCopy("{\\rtf1 x}", 10);
    ctrl_.StreamInRtf(buffer, FALSE);
    EXPECT_EQ(Text(), "");
    EXPECT_EQ(Selection(), "0-0");
    CHARFORMAT2 cf{};
    const DWORD mask = ctrl_.GetCharFormat(cf, TRUE);
    EXPECT_TRUE(mask & CFM_FACE);
    EXPECT_STREQ(cf.szFaceName, "Arial");
    // yHeight is in twips, so 200 is 10 point.
    EXPECT_EQ(cf.yHeight, 200);
    EXPECT_EQ(cf.dwEffects & (CFE_BOLD | CFE_ITALIC | CFE_UNDERLINE | CFE_SUPERSCRIPT), 0u);
  }
  // Typed text takes the template's format; the control takes text without limit and reports selection
  // changes, changes and keys.
  ctrl_.ReplaceSel("typed");
  CHARFORMAT2 cf{};
  ctrl_.SetSel(0, 5);
  ctrl_.GetCharFormat(cf);
  EXPECT_STREQ(cf.szFaceName, "Arial");
  EXPECT_EQ(cf.yHeight, 200);
  EXPECT_EQ(ctrl_.GetEventMask(), static_cast<DWORD>(ENM_SELCHANGE | ENM_CHANGE | ENM_KEYEVENTS));
  EXPECT_GT(ctrl_.GetLimitText(), 1000000);
  CRect rect;
  ctrl_.GetRect(&rect);
  // The formatting rectangle is inset 20 from the left and 5 from the top.
  EXPECT_EQ(rect.left, 20);
  EXPECT_EQ(rect.top, 5);
}

TEST_F(OleRichEdit, WithoutTheTemplateTheResetEmptiesTheControlAndStillSetsTheDefaults) {
  // The template file is removed from the test folder. ResetToTemplate must still empty the text
  // and set Arial, 200 twips and paragraph style -1, the normal style.
  std::filesystem::remove(dir_.Host("Vorlagen/Freie Textvorlage.rtf"));
  Load(Sheet({"\\b some text"}));
  ctrl_.ResetToTemplate();
  EXPECT_EQ(Text(), "");
  CHARFORMAT2 cf{};
  ctrl_.GetCharFormat(cf, TRUE);
  EXPECT_STREQ(cf.szFaceName, "Arial");
  EXPECT_EQ(cf.yHeight, 200);
  PARAFORMAT2 pf{};
  ctrl_.GetParaFormat(pf);
  EXPECT_EQ(pf.sStyle, -1);
}

// Every setter read back through the getters, and through stream-out and stream-in (F5 does exactly this).
TEST_F(OleRichEdit, FormatSettersComeBackThroughTheGettersAndTheStreamedRtf) {
  struct Case {
    const char* what;
    std::function<void(COleRichEditCtrl&)> set;
    std::function<void(const CHARFORMAT2&, const PARAFORMAT2&)> check;
  };
  // Tab positions in twips, captured by reference in the tab-stop case.
  const LONG tabs[3] = {567, 1134, 2835};
  const Case cases[] = {
      {"bold and italic", [](COleRichEditCtrl& c) { c.SetCharEffects(CFM_BOLD | CFM_ITALIC, CFE_BOLD); },
       [](const CHARFORMAT2& cf, const PARAFORMAT2&) { EXPECT_EQ(cf.dwEffects & (CFE_BOLD | CFE_ITALIC), CFE_BOLD); }},
      {"underline", [](COleRichEditCtrl& c) { c.SetCharEffects(CFM_UNDERLINE, CFE_UNDERLINE); },
       [](const CHARFORMAT2& cf, const PARAFORMAT2&) { EXPECT_TRUE(cf.dwEffects & CFE_UNDERLINE); }},
      {"subscript", [](COleRichEditCtrl& c) { c.SetCharEffects(CFM_SUBSCRIPT, CFE_SUBSCRIPT); },
       [](const CHARFORMAT2& cf, const PARAFORMAT2&) {
         EXPECT_EQ(cf.dwEffects & (CFE_SUBSCRIPT | CFE_SUPERSCRIPT), static_cast<DWORD>(CFE_SUBSCRIPT));
       }},
      {"superscript", [](COleRichEditCtrl& c) { c.SetCharEffects(CFM_SUPERSCRIPT, CFE_SUPERSCRIPT); },
       [](const CHARFORMAT2& cf, const PARAFORMAT2&) {
         EXPECT_EQ(cf.dwEffects & (CFE_SUBSCRIPT | CFE_SUPERSCRIPT), static_cast<DWORD>(CFE_SUPERSCRIPT));
       }},
      {"face", [](COleRichEditCtrl& c) { c.SetFontName("Times New Roman"); },
       [](const CHARFORMAT2& cf, const PARAFORMAT2&) { EXPECT_STREQ(cf.szFaceName, "Times New Roman"); }},
      {"colour", [](COleRichEditCtrl& c) { c.SetTextColor(RGB(7, 13, 255)); },
       [](const CHARFORMAT2& cf, const PARAFORMAT2&) {
         EXPECT_EQ(cf.crTextColor, RGB(7, 13, 255));
         EXPECT_FALSE(cf.dwEffects & CFE_AUTOCOLOR);
       }},
      {"automatic colour", [](COleRichEditCtrl& c) { c.SetAutoTextColor(); },
       [](const CHARFORMAT2& cf, const PARAFORMAT2&) { EXPECT_TRUE(cf.dwEffects & CFE_AUTOCOLOR); }},
      {"background", [](COleRichEditCtrl& c) { c.SetBackColor(RGB(255, 255, 0)); },
       [](const CHARFORMAT2& cf, const PARAFORMAT2&) { EXPECT_EQ(cf.crBackColor, RGB(255, 255, 0)); }},
      {"height", [](COleRichEditCtrl& c) { c.SetTextHeight(280); },
       [](const CHARFORMAT2& cf, const PARAFORMAT2&) { EXPECT_EQ(cf.yHeight, 280); }},
      {"alignment", [](COleRichEditCtrl& c) { c.SetAlignment(PFA_CENTER); },
       [](const CHARFORMAT2&, const PARAFORMAT2& pf) { EXPECT_EQ(pf.wAlignment, PFA_CENTER); }},
      {"indents", [](COleRichEditCtrl& c) { c.SetIndents(567, 283); },
       [](const CHARFORMAT2&, const PARAFORMAT2& pf) {
         EXPECT_EQ(pf.dxStartIndent, 567);
         EXPECT_EQ(pf.dxOffset, 283);
       }},
      {"numbering starts at 1", [](COleRichEditCtrl& c) { c.SetNumbering(PFN_UCROMAN, PFNS_PERIOD, 567); },
       [](const CHARFORMAT2&, const PARAFORMAT2& pf) {
         EXPECT_EQ(pf.wNumbering, PFN_UCROMAN);
         EXPECT_EQ(pf.wNumberingStyle, PFNS_PERIOD);
         EXPECT_EQ(pf.wNumberingTab, 567);
       }},
      {"line spacing rule 1 is 30 twips", [](COleRichEditCtrl& c) { c.SetLineSpacing(1); },
       [](const CHARFORMAT2&, const PARAFORMAT2& pf) {
         // Rule 1 gives 30 twips, the value that LineSpacingIndexOf maps back to 1.
         EXPECT_EQ(pf.bLineSpacingRule, 1);
         EXPECT_EQ(pf.dyLineSpacing, 30);
       }},
      {"tab stops", [&tabs](COleRichEditCtrl& c) { c.SetTabStops(3, tabs); },
       [](const CHARFORMAT2&, const PARAFORMAT2& pf) {
         ASSERT_EQ(pf.cTabCount, 3);
         EXPECT_EQ(pf.rgxTabs[0], 567);
         EXPECT_EQ(pf.rgxTabs[2], 2835);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Load(Sheet({"one two three"}));
    // "two" is characters 4 to 7 of "one two three".
    ctrl_.SetSel(4, 7);
    c.set(ctrl_);
    // Pass 0 checks the formats set directly. Pass 1 checks them after one stream-out and
    // stream-in, with "two" selected again.
    for (int pass = 0; pass < 2; ++pass) {
      CHARFORMAT2 cf{};
      PARAFORMAT2 pf{};
      ctrl_.GetCharFormat(cf);
      ctrl_.GetParaFormat(pf);
      c.check(cf, pf);
      Load(Rtf());
      ctrl_.SetSel(4, 7);
    }
  }
}

TEST_F(OleRichEdit, GettersFillOnlyWhatIsUniform) {
  // The text is "bold plain": "bold" is bold at 10 point, and "plain" is at 14 point because \fs28
  // counts half-points. Selection 0-10 covers both, so bold and size are not uniform: their mask
  // bits stay clear and their fields stay zero. The shared face still reads Arial.
  Load(Sheet({"\\b bold\\b0  \\fs28 plain"}));
  ctrl_.SetSel(0, 10);
  CHARFORMAT2 cf{};
  const DWORD mask = ctrl_.GetCharFormat(cf);
  EXPECT_FALSE(mask & CFM_BOLD);
  EXPECT_FALSE(mask & CFM_SIZE);
  EXPECT_EQ(cf.yHeight, 0);
  EXPECT_EQ(cf.dwEffects & CFE_BOLD, 0u);
  EXPECT_TRUE(mask & CFM_FACE);
  EXPECT_STREQ(cf.szFaceName, "Arial");
}

TEST_F(OleRichEdit, TheTextHeightOfAnEmptySelectionGoesToTheWordAtTheCaret) {
  Load(Sheet({"one two three"}));
  // The caret at 5 lies inside "two" (4-7). The new height covers that whole word, so 4-7 reads
  // 320 throughout, while "one" keeps 200.
  ctrl_.SetSel(5, 5);
  ctrl_.SetTextHeight(320);
  ctrl_.SetSel(4, 7);
  CHARFORMAT2 cf{};
  EXPECT_TRUE(ctrl_.GetCharFormat(cf) & CFM_SIZE);
  EXPECT_EQ(cf.yHeight, 320);
  ctrl_.SetSel(0, 3);
  ctrl_.GetCharFormat(cf);
  EXPECT_EQ(cf.yHeight, 200);
}

TEST_F(OleRichEdit, HeadingStylesMakeWholeParagraphsBoldAndKeepTheSelection) {
  // "first line" is 0-10 and its paragraph end is one character, so "second line" starts at 11.
  Load(Sheet({"first line", "second line"}));
  ctrl_.SetSel(2, 4);
  // Heading 3 becomes paragraph style -3, style index 2. The whole paragraph turns bold though
  // only 2-4 is selected, and that selection is restored.
  ctrl_.SetHeadingStyle(3);
  EXPECT_EQ(Selection(), "2-4");
  PARAFORMAT2 pf{};
  ctrl_.GetParaFormat(pf);
  EXPECT_EQ(pf.sStyle, -3);
  EXPECT_EQ(richformat::StyleIndexOfParaStyle(pf.sStyle), 2);
  ctrl_.SetSel(0, 10);
  CHARFORMAT2 cf{};
  EXPECT_TRUE(ctrl_.GetCharFormat(cf) & CFM_BOLD);
  EXPECT_TRUE(cf.dwEffects & CFE_BOLD);
  ctrl_.SetSel(11, 17);
  ctrl_.GetCharFormat(cf);
  EXPECT_FALSE(cf.dwEffects & CFE_BOLD);  // the next paragraph is left alone
  // Back to the normal style: not bold.
  ctrl_.SetSel(3, 3);
  ctrl_.SetHeadingStyle(1);
  ctrl_.GetParaFormat(pf);
  EXPECT_EQ(pf.sStyle, -1);
  ctrl_.SetSel(0, 10);
  ctrl_.GetCharFormat(cf);
  EXPECT_FALSE(cf.dwEffects & CFE_BOLD);
  // Outside 1..10 nothing changes.
  ctrl_.SetHeadingStyle(11);
  ctrl_.GetParaFormat(pf);
  EXPECT_EQ(pf.sStyle, -1);
}

TEST(OleRichEditNumberings, AlignmentStyleAndLineSpacingConvertInOnePlace) {
  // Mirrors 0 to 3 map to left, center, right and justify in both directions. 0, which is no
  // alignment value, maps to -1.
  const int mirrors[] = {0, 1, 2, 3};
  const WORD alignments[] = {PFA_LEFT, PFA_CENTER, PFA_RIGHT, PFA_JUSTIFY};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(richformat::AlignmentOfMirror(mirrors[i]), alignments[i]);
    EXPECT_EQ(richformat::MirrorOfAlignment(alignments[i]), mirrors[i]);
  }
  EXPECT_EQ(richformat::MirrorOfAlignment(0), -1);
  // For indices 0 to 9 the heading of an index goes through its paragraph style back to the same
  // index. Styles 0 and -11 lie outside that range and give -1.
  for (int index = 0; index <= 9; ++index)
    EXPECT_EQ(richformat::StyleIndexOfParaStyle(richformat::ParaStyleOfHeading(richformat::HeadingOfStyleIndex(index))),
              index);
  EXPECT_EQ(richformat::StyleIndexOfParaStyle(0), -1);
  EXPECT_EQ(richformat::StyleIndexOfParaStyle(-11), -1);
  // 0 and 20 twips map to 0, 30 to 1 and 40 to 2. 25 matches none of them and gives 255.
  const std::pair<LONG, int> spacings[] = {{0, 0}, {20, 0}, {30, 1}, {40, 2}, {25, 255}};
  for (const auto& [twips, index] : spacings) EXPECT_EQ(richformat::LineSpacingIndexOf(twips), index) << twips;
}

TEST_F(OleRichEdit, ZoomInPercent) {
  EXPECT_EQ(ctrl_.GetZoomPercent(), 100);  // no zoom yet
  for (int percent : {150, 75, 100}) {
    ctrl_.SetZoom(percent);
    EXPECT_EQ(ctrl_.GetZoomPercent(), percent);
  }
  int numerator = 0, denominator = 0;
  // The zoom is kept as a fraction over 100, so the numerator is the percent.
  ctrl_.GetZoom(numerator, denominator);
  EXPECT_EQ(denominator, 100);
}

struct FindCase {
  const char* rule;
  long selStart, selEnd;
  const char* text;
  BOOL matchCase, wholeWord;
  int direction;
  const char* found;  // the selection afterwards, or "" when nothing is found
};

TEST_F(OleRichEdit, FindSelectsTheNextHitAsTheOptionsSay) {
  // "Ab ab abc AB"  positions: Ab 0-2, ab 3-5, abc 6-9, AB 10-12
  const FindCase cases[] = {
      {"forward from the selection's end, any case", 0, 2, "ab", FALSE, FALSE, 1, "3-5"},
      {"inside words", 5, 5, "ab", FALSE, FALSE, 1, "6-8"},
      {"whole words only", 5, 5, "ab", FALSE, TRUE, 1, "10-12"},
      {"case", 0, 0, "AB", TRUE, FALSE, 1, "10-12"},
      {"backward from the selection's start", 10, 12, "ab", FALSE, FALSE, 0, "6-8"},
      {"backward with case", 12, 12, "Ab", TRUE, FALSE, 0, "0-2"},
      {"nothing behind", 11, 11, "ab", FALSE, FALSE, 1, ""},
      {"an empty text finds nothing", 0, 0, "", FALSE, FALSE, 1, ""},
  };
  Load(Sheet({"Ab ab abc AB"}));
  // Forward search starts at the selection's end and backward at its start. From 5, "ab" first
  // hits inside "abc" at 6-8; with whole words it skips to "AB" at 10-12; backward from 10 it
  // finds 6-8.
  for (const FindCase& c : cases) {
    SCOPED_TRACE(c.rule);
    ctrl_.SetSel(c.selStart, c.selEnd);
    const BOOL found = ctrl_.FindText(c.text, c.matchCase, c.wholeWord, c.direction, FALSE);
    // found must be TRUE exactly when the case names a selection.
    EXPECT_EQ(found, *c.found != '\0');
    if (found) {
      EXPECT_EQ(Selection(), c.found);
      EXPECT_EQ(Boxes(), std::vector<std::string>{});
    } else {
      // A miss shows one message box; a last argument of TRUE suppresses it.
      EXPECT_EQ(Boxes(), std::vector<std::string>{"QX-Quvo: Suchtext nicht gefunden!"});
    }
  }
  ctrl_.SetSel(11, 11);
  EXPECT_FALSE(ctrl_.FindText("ab", FALSE, FALSE, 1, TRUE));  // quiet
  EXPECT_EQ(Boxes(), std::vector<std::string>{});
  // The control keeps the focus after searching.
  EXPECT_EQ(::GetFocus(), ctrl_.GetSafeHwnd());
}

struct ReplaceCase {
  const char* rule;
  const char* search;
  const char* replacement;
  int direction;
  BOOL ask, all;
  std::vector<int> answers;  // to the questions, in order
  const char* text;          // afterwards
  std::vector<std::string> boxes;
};

TEST_F(OleRichEdit, ReplaceOnceOrAllWithAndWithoutAsking) {
  const std::string notFound = "QX-Quvo: Suchtext nicht gefunden!";
  const std::string ask = "QX-Quvo: Diesen Text ersetzen?";
  const ReplaceCase cases[] = {
      {"without all at most one hit", "x", "y", 1, FALSE, FALSE, {}, "a x y x", {}},
      {"all from the caret on, no message", "x", "Z", 1, FALSE, TRUE, {}, "a x Z Z", {}},
      {"a replacement holding the search text is not searched again", "x", "xx", 1, FALSE, TRUE, {}, "a x xx xx", {}},
      {"backward all, replacement holding the search text", "x", "xx", 0, FALSE, TRUE, {}, "a xx xx x", {}},
      {"ask: No passes a hit over", "x", "Z", 1, TRUE, TRUE, {IDNO, IDYES}, "a x x Z", {ask, ask, notFound}},
      {"ask: Cancel stops", "x", "Z", 1, TRUE, TRUE, {IDYES, IDCANCEL}, "a x Z x", {ask, ask}},
      {"ask without all: No stops", "x", "Z", 1, TRUE, FALSE, {IDNO}, "a x x x", {ask}},
      {"no hit", "q", "Z", 1, FALSE, FALSE, {}, "a x x x", {notFound}},
      {"an empty search text replaces nothing", "", "Z", 1, FALSE, TRUE, {}, "a x x x", {}},
  };
  for (const ReplaceCase& c : cases) {
    SCOPED_TRACE(c.rule);
    // In "a x x x" the x are at 2, 4 and 6. Forward from 3 reaches those at 4 and 6; backward from
    // 5 reaches those at 4 and 2. That is why backward all gives "a xx xx x".
    Load(Sheet({"a x x x"}));
    ctrl_.SetSel(c.direction == 0 ? 5 : 3, c.direction == 0 ? 5 : 3);  // between the first and second x
    // Answers are queued for the message boxes in order; leftovers are cleared after each case.
    for (int a : c.answers) winplat::PushMessageBoxAnswer(a);
    // Drains the boxes from loading, so only the boxes of ReplaceText are compared.
    Boxes();
    // With ask and all, IDNO leaves the x at 4 and IDYES replaces the one at 6. The next search
    // then misses and shows the not-found box.
    ctrl_.ReplaceText(c.search, c.replacement, FALSE, FALSE, c.direction, c.ask, c.all);
    EXPECT_EQ(Text(), c.text);
    EXPECT_EQ(Boxes(), c.boxes);
    winplat::ClearMessageBoxAnswers();
  }
  // Replacing keeps undo.
  Load(Sheet({"a x x x"}));
  ctrl_.SetSel(0, 0);
  ctrl_.ReplaceText("x", "y", FALSE, FALSE, 1, FALSE, FALSE);
  EXPECT_EQ(Text(), "a y x x");
  // A single Undo takes the replacement back.
  EXPECT_TRUE(ctrl_.Undo());
  EXPECT_EQ(Text(), "a x x x");
}

TEST_F(OleRichEdit, KeysTabAndTheEffectFlips) {
  // Feeds a hand-built message to PreTranslateMessage; TRUE means the control handled the key
  // itself.
  auto press = [&](UINT message, WPARAM key) {
    MSG msg{ctrl_.GetSafeHwnd(), message, key, 0, 0, {0, 0}};
    return ctrl_.PreTranslateMessage(&msg);
  };
  Load(Sheet({"plain \\b bold\\b0"}));
  ctrl_.SetSel(0, 0);
  // Tab is inserted into the text as an undoable change.
  EXPECT_TRUE(press(WM_KEYDOWN, VK_TAB));
  EXPECT_EQ(Text(), "\tplain bold");
  EXPECT_TRUE(ctrl_.CanUndo());
  // Ctrl+F on plain and bold text: the format reads "not bold", so all of it becomes bold; again: plain.
  ctrl_.SetSel(1, 11);
  // Character code 6 is Ctrl+F. Below, 11 and 21 are Ctrl+K and Ctrl+U, which set italic and
  // underline.
  EXPECT_TRUE(press(WM_CHAR, 6));
  CHARFORMAT2 cf{};
  EXPECT_TRUE(ctrl_.GetCharFormat(cf) & CFM_BOLD);
  EXPECT_TRUE(cf.dwEffects & CFE_BOLD);
  EXPECT_TRUE(press(WM_CHAR, 6));
  ctrl_.GetCharFormat(cf);
  EXPECT_FALSE(cf.dwEffects & CFE_BOLD);
  EXPECT_TRUE(press(WM_CHAR, 11));
  EXPECT_TRUE(press(WM_CHAR, 21));
  ctrl_.GetCharFormat(cf);
  EXPECT_EQ(cf.dwEffects & (CFE_ITALIC | CFE_UNDERLINE), static_cast<DWORD>(CFE_ITALIC | CFE_UNDERLINE));
  EXPECT_EQ(::GetFocus(), ctrl_.GetSafeHwnd());
  // Other keys are the control's own; a read-only control keeps its text.
  EXPECT_FALSE(press(WM_CHAR, 'a'));
  EXPECT_FALSE(press(WM_KEYDOWN, VK_LEFT));
  // Once the control is read-only, Tab and Ctrl+F are not handled and the text stays.
  ctrl_.SetReadOnly(TRUE);
  EXPECT_FALSE(press(WM_KEYDOWN, VK_TAB));
  EXPECT_FALSE(press(WM_CHAR, 6));
  EXPECT_EQ(Text(), "\tplain bold");
}

TEST_F(OleRichEdit, TheKeysWorkThroughTheMessagePump) {
  Load(Sheet({"word"}));
  ctrl_.SetFocus();
  ctrl_.SetSel(0, 4);
  // Here the keys travel through the message pump to the focused control: Ctrl+F bolds the
  // selected word, and Tab is inserted at the caret.
  ui::KeyPress('F', MK_CONTROL);
  CHARFORMAT2 cf{};
  ctrl_.GetCharFormat(cf);
  EXPECT_TRUE(cf.dwEffects & CFE_BOLD);
  ctrl_.SetSel(4, 4);
  ui::KeyPress(VK_TAB);
  EXPECT_EQ(Text(), "word\t");
}

TEST_F(OleRichEdit, CtrlWheelGoesOnToTheParent) {
  // Without Ctrl the wheel stays with the control. With Ctrl held it reaches the owner once, with
  // MK_CONTROL in the key state and its delta of -120 kept.
  ui::MouseWheel(ctrl_.GetSafeHwnd(), 10, 10, 120);
  EXPECT_TRUE(owner_.wheels.empty());
  ui::SetKeyDown(VK_CONTROL, true);
  ui::MouseWheel(ctrl_.GetSafeHwnd(), 10, 10, -120);
  ui::SetKeyDown(VK_CONTROL, false);
  ASSERT_EQ(owner_.wheels.size(), 1u);
  EXPECT_TRUE(LOWORD(owner_.wheels[0].first) & MK_CONTROL);
  EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(owner_.wheels[0].first), -120);
  EXPECT_EQ(owner_.wheels[0].second, 0);
}

TEST_F(OleRichEdit, InsertedTableIsATableOfTheControlAndItsWidthsCanBeReplaced) {
  Load(Sheet({"before", "after"}));
  // 7 is the start of "after": "before" is 0-6 and is followed by its paragraph end.
  ctrl_.SetSel(7, 7);
  CArray<int, int> widths;
  for (int w : {1000, 2000, 500}) widths.Add(w);
  CStringArray texts;
  for (const char* t : {"a", "", "c", "d", "e", "f"}) texts.Add(t);
  ctrl_.InsertRtfTable(2, 3, widths, texts);
  EXPECT_TRUE(ctrl_.CanUndo());
  std::string rtf = Rtf();
  Rows rows;
  ASSERT_EQ(COleRichEditCtrl::ParseRtfTable(rtf.c_str(), rows), 2) << rtf;
  EXPECT_EQ(Edges(rows[1]), (std::vector<int>{1000, 3000, 3500}));
  EXPECT_EQ(Edges(rows[0]), (std::vector<int>{1000, 3000, 3500}));
  // Table cells appear in the plain text separated by line breaks: "a", the empty cell, then "c".
  EXPECT_NE(Text().find("a\r\n\r\nc"), std::string::npos) << Text();
  // The widths of the selected table: "cellx1000" changes, "cellx3000" is no "cellx300".
  ctrl_.SetSel(0, -1);
  const std::string sel = Selection();
  // 300 matches no edge, because as a whole number "cellx3000" is not "cellx300". Only 1000
  // becomes 1500, in both rows, and the selection is restored afterwards.
  ctrl_.ReplaceCellWidths(300, 9999);
  ctrl_.ReplaceCellWidths(1000, 1500);
  EXPECT_EQ(Selection(), sel);
  ASSERT_EQ(COleRichEditCtrl::ParseRtfTable(Rtf().c_str(), rows), 2);
  EXPECT_EQ(Edges(rows[0]), (std::vector<int>{1500, 3000, 3500}));
  EXPECT_EQ(Edges(rows[1]), (std::vector<int>{1500, 3000, 3500}));
  // Written anew from its rows, the table stays what it was.
  const std::string text = Text();
  ctrl_.SetSel(0, -1);
  // RebuildTableRows writes each selected row anew from its parsed record, and the text must not
  // change.
  ctrl_.RebuildTableRows();
  EXPECT_EQ(Text(), text);
}

TEST(WriteTableRows, ParsedRowsReplacedOrRemovedAddedRowsFollowInOrder) {
  // Two one-cell rows, "a" and "b", lie between "vor\par" and " nach".
  const std::string text =
      "{\\rtf1 vor\\par\\trowd\\cellx100\\pard\\intbl a\\cell\\row\\trowd\\cellx100\\pard\\intbl b\\cell\\row"
      " nach\\par}";
  struct Case {
    const char* rule;
    std::vector<std::string> change;  // per row: "" kept, "-" deleted, else a new first cell; "+x" added, "+-x"
                                      // added and deleted
    int addAt;
    const char* expected;  // the text between "vor\par" and " nach"
  };
  const Case cases[] = {
      {"rows kept are written anew", {"", ""}, -1,
       "\\trowd\\cellx100\\pard\\intbl a\\cell\\row\\trowd\\cellx100\\pard\\intbl b\\cell\\row"},
      {"a deleted row leaves no trace", {"-", ""}, -1, "\\trowd\\cellx100\\pard\\intbl b\\cell\\row"},
      {"added rows behind the last parsed row, in their order", {"", "", "+x", "+-w", "+y"}, 0,
       "\\trowd\\cellx100\\pard\\intbl a\\cell\\row\\trowd\\cellx100\\pard\\intbl b\\cell\\row"
       "\\trowd\\cellx100\\pard\\intbl x\\cell\\row\\trowd\\cellx100\\pard\\intbl y\\cell\\row"},
  };
  for (const Case& c : cases) {
    COleRichEditCtrl::CRtfTableRowArray rows;
    ASSERT_EQ(COleRichEditCtrl::ParseRtfTable(text.c_str(), rows), 2);
    // Added rows copy the first parsed row. A start and end of -1 mark a row not taken from the
    // text, and its first cell becomes a blank plus the change's last letter.
    const COleRichEditCtrl::CRtfTableRow model = rows[0];
    for (size_t r = 0; r < c.change.size(); ++r) {
      const std::string& ch = c.change[r];
      if (ch.empty()) continue;
      if (ch == "-") {
        rows[static_cast<INT_PTR>(r)].deleted = TRUE;
      } else {
        COleRichEditCtrl::CRtfTableRow row = model;
        row.start = row.end = -1;
        // "+-w" sets deleted on an added row, which is then left out of the output.
        row.deleted = ch[1] == '-';
        row.cellTexts[0] = CString(" ") + ch.back();
        rows.Add(row);
      }
    }
    CString out(text.c_str());
    // addAt is -1 in the two cases that add nothing. In the third, the added rows follow the last
    // parsed row even though addAt is 0.
    COleRichEditCtrl::WriteTableRows(out, rows, c.addAt);
    const std::string written = out.str();
    // 7 is the length of "vor\par", so the slice starts right after it.
    const size_t from = written.find("vor\\par") + 7, to = written.find(" nach");
    ASSERT_NE(to, std::string::npos) << c.rule;
    EXPECT_EQ(written.substr(from, to - from), c.expected) << c.rule;
  }
  // Without a parsed row the added ones go where the caller says.
  COleRichEditCtrl::CRtfTableRowArray rows;
  ASSERT_EQ(COleRichEditCtrl::ParseRtfTable(text.c_str(), rows), 2);
  COleRichEditCtrl::CRtfTableRow added = rows[0];
  added.start = added.end = -1;
  rows.RemoveAll();
  rows.Add(added);
  CString out("{\\rtf1 x\\par}");
  // With no parsed row, addAt is the offset of "\par}", so the row lands between "x" and "\par}".
  COleRichEditCtrl::WriteTableRows(out, rows, out.Find("\\par}"));
  EXPECT_EQ(out.str(), "{\\rtf1 x\\trowd\\cellx100\\pard\\intbl a\\cell\\row\\par}");
}

}  // namespace
