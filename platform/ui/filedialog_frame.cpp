// The frame of the layer's own file dialog: its template, the folder and file list, the type filter, the
// checks of OK, the child dialog with the caller's hook, and the CDM_ questions the child asks.
#include <algorithm>
#include <cstring>

#include "platform/ui/detail/filedialog.h"
#include "platform/win/codepage.h"
#include "platform/win/fileapi.h"
#include "platform/win/pathmap.h"
#include "platform/win/winplat_files.h"

namespace ui::detail {

namespace {

constexpr LPARAM kFolderItem = 1;  // list item data: 1 a folder, 0 a file

FileDialogRun* RunOf(HWND frame) {
  return frame ? reinterpret_cast<FileDialogRun*>(GetWindowLongPtr(frame, DWLP_USER)) : nullptr;
}

std::string ItemText(HWND dlg, int id) {
  char buf[MAX_PATH * 4] = {};
  GetDlgItemText(dlg, id, buf, sizeof buf);
  return buf;
}

std::string Trim(const std::string& s) {
  const size_t b = s.find_first_not_of(" \t"), e = s.find_last_not_of(" \t");
  return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

std::string Join(const std::string& folder, const std::string& name) {
  return folder + (folder.empty() || folder.back() == '\\' ? "" : "\\") + name;
}

// The answer to a message the frame handles for its dialog manager (the result goes through DWLP_MSGRESULT).
INT_PTR Answer(HWND h, LRESULT result) {
  SetWindowLongPtr(h, DWLP_MSGRESULT, result);
  return TRUE;
}

// A notification to the child dialog; non-zero when it (or its hook through DWLP_MSGRESULT) answered so.
LRESULT Notify(FileDialogRun* run, UINT code) {
  if (!run->child || !IsWindow(run->child)) return 0;
  OFNOTIFY n{};
  n.hdr.hwndFrom = run->frame;
  n.hdr.idFrom = 0;
  n.hdr.code = code;
  n.lpOFN = run->ofn;
  SetWindowLongPtr(run->child, DWLP_MSGRESULT, 0);
  const LRESULT r = SendMessage(run->child, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&n));
  if (!IsWindow(run->child)) return 0;
  return r ? r : GetWindowLongPtr(run->child, DWLP_MSGRESULT);
}

int Ask(HWND h, const std::string& text, UINT type) {
  char caption[256] = {};
  GetWindowText(h, caption, sizeof caption);
  return MessageBox(h, text.c_str(), caption, type);
}

// ---- The list ----

std::vector<std::string> CurrentPatterns(const FileDialogRun* run) {
  if (!run->typedPattern.empty()) return {run->typedPattern};
  if (run->filter >= 0) return run->filters[static_cast<size_t>(run->filter)].patterns;
  return {"*.*"};
}

// Folders first ("name\", "..\" for the parent), then the files matching the patterns; each part in the
// folder listing's sorted order. Hidden entries only with OFN_FORCESHOWHIDDEN.
void FillList(FileDialogRun* run) {
  HWND list = GetDlgItem(run->frame, kFileDlgList);
  SendMessage(list, LB_RESETCONTENT, 0, 0);
  std::vector<std::string> folders, files;
  const std::vector<std::string> patterns = CurrentPatterns(run);
  const bool hidden = (run->ofn->Flags & OFN_FORCESHOWHIDDEN) != 0;
  WIN32_FIND_DATA fd;
  HANDLE f = FindFirstFile(Join(run->folder, "*").c_str(), &fd);
  if (f != INVALID_HANDLE_VALUE) {
    do {
      const std::string name = fd.cFileName;
      if (name == "." || ((fd.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) && !hidden && name != "..")) continue;
      if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        folders.push_back(name + "\\");
      } else if (std::any_of(patterns.begin(), patterns.end(),
                             [&](const std::string& p) { return winplat::MatchFileName(p.c_str(), name.c_str()); })) {
        files.push_back(name);
      }
    } while (FindNextFile(f, &fd));
    FindClose(f);
  }
  for (const std::string& s : folders) {
    const LRESULT i = SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s.c_str()));
    SendMessage(list, LB_SETITEMDATA, static_cast<WPARAM>(i), kFolderItem);
  }
  for (const std::string& s : files) SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s.c_str()));
}

// The folder is shown, by the host path the user knows it under, and becomes the current one (OFN_NOCHANGEDIR
// restores the old one at the end).
void ShowFolder(FileDialogRun* run) {
  SetDlgItemText(run->frame, kFileDlgFolder, winplat::HostPathsInText(run->folder).c_str());
  SetCurrentDirectory(run->folder.c_str());
  FillList(run);
}

void EnterFolder(FileDialogRun* run, const std::string& folder) {
  run->folder = FolderPath(folder);
  ShowFolder(run);
  SetDlgItemText(run->frame, kFileDlgName, "");
  Notify(run, CDN_FOLDERCHANGE);
}

// The list's current entry: its text without the folder mark, and whether it is a folder; false for none.
bool Selected(HWND frame, std::string& name, bool& folder) {
  HWND list = GetDlgItem(frame, kFileDlgList);
  const LRESULT i = SendMessage(list, LB_GETCURSEL, 0, 0);
  if (i < 0) return false;
  char buf[MAX_PATH * 4] = {};
  if (SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0) >= static_cast<LRESULT>(sizeof buf)) return false;
  SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf));
  name = buf;
  folder = SendMessage(list, LB_GETITEMDATA, static_cast<WPARAM>(i), 0) == kFolderItem;
  if (folder && !name.empty()) name.pop_back();
  return true;
}

// ---- The child dialog ----

INT_PTR ChildProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  FileDialogRun* run = RunOf(GetParent(h));
  if (!run || !(run->ofn->Flags & OFN_ENABLEHOOK) || !run->ofn->lpfnHook) return FALSE;
  return static_cast<INT_PTR>(run->ofn->lpfnHook(h, msg, wp, lp));
}

// The caller's template (or an empty one) as a child below the standard controls; the frame grows to hold
// it. False when it cannot be made.
bool CreateChild(FileDialogRun* run) {
  const DWORD flags = run->ofn->Flags;
  if (!(flags & OFN_EXPLORER) || !(flags & (OFN_ENABLEHOOK | OFN_ENABLETEMPLATE | OFN_ENABLETEMPLATEHANDLE))) return true;
  ui::DialogTemplate t;
  if (flags & OFN_ENABLETEMPLATEHANDLE) {
    t = *reinterpret_cast<LPCDLGTEMPLATE>(run->ofn->hInstance);
  } else if (flags & OFN_ENABLETEMPLATE) {
    const ui::DialogTemplate* found = ui::FindDialogTemplate(run->ofn->lpTemplateName);
    if (!found) return false;
    t = *found;
  }
  t.style = (t.style & ~static_cast<DWORD>(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_BORDER |
                                           WS_DLGFRAME | DS_MODALFRAME | DS_CENTER)) |
            WS_CHILD | WS_CLIPSIBLINGS | DS_CONTROL | WS_VISIBLE;
  t.x = t.y = 0;
  t.caption.clear();
  RECT before;
  GetClientRect(run->frame, &before);
  HWND child = CreateDialogIndirectParam(nullptr, &t, run->frame, &ChildProc, reinterpret_cast<LPARAM>(run->ofn));
  if (!child || !IsWindow(run->frame)) return false;
  run->child = child;
  RECT cr;
  GetWindowRect(child, &cr);
  const int cw = cr.right - cr.left, ch = cr.bottom - cr.top;
  MoveWindow(child, 0, before.bottom, cw, ch, TRUE);
  RECT now, wr;
  GetClientRect(run->frame, &now);
  GetWindowRect(run->frame, &wr);
  const int growX = std::max<int>(0, cw - now.right), growY = std::max<int>(0, before.bottom + ch - now.bottom);
  if (growX || growY)
    SetWindowPos(run->frame, nullptr, 0, 0, wr.right - wr.left + growX, wr.bottom - wr.top + growY,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  return true;
}

// ---- OK ----

// The extension a name without one gets: the current filter's when its first pattern names one ("*.bas"),
// else the default; none without a default.
std::string ExtensionToAdd(const FileDialogRun* run) {
  if (run->defExt.empty()) return "";
  if (run->filter >= 0 && run->typedPattern.empty()) {
    const std::string& p = run->filters[static_cast<size_t>(run->filter)].patterns.front();
    if (p.size() > 2 && p.compare(0, 2, "*.") == 0 && p.find_first_of("*?", 2) == std::string::npos) return p.substr(2);
  }
  return run->defExt;
}

bool HasExtension(const std::string& name) {
  const size_t start = name.find_last_of("\\/:") == std::string::npos ? 0 : name.find_last_of("\\/:") + 1;
  const size_t dot = name.find_last_of('.');
  return dot != std::string::npos && dot > start;
}

// Why a path cannot be taken (the message shown), empty when it can; a question the user answered No to
// also keeps the dialog open ("-").
std::string Refusal(HWND h, const FileDialogRun* run, const std::string& path) {
  const DWORD f = run->ofn->Flags;
  const bool exists = PathExists(path);
  const std::string folder = path.substr(0, std::max<size_t>(path.find_last_of('\\'), 3));
  if ((f & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) && !IsFolderPath(folder))
    return path + "\nDer Pfad ist nicht vorhanden.\nÜberprüfen Sie den Pfad, und wiederholen Sie den Vorgang.";
  if (!run->save && (f & OFN_FILEMUSTEXIST) && !exists)
    return path + "\nDie Datei wurde nicht gefunden.\nÜberprüfen Sie den Dateinamen, und wiederholen Sie den Vorgang.";
  if ((f & OFN_CREATEPROMPT) && !exists &&
      Ask(h, path + " ist nicht vorhanden.\nSoll die Datei erstellt werden?", MB_YESNO | MB_ICONQUESTION) != IDYES)
    return "-";
  if (run->save && (f & OFN_OVERWRITEPROMPT) && exists &&
      Ask(h, path + " ist bereits vorhanden.\nMöchten Sie sie ersetzen?", MB_YESNO | MB_ICONWARNING) != IDYES)
    return "-";
  return "";
}

// OK: a folder (selected in the list with the focus there, or named) is entered, a wildcard name filters the
// list; a file name is completed, checked, offered to the hook, and ends the dialog.
void OnOk(HWND h, FileDialogRun* run) {
  std::string sel;
  bool selFolder = false;
  const bool listFocus = GetFocus() == GetDlgItem(h, kFileDlgList);
  std::string name = Trim(ItemText(h, kFileDlgName));
  if (Selected(h, sel, selFolder) && selFolder && (listFocus || name.empty())) {
    EnterFolder(run, ResolveFileName(run->folder, sel));
    return;
  }
  if (name.empty()) return;
  bool quoted = false;
  if (name.size() >= 2 && name.front() == '"' && name.back() == '"') {
    name = name.substr(1, name.size() - 2);
    quoted = true;  // taken as written: no extension is added
  }
  if (name.find_first_of("*?") != std::string::npos) {
    run->typedPattern = name;
    FillList(run);
    return;
  }
  std::string path = name.find_first_of("<>|\"") == std::string::npos ? ResolveFileName(run->folder, name) : "";
  if (path.empty() || path.back() == '\\') {
    Ask(h, name + "\nDer Dateiname ist ungültig.", MB_OK | MB_ICONWARNING);
    return;
  }
  if (IsFolderPath(path)) {
    EnterFolder(run, path);
    return;
  }
  const std::string ext = quoted ? "" : ExtensionToAdd(run);
  if (name.back() == '.') {
    while (!path.empty() && path.back() == '.') path.pop_back();  // a final dot: the name as it is, no extension
  } else if (!ext.empty() && !HasExtension(name)) {
    const std::string withExt = path + "." + ext;
    if (run->save || PathExists(withExt) || !PathExists(path)) path = withExt;
  }
  const std::string why = Refusal(h, run, path);
  if (!why.empty()) {
    if (why != "-") Ask(h, why, MB_OK | MB_ICONWARNING);
    return;
  }
  HWND ro = GetDlgItem(h, kFileDlgReadOnly);
  if (ro && IsWindowVisible(ro) && SendMessage(ro, BM_GETCHECK, 0, 0) == BST_CHECKED) run->ofn->Flags |= OFN_READONLY;
  else run->ofn->Flags &= ~static_cast<DWORD>(OFN_READONLY);
  const size_t cut = path.find_last_of('\\');
  const bool here = winplat::EqualsNoCaseCp1252(path.substr(0, std::max<size_t>(cut, 3)), run->folder);
  SetDlgItemText(h, kFileDlgName, (here ? path.substr(cut + 1) : path).c_str());
  if (!WriteChosenFile(run->ofn, path, &run->error)) {
    EndDialog(h, IDCANCEL);
    return;
  }
  if (Notify(run, CDN_FILEOK)) return;
  run->chosen = path;
  EndDialog(h, IDOK);
}

// ---- Message handlers ----

INT_PTR OnInitDialog(HWND h, FileDialogRun* run) {
  run->frame = h;
  SetWindowLongPtr(h, DWLP_USER, reinterpret_cast<LONG_PTR>(run));
  HWND types = GetDlgItem(h, kFileDlgType);
  for (const FileFilter& f : run->filters) SendMessage(types, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.text.c_str()));
  SendMessage(types, CB_SETCURSEL, static_cast<WPARAM>(run->filter), 0);
  if (HWND ro = GetDlgItem(h, kFileDlgReadOnly))
    SendMessage(ro, BM_SETCHECK, (run->ofn->Flags & OFN_READONLY) ? BST_CHECKED : BST_UNCHECKED, 0);
  ShowFolder(run);
  SetDlgItemText(h, kFileDlgName, run->initialName.c_str());
  if (!CreateChild(run)) {
    run->error = CDERR_INITIALIZATION;
    EndDialog(h, IDCANCEL);
    return TRUE;
  }
  Notify(run, CDN_INITDONE);
  Notify(run, CDN_FOLDERCHANGE);
  // The name edit gets the focus once the dialog shows (the dialog manager gives the first tab stop first).
  PostMessage(h, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(h, kFileDlgName)), TRUE);
  return TRUE;
}

void OnListSelChange(HWND h, FileDialogRun* run) {
  std::string name;
  bool folder = false;
  if (!Selected(h, name, folder) || folder) return;
  SetDlgItemText(h, kFileDlgName, name.c_str());
  Notify(run, CDN_SELCHANGE);
}

void OnListDoubleClick(HWND h, FileDialogRun* run) {
  std::string name;
  bool folder = false;
  if (!Selected(h, name, folder)) return;
  if (folder) EnterFolder(run, ResolveFileName(run->folder, name));
  else OnOk(h, run);
}

void OnTypeChange(HWND h, FileDialogRun* run) {
  const LRESULT i = SendDlgItemMessage(h, kFileDlgType, CB_GETCURSEL, 0, 0);
  if (i < 0 || i >= static_cast<LRESULT>(run->filters.size())) return;
  run->filter = static_cast<int>(i);
  run->typedPattern.clear();
  run->ofn->nFilterIndex = static_cast<DWORD>(i + 1);
  FillList(run);
  Notify(run, CDN_TYPECHANGE);
}

INT_PTR OnCommand(HWND h, FileDialogRun* run, WPARAM wp) {
  const int id = LOWORD(wp), code = HIWORD(wp);
  if (id == IDOK) OnOk(h, run);
  else if (id == IDCANCEL) EndDialog(h, IDCANCEL);
  else if (id == kFileDlgList && code == LBN_SELCHANGE) OnListSelChange(h, run);
  else if (id == kFileDlgList && code == LBN_DBLCLK) OnListDoubleClick(h, run);
  else if (id == kFileDlgType && code == CBN_SELCHANGE) OnTypeChange(h, run);
  else return FALSE;
  return TRUE;
}

// A text into the asker's buffer (wp bytes at lp) when it fits; the size it needs with its zero.
INT_PTR GiveText(HWND h, const std::string& text, WPARAM wp, LPARAM lp) {
  const size_t need = text.size() + 1;
  if (lp && wp >= need) memcpy(reinterpret_cast<char*>(lp), text.c_str(), need);
  return Answer(h, static_cast<LRESULT>(need));
}

INT_PTR OnHideControl(HWND h, WPARAM id) {
  ShowWindow(GetDlgItem(h, static_cast<int>(id)), SW_HIDE);
  return Answer(h, 0);
}

INT_PTR OnSetDefExt(HWND h, FileDialogRun* run, LPARAM lp) {
  run->defExt = NormalizeDefExt(reinterpret_cast<const char*>(lp));
  return Answer(h, 0);
}

}  // namespace

ui::DialogTemplate FileDialogFrameTemplate(const FileDialogRun& run) {
  const bool readOnly = !(run.ofn->Flags & OFN_HIDEREADONLY) && !run.save;
  ui::DialogTemplate t;
  t.caption = run.ofn->lpstrTitle && *run.ofn->lpstrTitle ? run.ofn->lpstrTitle : run.save ? "Speichern unter" : "Öffnen";
  t.style = DS_MODALFRAME | DS_3DLOOK | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU;
  t.cx = 290;
  t.cy = 180;  // the read-only row keeps its room when the box is hidden
  const DWORD v = WS_VISIBLE | WS_CHILD;
  auto item = [&](const char* cls, const char* text, int id, DWORD style, short x, short y, short cx, short cy) {
    ui::DialogItemTemplate it;
    it.className = cls;
    it.text = text;
    it.id = id;
    it.style = v | style;
    it.x = x;
    it.y = y;
    it.cx = cx;
    it.cy = cy;
    t.items.push_back(it);
  };
  item("Static", run.save ? "Speichern in:" : "Suchen in:", kFileDlgFolderLabel, SS_LEFT, 7, 9, 46, 8);
  item("Static", "", kFileDlgFolder, SS_LEFTNOWORDWRAP | SS_NOPREFIX | SS_SUNKEN, 56, 7, 227, 12);
  item("ListBox", "", kFileDlgList, LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 7, 24, 276, 100);
  item("Static", "Dateiname:", kFileDlgNameLabel, SS_LEFT, 7, 132, 46, 8);
  item("Edit", "", kFileDlgName, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 56, 130, 170, 12);
  item("Button", run.save ? "Speichern" : "Öffnen", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 233, 129, 50, 14);
  item("Static", "Dateityp:", kFileDlgTypeLabel, SS_LEFT, 7, 150, 46, 8);
  item("ComboBox", "", kFileDlgType, CBS_DROPDOWNLIST | WS_TABSTOP, 56, 148, 170, 80);
  item("Button", "Abbrechen", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 233, 147, 50, 14);
  item("Button", "Schreibgeschützt öffnen", kFileDlgReadOnly, BS_AUTOCHECKBOX | WS_TABSTOP, 56, 165, 120, 10);
  if (!readOnly) t.items.back().style &= ~static_cast<DWORD>(WS_VISIBLE);
  return t;
}

INT_PTR FileDialogFrameProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_INITDIALOG) return OnInitDialog(h, reinterpret_cast<FileDialogRun*>(lp));
  FileDialogRun* run = RunOf(h);
  if (!run) return FALSE;
  switch (msg) {
    case WM_COMMAND: return OnCommand(h, run, wp);
    case CDM_GETSPEC: return GiveText(h, ItemText(h, kFileDlgName), wp, lp);
    case CDM_GETFILEPATH: return GiveText(h, ResolveFileName(run->folder, Trim(ItemText(h, kFileDlgName))), wp, lp);
    case CDM_GETFOLDERPATH: return GiveText(h, run->folder, wp, lp);
    case CDM_SETCONTROLTEXT: SetDlgItemText(h, static_cast<int>(wp), reinterpret_cast<const char*>(lp)); return Answer(h, 0);
    case CDM_HIDECONTROL: return OnHideControl(h, wp);
    case CDM_SETDEFEXT: return OnSetDefExt(h, run, lp);
  }
  return FALSE;
}

}  // namespace ui::detail
