// The common file dialog: GetOpenFileName and GetSaveFileName check the OPENFILENAME, choose who shows the
// dialog (the installed chooser, or the layer's own frame when there is none or the caller enlarges the dialog
// with a template), and write the chosen name back.
#include <cstring>

#include "platform/ui/detail/filedialog.h"
#include "platform/win/codepage.h"
#include "platform/win/fileapi.h"
#include "platform/win/pathmap.h"

namespace ui::detail {

namespace {

DWORD g_lastError = 0;
ui::FileChooser* g_chooser = nullptr;

std::string Trim(const std::string& s) {
  const size_t b = s.find_first_not_of(" \t"), e = s.find_last_not_of(" \t");
  return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// Where the dialog starts and the name its edit shows: a folder named in lpstrFile wins, then
// lpstrInitialDir, then the current folder.
void ChooseStart(FileDialogRun& run) {
  const LPOPENFILENAME ofn = run.ofn;
  std::string file = ofn->lpstrFile ? std::string(ofn->lpstrFile, strnlen(ofn->lpstrFile, ofn->nMaxFile)) : "";
  char cur[MAX_PATH * 4] = {};
  GetCurrentDirectory(sizeof cur, cur);
  run.folder = FolderPath(cur);
  if (ofn->lpstrInitialDir && *ofn->lpstrInitialDir) {
    std::string dir = winplat::FullWindowsPath(ofn->lpstrInitialDir);
    if (IsFolderPath(dir)) run.folder = FolderPath(dir);
  }
  const size_t cut = file.find_last_of("\\/:");
  if (cut != std::string::npos) {
    std::string dir = ResolveFileName(run.folder, file.substr(0, cut + 1));
    if (IsFolderPath(dir)) {
      run.folder = FolderPath(dir);
      file = file.substr(cut + 1);
    }
  }
  run.initialName = file;
}

// What the OPENFILENAME asks for that cannot be done: a CDERR_ code, 0 when it is sound.
DWORD CheckRequest(LPOPENFILENAME ofn) {
  if (!ofn || ofn->lStructSize != sizeof(OPENFILENAME)) return CDERR_STRUCTSIZE;
  if (!ofn->lpstrFile || ofn->nMaxFile == 0) return CDERR_INITIALIZATION;
  if ((ofn->Flags & OFN_ENABLEHOOK) && !ofn->lpfnHook) return CDERR_NOHOOK;
  if ((ofn->Flags & OFN_ENABLETEMPLATEHANDLE) && !ofn->hInstance) return CDERR_NOHINSTANCE;
  if ((ofn->Flags & OFN_ENABLETEMPLATE) && !(ofn->Flags & OFN_ENABLETEMPLATEHANDLE)) {
    if (!ofn->lpTemplateName) return CDERR_NOTEMPLATE;
    if (!ui::FindDialogTemplate(ofn->lpTemplateName)) return CDERR_FINDRESFAILURE;
  }
  return 0;
}

// A caller that enlarges the dialog with a child of its own template (a preview beside the list, its own
// checks of OK) needs the layer's frame, which holds the child and hears its hook; an installed chooser
// holds neither.
bool EnlargedByCaller(LPOPENFILENAME ofn) {
  return (ofn->Flags & OFN_EXPLORER) && (ofn->Flags & (OFN_ENABLETEMPLATE | OFN_ENABLETEMPLATEHANDLE));
}

BOOL RunFileDialog(LPOPENFILENAME ofn, bool save) {
  g_lastError = CheckRequest(ofn);
  if (g_lastError) return FALSE;
  if (g_chooser && !EnlargedByCaller(ofn)) {
    DWORD error = 0;
    BOOL ok = g_chooser->Run(ofn, save, &error);
    g_lastError = ok ? 0 : error;
    return ok;
  }
  char saved[MAX_PATH * 4] = {};
  GetCurrentDirectory(sizeof saved, saved);
  FileDialogRun run;
  run.ofn = ofn;
  run.save = save;
  run.filters = ParseFileFilters(ofn->lpstrFilter);
  if (!run.filters.empty())
    run.filter = ofn->nFilterIndex >= 1 && ofn->nFilterIndex <= run.filters.size() ? static_cast<int>(ofn->nFilterIndex) - 1 : 0;
  run.defExt = NormalizeDefExt(ofn->lpstrDefExt);
  ChooseStart(run);
  const ui::DialogTemplate frame = FileDialogFrameTemplate(run);
  const INT_PTR r = DialogBoxIndirectParam(nullptr, &frame, ofn->hwndOwner, &FileDialogFrameProc, reinterpret_cast<LPARAM>(&run));
  bool ok = r == IDOK && !run.error;
  if (ok) ok = WriteChosenFile(ofn, run.chosen, &run.error);
  if (ok && ofn->lpstrFilter && run.filter >= 0) ofn->nFilterIndex = static_cast<DWORD>(run.filter + 1);
  if (ok) {
    const size_t dot = run.chosen.find_last_of('.'), name = run.chosen.find_last_of('\\');
    const std::string ext = dot != std::string::npos && dot > name ? run.chosen.substr(dot + 1) : std::string();
    if (!run.defExt.empty() && !winplat::EqualsNoCaseCp1252(ext, run.defExt)) ofn->Flags |= OFN_EXTENSIONDIFFERENT;
    else ofn->Flags &= ~static_cast<DWORD>(OFN_EXTENSIONDIFFERENT);
  }
  if (ofn->Flags & OFN_NOCHANGEDIR) SetCurrentDirectory(saved);
  else if (ok) SetCurrentDirectory(run.chosen.substr(0, std::max<size_t>(run.chosen.find_last_of('\\'), 3)).c_str());
  g_lastError = run.error ? run.error : r == -1 ? CDERR_DIALOGFAILURE : 0;
  return ok ? TRUE : FALSE;
}

}  // namespace

bool WriteChosenFile(LPOPENFILENAME ofn, const std::string& path, DWORD* error) {
  if (!ofn->lpstrFile || path.size() + 1 > ofn->nMaxFile) {
    if (ofn->lpstrFile && ofn->nMaxFile >= 2) {
      const WORD need = static_cast<WORD>(path.size() + 1);
      memcpy(ofn->lpstrFile, &need, sizeof need);
    }
    *error = FNERR_BUFFERTOOSMALL;
    return false;
  }
  memcpy(ofn->lpstrFile, path.c_str(), path.size() + 1);
  const size_t name = path.find_last_of('\\') + 1;
  ofn->nFileOffset = static_cast<WORD>(name);
  const size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || dot < name) ofn->nFileExtension = static_cast<WORD>(path.size());
  else if (dot + 1 == path.size()) ofn->nFileExtension = 0;
  else ofn->nFileExtension = static_cast<WORD>(dot + 1);
  if (ofn->lpstrFileTitle && ofn->nMaxFileTitle > 0) {
    const std::string title = path.substr(name);
    const size_t n = std::min<size_t>(title.size(), ofn->nMaxFileTitle - 1);
    memcpy(ofn->lpstrFileTitle, title.data(), n);
    ofn->lpstrFileTitle[n] = 0;
  }
  return true;
}

std::vector<FileFilter> ParseFileFilters(const char* filter) {
  std::vector<FileFilter> out;
  if (!filter) return out;
  for (const char* p = filter; *p;) {
    FileFilter f;
    f.text = p;
    p += f.text.size() + 1;
    const std::string patterns = p;
    if (patterns.empty()) break;  // a text without patterns ends the list
    p += patterns.size() + 1;
    size_t at = 0;
    while (at <= patterns.size()) {
      size_t semi = patterns.find(';', at);
      if (semi == std::string::npos) semi = patterns.size();
      std::string one = Trim(patterns.substr(at, semi - at));
      if (!one.empty()) f.patterns.push_back(one);
      at = semi + 1;
    }
    if (f.patterns.empty()) f.patterns.push_back("*.*");  // only blanks and separators
    out.push_back(f);
  }
  return out;
}

std::string NormalizeDefExt(const char* ext) {
  std::string e = ext ? Trim(ext) : "";
  size_t skip = 0;
  while (skip < e.size() && (e[skip] == '*' || e[skip] == '.')) ++skip;
  e = e.substr(skip);
  // An extension holds no wildcards or separators: the rest of a pattern list is not part of it.
  const size_t bad = e.find_first_of("*?;\\/:<>|\" ");
  return bad == std::string::npos ? e : e.substr(0, bad);
}

std::string FolderPath(std::string path) {
  while (path.size() > 3 && path.back() == '\\') path.pop_back();
  return path;
}

std::string ResolveFileName(const std::string& folder, const std::string& name) {
  if (name.empty()) return folder;
  const bool standsAlone = name[0] == '\\' || name[0] == '/' || (name.size() >= 2 && name[1] == ':');
  std::string joined = standsAlone ? name : folder + (folder.empty() || folder.back() == '\\' ? "" : "\\") + name;
  return winplat::FullWindowsPath(joined.c_str());
}

bool IsFolderPath(const std::string& path) {
  if (path.empty()) return false;
  const DWORD a = GetFileAttributes(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool PathExists(const std::string& path) { return !path.empty() && GetFileAttributes(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

}  // namespace ui::detail

BOOL GetOpenFileName(LPOPENFILENAME ofn) { return ui::detail::RunFileDialog(ofn, false); }

BOOL GetSaveFileName(LPOPENFILENAME ofn) { return ui::detail::RunFileDialog(ofn, true); }

DWORD CommDlgExtendedError() { return ui::detail::g_lastError; }

namespace ui {

std::vector<std::pair<std::string, std::vector<std::string>>> FileFiltersOf(const char* filter) {
  std::vector<std::pair<std::string, std::vector<std::string>>> out;
  for (const detail::FileFilter& f : detail::ParseFileFilters(filter)) out.emplace_back(f.text, f.patterns);
  return out;
}
std::string DefaultExtensionOf(const char* ext) { return detail::NormalizeDefExt(ext); }
bool WriteChosenFileName(LPOPENFILENAME ofn, const std::string& path, DWORD* error) {
  return detail::WriteChosenFile(ofn, path, error);
}

FileChooser* SetFileChooser(FileChooser* chooser) {
  FileChooser* old = detail::g_chooser;
  detail::g_chooser = chooser;
  return old;
}

}  // namespace ui
