// Built-in functions kept in files of their own by family (Builtins.cpp holds the table of them all), and
// the argument helpers the families share. A function takes its n arguments at a[0..n-1] (the table checks
// their count) and leaves its value in out.
#pragma once

#include <cstdint>

#include "platform/qxscript/detail/Value.h"

namespace qxscript {

class Session;

namespace builtins {

// Whether argument k was given: present and not left out (f(a, , b)).
inline bool Has(const Value* a, int n, int k) { return k < n && a[k].t != T_ERROR; }
inline bool IsNull(const Value& v) { return v.t == T_NULL; }
// Argument k as a Long, dflt when it was not given.
int32_t LongArg(Value* a, int n, int k, int32_t dflt);

#define QX_BUILTIN(name) void name(Session& s, Value* a, int n, Value& out)

// Dates and times (DateBuiltins.cpp).
QX_BUILTIN(FnNow);
QX_BUILTIN(FnDate);
QX_BUILTIN(FnTime);
QX_BUILTIN(FnTimer);
QX_BUILTIN(FnCDate);
QX_BUILTIN(FnIsDate);
QX_BUILTIN(FnYear);
QX_BUILTIN(FnMonth);
QX_BUILTIN(FnDay);
QX_BUILTIN(FnHour);
QX_BUILTIN(FnMinute);
QX_BUILTIN(FnSecond);
QX_BUILTIN(FnWeekday);
QX_BUILTIN(FnDateSerial);
QX_BUILTIN(FnTimeSerial);
QX_BUILTIN(FnDateValue);
QX_BUILTIN(FnTimeValue);
QX_BUILTIN(FnDateAdd);
QX_BUILTIN(FnDateDiff);
QX_BUILTIN(FnDatePart);
QX_BUILTIN(FnWeekdayName);
QX_BUILTIN(FnMonthName);
QX_BUILTIN(FnFormatDateTime);

// Number formats (FormatBuiltins.cpp).
QX_BUILTIN(FnFormatNumber);
QX_BUILTIN(FnFormatCurrency);
QX_BUILTIN(FnFormatPercent);

// The Err object (ErrObject.cpp): "Err.Number=" sets what "Err.Number" reads.
QX_BUILTIN(FnErrNumber);
QX_BUILTIN(FnErrDescription);
QX_BUILTIN(FnErrSource);
QX_BUILTIN(FnErrHelpFile);
QX_BUILTIN(FnErrHelpContext);
QX_BUILTIN(FnErrLetNumber);
QX_BUILTIN(FnErrLetDescription);
QX_BUILTIN(FnErrLetSource);
QX_BUILTIN(FnErrLetHelpFile);
QX_BUILTIN(FnErrLetHelpContext);
QX_BUILTIN(FnErrClear);
QX_BUILTIN(FnErrRaise);

#undef QX_BUILTIN

}  // namespace builtins
}  // namespace qxscript
