// Message boxes that never block: recorded, answered by script or by the default button.
#include <cstdio>
#include <deque>
#include <mutex>
#include <string>

#include "platform/win/codepage.h"
#include "platform/win/pathmap.h"
#include "platform/win/winplat_msgbox.h"
#include "platform/win/winuser.h"

namespace {

struct Boxes {
  std::mutex mutex;
  std::deque<int> answers;
  std::deque<winplat::MessageBoxRecord> log;  // the most recent boxes only
  bool echo = true;
  bool titled = false;  // whether the application has a title
  std::string title;
};

Boxes& TheBoxes() {
  static Boxes* b = new Boxes;
  return *b;
}

const char* AnswerName(int id) {
  switch (id) {
    case IDOK: return "OK";
    case IDCANCEL: return "Cancel";
    case IDABORT: return "Abort";
    case IDRETRY: return "Retry";
    case IDIGNORE: return "Ignore";
    case IDYES: return "Yes";
    case IDNO: return "No";
    case IDCLOSE: return "Close";
    case IDHELP: return "Help";
    case IDTRYAGAIN: return "Try Again";
    case IDCONTINUE: return "Continue";
    default: return "?";
  }
}

}  // namespace

namespace winplat {

int DefaultMessageBoxAnswer(UINT type) {
  static const int kButtons[][3] = {
      {IDOK, 0, 0},                     // MB_OK
      {IDOK, IDCANCEL, 0},              // MB_OKCANCEL
      {IDABORT, IDRETRY, IDIGNORE},     // MB_ABORTRETRYIGNORE
      {IDYES, IDNO, IDCANCEL},          // MB_YESNOCANCEL
      {IDYES, IDNO, 0},                 // MB_YESNO
      {IDRETRY, IDCANCEL, 0},           // MB_RETRYCANCEL
      {IDCANCEL, IDTRYAGAIN, IDCONTINUE}  // MB_CANCELTRYCONTINUE
  };
  UINT kind = type & MB_TYPEMASK;
  if (kind > 6) kind = 0;
  UINT def = (type & MB_DEFMASK) >> 8;
  if (def > 2 || kButtons[kind][def] == 0) def = 0;
  return kButtons[kind][def];
}

constexpr size_t kMaxLoggedBoxes = 1000;

namespace {
MessageBoxPresenter g_presenter = nullptr;
}  // namespace

MessageBoxPresenter SetMessageBoxPresenter(MessageBoxPresenter presenter) {
  MessageBoxPresenter old = g_presenter;
  g_presenter = presenter;
  return old;
}

int ShowMessageBox(HWND owner, const char* text, const char* caption, UINT type) {
  MessageBoxRecord rec;
  rec.text = text ? text : "";
  rec.caption = caption ? caption : "Error";
  rec.type = type;
  Boxes& b = TheBoxes();
  bool print;
  bool scripted;
  {
    std::lock_guard<std::mutex> lock(b.mutex);
    scripted = !b.answers.empty();
    if (scripted) {
      rec.answer = b.answers.front();
      b.answers.pop_front();
      print = false;
    } else {
      rec.answer = DefaultMessageBoxAnswer(type);
      print = b.echo && !g_presenter;
    }
  }
  // Files are named as the user knows them: by their host paths, on screen as on standard error.
  const std::string shown = HostPathsInText(rec.text);
  // Shown on screen, the user answers (outside the lock: the box runs a message loop).
  if (!scripted && g_presenter) rec.answer = g_presenter(owner, shown, rec.caption, type);
  {
    std::lock_guard<std::mutex> lock(b.mutex);
    if (b.log.size() >= kMaxLoggedBoxes) b.log.pop_front();
    b.log.push_back(rec);
  }
  if (print) {
    // Texts may come from a position somebody else wrote: one line, its control characters escaped.
    const std::string caption = EscapeControls(Cp1252ToUtf8(rec.caption));
    const std::string line =
        "[" + caption + "] " + EscapeControls(Cp1252ToUtf8(shown)) + " -> " + AnswerName(rec.answer) + "\n";
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
  }
  return rec.answer;
}

void SetApplicationTitle(const char* title) {
  Boxes& b = TheBoxes();
  std::lock_guard<std::mutex> lock(b.mutex);
  b.titled = title != nullptr;
  b.title.assign(title ? title : "");
}

bool GetApplicationTitle(std::string& title) {
  Boxes& b = TheBoxes();
  std::lock_guard<std::mutex> lock(b.mutex);
  title = b.title;
  return b.titled;
}

const char* ApplicationTitle() {
  Boxes& b = TheBoxes();
  std::lock_guard<std::mutex> lock(b.mutex);
  return b.titled ? b.title.c_str() : nullptr;
}

void PushMessageBoxAnswer(int answer) {
  Boxes& b = TheBoxes();
  std::lock_guard<std::mutex> lock(b.mutex);
  b.answers.push_back(answer);
}

void ClearMessageBoxAnswers() {
  Boxes& b = TheBoxes();
  std::lock_guard<std::mutex> lock(b.mutex);
  b.answers.clear();
}

std::vector<MessageBoxRecord> GetMessageBoxLog() {
  Boxes& b = TheBoxes();
  std::lock_guard<std::mutex> lock(b.mutex);
  return std::vector<MessageBoxRecord>(b.log.begin(), b.log.end());
}

void ClearMessageBoxLog() {
  Boxes& b = TheBoxes();
  std::lock_guard<std::mutex> lock(b.mutex);
  b.log.clear();
}

void SetMessageBoxEcho(bool on) {
  Boxes& b = TheBoxes();
  std::lock_guard<std::mutex> lock(b.mutex);
  b.echo = on;
}

}  // namespace winplat

int MessageBox(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType) {
  return winplat::ShowMessageBox(hWnd, lpText, lpCaption, uType);
}
