/*
 * Implements the QXSCRIPT entry points over a process-wide table of sessions keyed by integer
 * handle. Each call copies the session's shared_ptr while holding the table lock, then does its
 * work under the session's own mutex, so a running script never holds up lookups of other
 * sessions. A session erased by QXSCRIPT_EndSession stays alive until the last call holding its
 * pointer returns. The macro editor callback is a separate global with its own lock.
 */
#include "platform/qxscript/qxscript.h"

#include <map>
#include <memory>
#include <mutex>

#include "platform/qxscript/detail/Lexer.h"
#include "platform/qxscript/detail/Session.h"

namespace {

std::mutex g_sessionsMutex;
// Held by shared_ptr so that a call which already found a session keeps it alive even if
// QXSCRIPT_EndSession erases the entry meanwhile.
std::map<int, std::shared_ptr<qxscript::Session>> g_sessions;
// The next handle to try; it wraps from INT32_MAX back to 1, so handles stay above 0.
int g_nextSession = 1;

std::mutex g_editorMutex;
qxscript::MacroEditor g_editor;

// Only the lookup happens under the table lock; callers lock the session afterwards, so a long run
// never blocks the whole table.
std::shared_ptr<qxscript::Session> FindSession(int session) {
  std::lock_guard<std::mutex> lock(g_sessionsMutex);
  auto it = g_sessions.find(session);
  return it == g_sessions.end() ? nullptr : it->second;
}

}  // namespace

int QXSCRIPT_StartSession() {
  std::lock_guard<std::mutex> lock(g_sessionsMutex);
  while (g_sessions.count(g_nextSession)) g_nextSession = g_nextSession == INT32_MAX ? 1 : g_nextSession + 1;
  // The loop above skips handles still in use after a wrap, so a new handle never matches a live
  // session.
  const int id = g_nextSession;
  g_nextSession = g_nextSession == INT32_MAX ? 1 : g_nextSession + 1;
  g_sessions.emplace(id, std::make_shared<qxscript::Session>());
  return id;
}

void QXSCRIPT_EndSession(int session) {
  std::shared_ptr<qxscript::Session> s;
  {
    std::lock_guard<std::mutex> lock(g_sessionsMutex);
    auto it = g_sessions.find(session);
    if (it == g_sessions.end()) return;
    s = std::move(it->second);
    g_sessions.erase(it);
  }
  // Freed after a call that still runs on it has finished.
  std::lock_guard<std::mutex> lock(s->mu);
}

void QXSCRIPT_ClearSession(int session) {
  if (auto s = FindSession(session)) {
    std::lock_guard<std::mutex> lock(s->mu);
    s->Clear();
  }
}

BOOL QXSCRIPT_LoadMacroFile(int session, LPCSTR path) {
  auto s = FindSession(session);
  if (!s) return FALSE;
  std::lock_guard<std::mutex> lock(s->mu);
  return s->LoadFile(path ? path : "") ? TRUE : FALSE;
}

BOOL QXSCRIPT_AddMacro(int session, LPCSTR text) {
  auto s = FindSession(session);
  if (!s) return FALSE;
  std::lock_guard<std::mutex> lock(s->mu);
  return s->AddCode(text ? text : "") ? TRUE : FALSE;
}

CString QXSCRIPT_GetLastError(int session, int* line, int* column) {
  if (line) *line = 0;
  if (column) *column = 0;
  auto s = FindSession(session);
  if (!s) return CString();
  std::lock_guard<std::mutex> lock(s->mu);
  if (line) *line = s->errorLine;
  if (column) *column = s->errorColumn;
  return CString(std::string_view(s->error));
}

CString QXSCRIPT_EditMacro(int /*session*/, LPCSTR text, LPCSTR error, int line, int column) {
  qxscript::MacroEditor editor;
  {
    std::lock_guard<std::mutex> lock(g_editorMutex);
    // The editor is called on a copy after the lock is released, so an editor that calls
    // SetMacroEditor neither deadlocks nor destroys the function it is running in.
    editor = g_editor;
  }
  const CString original(text);
  if (!editor) return original;
  return editor(original, CString(error), line, column);
}

double QXSCRIPT_Execute(int session, LPCSTR callText) {
  auto s = FindSession(session);
  if (!s) return 0;
  std::lock_guard<std::mutex> lock(s->mu);
  return s->Execute(callText ? callText : "");
}

CString QXSCRIPT_GetStrResult(int session) {
  auto s = FindSession(session);
  if (!s) return CString();
  std::lock_guard<std::mutex> lock(s->mu);
  return CString(std::string_view(s->strResult));
}

namespace qxscript {

std::vector<LoadOutcome> LoadOutcomes(int session) {
  auto s = FindSession(session);
  if (!s) return {};
  std::lock_guard<std::mutex> lock(s->mu);
  return s->loads;
}

int RoutineLoad(int session, LPCSTR name) {
  auto s = FindSession(session);
  if (!s || !name) return -1;
  std::lock_guard<std::mutex> lock(s->mu);
  const int slot = s->FindGlobal(FoldName(name));
  // A slot that holds a variable but no routine gives -1, just like an unknown name.
  const Function* fn = slot >= 0 ? s->globals[static_cast<size_t>(slot)].fn : nullptr;
  return fn ? fn->load : -1;
}

void SetMacroEditor(MacroEditor editor) {
  std::lock_guard<std::mutex> lock(g_editorMutex);
  g_editor = std::move(editor);
}

StepBudget::StepBudget(int session, int64_t steps) : session_(session) {
  if (auto s = FindSession(session)) {
    std::lock_guard<std::mutex> lock(s->mu);
    s->OpenBudget(steps);
  }
}

// The session is looked up again by handle, so a budget whose session has ended in between closes
// nothing.
StepBudget::~StepBudget() {
  if (auto s = FindSession(session_)) {
    std::lock_guard<std::mutex> lock(s->mu);
    s->CloseBudget();
  }
}

}  // namespace qxscript
