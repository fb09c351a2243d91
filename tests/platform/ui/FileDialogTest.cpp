// The common file dialog: open and save runs chosen by a modal script in a folder of known files, the hook
// child dialog with its notifications and questions, the chooser seam, and the rendered frame.
#include <algorithm>
#include <cstring>
#include <functional>

#include "platform/ui/commdlg.h"
#include "platform/win/fileapi.h"
#include "platform/win/pathmap.h"
#include "platform/win/winplat_msgbox.h"
#include "tests/platform/ui/UiTestSupport.h"
#include "tests/support/TempDir.h"

namespace {

// The list's entries as one text ("..\ sub\ a.bas").
std::string ListOf(HWND frame) {
  // Reads the dialog's file list in its present order, the same order the script's user sees, so
  // folders keep their trailing backslash and "..\" shows as an entry of its own.
  HWND list = GetDlgItem(frame, kFileDlgList);
  std::string out;
  // The count is taken once before the loop; entries are joined with one space between them and
  // none before the first, so an empty list gives an empty string.
  const int n = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < n; ++i) {
    char buf[512];
    SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf));
    out += (i ? " " : "") + std::string(buf);
  }
  return out;
}

// Steps of the scripts.
ui::ModalStep Pick(const std::string& entry) {
  // The step finds the entry by its whole text, selects it, and then sends the LBN_SELCHANGE
  // notification itself, because LB_SETCURSEL alone tells the parent nothing (the ListBox tests
  // check this), so the dialog would not react to the choice.
  return [entry](HWND frame) {
    HWND list = GetDlgItem(frame, kFileDlgList);
    // A start index of -1 searches the whole list; the exact match ignores case, as ListBoxTest
    // shows with "AP" finding "ap".
    const LRESULT i = SendMessage(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(entry.c_str()));
    // A missing entry ends only this step and names the list it looked in, so the expected and the
    // shown entries can be compared in the failure.
    ASSERT_GE(i, 0) << entry << " not in " << ListOf(frame);
    SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
    SendMessage(frame, WM_COMMAND, MAKEWPARAM(kFileDlgList, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
  };
}
// The entry is picked first so that LB_GETCURSEL gives its row; the double click then lands 5
// pixels in from the row's left edge at its vertical middle, as a user's would.
ui::ModalStep DoubleClickEntry(const std::string& entry) {
  return [entry](HWND frame) {
    Pick(entry)(frame);
    HWND list = GetDlgItem(frame, kFileDlgList);
    RECT r;
    SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(SendMessage(list, LB_GETCURSEL, 0, 0)), reinterpret_cast<LPARAM>(&r));
    ui::DoubleClick(list, r.left + 5, (r.top + r.bottom) / 2);
  };
}
// Each call of the step appends one record to *out, with " | " before every record but the first;
// out must outlive the script's run, since the step keeps only the pointer.
ui::ModalStep Remember(std::string* out, std::function<std::string(HWND)> what) {
  return [out, what](HWND frame) { *out += (out->empty() ? "" : " | ") + what(frame); };
}

// Each test gets a fresh temporary folder with the same files, so the expected lists in the cases
// can name them directly.
class FileDialogTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // The visible names mix case and extension on purpose: Zeta.BAS must match *.bas, .hidden.bas
    // must stay out of every list, and sub\inner.bas gives a folder with one file to walk into.
    for (const char* f : {"a.bas", "b.vbs", "c.txt", "Zeta.BAS", ".hidden.bas", "sub\\inner.bas"}) m_dir.Write(f, "x");
    m_dir.MakeFolder("leer");
    // The log is cleared and echo turned off so that Boxes() sees only the boxes of the running
    // dialog.
    winplat::ClearMessageBoxLog();
    winplat::SetMessageBoxEcho(false);
  }
  void TearDown() override {
    // Uninstalling the chooser and dropping unused answers keeps a test that stops early from
    // handing them to the next one.
    ui::SetFileChooser(nullptr);
    winplat::ClearMessageBoxAnswers();
    UiTest::TearDown();
  }
  // Builds a request that writes into the fixture's m_file and m_title buffers and starts in the
  // temporary folder, with the first filter pair chosen.
  OPENFILENAME Ofn(DWORD flags, const char* filter = nullptr, const char* defExt = nullptr) {
    OPENFILENAME o{};
    o.lStructSize = sizeof o;
    o.lpstrFile = m_file;
    o.nMaxFile = sizeof m_file;
    o.lpstrFileTitle = m_title;
    o.nMaxFileTitle = sizeof m_title;
    o.lpstrFilter = filter;
    o.nFilterIndex = 1;
    o.lpstrDefExt = defExt;
    o.Flags = flags;
    // The folder string is kept in a member because the structure keeps only its pointer, which
    // must stay valid while the dialog runs after this method returns.
    m_initialDir = m_dir.Win();
    o.lpstrInitialDir = m_initialDir.c_str();
    return o;
  }
  // The chosen path below the folder ("sub\inner.bas"), or the whole path when it lies elsewhere.
  std::string Chosen() const {
    // With the folder at C:\t, "C:\t\sub\inner.bas" gives "sub\inner.bas", while "C:\opened.txt"
    // has no such prefix and comes back whole.
    const std::string root = m_dir.Win() + "\\", file = m_file;
    return file.compare(0, root.size(), root) == 0 ? file.substr(root.size()) : file;
  }
  static std::string Boxes() {
    std::string out;
    // Each box becomes the 12 characters after its first space or newline, in brackets, e.g. "[ist
    // bereits ]"; a text with neither gives npos, and npos + 1 wraps to 0, so it is cut from its
    // start.
    for (const auto& b : winplat::GetMessageBoxLog()) out += "[" + b.text.substr(b.text.find_first_of(" \n") + 1, 12) + "]";
    return out;
  }

  quvotest::TempDir m_dir{"filedlg"};
  char m_file[MAX_PATH] = {};
  char m_title[MAX_PATH] = {};
  std::string m_initialDir;
};

// Description and pattern alternate, each ended by a NUL, and the literal's own final NUL ends the
// list. The type combo counts from 0 but nFilterIndex from 1: Select(kFileDlgType, 1) means
// "Texte", filter index 2.
const char kVbFilter[] = "VB Skripte\0*.bas;*.vbs\0Texte\0*.txt\0Alle Dateien\0*.*\0";

// Each row runs one open or save dialog under its script and checks the result, the chosen name,
// what the script saw, and the boxes that were asked.
TEST_F(FileDialogTest, OpenAndSaveCases) {
  struct Case {
    const char* rule;
    bool save;
    DWORD flags;
    const char* filter;
    const char* defExt;
    std::vector<int> answers;  // message boxes, in order
    // Fills the modal script; the string receives what Remember steps record while the dialog is
    // open.
    std::function<void(ui::ModalScript&, std::string*)> script;
    BOOL result;
    std::string chosen;  // below the folder
    std::string seen;    // what the script remembered
    std::string boxes;   // the start of each box's text after the path
  };
  using S = ui::ModalScript;
  // Open refuses missing files and save asks before overwriting; both hide the read-only box.
  const DWORD kOpen = OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, kSave = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
  const Case cases[] = {
      {"folders come first, then the files of the filter; hidden files and others stay out", false, kOpen, kVbFilter,
       nullptr, {}, [](S& s, std::string* seen) { s.Do(Remember(seen, ListOf)).Do(Pick("a.bas")).Click(IDOK); }, TRUE,
       "a.bas", "..\\ leer\\ sub\\ a.bas b.vbs Zeta.BAS", ""},
      {"a type change filters the list again and gives the filter index", false, kOpen, kVbFilter, nullptr, {},
       [](S& s, std::string* seen) { s.Select(kFileDlgType, 1).Do(Remember(seen, ListOf)).Do(Pick("c.txt")).Click(IDOK); },
       TRUE, "c.txt", "..\\ leer\\ sub\\ c.txt", ""},
      {"without a filter every file shows", false, kOpen, nullptr, nullptr, {},
       [](S& s, std::string* seen) { s.Do(Remember(seen, ListOf)).Close(IDCANCEL); }, FALSE, "",
       "..\\ leer\\ sub\\ a.bas b.vbs c.txt Zeta.BAS", ""},
      {"a typed wildcard filters the list and keeps the dialog open", false, kOpen, kVbFilter, nullptr, {},
       [](S& s, std::string* seen) { s.SetText(kFileDlgName, "*.txt").Click(IDOK).Do(Remember(seen, ListOf)).Click(IDCANCEL); },
       FALSE, "", "..\\ leer\\ sub\\ c.txt", ""},
      {"save adds the default extension", true, kSave, nullptr, "bas", {},
       [](S& s, std::string*) { s.SetText(kFileDlgName, "neu").Click(IDOK); }, TRUE, "neu.bas", "", ""},
      {"a default extension written as a pattern adds only the extension", true, kSave, "Alle\0*.*\0", "*.bas", {},
       [](S& s, std::string*) { s.SetText(kFileDlgName, "neu").Click(IDOK); }, TRUE, "neu.bas", "", ""},
      {"a name with an extension keeps it", true, kSave, nullptr, "bas", {},
       [](S& s, std::string*) { s.SetText(kFileDlgName, "neu.txt").Click(IDOK); }, TRUE, "neu.txt", "", ""},
      {"the current filter's extension wins over the default", true, kSave, kVbFilter, "vbs", {},
       [](S& s, std::string*) { s.Select(kFileDlgType, 1).SetText(kFileDlgName, "neu").Click(IDOK); }, TRUE, "neu.txt", "", ""},
      {"a quoted name is taken as written", true, kSave, nullptr, "bas", {},
       [](S& s, std::string*) { s.SetText(kFileDlgName, "\"neu\"").Click(IDOK); }, TRUE, "neu", "", ""},
      {"no default extension, none added", true, kSave, nullptr, nullptr, {},
       [](S& s, std::string*) { s.SetText(kFileDlgName, "neu").Click(IDOK); }, TRUE, "neu", "", ""},
      {"open finds a file by its name without the extension", false, kOpen, kVbFilter, "bas", {},
       [](S& s, std::string*) { s.SetText(kFileDlgName, "a").Click(IDOK); }, TRUE, "a.bas", "", ""},
      {"overwriting asks; Yes takes the file", true, kSave, nullptr, nullptr, {IDYES},
       [](S& s, std::string*) { s.SetText(kFileDlgName, "a.bas").Click(IDOK); }, TRUE, "a.bas", "", "[ist bereits ]"},
      {"overwriting asks; No goes back to the dialog", true, kSave, nullptr, nullptr, {IDNO},
       [](S& s, std::string*) { s.SetText(kFileDlgName, "a.bas").Click(IDOK).SetText(kFileDlgName, "neu.bas").Click(IDOK); },
       TRUE, "neu.bas", "", "[ist bereits ]"},
      {"without OFN_OVERWRITEPROMPT an existing file is taken silently", true, OFN_HIDEREADONLY, nullptr, nullptr, {},
       [](S& s, std::string*) { s.SetText(kFileDlgName, "a.bas").Click(IDOK); }, TRUE, "a.bas", "", ""},
      {"a missing file is refused with OFN_FILEMUSTEXIST", false, kOpen, nullptr, nullptr, {},
       [](S& s, std::string*) { s.SetText(kFileDlgName, "fehlt.bas").Click(IDOK).Click(IDCANCEL); }, FALSE, "", "",
       "[Die Datei wu]"},
      {"a missing file is taken without OFN_FILEMUSTEXIST", false, OFN_HIDEREADONLY, nullptr, nullptr, {},
       [](S& s, std::string*) { s.SetText(kFileDlgName, "fehlt.bas").Click(IDOK); }, TRUE, "fehlt.bas", "", ""},
      {"a missing folder is refused with OFN_PATHMUSTEXIST", true, kSave | OFN_PATHMUSTEXIST, nullptr, nullptr, {},
       [](S& s, std::string*) { s.SetText(kFileDlgName, "nix\\neu.bas").Click(IDOK).Click(IDCANCEL); }, FALSE, "", "",
       "[Der Pfad ist]"},
      {"a folder's name with OK enters the folder", false, kOpen, kVbFilter, nullptr, {},
       [](S& s, std::string* seen) {
         // OK with a folder's name changes into the folder instead of ending the dialog, so the
         // list is read there and a file can still be picked.
         s.SetText(kFileDlgName, "sub").Click(IDOK).Do(Remember(seen, ListOf)).Do(Pick("inner.bas")).Click(IDOK);
       },
       TRUE, "sub\\inner.bas", "..\\ inner.bas", ""},
      {"a double click enters a folder, ..\\ leaves it, a file's double click chooses it", false, kOpen, kVbFilter, nullptr,
       {},
       [](S& s, std::string* seen) {
         s.Do(DoubleClickEntry("sub\\")).Do(Remember(seen, ListOf)).Do(DoubleClickEntry("..\\"));
         s.Do(DoubleClickEntry("b.vbs"));
       },
       TRUE, "b.vbs", "..\\ inner.bas", ""},
      {"a path typed into another folder is chosen there", false, kOpen, nullptr, nullptr, {},
       [](S& s, std::string*) { s.SetText(kFileDlgName, "sub\\inner.bas").Click(IDOK); }, TRUE, "sub\\inner.bas", "", ""},
      {"the name edit has the focus: a typed name and Enter choose the file", false, kOpen, kVbFilter, nullptr, {},
       [](S& s, std::string*) { s.Do([](HWND) { ui::TypeText("b.vbs"); }).Key(VK_RETURN); }, TRUE, "b.vbs", "", ""},
      {"Escape cancels", false, kOpen, nullptr, nullptr, {}, [](S& s, std::string*) { s.Key(VK_ESCAPE); }, FALSE, "", "",
       ""},
      {"Cancel chooses nothing", false, kOpen, nullptr, nullptr, {}, [](S& s, std::string*) { s.Click(IDCANCEL); },
       FALSE, "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    // Each row starts with an empty box log and queues its own answers, which the boxes take in
    // order.
    winplat::ClearMessageBoxLog();
    for (int a : c.answers) winplat::PushMessageBoxAnswer(a);
    // The buffer is emptied so that no name from the row before is taken as the start name.
    memset(m_file, 0, sizeof m_file);
    OPENFILENAME o = Ofn(c.flags, c.filter, c.defExt);
    std::string seen;
    ui::ModalScript script;
    // The caption the script must find: the save dialog's for save rows, the open dialog's
    // otherwise.
    script.expect = c.save ? "Speichern unter" : "Öffnen";
    c.script(script, &seen);
    ui::PushModalScript(script);
    const BOOL r = c.save ? GetSaveFileName(&o) : GetOpenFileName(&o);
    EXPECT_EQ(r, c.result);
    // A cancel returns FALSE with no extended error, unlike the requests that cannot be shown at
    // all.
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    // The name is only compared when the dialog chose one; after a cancel the buffer is not
    // checked.
    if (r) {
      EXPECT_EQ(Chosen(), c.chosen);
    }
    EXPECT_EQ(seen, c.seen);
    EXPECT_EQ(Boxes(), c.boxes);
    // Both the script's own failures and a script left unused count as failures of the row.
    EXPECT_TRUE(ui::TakeModalFailures().empty());
    EXPECT_EQ(ui::PendingModalScripts(), 0);
  }
}

TEST_F(FileDialogTest, ResultFieldsFilterIndexAndReadOnly) {
  OPENFILENAME o = Ofn(OFN_FILEMUSTEXIST, kVbFilter);
  // Index 2 is the third pair, "Alle Dateien", hence nFilterIndex 3; the read-only box is shown
  // because OFN_HIDEREADONLY is not set, and checking it sets OFN_READONLY.
  ui::PushModalScript(ui::ModalScript().Select(kFileDlgType, 2).Do(Pick("Zeta.BAS")).Check(kFileDlgReadOnly, BST_CHECKED).Click(IDOK));
  ASSERT_TRUE(GetOpenFileName(&o));
  const std::string path = m_file;
  EXPECT_EQ(path, m_dir.Win("Zeta.BAS"));
  // nFileOffset and nFileExtension are offsets into the path buffer: the name starts after the
  // last backslash and the extension after the dot.
  EXPECT_STREQ(m_file + o.nFileOffset, "Zeta.BAS");
  EXPECT_STREQ(m_file + o.nFileExtension, "BAS");
  EXPECT_STREQ(m_title, "Zeta.BAS");
  EXPECT_EQ(o.nFilterIndex, 3u);
  EXPECT_TRUE(o.Flags & OFN_READONLY);
}

TEST_F(FileDialogTest, StartFolderTitleAndCurrentFolder) {
  struct Case {
    const char* rule;
    const char* title;
    std::string initialDir, file;  // below the folder ("" for none)
    DWORD flags;
    std::string expect, seen, curDir;  // caption, the folder shown (by its host path), the current folder afterwards
  };
  // Saved once and set again before each row, so every row starts from the same current folder.
  char before[MAX_PATH];
  GetCurrentDirectory(sizeof before, before);
  const Case cases[] = {
      {"lpstrInitialDir is where the dialog starts; without OFN_NOCHANGEDIR the chosen folder becomes current", nullptr,
       "sub", "", 0, "Öffnen", "sub", "sub"},
      {"a folder in lpstrFile wins over lpstrInitialDir; OFN_NOCHANGEDIR restores the current folder", "Makrodatei", "leer",
       "sub\\", OFN_NOCHANGEDIR, "Makrodatei", "sub", before},
      {"an initial folder that does not exist leaves the current folder", nullptr, "fehlt", "", OFN_NOCHANGEDIR, "Öffnen",
       before, before},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    SetCurrentDirectory(before);
    OPENFILENAME o = Ofn(OFN_HIDEREADONLY | c.flags);
    o.lpstrTitle = c.title;
    const std::string initial = m_dir.Win(c.initialDir);
    o.lpstrInitialDir = initial.c_str();
    // A non-empty file is written as a path to a folder with its trailing backslash ("sub\"), so
    // it names a folder and no file.
    snprintf(m_file, sizeof m_file, "%s", c.file.empty() ? "" : m_dir.Win(c.file).c_str());
    std::string seen;
    ui::ModalScript s;
    s.expect = c.expect;
    // The folder field shows the host path, which is why the comparison below maps the expected
    // path through ToHostPath.
    s.Do(Remember(&seen, [](HWND f) {
      char b[MAX_PATH];
      GetDlgItemText(f, kFileDlgFolder, b, sizeof b);
      return std::string(b);
    }));
    // Without OFN_FILEMUSTEXIST the missing x.bas is accepted, so each row ends with a chosen file
    // and a known folder.
    s.SetText(kFileDlgName, "x.bas").Click(IDOK);
    ui::PushModalScript(s);
    ASSERT_TRUE(GetOpenFileName(&o));
    // A value equal to the saved folder is used as it stands; any other is taken below the
    // temporary folder. In the third row the missing "fehlt" leaves the saved folder both shown
    // and current.
    const std::string rel = c.seen == before ? c.seen : m_dir.Win(c.seen);
    EXPECT_EQ(seen, winplat::ToHostPath(rel.c_str()));
    char cur[MAX_PATH];
    GetCurrentDirectory(sizeof cur, cur);
    EXPECT_EQ(std::string(cur), c.curDir == before ? c.curDir : m_dir.Win(c.curDir));
  }
}

TEST_F(FileDialogTest, RequestsThatCannotBeShownFailWithTheirError) {
  struct Case {
    const char* rule;
    std::function<void(OPENFILENAME&)> spoil;
    DWORD error;
  };
  const Case cases[] = {
      {"a wrong structure size", [](OPENFILENAME& o) { o.lStructSize = 12; }, CDERR_STRUCTSIZE},
      {"no file buffer", [](OPENFILENAME& o) { o.lpstrFile = nullptr; }, CDERR_INITIALIZATION},
      {"a hook flag without a hook", [](OPENFILENAME& o) { o.Flags |= OFN_ENABLEHOOK | OFN_EXPLORER; }, CDERR_NOHOOK},
      {"a template that does not exist",
       [](OPENFILENAME& o) { o.Flags |= OFN_ENABLETEMPLATE | OFN_EXPLORER; o.lpTemplateName = "NOSUCHTEMPLATE"; },
       CDERR_FINDRESFAILURE},
  };
  // No script is pushed for these rows, since none of them is expected to show the dialog.
  for (const Case& c : cases) {
    OPENFILENAME o = Ofn(OFN_HIDEREADONLY);
    c.spoil(o);
    EXPECT_FALSE(GetOpenFileName(&o)) << c.rule;
    EXPECT_EQ(CommDlgExtendedError(), c.error) << c.rule;
  }
  // A buffer too small for the chosen path ends the dialog with the size it needs.
  OPENFILENAME o = Ofn(OFN_HIDEREADONLY);
  // Eight characters cannot hold the temporary folder's full path.
  o.nMaxFile = 8;
  ui::PushModalScript(ui::ModalScript().Do(Pick("a.bas")).Click(IDOK));
  EXPECT_FALSE(GetOpenFileName(&o));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(FNERR_BUFFERTOOSMALL));
  WORD need = 0;
  // With FNERR_BUFFERTOOSMALL the first two bytes of the buffer hold the size needed, a WORD;
  // memcpy reads it without caring about alignment.
  memcpy(&need, m_file, sizeof need);
  // The size counts the ending NUL: a path of 20 characters needs 21.
  EXPECT_EQ(need, m_dir.Win("a.bas").size() + 1);
}

// ---- The hook child dialog ----

struct HookLog {
  // Names of the messages the hook heard, in order, checked as one string by the tests.
  std::vector<std::string> notes;
  HWND frame = nullptr, child = nullptr;
  // Counts down with each refusal; at 0 a CDN_FILEOK is let through.
  int refuseFileOk = 0;  // how many CDN_FILEOK to refuse
  std::function<void(HWND child, UINT code)> onNotify;
};
// The hook procedure gets no pointer of its own to the test's log, so each hooked test sets this
// before the dialog runs and clears it after; TestHook reads it without checking.
HookLog* g_hook = nullptr;

// The CDM_ questions go to the frame, the parent of the hook's child, with the buffer's size in
// wParam; a reply of 0 or less gives "?".
std::string Ask(HWND child, UINT msg) {
  char buf[MAX_PATH];
  const LRESULT n = SendMessage(GetParent(child), msg, sizeof buf, reinterpret_cast<LPARAM>(buf));
  return n > 0 ? std::string(buf) : "?";
}

// Records the hook child and its frame at WM_INITDIALOG, then names each WM_NOTIFY code in the log
// and lets the test's onNotify react before a CDN_FILEOK may be refused.
UINT_PTR TestHook(HWND h, UINT msg, WPARAM, LPARAM lp) {
  if (msg == WM_INITDIALOG) {
    const auto* ofn = reinterpret_cast<const OPENFILENAME*>(lp);
    g_hook->child = h;
    g_hook->frame = GetParent(h);
    // lParam at WM_INITDIALOG is the request, so "(ofn)" shows that the caller's lCustData of 77
    // arrived.
    g_hook->notes.push_back(std::string("init") + (ofn && ofn->lCustData == 77 ? "(ofn)" : "(?)"));
    return TRUE;
  }
  if (msg != WM_NOTIFY) return FALSE;
  const auto* n = reinterpret_cast<const OFNOTIFY*>(lp);
  // Every notification must come from the frame recorded at init; any other sender is logged and
  // shows up in the expected string.
  if (n->hdr.hwndFrom != g_hook->frame) g_hook->notes.push_back("wrong sender");
  std::string name = n->hdr.code == CDN_INITDONE       ? "initdone"
                     : n->hdr.code == CDN_FOLDERCHANGE ? "folder"
                     : n->hdr.code == CDN_SELCHANGE    ? "sel"
                     : n->hdr.code == CDN_TYPECHANGE   ? "type"
                     : n->hdr.code == CDN_FILEOK       ? "fileok"
                                                       : "other";
  g_hook->notes.push_back(name);
  if (g_hook->onNotify) g_hook->onNotify(h, n->hdr.code);
  // A refusal needs both the non-zero DWLP_MSGRESULT and the TRUE return; the dialog then stays
  // open with the name refused.
  if (n->hdr.code == CDN_FILEOK && g_hook->refuseFileOk > 0) {
    --g_hook->refuseFileOk;
    SetWindowLongPtr(h, DWLP_MSGRESULT, 1);
    return TRUE;
  }
  return FALSE;
}

TEST_F(FileDialogTest, HookHearsTheRunInOrderAndMayRefuseTheName) {
  HookLog log;
  g_hook = &log;
  // Refuses exactly the first CDN_FILEOK, so the first OK must leave the dialog open and the
  // second must end it.
  log.refuseFileOk = 1;
  std::string asked;
  // Queries name, full path and folder at each selection change and each file check, one ';'-ended
  // triple per event.
  log.onNotify = [&](HWND child, UINT code) {
    if (code == CDN_SELCHANGE || code == CDN_FILEOK)
      asked += Ask(child, CDM_GETSPEC) + "," + Ask(child, CDM_GETFILEPATH) + "," + Ask(child, CDM_GETFOLDERPATH) + ";";
  };
  // The default extension "bas" turns the typed "inner" into inner.bas.
  OPENFILENAME o = Ofn(OFN_HIDEREADONLY | OFN_EXPLORER | OFN_ENABLEHOOK | OFN_FILEMUSTEXIST, kVbFilter, "bas");
  o.lpfnHook = &TestHook;
  o.lCustData = 77;
  int openAfterRefusal = 0;
  // Picking a.bas gives sel, the refused OK gives fileok, the type change gives type, entering sub
  // gives folder, and the last OK a fileok that is accepted; the first folder comes from the start
  // folder.
  ui::PushModalScript(ui::ModalScript()
                          .Do(Pick("a.bas"))
                          .Click(IDOK)
                          .Do([&](HWND f) { openAfterRefusal = IsWindowVisible(f); })
                          .Select(kFileDlgType, 2)
                          .SetText(kFileDlgName, "sub")
                          .Click(IDOK)
                          .SetText(kFileDlgName, "inner")
                          .Click(IDOK));
  EXPECT_TRUE(GetOpenFileName(&o));
  for (const std::string& f : ui::TakeModalFailures()) ADD_FAILURE() << f;
  // Cleared before the checks, so a failing assertion cannot leave the pointer to this stack
  // object set.
  g_hook = nullptr;
  EXPECT_EQ(Chosen(), "sub\\inner.bas");
  std::string notes;
  for (const std::string& n : log.notes) notes += n + " ";
  EXPECT_EQ(notes, "init(ofn) initdone folder sel fileok type folder fileok ");
  EXPECT_TRUE(openAfterRefusal);
  const std::string root = m_dir.Win();
  // The first two triples are the selection and the refused OK on a.bas; typing "sub" asks
  // nothing, and the third is the accepted inner.bas in the sub folder.
  EXPECT_EQ(asked, "a.bas," + root + "\\a.bas," + root + ";a.bas," + root + "\\a.bas," + root + ";inner.bas," + root +
                       "\\sub\\inner.bas," + root + "\\sub;");
  EXPECT_NE(log.child, nullptr);
  EXPECT_NE(log.frame, nullptr);
}

TEST_F(FileDialogTest, ChildTemplateSitsInTheGrownFrameBelowTheStandardControls) {
  // A child of 300 by 60 dialog units with a preview edit 4677; it must be registered before its
  // number can be named as lpTemplateName.
  ui::DialogTemplate child = Parse(R"(
4700 DIALOGEX 0, 0, 300, 60
STYLE DS_CONTROL | WS_CHILD | WS_CLIPSIBLINGS
FONT 8, "MS Sans Serif"
BEGIN
    LTEXT           "Vorschau:",4001,7,4,60,8
    EDITTEXT        4677,7,16,286,40,ES_MULTILINE | ES_READONLY
END
)");
  ui::RegisterDialogTemplate(child);
  HookLog log;
  g_hook = &log;
  // Renames OK once the dialog is set up, through the frame's CDM_SETCONTROLTEXT.
  log.onNotify = [](HWND c, UINT code) {
    if (code == CDN_INITDONE) SendMessage(GetParent(c), CDM_SETCONTROLTEXT, IDOK, reinterpret_cast<LPARAM>("Importieren"));
  };
  OPENFILENAME o = Ofn(OFN_HIDEREADONLY | OFN_EXPLORER | OFN_ENABLEHOOK | OFN_ENABLETEMPLATE, kVbFilter);
  o.lpfnHook = &TestHook;
  o.lpTemplateName = MAKEINTRESOURCE(4700);
  RECT frameClient{}, preview{}, list{}, ok{};
  std::string okText;
  bool childOfFrame = false;
  // Measures while the dialog is open; each rectangle is mapped from screen into the frame's
  // client coordinates, its two corners as two points.
  ui::PushModalScript(ui::ModalScript().Do([&](HWND f) {
    GetClientRect(f, &frameClient);
    HWND p = GetDlgItem(log.child, 4677);
    // The child must be a direct child of the frame, and the preview a child of that child.
    childOfFrame = GetParent(log.child) == f && GetParent(p) == log.child;
    GetWindowRect(p, &preview);
    MapWindowPoints(nullptr, f, reinterpret_cast<POINT*>(&preview), 2);
    GetWindowRect(GetDlgItem(f, kFileDlgList), &list);
    MapWindowPoints(nullptr, f, reinterpret_cast<POINT*>(&list), 2);
    GetWindowRect(GetDlgItem(f, IDOK), &ok);
    MapWindowPoints(nullptr, f, reinterpret_cast<POINT*>(&ok), 2);
    okText = Text(GetDlgItem(f, IDOK));
  }).Click(IDCANCEL));
  EXPECT_FALSE(GetOpenFileName(&o));
  g_hook = nullptr;
  EXPECT_TRUE(childOfFrame);
  EXPECT_EQ(okText, "Importieren");
  // Inside the frame's client area, below the standard controls.
  EXPECT_GE(preview.left, 0);
  EXPECT_LE(preview.right, frameClient.right);
  EXPECT_LE(preview.bottom, frameClient.bottom);
  EXPECT_GT(preview.top, ok.bottom);
  EXPECT_GT(preview.top, list.bottom);
  EXPECT_GT(preview.right, list.right);  // the child is wider than the standard controls: the frame grew
}

// Writes a fixed path for open or save within nMaxFile, counts its runs, and always reports
// success.
struct FakeChooser : ui::FileChooser {
  int runs = 0;
  BOOL Run(LPOPENFILENAME ofn, bool save, DWORD*) override {
    ++runs;
    snprintf(ofn->lpstrFile, ofn->nMaxFile, "%s", save ? "C:\\saved.txt" : "C:\\opened.txt");
    return TRUE;
  }
};

TEST_F(FileDialogTest, AnInstalledChooserShowsTheDialogInstead) {
  FakeChooser chooser;
  // The old chooser comes back: none before, and the fake one when it is removed at the end.
  EXPECT_EQ(ui::SetFileChooser(&chooser), nullptr);
  OPENFILENAME o = Ofn(OFN_HIDEREADONLY);
  ASSERT_TRUE(GetSaveFileName(&o));
  EXPECT_STREQ(m_file, "C:\\saved.txt");
  EXPECT_EQ(chooser.runs, 1);
  // A request that cannot be shown never reaches the chooser.
  o.lStructSize = 0;
  EXPECT_FALSE(GetOpenFileName(&o));
  EXPECT_EQ(chooser.runs, 1);
  EXPECT_EQ(ui::SetFileChooser(nullptr), &chooser);
}

TEST_F(FileDialogTest, ARequestEnlargedByATemplateKeepsTheLayersFrameBesideAChooser) {
  ui::DialogTemplate child = Parse(R"(
4701 DIALOGEX 0, 0, 200, 40
STYLE DS_CONTROL | WS_CHILD | WS_CLIPSIBLINGS
BEGIN
    EDITTEXT        4677,7,4,186,30,ES_MULTILINE | ES_READONLY
END
)");
  ui::RegisterDialogTemplate(child);
  FakeChooser chooser;
  ui::SetFileChooser(&chooser);
  const struct {
    const char* rule;
    DWORD flags;
    bool chooser;  // shown by the chooser, else by the layer's frame with the child and its hook
  } cases[] = {
      {"a plain request goes to the chooser", OFN_HIDEREADONLY, true},
      {"a hook alone goes to the chooser", OFN_HIDEREADONLY | OFN_EXPLORER | OFN_ENABLEHOOK, true},
      {"a template's child only the frame can hold", OFN_HIDEREADONLY | OFN_EXPLORER | OFN_ENABLEHOOK | OFN_ENABLETEMPLATE,
       false},
      {"a template handle likewise", OFN_HIDEREADONLY | OFN_EXPLORER | OFN_ENABLEHOOK | OFN_ENABLETEMPLATEHANDLE, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    HookLog log;
    g_hook = &log;
    chooser.runs = 0;
    m_file[0] = 0;  // no name of the row before, whose folder would be the start
    OPENFILENAME o = Ofn(c.flags, kVbFilter);
    o.lpfnHook = &TestHook;
    o.lpTemplateName = MAKEINTRESOURCE(4701);
    // The template-handle row is expected to show the child with edit 4677, so the parsed template
    // itself is passed in hInstance.
    o.hInstance = reinterpret_cast<HINSTANCE>(&child);
    bool preview = false;
    // Only rows shown by the frame get a script; a script for a chooser row would stay pending and
    // fail the check below.
    if (!c.chooser)
      ui::PushModalScript(
          ui::ModalScript().Do([&](HWND) { preview = log.child && GetDlgItem(log.child, 4677); }).Do(Pick("a.bas")).Click(IDOK));
    ASSERT_TRUE(GetOpenFileName(&o));
    g_hook = nullptr;
    EXPECT_EQ(ui::PendingModalScripts(), 0);
    EXPECT_EQ(chooser.runs, c.chooser ? 1 : 0);
    EXPECT_EQ(Chosen(), c.chooser ? "C:\\opened.txt" : "a.bas");
    EXPECT_EQ(preview, !c.chooser);
    // The hook hears CDN_FILEOK only when the frame is shown; a chooser run bypasses the hook.
    EXPECT_EQ(std::find(log.notes.begin(), log.notes.end(), "fileok") != log.notes.end(), !c.chooser);
  }
}

TEST_F(FileDialogTest, RenderedFrameShowsItsTextsAndKeepsItsControlsInside) {
  OPENFILENAME o = Ofn(OFN_FILEMUSTEXIST, kVbFilter);
  ui::Rendering pic;
  std::vector<std::string> outside;
  // The picture and the bounds are taken with a.bas selected, before Cancel closes the dialog.
  ui::PushModalScript(ui::ModalScript().Do(Pick("a.bas")).Do([&](HWND f) {
    pic = ui::RenderWindow(f);
    RECT c;
    GetClientRect(f, &c);
    for (HWND ch = GetWindow(f, GW_CHILD); ch; ch = GetWindow(ch, GW_HWNDNEXT)) {
      RECT r;
      GetWindowRect(ch, &r);
      MapWindowPoints(nullptr, f, reinterpret_cast<POINT*>(&r), 2);
      char cls[32];
      GetClassName(ch, cls, sizeof cls);
      if (!strcmp(cls, "ComboBox")) r.bottom = r.top + 12;  // the closed box; its list drops below
      // Only visible controls that reach past any edge of the client area are collected, named by
      // their text.
      if (IsWindowVisible(ch) && (r.left < 0 || r.top < 0 || r.right > c.right || r.bottom > c.bottom))
        outside.push_back(Text(ch));
    }
  }).Click(IDCANCEL));
  EXPECT_FALSE(GetOpenFileName(&o));
  // The picture is kept as a file, whatever the checks below find.
  ASSERT_TRUE(ui::SavePng(pic, std::string(UI_ARTIFACT_DIR) + "/filedialog.png"));
  for (const char* t : {"Öffnen", "Suchen in:", "Dateiname:", "Dateityp:", "Abbrechen", "VB Skripte", "a.bas", "sub\\",
                        "Schreibgeschützt öffnen"})
    EXPECT_NE(pic.FindText(t), nullptr) << t;
  // The message is streamed only on failure, when outside has at least one entry to name.
  EXPECT_TRUE(outside.empty()) << outside.front();
}

}  // namespace
