// Message boxes: never block, are recorded, and are answered by a script or by their default button.
#pragma once

#include <string>
#include <vector>

#include "platform/win/windef.h"

namespace winplat {

struct MessageBoxRecord {
  std::string text;     // code page 1252
  std::string caption;  // code page 1252
  UINT type = 0;
  int answer = 0;
};

// Records the box. The answer is the next scripted one when any is queued; otherwise the default button's
// (MB_DEFBUTTON2/3/4 honoured, the first button when the default is out of range) and the box is printed to
// standard error in UTF-8 ("[caption] text -> answer" on one line, Windows paths in the text written as host
// paths, see HostPathsInText, control characters escaped, see EscapeControls) unless echo is off. A NULL
// caption is "Error".
int ShowMessageBox(HWND owner, const char* text, const char* caption, UINT type);
// The answer the default button gives for this box type.
int DefaultMessageBoxAnswer(UINT type);

// A presenter shows boxes on screen and returns the user's answer (a scripted answer still comes first, and
// the box is still recorded, with the text as given); it gets the text with Windows paths written as host
// paths (HostPathsInText). nullptr restores answering by the default button. Returns the one replaced.
using MessageBoxPresenter = int (*)(HWND owner, const std::string& text, const std::string& caption, UINT type);
MessageBoxPresenter SetMessageBoxPresenter(MessageBoxPresenter presenter);

// The application's title, which its message boxes carry (the class library's AfxSetAppName sets it; none at
// first): a control of the window layer that shows a box of its own gives it this caption. False when there is
// none.
void SetApplicationTitle(const char* title);  // nullptr: none
bool GetApplicationTitle(std::string& title);
// The title as set, nullptr when there is none; valid until the next SetApplicationTitle.
const char* ApplicationTitle();

void PushMessageBoxAnswer(int answer);
void ClearMessageBoxAnswers();
std::vector<MessageBoxRecord> GetMessageBoxLog();  // the last 1000 boxes, oldest first
void ClearMessageBoxLog();
void SetMessageBoxEcho(bool on);  // default on

}  // namespace winplat
