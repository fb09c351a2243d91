// The state of one run of the layer's own file dialog, shared by the calls (filedialog.cpp) and the frame's
// dialog procedure (filedialog_frame.cpp).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/ui/commdlg.h"
#include "platform/ui/uiplat.h"

namespace ui::detail {

struct FileFilter {
  std::string text;
  std::vector<std::string> patterns;  // "*.bas", "*.vbs"
};

struct FileDialogRun {
  LPOPENFILENAME ofn = nullptr;
  bool save = false;
  std::vector<FileFilter> filters;
  int filter = -1;            // the current one (index into filters), -1 for none
  std::string typedPattern;   // a wildcard name typed and confirmed: shown in place of the filter's patterns
  std::string defExt;         // without dot; empty for none
  std::string folder;         // the folder shown (full Windows path)
  std::string initialName;    // the name the edit shows first
  std::string chosen;         // the full path accepted by OK
  DWORD error = 0;            // a failure that ended the dialog
  HWND frame = nullptr;
  HWND child = nullptr;
};

// The filter pairs of lpstrFilter up to the first text without patterns (patterns that are only blanks and
// separators show every file).
std::vector<FileFilter> ParseFileFilters(const char* filter);
// A default extension as the caller wrote it, without a leading "*." or "." ("*.bas" -> "bas").
std::string NormalizeDefExt(const char* ext);
// The full Windows path a typed name gives in a folder (a name with a drive or a leading backslash stands
// alone); empty when it is no valid path.
std::string ResolveFileName(const std::string& folder, const std::string& name);
// A folder's path without a final backslash (except a drive's root, "C:\\").
std::string FolderPath(std::string path);
// Whether a Windows path names an existing folder, an existing file or folder.
bool IsFolderPath(const std::string& path);
bool PathExists(const std::string& path);
// The chosen path into lpstrFile with its offsets (nFileOffset, nFileExtension) and its name into
// lpstrFileTitle; false (*error FNERR_BUFFERTOOSMALL, the size wanted in the buffer's first two bytes) when it
// does not fit.
bool WriteChosenFile(LPOPENFILENAME ofn, const std::string& path, DWORD* error);

// The frame's template (built by the layer; open or save texts) and its dialog procedure; lParam of
// WM_INITDIALOG is the run.
ui::DialogTemplate FileDialogFrameTemplate(const FileDialogRun& run);
INT_PTR FileDialogFrameProc(HWND h, UINT msg, WPARAM wp, LPARAM lp);

}  // namespace ui::detail
