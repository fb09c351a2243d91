// The Err object of On Error Resume Next: its properties, Clear and Raise.
#include <string>

#include "platform/qxscript/detail/BuiltinFamilies.h"
#include "platform/qxscript/detail/Convert.h"
#include "platform/qxscript/detail/Errors.h"
#include "platform/qxscript/detail/Session.h"

namespace qxscript::builtins {

using Args = Value*;

void FnErrNumber(Session& s, Args, int, Value& out) { out.SetInt(T_LONG, s.errNumber); }
void FnErrDescription(Session& s, Args, int, Value& out) { out.SetStr(s.errDescription); }
void FnErrSource(Session& s, Args, int, Value& out) { out.SetStr(s.errSource); }
void FnErrHelpFile(Session& s, Args, int, Value& out) { out.SetStr(s.errHelpFile); }
void FnErrHelpContext(Session& s, Args, int, Value& out) { out.SetInt(T_LONG, s.errHelpContext); }
void FnErrClear(Session& s, Args, int, Value& out) {
  s.ClearErr();
  out.Clear();
}
void FnErrLetNumber(Session& s, Args a, int, Value& out) {
  s.errNumber = ToLong(a[0]);
  out.Clear();
}
void FnErrLetDescription(Session& s, Args a, int, Value& out) {
  s.errDescription = ToStr(a[0]);
  out.Clear();
}
void FnErrLetSource(Session& s, Args a, int, Value& out) {
  s.errSource = ToStr(a[0]);
  out.Clear();
}
void FnErrLetHelpFile(Session& s, Args a, int, Value& out) {
  s.errHelpFile = ToStr(a[0]);
  out.Clear();
}
void FnErrLetHelpContext(Session& s, Args a, int, Value& out) {
  s.errHelpContext = ToLong(a[0]);
  out.Clear();
}

// Err.Raise number[, source[, description[, helpfile[, helpcontext]]]]. Number 0 raises "invalid procedure
// call"; an HRESULT of the language's errors becomes its number (RaisedErrorNumber). What is not given
// (or given Empty, Null or "") keeps what the Err object holds; a description neither given nor held is the
// number's standard text, so that a failed call always leaves an error text.
void FnErrRaise(Session& s, Args a, int n, Value&) {
  int32_t number = RaisedErrorNumber(ToLong(a[0]));
  if (number == 0) number = 5;
  auto given = [&](int k) { return Has(a, n, k) && a[k].t != T_EMPTY && a[k].t != T_NULL; };
  std::string source = given(1) ? ToStr(a[1]) : std::string();
  std::string text = given(2) ? ToStr(a[2]) : std::string();
  std::string helpFile = given(3) ? ToStr(a[3]) : std::string();
  const int32_t helpContext = given(4) ? ToLong(a[4]) : s.errHelpContext;
  if (source.empty()) source = s.errSource;
  if (text.empty()) text = s.errDescription.empty() ? ErrorMessageOf(number) : s.errDescription;
  if (helpFile.empty()) helpFile = s.errHelpFile;
  throw ScriptError{std::move(text), 0, 0, false, number, std::move(source), std::move(helpFile), helpContext};
}

}  // namespace qxscript::builtins
