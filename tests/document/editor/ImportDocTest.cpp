// The document-import dialog: the preview of a position's document (new and old stored form), the copy of
// a selected part or of the whole document with its input values, and files without a document to insert
// refused with a message, with the clipboard left as it was.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "document/editor/QuvoDlgImportDoc.h"
#include "grid/SimpleGrid.h"
#include "platform/ui/commdlg.h"
#include "resources/EditorIds.h"
#include "resources/FindDialogIds.h"
#include "resources/ImportDocIds.h"
#include "tests/document/editor/DialogPictures.h"
#include "tests/document/editor/EditorTestSupport.h"

namespace editortest {
namespace {

// GetWindowText writes a terminating NUL, so the buffer gets one extra byte and is trimmed back to
// the reported length; a window without text gives an empty string.
std::string WindowText(HWND h) {
  const int n = GetWindowTextLength(h);
  std::string s(static_cast<size_t>(n) + 1, '\0');
  GetWindowText(h, s.data(), n + 1);
  s.resize(static_cast<size_t>(n));
  return s;
}

// The clipboard's bytes in a format ("Rich Text Format" or CF_TEXT); empty when it holds none.
std::string Clipboard(UINT format) {
  std::string bytes;
  // If another window holds the clipboard open, the result is simply empty, the same as for a
  // missing format.
  if (!OpenClipboard(nullptr)) return bytes;
  if (HANDLE h = GetClipboardData(format)) {
    const char* p = static_cast<const char*>(GlobalLock(h));
    // The copy stops at the first NUL, so a terminated text or RTF block comes back without its
    // terminator; a failed lock leaves the result empty.
    if (p) bytes = p;
    GlobalUnlock(h);
  }
  CloseClipboard();
  return bytes;
}

// Puts `text` on the clipboard as CF_TEXT only. EmptyClipboard drops every earlier format,
// including any Rich Text Format copy, and the handle passes to the clipboard through
// SetClipboardData. A failed open ends only this helper, not the calling test.
void PutOnClipboard(const std::string& text) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
  memcpy(GlobalLock(g), text.c_str(), text.size() + 1);
  GlobalUnlock(g);
  SetClipboardData(CF_TEXT, g);
  CloseClipboard();
}

// Edits column 1 of `row`: F2 opens the cell's editor, and the assert makes sure the text lands in
// an open editor. Focus then goes back to the grid and messages are pumped so the edit can end
// before the caller clicks OK.
void EditValue(CSimpleGrid& grid, int row, const char* text) {
  grid.SetFocusToCell(row, 1);
  ui::KeyPress(VK_F2);
  ASSERT_TRUE(grid.IsItemEditing(row, 1));
  grid.GetCell(row, 1)->GetEditWnd()->SetWindowText(text);
  grid.SetFocus();
  ui::PumpMessages();
}

// Three paragraphs: a heading, the input b = 30 and the formula c in colour 2. In the editor's
// plain text "Bemessung" covers offsets 0 to 9, its paragraph mark counts one, so "b = 30" spans
// offsets 10 to 16, which the selection tests use.
const std::string kSheet = Sheet({"Bemessung", "\\cf2 b = 30\\cf0 ", "\\cf2 c = b*2 = 60.00\\cf0 "});

// Writes position files into the project folder and opens the import dialog under scripted modal
// steps; each test then checks the result, the clipboard and any message boxes.
class ImportDocTest : public EditorTest {
 protected:
  // A position file in the project folder: progname and version on the root, the document part where
  // `oldForm` puts it, "rtfData" holding `rtf` (its NUL written when `terminated`), an input value "b",
  // and an imported value that only the position itself may read.
  void WritePosition(const std::string& name, const char* progname, const char* version, bool oldForm,
                     const std::string* rtf, bool terminated = true) {
    HQXDOC doc = QXDOM_CreateDoc("");
    HQXELEM root = QXDOM_GetRootElement(doc);
    QXDOM_SetString(root, "progname", progname);
    QXDOM_SetString(root, "version", version);
    QXDOM_AddChildElement(root, "info");
    HQXELEM input = QXDOM_AddChildElement(root, "input");
    // The old form puts rtfData directly on input; the new form nests it in a Quvo element below
    // input.
    HQXELEM part = oldForm ? input : QXDOM_AddChildElement(input, "Quvo");
    if (rtf) {
      // With `terminated` the stored length includes the string's NUL, so Offen.qxx ends right on
      // its last RTF byte.
      QXDOM_SetBinData(part, "rtfData", static_cast<DWORD>(rtf->size() + (terminated ? 1 : 0)), rtf->c_str(), 1);
      // The input value's description and value are what the input-values grid shows as "Breite
      // 30.00 []".
      HQXELEM value = QXDOM_AddChildElement(QXDOM_AddChildElement(part, "inputValues"), "inputValue");
      QXDOM_SetString(value, "varName", "b");
      QXDOM_SetString(value, "desc", "Breite");
      QXDOM_SetDouble(value, "val", 30);
      // This value's path points at another position, so an import through the dialog must not add
      // it to the owner's variable definitions.
      HQXELEM imported = QXDOM_AddChildElement(QXDOM_AddChildElement(part, "importValues"), "importValue");
      QXDOM_SetString(imported, "varPath", "Pos 1.qxx|Lasten|q");
      QXDOM_SetString(imported, "varName", "q");
    }
    // A failed save ends only this helper; the test then fails on the missing file.
    ASSERT_TRUE(QXDOM_SaveDocAs(doc, (m_dir.Win("proj") + "\\" + name).c_str()));
    QXDOM_CloseDoc(doc);
  }
  void WriteRaw(const std::string& name, const std::string& bytes) {
    // Writes the bytes unchanged, for files that are not well-formed positions. It uses the same
    // folder as WritePosition, which the copy to Kopie.QXX relies on.
    std::ofstream(m_project / name, std::ios::binary) << bytes;
  }

  // The import dialog as the editor opens it, in the project folder.
  struct Dialog : CQuvoDlgImportDoc {
    // Constructed as an open dialog with a filter for position files, in the pipe-separated form
    // ending in a double bar.
    explicit Dialog(CQuvoSubDlg* editor)
        : CQuvoDlgImportDoc(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                            "QX-TRAGON Positionen|*.qxx||", editor) {
      m_pEditor = editor;
    }
  };
  // The preview's plain text, with paragraphs separated by "\r\n".
  static std::string Preview(HWND frame) { return WindowText(GetDlgItem(frame, IDC_IMPORTDOC_PREVIEW)); }
};

TEST_F(ImportDocTest, PreviewShowsTheDocumentWhereTheFileKeepsIt) {
  // This sheet is stored without its NUL to show that the reader stops at the data's length.
  const std::string unterminated = Sheet({"ohne Abschluss"});
  const std::string empty;
  WritePosition("Neu.qxx", "Quvo", "2.1", false, &kSheet);
  WritePosition("Alt.qxx", "Quvo", "2.05", true, &kSheet);
  WritePosition("Fremd.qxx", "ZAKE", "1.5", false, &kSheet);
  WritePosition("Leer.qxx", "Quvo", "2.1", false, &empty);
  WritePosition("Offen.qxx", "Quvo", "2.1", false, &unterminated, false);
  WritePosition("Ohne.qxx", "Quvo", "2.1", false, nullptr);
  // A version below the new-form limit with the part placed in the new form, so the reader looks
  // on input and finds nothing.
  WritePosition("AltAlsNeu.qxx", "Quvo", "2.05", false, &kSheet);
  // The XML breaks off inside an attribute value, so parsing fails.
  WriteRaw("Kaputt.qxx", "<?xml version=\"1.0\"?><root progname=\"Quvo\"><input><Quvo rtfData=\"");
  WriteRaw("Text.qxx", "kein XML");
  WriteRaw("Neu.txt", "");
  // The same content under an upper-case extension.
  std::filesystem::copy_file(m_project / "Neu.qxx", m_project / "Kopie.QXX");
  const struct {
    const char* rule;
    const char* file;
    const char* shown;  // "" an empty preview
  } cases[] = {
      {"the document part under input/Quvo", "Neu.qxx", "Bemessung\r\nb = 30\r\nc = b*2 = 60.00"},
      {"a file of this module before 2.099 keeps it on input itself", "Alt.qxx", "Bemessung\r\nb = 30\r\nc = b*2 = 60.00"},
      {"another program's version says nothing about the place", "Fremd.qxx", "Bemessung\r\nb = 30\r\nc = b*2 = 60.00"},
      {"an old file has no part below input", "AltAlsNeu.qxx", ""},
      {"the extension compared ignoring case", "Kopie.QXX", "Bemessung\r\nb = 30\r\nc = b*2 = 60.00"},
      {"an empty rtfData is an empty document", "Leer.qxx", ""},
      {"an rtfData without its NUL is read to its end", "Offen.qxx", "ohne Abschluss"},
      {"no document part", "Ohne.qxx", ""},
      {"a truncated file", "Kaputt.qxx", ""},
      {"not XML", "Text.qxx", ""},
  };
  // Each case gets a new dialog and its own script, so no state carries over between cases.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    Dialog dlg(&m_editor);
    std::string shownBefore, shown;
    int zoom = 0;
    // A good file first, so that each case shows that the preview is emptied again.
    ui::PushModalScript(ui::ModalScript()
                            .Do(Pick("Neu.qxx"))
                            .Do([&](HWND f) { shownBefore = Preview(f); })
                            .Do(Pick(c.file))
                            .Do([&](HWND f) {
                              shown = Preview(f);
                              // The zoom is read with the chosen file still showing; it is checked
                              // only for files that show text.
                              zoom = dlg.m_ctrlPreview.GetZoomPercent();
                            })
                            .Click(IDCANCEL));
    // DoModal runs the queued script and returns the ID of the button the script clicked.
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(shownBefore, "Bemessung\r\nb = 30\r\nc = b*2 = 60.00");
    EXPECT_EQ(shown, c.shown);
    if (*c.shown) {
      EXPECT_GT(zoom, 0);
    }
  }
  // Picking bad files only empties the preview; no message box appears until OK is pressed.
  EXPECT_EQ(Boxes(), std::vector<std::string>{});
}

TEST_F(ImportDocTest, WholeDocumentIsCopiedWithItsInputValuesAndNoImportedValues) {
  // The old form is used here, so the copy also works from a part kept on input.
  WritePosition("Alt.qxx", "Quvo", "2.05", true, &kSheet);
  Dialog dlg(&m_editor);
  std::string ok;
  ui::PushModalScript(ui::ModalScript()
                          .Do(Pick("Alt.qxx"))
                          .Do([&](HWND f) {
                            // In import mode the OK button reads "Importieren"; select mode shows
                            // a different label.
                            ok = WindowText(GetDlgItem(f, IDOK));
                            dialogtest::CheckDialogPicture(DOCUMENT_ARTIFACT_DIR, f, "import_document",
                                {"Importieren", "Bemessung", "c = b*2 = 60.00"});
                          })
                          .Click(IDOK));
  std::string asked;
  // This script is bound to the input-values dialog's resource ID, so it runs when the import
  // opens that dialog after OK.
  ui::PushModalScript(ui::ModalScript{"#" + std::to_string(IDD_QUVO_INPUTVAL), {}}
                          .Do([&](HWND h) {
                            auto* grid = dynamic_cast<CSimpleGrid*>(
                                CWnd::FromHandlePermanent(GetDlgItem(h, IDC_QUVO_INPUTVAL_GRID)));
                            ASSERT_NE(grid, nullptr);
                            // Row 0 is the only input value: its description and its formatted
                            // value.
                            asked = (grid->GetItemText(0, 0) + " " + grid->GetItemText(0, 1)).str();
                            // The decimal comma is accepted, and the value shows up as 25.5 in the
                            // copied text.
                            EditValue(*grid, 0, "25,5");
                          })
                          .Click(IDOK));
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(ok, "Importieren");
  EXPECT_TRUE(dlg.m_bCopied);
  // The chosen path is kept after the dialog closes.
  EXPECT_EQ(std::string(dlg.m_sPathName), m_dir.Win("proj") + "\\Alt.qxx");
  EXPECT_EQ(asked, "Breite 30.00 []");
  // The edited value replaces 30 in the copy, while the formula's stored result 60.00 stays as it
  // was.
  EXPECT_EQ(Clipboard(CF_TEXT), "Bemessung\r\nb = 25.5\r\nc = b*2 = 60.00");
  EXPECT_EQ(m_owner.GetVarDef().GetSize(), 0);  // the temporary part has no owner to take them
  // The editor pastes the formatted text: the formulas keep their colour.
  Ctrl().SendMessage(WM_PASTE);
  EXPECT_EQ(Text(), "Bemessung\r\nb = 25.5\r\nc = b*2 = 60.00\r\n");  // with the final paragraph mark
  // After "Bemessung" and its mark (10), "b = 25.5" is 8 characters long, so offsets 10 to 18
  // select exactly the pasted input value.
  Ctrl().SetSel(10, 18);
  CHARFORMAT2 cf{};
  cf.cbSize = sizeof(cf);
  // CFM_COLOR in the returned mask means the colour is uniform over the selection, so crTextColor
  // can be compared.
  ASSERT_NE(Ctrl().GetCharFormat(cf) & CFM_COLOR, 0u);
  EXPECT_EQ(cf.crTextColor, kFormulaColor);
}

TEST_F(ImportDocTest, SelectedPartIsCopiedWithoutAskingForInputValues) {
  WritePosition("Neu.qxx", "Quvo", "2.1", false, &kSheet);
  Dialog dlg(&m_editor);
  // With a preview selection only the selected text is copied, and no input-values dialog is
  // scripted because none opens.
  ui::PushModalScript(ui::ModalScript()
                          .Do(Pick("Neu.qxx"))
                          .Do([&](HWND) { dlg.m_ctrlPreview.SetSel(10, 16); })  // "b = 30": a paragraph mark counts one
                          .Click(IDOK));
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_TRUE(dlg.m_bCopied);
  // The plain copy holds just the selection, without its paragraph mark.
  EXPECT_EQ(Clipboard(CF_TEXT), "b = 30");
  // The Rich Text Format copy carries the colour-table entry, so the selected text keeps its
  // formatting.
  EXPECT_NE(Clipboard(RegisterClipboardFormat("Rich Text Format")).find("\\red7\\green13\\blue255"), std::string::npos);
}

TEST_F(ImportDocTest, BadFilesChangeNothing) {
  const std::string empty;
  WritePosition("Leer.qxx", "Quvo", "2.1", false, &empty);
  WritePosition("Ohne.qxx", "Quvo", "2.1", false, nullptr);
  WriteRaw("Kaputt.qxx", "<?xml version=\"1.0\"?><root progname=\"Quvo\"><input><Quvo rtfData=\"");
  WriteRaw("Text.qxx", "kein XML");
  // Each is refused with a message naming the file, and the dialog stays open for another choice.
  const struct {
    const char* rule;
    const char* file;
    const char* message;
  } cases[] = {
      {"a truncated file is no position", "Kaputt.qxx", "kann nicht als Position gelesen werden"},
      {"a file that is not XML is no position", "Text.qxx", "kann nicht als Position gelesen werden"},
      {"a position without document part has nothing to insert", "Ohne.qxx", "enthält kein Dokument zum Einfügen"},
      {"an empty document has nothing to insert and asks for no input values", "Leer.qxx",
       "enthält kein Dokument zum Einfügen"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    // A known text on the clipboard beforehand shows that a refused file leaves the clipboard
    // untouched.
    PutOnClipboard("vorher");
    Dialog dlg(&m_editor);
    // OK is refused and the dialog stays open, so the Cancel step still finds it. No scripts are
    // left pending only if OK did not close the dialog.
    ui::PushModalScript(ui::ModalScript().Do(Pick(c.file)).Click(IDOK).Click(IDCANCEL));
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(ui::PendingModalScripts(), 0);
    EXPECT_FALSE(dlg.m_bCopied);
    EXPECT_EQ(Clipboard(CF_TEXT), "vorher");
    const std::vector<std::string> boxes = Boxes();
    // Exactly one message per bad file, naming the file and the reason.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find(c.message), std::string::npos) << boxes[0];
    EXPECT_NE(boxes[0].find(c.file), std::string::npos) << boxes[0];
    // A refused file leaves no path behind.
    EXPECT_TRUE(dlg.m_sPathName.IsEmpty());
  }
}

TEST_F(ImportDocTest, SelectModeOnlyAcceptsTheName) {
  WriteRaw("Text.qxx", "kein XML");
  PutOnClipboard("vorher");
  Dialog dlg(&m_editor);
  // In select mode OK only returns the chosen name: the file is not read, so even a file that is
  // not XML is taken without a message.
  dlg.m_bSelect = TRUE;
  std::string ok;
  ui::PushModalScript(ui::ModalScript()
                          .Do(Pick("Text.qxx"))
                          .Do([&](HWND f) { ok = WindowText(GetDlgItem(f, IDOK)); })
                          .Click(IDOK));
  ASSERT_EQ(dlg.DoModal(), IDOK);
  // The OK button's label changes with the mode.
  EXPECT_EQ(ok, "Auswählen");
  EXPECT_EQ(std::string(dlg.m_sPathName), m_dir.Win("proj") + "\\Text.qxx");
  EXPECT_FALSE(dlg.m_bCopied);
  EXPECT_EQ(Clipboard(CF_TEXT), "vorher");
  EXPECT_EQ(Boxes(), std::vector<std::string>{});
}

// A position whose document a word processor wrote (tests/host/sheets/kinds): importing it says what the
// engine kept as text or left out, each kind once with its count; the editor's paste of what was copied
// says nothing more, and a document kept whole says nothing.
TEST_F(ImportDocTest, ADocumentOfAWordProcessorSaysWhatItsImportKeptAsTextOrLeftOut) {
  const struct {
    const char* sheet;
    const char* text;     // some of the text inserted
    const char* message;  // after the file's name, "" for none
  } cases[] = {
      {"Footnotes", "Norm1 fuer Decken. 1 Tabelle 3 der Norm.",
       "1 Fußnote als Text am Ende ihres Absatzes übernommen; 1 Endnote als Text am Ende ihres Absatzes übernommen"},
      {"HeadersFooters", "Erster Abschnitt", "1 Kopfzeile ausgelassen; 1 Fußzeile ausgelassen"},
      {"Breaks", "Umbruch[Seitenumbruch]Last", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sheet);
    // The sheet files are read as raw RTF bytes from the host tests' folder.
    std::ifstream file(std::string(DOCUMENT_HOST_TESTS_DIR) + "/sheets/kinds/" + c.sheet + ".rtf", std::ios::binary);
    const std::string rtf((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Guards against a missing sheet file, which would otherwise pass with an empty document.
    ASSERT_FALSE(rtf.empty());
    const std::string name = std::string(c.sheet) + ".qxx";
    WritePosition(name, "Quvo", "2.1", false, &rtf);
    // The editor starts empty, so the pasted text is this case's content alone.
    Ctrl().SetWindowText("");
    Dialog dlg(&m_editor);
    ui::PushModalScript(ui::ModalScript()
                            .Do(Pick(name))
                            .Do([&](HWND) { dlg.m_ctrlPreview.SetSel(0, -1); })
                            .Click(IDOK));
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(dlg.m_bCopied);
    Ctrl().SendMessage(WM_PASTE);
    EXPECT_NE(Text().find(c.text), std::string::npos) << Text();
    const std::vector<std::string> boxes = Boxes();
    // The import shows at most one message, and the editor's paste adds none; a document taken
    // over whole shows nothing.
    ASSERT_EQ(boxes.size(), *c.message ? 1u : 0u);
    if (*c.message) {
      // The message names the file's full path, then lists the kinds kept as text or left out,
      // ending with a period.
      EXPECT_NE(boxes[0].find("Beim Import des Dokuments der Datei " + m_dir.Win("proj") + "\\" + name + ": " + c.message + "."),
                std::string::npos)
          << boxes[0];
    }
  }
}

// ---- The editor's document commands ----

class DocumentCommandsTest : public ImportDocTest {
 protected:
  // The building-block template: a position whose input holds the document part (or not).
  void WriteBlockTemplate(bool withPart) {
    HQXDOC doc = QXDOM_CreateDoc("");
    HQXELEM root = QXDOM_GetRootElement(doc);
    QXDOM_SetString(root, "progname", "Quvo");
    QXDOM_SetString(root, "version", "2.1");
    HQXELEM input = QXDOM_AddChildElement(root, "input");
    // The Quvo part is added without rtfData, so the template's stored document reads as empty.
    if (withPart) QXDOM_AddChildElement(input, "Quvo");
    ASSERT_TRUE(QXDOM_SaveDocAs(doc, m_dir.Win("Vorlagen\\QX-Quvo Vorbelegung.qxx").c_str()));
    QXDOM_CloseDoc(doc);
  }
  // The save dialog: a name typed, then OK.
  static void ScriptSaveAs(const std::string& name) {
    // kFileDlgName is the save dialog's name field; the name is copied into the lambda because the
    // script runs after this function returns.
    ui::PushModalScript(ui::ModalScript()
                            .Do([name](HWND f) { SetDlgItemText(f, kFileDlgName, name.c_str()); })
                            .Click(IDOK));
  }
  // The stored document of a position file ("" when it has none).
  static std::string StoredDocument(const std::filesystem::path& file) {
    // A file that does not open as a position gives "", the same result as a position without a
    // document part.
    HQXDOC doc = QXDOM_OpenDoc(file.string().c_str());
    if (!doc) return "";
    std::string rtf;
    if (HQXELEM part = FindImportDocumentPart(doc)) {
      std::string bytes(QXDOM_GetBinDataLength(part, "rtfData"), '\0');
      QXDOM_GetBinData(part, "rtfData", bytes.data());
      // Built from c_str(), so the stored terminating NUL and anything after it are cut off.
      rtf = bytes.c_str();
    }
    QXDOM_CloseDoc(doc);
    return rtf;
  }
};

TEST_F(DocumentCommandsTest, DocumentOfAFolderIsPastedAtTheCaretAndTheCurrentDirectoryKept) {
  std::filesystem::create_directories(m_dir.Host("Vorlagen/Anwendervorlagen"));
  WritePosition("Pos 1.qxx", "Quvo", "2.1", false, &kSheet);
  // The position moves into the user templates folder under a name with an umlaut; the project
  // folder no longer holds it.
  std::filesystem::rename(m_project / "Pos 1.qxx", m_dir.Host("Vorlagen/Anwendervorlagen/Träger.qxx"));
  Load(Sheet({"Anfang", "\\cf2 M = b*2 = 0.00\\cf0 "}));
  // The caret goes right after "Anfang", before its paragraph mark.
  Ctrl().SetSel(6, 6);
  std::string folder;
  ui::PushModalScript(ui::ModalScript()
                          .Do([&](HWND f) { folder = WindowText(GetDlgItem(f, kFileDlgFolder)); })
                          .Do(Pick("Träger.qxx"))
                          .Do([](HWND f) {
                            auto* preview = static_cast<CRichEditCtrl*>(CWnd::FromHandle(GetDlgItem(f, IDC_IMPORTDOC_PREVIEW)));
                            preview->SetSel(10, 16);  // "b = 30"
                          })
                          .Click(IDOK));
  // The context menu's choice is queued before the right click opens the menu.
  ui::PushMenuChoice(331);
  RightButton(Ctrl().GetSafeHwnd());
  EXPECT_NE(folder.find("Anwendervorlagen"), std::string::npos) << folder;
  // Browsing into the templates folder leaves the process's current directory at the project
  // folder.
  EXPECT_EQ(std::filesystem::current_path(), m_project);
  // Only "b = 30" is inserted, without a paragraph mark, so it joins "Anfang" and the existing
  // mark follows it.
  EXPECT_EQ(Text(), "Anfangb = 30\r\nM = b*2 = 0.00");
  // The pasted formula keeps its colour: the calculation defines b.
  m_editor.Calculate();
  // M changes from 0.00 to 60.00 only if the pasted text still counts as the input b = 30.
  EXPECT_EQ(Text(), "Anfangb = 30\r\nM = b*2 = 60.00");

  // Cancel pastes nothing, even with text on the clipboard.
  PutOnClipboard("nicht einfügen");
  ui::PushModalScript(ui::ModalScript().Click(IDCANCEL));
  // The dialog is cancelled, so the clipboard's text must not reach the editor.
  m_editor.InsertDocument(0);
  EXPECT_EQ(Text().find("nicht"), std::string::npos);
}

TEST_F(DocumentCommandsTest, BuildingBlockIsSavedFromTheSelectionAndInsertedAgain) {
  WriteBlockTemplate(true);
  Load(kSheet);
  // The editor's RTF before saving, to show afterwards that saving the block leaves the open
  // document unchanged.
  const std::string before = Rtf();
  Ctrl().SetSel(10, 16);  // "b = 30"
  ScriptSaveAs("Baustein");
  ui::PushMenuChoice(103);
  RightButton(Ctrl().GetSafeHwnd());
  // The block is saved in the project folder under the typed name with the position extension.
  const std::filesystem::path block = m_project / "Baustein.qxx";
  ASSERT_TRUE(std::filesystem::exists(block));
  const std::string stored = StoredDocument(block);
  EXPECT_NE(stored.find("b = 30"), std::string::npos) << stored;
  // Only the selection is stored, not the heading around it.
  EXPECT_EQ(stored.find("Bemessung"), std::string::npos) << stored;
  // The open document is unchanged; its stored copy was refreshed on the way.
  EXPECT_EQ(Rtf(), before);
  ASSERT_EQ(m_part.m_rtfText.GetBlockCount(), 1);
  EXPECT_NE(std::string(m_part.m_rtfText.GetBlock(0)).find("Bemessung"), std::string::npos);
  // The template itself keeps its empty document part.
  EXPECT_EQ(StoredDocument(m_dir.Host("Vorlagen/QX-Quvo Vorbelegung.qxx")), "");

  // Inserted from the project folder as a whole document.
  Ctrl().SetSel(0, 0);
  ui::PushModalScript(ui::ModalScript().Do(Pick("Baustein.qxx")).Click(IDOK));
  m_editor.InsertDocument(0);
  // The whole document is inserted, including the block's paragraph mark.
  EXPECT_EQ(Text().substr(0, 8), "b = 30\r\n") << Text();
  EXPECT_EQ(Boxes(), std::vector<std::string>{});
  m_editor.Calculate();
  ASSERT_NE(m_owner.scope.FindVariable("b"), nullptr);
  // The inserted text still defines b as an input of 30 after calculation.
  EXPECT_EQ(m_owner.scope.FindVariable("b")->value, 30.0);
}

TEST_F(DocumentCommandsTest, BuildingBlockNeedsASelectionAndATemplateWithADocumentPart) {
  Load(kSheet);
  struct Case {
    const char* rule;
    int templateKind;  // 0 none, 1 without document part, 2 sound, 3 no position file, 4 a folder
    bool selected;
    std::string message;
  };
  const std::string templatePath = m_dir.Win("Vorlagen\\QX-Quvo Vorbelegung.qxx");
  // The reason follows the newline and is checked only where the case gives one.
  const std::string unreadable = "Die Datei " + templatePath + " kann nicht als Position gelesen werden:\n";
  const Case cases[] = {
      {"no selection: a message and no dialog", 2, false, "Bitte zunächst den gewünschten Bereich markieren!"},
      {"no template: nothing written, the missing file named", 0, true, "Datei '" + templatePath + "' nicht gefunden!"},
      {"a template without document part: nothing written", 1, true, ""},
      {"a template that is no position file: nothing written, the file and the reason named", 3, true, unreadable},
      {"a folder in the template's place: nothing written, the file and the reason named", 4, true,
       unreadable + "Zugriff verweigert"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    const std::filesystem::path file = m_dir.Host("Vorlagen/QX-Quvo Vorbelegung.qxx");
    // remove_all clears both a file and a folder left by the previous case.
    std::filesystem::remove_all(file);
    if (c.templateKind == 1 || c.templateKind == 2) WriteBlockTemplate(c.templateKind == 2);
    if (c.templateKind == 3) std::ofstream(file) << "kein Dokument";
    if (c.templateKind == 4) std::filesystem::create_directory(file);
    // An empty selection at offset 10, or the "b = 30" span from 10 to 16.
    Ctrl().SetSel(10, c.selected ? 16 : 10);
    // The save dialog is scripted only when a selection exists, because without one no dialog is
    // expected.
    if (c.selected) ScriptSaveAs("Block");
    m_editor.SaveAsBuildingBlock();
    // In no case is a block file written.
    EXPECT_FALSE(std::filesystem::exists(m_project / "Block.qxx"));
    const std::vector<std::string> boxes = Boxes();
    // Each case with a message expects exactly that one box; the template without a document part
    // expects silence.
    if (!c.message.empty()) {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_NE(boxes[0].find(c.message), std::string::npos) << boxes[0];
    } else {
      EXPECT_EQ(boxes, std::vector<std::string>{});
    }
  }
}

// A save that fails is said, naming the file and the reason; the file there keeps its bytes.
TEST_F(DocumentCommandsTest, BuildingBlockThatCannotBeWrittenIsSaid) {
  WriteBlockTemplate(true);
  Load(kSheet);
  const std::filesystem::path file = m_project / "Block.qxx";
  // An existing file with known bytes, made read-only so that replacing it fails.
  std::ofstream(file) << "alt";
  std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
  Ctrl().SetSel(10, 16);
  ScriptSaveAs("Block");
  // The overwrite question is answered Yes, so the save is really attempted.
  winplat::PushMessageBoxAnswer(IDYES);  // replace the file that is there
  m_editor.SaveAsBuildingBlock();
  const std::vector<std::string> boxes = Boxes();
  // Two boxes: the overwrite question first, then the failure.
  ASSERT_EQ(boxes.size(), 2u);
  // Only the text after the first ": " is compared, so the wording of the prefix can vary.
  EXPECT_EQ(boxes[1].substr(boxes[1].find(": ") + 2), "Der Baustein kann nicht in der Datei " + m_dir.Win("proj\\Block.qxx") +
                          " gespeichert werden:\nZugriff verweigert");
  // Write permission is given back before reading; the unchanged "alt" shows that the failed save
  // left the old bytes in place.
  std::filesystem::permissions(file, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
  std::ifstream in(file);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "alt");
}

}  // namespace
}  // namespace editortest
