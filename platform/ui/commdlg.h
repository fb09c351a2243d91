// The common file dialog of the window layer: GetOpenFileName and GetSaveFileName on OPENFILENAME.
//
// Paths are Windows paths (lpstrFile, lpstrInitialDir); the file system is reached through platform/win,
// which maps them. The filter is pairs of texts ("Text\0*.a;*.b\0...\0\0"), nFilterIndex counts from 1.
//
// Headless, the dialog is a modal dialog of the layer driven by ui::ModalScript: the frame (caption "Öffnen"
// or "Speichern unter", or lpstrTitle) holds the folder line (kFileDlgFolder, the folder's host path), the list of folders and files
// (kFileDlgList: folders first as "name\", "..\" for the parent, then the files that match the current
// filter, each part sorted), the file-name edit (kFileDlgName), the type combo (kFileDlgType), OK and
// Cancel. A double click on a folder or OK with a folder name enters the folder (CDN_FOLDERCHANGE); a list
// selection of a file puts its name into the edit (CDN_SELCHANGE); a type change filters the list again
// (CDN_TYPECHANGE). OK completes the name (default extension unless the name has one or the current filter's
// first pattern names another), checks it (OFN_PATHMUSTEXIST, OFN_FILEMUSTEXIST, OFN_OVERWRITEPROMPT: a
// question box whose No keeps the dialog open), asks the hook (CDN_FILEOK; a non-zero DWLP_MSGRESULT keeps
// the dialog open) and ends the dialog.
//
// With OFN_EXPLORER and OFN_ENABLEHOOK or OFN_ENABLETEMPLATE(HANDLE) a child dialog sits inside the frame
// (GetParent of the child is the frame): its template (lpTemplateName found with FindDialogTemplate, or
// hInstance as an LPCDLGTEMPLATE with OFN_ENABLETEMPLATEHANDLE), or an empty one, placed below the standard
// controls; the frame grows to hold it, never shrinks. The hook gets WM_INITDIALOG with the OPENFILENAME as
// lParam, then WM_NOTIFY with an OFNOTIFY: CDN_INITDONE, CDN_FOLDERCHANGE, and later CDN_SELCHANGE,
// CDN_FOLDERCHANGE, CDN_TYPECHANGE, CDN_FILEOK. The child asks the frame with the CDM_ messages.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/ui/commctrl.h"
#include "platform/ui/winui.h"

typedef UINT_PTR (*LPOFNHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

typedef struct tagOFNA {
  DWORD lStructSize;
  HWND hwndOwner;
  HINSTANCE hInstance;  // with OFN_ENABLETEMPLATEHANDLE: the child's template (LPCDLGTEMPLATE)
  LPCSTR lpstrFilter;
  LPSTR lpstrCustomFilter;
  DWORD nMaxCustFilter;
  DWORD nFilterIndex;
  LPSTR lpstrFile;
  DWORD nMaxFile;
  LPSTR lpstrFileTitle;
  DWORD nMaxFileTitle;
  LPCSTR lpstrInitialDir;
  LPCSTR lpstrTitle;
  DWORD Flags;
  WORD nFileOffset;
  WORD nFileExtension;
  LPCSTR lpstrDefExt;
  LPARAM lCustData;
  LPOFNHOOKPROC lpfnHook;
  LPCSTR lpTemplateName;
  void* pvReserved;
  DWORD dwReserved;
  DWORD FlagsEx;
} OPENFILENAMEA, *LPOPENFILENAMEA;
typedef OPENFILENAMEA OPENFILENAME;
typedef LPOPENFILENAMEA LPOPENFILENAME;

typedef struct _OFNOTIFYA {
  NMHDR hdr;
  LPOPENFILENAMEA lpOFN;
  LPSTR pszFile;
} OFNOTIFYA, *LPOFNOTIFYA;
typedef OFNOTIFYA OFNOTIFY;
typedef LPOFNOTIFYA LPOFNOTIFY;

#define OFN_READONLY 0x00000001
#define OFN_OVERWRITEPROMPT 0x00000002
#define OFN_HIDEREADONLY 0x00000004
#define OFN_NOCHANGEDIR 0x00000008
#define OFN_SHOWHELP 0x00000010
#define OFN_ENABLEHOOK 0x00000020
#define OFN_ENABLETEMPLATE 0x00000040
#define OFN_ENABLETEMPLATEHANDLE 0x00000080
#define OFN_NOVALIDATE 0x00000100
#define OFN_ALLOWMULTISELECT 0x00000200
#define OFN_EXTENSIONDIFFERENT 0x00000400
#define OFN_PATHMUSTEXIST 0x00000800
#define OFN_FILEMUSTEXIST 0x00001000
#define OFN_CREATEPROMPT 0x00002000
#define OFN_SHAREAWARE 0x00004000
#define OFN_NOREADONLYRETURN 0x00008000
#define OFN_NOTESTFILECREATE 0x00010000
#define OFN_NONETWORKBUTTON 0x00020000
#define OFN_NOLONGNAMES 0x00040000
#define OFN_EXPLORER 0x00080000
#define OFN_NODEREFERENCELINKS 0x00100000
#define OFN_LONGNAMES 0x00200000
#define OFN_ENABLEINCLUDENOTIFY 0x00400000
#define OFN_ENABLESIZING 0x00800000
#define OFN_DONTADDTORECENT 0x02000000
#define OFN_FORCESHOWHIDDEN 0x10000000

// Notifications to the child dialog (WM_NOTIFY with an OFNOTIFY from the frame).
#define CDN_FIRST (0U - 601U)
#define CDN_INITDONE (CDN_FIRST - 0x0000)
#define CDN_SELCHANGE (CDN_FIRST - 0x0001)
#define CDN_FOLDERCHANGE (CDN_FIRST - 0x0002)
#define CDN_SHAREVIOLATION (CDN_FIRST - 0x0003)
#define CDN_HELP (CDN_FIRST - 0x0004)
#define CDN_FILEOK (CDN_FIRST - 0x0005)
#define CDN_TYPECHANGE (CDN_FIRST - 0x0006)

// Messages the child sends to the frame. The GET ones take the buffer size in wParam and the buffer in
// lParam, and return the length of the text with its terminating zero (also when the buffer is too small,
// which then gets nothing), or a negative value when there is no such text.
#define CDM_FIRST (WM_USER + 100)
#define CDM_GETSPEC (CDM_FIRST + 0x0000)        // the text of the file-name edit
#define CDM_GETFILEPATH (CDM_FIRST + 0x0001)    // the full path the edit's text names
#define CDM_GETFOLDERPATH (CDM_FIRST + 0x0002)  // the folder shown
#define CDM_SETCONTROLTEXT (CDM_FIRST + 0x0004) // wParam control id, lParam text
#define CDM_HIDECONTROL (CDM_FIRST + 0x0005)    // wParam control id
#define CDM_SETDEFEXT (CDM_FIRST + 0x0006)      // lParam the default extension (no dot)

// Errors of CommDlgExtendedError (0 after a Cancel).
#define CDERR_DIALOGFAILURE 0xFFFF
#define CDERR_STRUCTSIZE 0x0001
#define CDERR_INITIALIZATION 0x0002
#define CDERR_NOTEMPLATE 0x0003
#define CDERR_NOHINSTANCE 0x0004
#define CDERR_FINDRESFAILURE 0x0006
#define CDERR_NOHOOK 0x000B
#define FNERR_SUBCLASSFAILURE 0x3001
#define FNERR_INVALIDFILENAME 0x3002
#define FNERR_BUFFERTOOSMALL 0x3003

// Control ids of the frame.
enum : int {
  kFileDlgReadOnly = 0x0410,  // check box "Schreibgeschützt öffnen" (hidden with OFN_HIDEREADONLY)
  kFileDlgFolder = 0x0440,    // the folder line
  kFileDlgTypeLabel = 0x0441,
  kFileDlgNameLabel = 0x0442,
  kFileDlgFolderLabel = 0x0443,
  kFileDlgList = 0x0460,
  kFileDlgType = 0x0470,
  kFileDlgName = 0x0480,
};

// The chosen file in lpstrFile (nFileOffset, nFileExtension set; lpstrFileTitle gets the name), the filter
// index in nFilterIndex. FALSE on Cancel (CommDlgExtendedError 0) or failure (its code).
BOOL GetOpenFileName(LPOPENFILENAME ofn);
BOOL GetSaveFileName(LPOPENFILENAME ofn);
DWORD CommDlgExtendedError();

namespace ui {

// The one place that decides who shows a file dialog: without a chooser the layer runs its own modal dialog
// described above; a screen backend may install the desktop's chooser here, which then shows every request
// but one that enlarges the dialog with a child template (OFN_EXPLORER with OFN_ENABLETEMPLATE or
// OFN_ENABLETEMPLATEHANDLE): that one keeps the layer's frame, which holds the child. The chooser's Run shows
// the dialog for the OPENFILENAME (save for a save dialog), fills it as GetOpenFileName does, calls the hook
// with the notifications above where it can, and returns TRUE on a chosen name, FALSE on Cancel (with *error
// set on failure).
class FileChooser {
 public:
  virtual ~FileChooser() = default;
  virtual BOOL Run(LPOPENFILENAME ofn, bool save, DWORD* error) = 0;
};
// nullptr restores the layer's own dialog; returns the chooser it replaces.
FileChooser* SetFileChooser(FileChooser* chooser);

// What a chooser reads of the OPENFILENAME as the layer's dialog does: the filters of lpstrFilter (text and
// patterns), the default extension without "*." or "."; and the chosen Windows path written back (offsets,
// title; false with FNERR_BUFFERTOOSMALL when it does not fit).
std::vector<std::pair<std::string, std::vector<std::string>>> FileFiltersOf(const char* filter);
std::string DefaultExtensionOf(const char* ext);
bool WriteChosenFileName(LPOPENFILENAME ofn, const std::string& path, DWORD* error);

}  // namespace ui
