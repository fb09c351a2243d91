// The table of built-in functions and constants; the functions of numbers, conversions, texts, arrays and
// the host. Dates, number formats and the Err object have files of their own (BuiltinFamilies.h).
#include "platform/qxscript/detail/Builtins.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <unordered_map>

#include "platform/qxscript/detail/BuiltinFamilies.h"
#include "platform/qxscript/detail/Convert.h"
#include "platform/qxscript/detail/Currency.h"
#include "platform/qxscript/detail/Errors.h"
#include "platform/qxscript/detail/Lexer.h"
#include "platform/qxscript/detail/Session.h"
#include "platform/win/codepage.h"
#include "platform/win/timeapi.h"
#include "platform/win/winplat_msgbox.h"

namespace qxscript {

int32_t builtins::LongArg(Value* a, int n, int k, int32_t dflt) { return Has(a, n, k) ? ToLong(a[k]) : dflt; }

namespace {

using namespace builtins;
using Args = Value*;

// ---- argument helpers ----------------------------------------------------------------------------------------

std::string_view Text(const Value& v, std::string& buf) { return TextOf(v, buf); }

void SetText(Session&, Value& out, std::string_view text) { out.SetStr(text); }

// Searching costs at most the product of the lengths.
void ChargeSearch(std::string_view hay, std::string_view needle) {
  const double work = (static_cast<double>(hay.size()) + 1) * (static_cast<double>(needle.size()) + 1) / 64;
  ChargeSteps(work > 1e15 ? INT64_MAX / 2 : static_cast<int64_t>(work));
}

bool TextCompareArg(Args a, int n, int k) {
  if (!Has(a, n, k)) return false;
  const int32_t c = ToLong(a[k]);
  if (c < 0 || c > 1) Fail(msg::kInvalidCall);
  return c == 1;
}

// ---- math ---------------------------------------------------------------------------------------------------

void StoreResultDouble(Value& out, double d) {
  if (!std::isfinite(d)) Fail(msg::kOverflow);
  out.SetDouble(d);
}

void FnAbs(Session&, Args a, int, Value& out) {
  const Value& v = a[0];
  switch (v.t) {
    case T_NULL: return out.SetNull();
    case T_EMPTY: return out.SetInt(T_INTEGER, 0);
    case T_BOOLEAN:
    case T_INTEGER:
      if (v.i == -32768) return out.SetInt(T_LONG, 32768);
      return out.SetInt(T_INTEGER, v.i < 0 ? -v.i : v.i);
    case T_BYTE: return out.SetInt(T_BYTE, v.i);
    case T_LONG:
      if (v.i == INT32_MIN) return out.SetDouble(2147483648.0);
      return out.SetInt(T_LONG, v.i < 0 ? -v.i : v.i);
    case T_SINGLE:
    case T_DATE: return out.SetDouble(v.t, std::fabs(v.d));
    case T_CURRENCY: return out.SetCurrency(v.cy < 0 ? CurrencyNeg(v.cy) : v.cy);
    default: return out.SetDouble(std::fabs(ToDouble(v)));
  }
}

// Int and Fix keep whole types and return Doubles otherwise.
void IntFix(const Value& v, Value& out, bool floorIt) {
  switch (v.t) {
    case T_NULL: return out.SetNull();
    case T_EMPTY: return out.SetInt(T_INTEGER, 0);
    case T_BOOLEAN:
    case T_BYTE:
    case T_INTEGER:
    case T_LONG: return out.SetInt(v.t, v.i);
    case T_SINGLE:
    case T_DATE: return out.SetDouble(v.t, floorIt ? std::floor(v.d) : std::trunc(v.d));
    case T_CURRENCY: {
      const int64_t whole = v.cy / kCurrencyScale * kCurrencyScale;
      return out.SetCurrency(floorIt && whole > v.cy ? whole - kCurrencyScale : whole);
    }
    default: {
      const double d = ToDouble(v);
      return out.SetDouble(floorIt ? std::floor(d) : std::trunc(d));
    }
  }
}
void FnInt(Session&, Args a, int, Value& out) { IntFix(a[0], out, true); }
void FnFix(Session&, Args a, int, Value& out) { IntFix(a[0], out, false); }

void FnRound(Session&, Args a, int n, Value& out) {
  const Value& v = a[0];
  if (IsNull(v)) return out.SetNull();
  const int32_t digits = LongArg(a, n, 1, 0);
  if (digits < 0 || digits > 22) Fail(msg::kInvalidCall);
  switch (v.t) {
    case T_EMPTY: return out.SetInt(T_INTEGER, 0);
    case T_BOOLEAN:
    case T_BYTE:
    case T_INTEGER:
    case T_LONG: return out.SetInt(v.t, v.i);
    case T_CURRENCY: return out.SetCurrency(CurrencyRound(v.cy, digits));
    default: break;
  }
  const double d = ToDouble(v);
  double r;
  if (digits == 0) {
    r = BankersRound(d);
  } else {
    const double scale = std::pow(10.0, digits);
    const double scaled = d * scale;
    r = std::isfinite(scaled) ? BankersRound(scaled) / scale : d;
    if (!std::isfinite(r)) r = d;
  }
  out.SetDouble(v.t == T_SINGLE ? T_SINGLE : T_DOUBLE, v.t == T_SINGLE ? static_cast<float>(r) : r);
}

void FnSgn(Session&, Args a, int, Value& out) {
  const double d = ToDouble(a[0]);
  out.SetInt(T_INTEGER, d > 0 ? 1 : d < 0 ? -1 : 0);
}

void FnSqr(Session&, Args a, int, Value& out) {
  const double d = ToDouble(a[0]);
  if (d < 0) Fail(msg::kInvalidCall);
  out.SetDouble(std::sqrt(d));
}
void FnSin(Session&, Args a, int, Value& out) { out.SetDouble(std::sin(ToDouble(a[0]))); }
void FnCos(Session&, Args a, int, Value& out) { out.SetDouble(std::cos(ToDouble(a[0]))); }
void FnTan(Session&, Args a, int, Value& out) { StoreResultDouble(out, std::tan(ToDouble(a[0]))); }
void FnAtn(Session&, Args a, int, Value& out) { out.SetDouble(std::atan(ToDouble(a[0]))); }
void FnExp(Session&, Args a, int, Value& out) { StoreResultDouble(out, std::exp(ToDouble(a[0]))); }
void FnLog(Session&, Args a, int, Value& out) {
  const double d = ToDouble(a[0]);
  if (d <= 0) Fail(msg::kInvalidCall);
  out.SetDouble(std::log(d));
}

// VBScript's generator: a 24-bit linear congruential sequence; the number is the seed / 2^24, so that Rnd(0)
// repeats the last one (before any, the number of the first seed).
void FnRnd(Session& s, Args a, int n, Value& out) {
  double arg = Has(a, n, 0) ? ToDouble(a[0]) : 1.0;
  if (arg == 0) return out.SetDouble(T_SINGLE, static_cast<float>(s.rndSeed / 16777216.0));
  if (arg < 0) {
    const float f = static_cast<float>(arg);
    uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    s.rndSeed = (bits + (bits >> 24)) & 0xFFFFFF;
  }
  s.rndSeed = (s.rndSeed * 1140671485u + 12820163u) & 0xFFFFFF;
  out.SetDouble(T_SINGLE, static_cast<float>(s.rndSeed / 16777216.0));
}

void FnRandomize(Session& s, Args a, int n, Value& out) {
  double seed = Has(a, n, 0) ? ToDouble(a[0]) : static_cast<double>(GetTickCount());
  uint64_t bits = 0;
  std::memcpy(&bits, &seed, sizeof bits);
  const uint32_t mix = static_cast<uint32_t>(bits >> 32) ^ static_cast<uint32_t>(bits);
  s.rndSeed = (s.rndSeed & 0xFF) | ((((mix >> 16) ^ mix) & 0xFFFF) << 8);
  out.Clear();
}

void FnHex(Session& s, Args a, int, Value& out) {
  if (IsNull(a[0])) return out.SetNull();
  const int32_t v = ToLong(a[0]);
  char buf[16];
  const uint32_t u = (a[0].t == T_INTEGER || a[0].t == T_BYTE || a[0].t == T_BOOLEAN) && v >= -32768 && v < 0
                         ? static_cast<uint16_t>(v)
                         : static_cast<uint32_t>(v);
  const auto res = std::to_chars(buf, buf + sizeof buf, u, 16);
  std::string text(buf, res.ptr);
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  SetText(s, out, text);
}

void FnOct(Session& s, Args a, int, Value& out) {
  if (IsNull(a[0])) return out.SetNull();
  const int32_t v = ToLong(a[0]);
  char buf[16];
  const uint32_t u = (a[0].t == T_INTEGER || a[0].t == T_BYTE || a[0].t == T_BOOLEAN) && v < 0
                         ? static_cast<uint16_t>(v)
                         : static_cast<uint32_t>(v);
  const auto res = std::to_chars(buf, buf + sizeof buf, u, 8);
  SetText(s, out, std::string_view(buf, static_cast<size_t>(res.ptr - buf)));
}

// ---- conversions ---------------------------------------------------------------------------------------------

void FnCDbl(Session&, Args a, int, Value& out) { out.SetDouble(ToDouble(a[0])); }
void FnCInt(Session&, Args a, int, Value& out) { out.SetInt(T_INTEGER, ToInteger(a[0])); }
void FnCLng(Session&, Args a, int, Value& out) { out.SetInt(T_LONG, ToLong(a[0])); }
void FnCSng(Session&, Args a, int, Value& out) {
  const double d = ToDouble(a[0]);
  if (std::fabs(d) > 3.402823466e38) Fail(msg::kOverflow);
  out.SetDouble(T_SINGLE, static_cast<float>(d));
}
// A Boolean's bits are taken as they are: CByte(True) is 255.
void FnCByte(Session&, Args a, int, Value& out) {
  if (a[0].t == T_BOOLEAN) return out.SetInt(T_BYTE, a[0].i & 0xFF);
  const int32_t v = ToLong(a[0]);
  if (v < 0 || v > 255) Fail(msg::kOverflow);
  out.SetInt(T_BYTE, v);
}
void FnCCur(Session&, Args a, int, Value& out) {
  if (a[0].t == T_CURRENCY) return out.SetCurrency(a[0].cy);
  if (a[0].t >= T_BOOLEAN && a[0].t <= T_LONG) return out.SetCurrency(CurrencyOfWhole(a[0].i));
  int64_t c = 0;
  if (a[0].t == T_STRING && ParseCurrencyText(a[0].StrView(), c)) return out.SetCurrency(c);
  out.SetCurrency(CurrencyOf(ToDouble(a[0])));
}
void FnCBool(Session&, Args a, int, Value& out) { out.SetBool(ToBool(a[0])); }
void FnCStr(Session& s, Args a, int, Value& out) {
  if (a[0].t == T_STRING) {
    out = a[0];
    return;
  }
  SetText(s, out, ToStr(a[0]));
}

// ---- inspection ----------------------------------------------------------------------------------------------

void FnIsNumeric(Session&, Args a, int, Value& out) { out.SetBool(IsNumericValue(a[0])); }
void FnIsEmpty(Session&, Args a, int, Value& out) { out.SetBool(a[0].t == T_EMPTY); }
void FnIsNull(Session&, Args a, int, Value& out) { out.SetBool(a[0].t == T_NULL); }
void FnIsArray(Session&, Args a, int, Value& out) { out.SetBool(a[0].t == T_ARRAY); }
void FnIsObject(Session&, Args a, int, Value& out) { out.SetBool(a[0].t == T_OBJECT); }

// An object's is its default value's; without a default member (and Nothing) vbObject.
void FnVarType(Session& s, Args a, int, Value& out) {
  if (HasDefaultMember(a[0])) s.ObjectValue(a[0]);
  if (a[0].t == T_OBJECT) return out.SetInt(T_INTEGER, 9);
  static const int32_t kCodes[] = {0, 1, 11, 17, 2, 3, 4, 5, 6, 7, 10, 0, 8, 8204};
  static_assert(std::size(kCodes) == T_ARRAY + 1, "one code for each type but objects");
  out.SetInt(T_INTEGER, kCodes[a[0].t]);
}

void FnTypeName(Session& s, Args a, int, Value& out) {
  if (a[0].t == T_OBJECT) return SetText(s, out, a[0].o ? std::string_view(a[0].o->cls->name) : "Nothing");
  static const char* const kNames[] = {"Empty",  "Null",     "Boolean", "Byte",  "Integer", "Long",  "Single",
                                       "Double", "Currency", "Date",    "Error", "Empty",   "String", "Variant()"};
  static_assert(std::size(kNames) == T_ARRAY + 1, "one name for each type but objects");
  SetText(s, out, kNames[a[0].t]);
}

// ---- arrays --------------------------------------------------------------------------------------------------

void Bound(Args a, int n, Value& out, bool upper) {
  if (a[0].t != T_ARRAY) Fail(msg::kTypeMismatch);
  const Arr* arr = a[0].a;
  const int32_t dim = LongArg(a, n, 1, 1);
  if (dim < 1 || static_cast<size_t>(dim) > arr->ub.size()) Fail(msg::kSubscript);
  out.SetInt(T_LONG, upper ? arr->ub[static_cast<size_t>(dim) - 1] : 0);
}
void FnUBound(Session&, Args a, int n, Value& out) { Bound(a, n, out, true); }
void FnLBound(Session&, Args a, int n, Value& out) { Bound(a, n, out, false); }

void FnArray(Session&, Args a, int n, Value& out) {
  Arr* arr = NewArr({n - 1});
  for (int k = 0; k < n; ++k) arr->data[k] = a[k];
  out.SetArr(arr);
}

// Callers charge the search (ChargeSearch) before.
size_t FindText(std::string_view hay, std::string_view needle, size_t from, bool ignoreCase) {
  if (!ignoreCase) return hay.find(needle, from);
  if (needle.size() > hay.size()) return std::string_view::npos;
  for (size_t p = from; p + needle.size() <= hay.size(); ++p)
    if (winplat::EqualsNoCaseCp1252(hay.substr(p, needle.size()), needle)) return p;
  return std::string_view::npos;
}

void FnSplit(Session&, Args a, int n, Value& out) {
  if (IsNull(a[0])) Fail(msg::kInvalidNull);
  std::string b0, b1;
  const std::string_view text = Text(a[0], b0);
  const std::string_view delim = Has(a, n, 1) ? Text(a[1], b1) : std::string_view(" ");
  const int32_t count = LongArg(a, n, 2, -1);
  if (count < -1) Fail(msg::kInvalidCall);
  const bool ignoreCase = TextCompareArg(a, n, 3);
  std::vector<std::string_view> parts;
  ChargeSearch(text, delim);
  if (!text.empty() && count != 0) {
    size_t from = 0;
    for (;;) {
      if (delim.empty() || (count > 0 && static_cast<int32_t>(parts.size()) == count - 1)) {
        parts.push_back(text.substr(from));
        break;
      }
      const size_t at = FindText(text, delim, from, ignoreCase);
      if (at == std::string_view::npos) {
        parts.push_back(text.substr(from));
        break;
      }
      parts.push_back(text.substr(from, at - from));
      if (parts.size() >= kMaxArrayElements) Fail(msg::kOutOfMemory);
      from = at + delim.size();
    }
  }
  Arr* arr = NewArr({static_cast<int32_t>(parts.size()) - 1});
  for (size_t k = 0; k < parts.size(); ++k) arr->data[k].SetStr(parts[k]);
  out.SetArr(arr);
}

void FnJoin(Session& s, Args a, int n, Value& out) {
  if (a[0].t != T_ARRAY) Fail(msg::kTypeMismatch);
  const Arr* arr = a[0].a;
  if (arr->ub.size() != 1) Fail(msg::kTypeMismatch);
  std::string b1;
  const std::string_view delim = Has(a, n, 1) ? Text(a[1], b1) : std::string_view(" ");
  std::string text;
  for (size_t k = 0; k < arr->data.size(); ++k) {
    if (k) text += delim;
    if (arr->data[k].t != T_NULL) AppendText(text, arr->data[k]);
    if (text.size() > kMaxStringLength) Fail(msg::kOutOfMemory);
  }
  SetText(s, out, text);
}

// Filter(texts, value[, include[, compare]]): the texts that hold value (or, include False, do not).
void FnFilter(Session&, Args a, int n, Value& out) {
  if (a[0].t != T_ARRAY || a[0].a->ub.size() != 1) Fail(msg::kTypeMismatch);
  if (IsNull(a[1])) Fail(msg::kInvalidNull);
  const bool include = !Has(a, n, 2) || ToBool(a[2]);
  const bool ignoreCase = TextCompareArg(a, n, 3);
  std::string b1, be;
  const std::string_view value = Text(a[1], b1);
  const Arr* arr = a[0].a;
  std::vector<Value> kept;
  for (const Value& e : arr->data) {
    const std::string_view text = Text(e, be);
    ChargeSearch(text, value);
    if ((FindText(text, value, 0, ignoreCase) != std::string_view::npos) == include)
      kept.push_back(Value::String(text));
  }
  Arr* result = NewArr({static_cast<int32_t>(kept.size()) - 1});
  for (size_t k = 0; k < kept.size(); ++k) result->data[k] = std::move(kept[k]);
  out.SetArr(result);
}

// ---- strings -------------------------------------------------------------------------------------------------
// Null passes through the functions of a text (Len, Left, Mid, Trim, UCase, InStr, StrComp...) but not
// through their counts and positions, nor through InStrRev, Replace, StrReverse, Split and Escape.
// LenB, LeftB, RightB, MidB and InStrB count the bytes of the language's two-byte characters (a text here
// holds one byte a character): two bytes are a character, an odd byte is a half one and left out.

void FnLen(Session&, Args a, int, Value& out) {
  if (IsNull(a[0])) return out.SetNull();
  std::string buf;
  out.SetInt(T_LONG, static_cast<int32_t>(Text(a[0], buf).size()));
}

void FnLenB(Session& s, Args a, int n, Value& out) {
  FnLen(s, a, n, out);
  if (out.t == T_LONG) out.i *= 2;
}

void LeftRight(Session& s, Args a, Value& out, bool right, bool bytes) {
  int32_t count = ToLong(a[1]);
  if (count < 0) Fail(msg::kInvalidCall);
  if (IsNull(a[0])) return out.SetNull();
  if (bytes) count /= 2;
  std::string buf;
  const std::string_view t = Text(a[0], buf);
  const size_t c = std::min(t.size(), static_cast<size_t>(count));
  SetText(s, out, right ? t.substr(t.size() - c) : t.substr(0, c));
}
void FnLeft(Session& s, Args a, int, Value& out) { LeftRight(s, a, out, false, false); }
void FnRight(Session& s, Args a, int, Value& out) { LeftRight(s, a, out, true, false); }
void FnLeftB(Session& s, Args a, int, Value& out) { LeftRight(s, a, out, false, true); }
void FnRightB(Session& s, Args a, int, Value& out) { LeftRight(s, a, out, true, true); }

// Start and length are converted before either is checked: Mid("ab", 0, Null) is "invalid use of Null".
void MidOf(Session& s, Args a, int n, Value& out, bool bytes) {
  int32_t start = ToLong(a[1]);
  int32_t count = Has(a, n, 2) ? ToLong(a[2]) : -1;
  if (start < 1 || (Has(a, n, 2) && count < 0)) Fail(msg::kInvalidCall);
  if (IsNull(a[0])) return out.SetNull();
  if (bytes) {
    start = start / 2 + 1;
    if (count > 0) count /= 2;
  }
  std::string buf;
  const std::string_view t = Text(a[0], buf);
  if (static_cast<size_t>(start) > t.size()) return SetText(s, out, "");
  SetText(s, out, t.substr(static_cast<size_t>(start) - 1, count < 0 ? std::string_view::npos : static_cast<size_t>(count)));
}
void FnMid(Session& s, Args a, int n, Value& out) { MidOf(s, a, n, out, false); }
void FnMidB(Session& s, Args a, int n, Value& out) { MidOf(s, a, n, out, true); }

void FnInStr(Session&, Args a, int n, Value& out) {
  int32_t start = 1;
  int k = 0;
  if (n >= 3) {
    start = ToLong(a[0]);
    if (start < 1) Fail(msg::kInvalidCall);
    k = 1;
  }
  const bool ignoreCase = n == 4 && TextCompareArg(a, n, 3);
  if (IsNull(a[k]) || IsNull(a[k + 1])) return out.SetNull();
  std::string b1, b2;
  const std::string_view hay = Text(a[k], b1);
  const std::string_view needle = Text(a[k + 1], b2);
  if (hay.empty() || static_cast<size_t>(start) > hay.size()) return out.SetInt(T_LONG, 0);
  if (needle.empty()) return out.SetInt(T_LONG, start);
  ChargeSearch(hay.substr(static_cast<size_t>(start) - 1), needle);
  const size_t at = FindText(hay, needle, static_cast<size_t>(start) - 1, ignoreCase);
  out.SetInt(T_LONG, at == std::string_view::npos ? 0 : static_cast<int32_t>(at) + 1);
}

void FnInStrB(Session& s, Args a, int n, Value& out) {
  if (n >= 3 && !IsNull(a[0])) {
    const int32_t start = ToLong(a[0]);
    if (start < 1) Fail(msg::kInvalidCall);
    a[0] = Value::Long(start / 2 + 1);
  }
  FnInStr(s, a, n, out);
  if (out.t == T_LONG && out.i > 0) out.i = 2 * out.i - 1;
}

void FnInStrRev(Session&, Args a, int n, Value& out) {
  int32_t start = LongArg(a, n, 2, -1);
  if (start == 0 || start < -1) Fail(msg::kInvalidCall);
  const bool ignoreCase = TextCompareArg(a, n, 3);
  if (IsNull(a[0]) || IsNull(a[1])) Fail(msg::kInvalidNull);
  std::string b1, b2;
  const std::string_view hay = Text(a[0], b1);
  const std::string_view needle = Text(a[1], b2);
  if (start == -1) start = static_cast<int32_t>(hay.size());
  if (hay.empty() || static_cast<size_t>(start) > hay.size()) return out.SetInt(T_LONG, 0);
  if (needle.empty()) return out.SetInt(T_LONG, start);
  const std::string_view scope = hay.substr(0, static_cast<size_t>(start));
  if (needle.size() > scope.size()) return out.SetInt(T_LONG, 0);
  ChargeSearch(scope, needle);
  for (size_t p = scope.size() - needle.size() + 1; p-- > 0;) {
    const std::string_view part = scope.substr(p, needle.size());
    if (ignoreCase ? winplat::EqualsNoCaseCp1252(part, needle) : part == needle)
      return out.SetInt(T_LONG, static_cast<int32_t>(p) + 1);
  }
  out.SetInt(T_LONG, 0);
}

void ChangeCase(Session& s, const Value& v, Value& out, bool upper) {
  if (IsNull(v)) return out.SetNull();
  std::string buf;
  std::string t(Text(v, buf));
  for (char& c : t) c = upper ? winplat::ToUpperCp1252(c) : winplat::ToLowerCp1252(c);
  SetText(s, out, t);
}
void FnUCase(Session& s, Args a, int, Value& out) { ChangeCase(s, a[0], out, true); }
void FnLCase(Session& s, Args a, int, Value& out) { ChangeCase(s, a[0], out, false); }

void TrimSides(Session& s, const Value& v, Value& out, bool left, bool right) {
  if (IsNull(v)) return out.SetNull();
  std::string buf;
  std::string_view t = Text(v, buf);
  while (left && !t.empty() && t.front() == ' ') t.remove_prefix(1);
  while (right && !t.empty() && t.back() == ' ') t.remove_suffix(1);
  SetText(s, out, t);
}
void FnTrim(Session& s, Args a, int, Value& out) { TrimSides(s, a[0], out, true, true); }
void FnLTrim(Session& s, Args a, int, Value& out) { TrimSides(s, a[0], out, true, false); }
void FnRTrim(Session& s, Args a, int, Value& out) { TrimSides(s, a[0], out, false, true); }

void FnReplace(Session& s, Args a, int n, Value& out) {
  if (IsNull(a[0]) || IsNull(a[1]) || IsNull(a[2])) Fail(msg::kInvalidNull);
  const int32_t start = LongArg(a, n, 3, 1);
  const int32_t count = LongArg(a, n, 4, -1);
  if (start < 1 || count < -1) Fail(msg::kInvalidCall);
  const bool ignoreCase = TextCompareArg(a, n, 5);
  std::string b0, b1, b2;
  const std::string_view all = Text(a[0], b0);
  const std::string_view find = Text(a[1], b1);
  const std::string_view with = Text(a[2], b2);
  if (static_cast<size_t>(start) > all.size()) return SetText(s, out, "");
  const std::string_view text = all.substr(static_cast<size_t>(start) - 1);
  ChargeSearch(text, find);
  std::string result;
  size_t from = 0;
  int32_t done = 0;
  while (!find.empty() && (count < 0 || done < count)) {
    const size_t at = FindText(text, find, from, ignoreCase);
    if (at == std::string_view::npos) break;
    result.append(text.substr(from, at - from));
    result.append(with);
    if (result.size() > kMaxStringLength) Fail(msg::kOutOfMemory);
    from = at + find.size();
    ++done;
  }
  result.append(text.substr(from));
  if (result.size() > kMaxStringLength) Fail(msg::kOutOfMemory);
  SetText(s, out, result);
}

void FnSpace(Session& s, Args a, int, Value& out) {
  const int32_t count = ToLong(a[0]);
  if (count < 0) Fail(msg::kInvalidCall);
  if (static_cast<size_t>(count) > kMaxStringLength) Fail(msg::kOutOfMemory);
  SetText(s, out, std::string(static_cast<size_t>(count), ' '));
}

void FnString(Session& s, Args a, int, Value& out) {
  const int32_t count = ToLong(a[0]);
  if (count < 0) Fail(msg::kInvalidCall);
  if (IsNull(a[1])) return out.SetNull();
  char ch;
  if (a[1].t == T_STRING) {
    if (a[1].StrView().empty()) Fail(msg::kInvalidCall);
    ch = a[1].StrView()[0];
  } else {
    ch = static_cast<char>(ToLong(a[1]) & 0xFF);
  }
  if (static_cast<size_t>(count) > kMaxStringLength) Fail(msg::kOutOfMemory);
  SetText(s, out, std::string(static_cast<size_t>(count), ch));
}

void FnStrReverse(Session& s, Args a, int, Value& out) {
  if (IsNull(a[0])) Fail(msg::kInvalidNull);
  std::string buf;
  std::string t(Text(a[0], buf));
  std::reverse(t.begin(), t.end());
  SetText(s, out, t);
}

void FnChr(Session& s, Args a, int, Value& out) {
  const int32_t code = ToLong(a[0]);
  if (code < 0 || code > 255) Fail(msg::kInvalidCall);
  const char c = static_cast<char>(code);
  SetText(s, out, std::string_view(&c, 1));
}

void FnChrW(Session& s, Args a, int, Value& out) {
  const int32_t code = ToLong(a[0]);
  if (code < -32768 || code > 65535) Fail(msg::kInvalidCall);
  const int byte = code < 0 ? -1 : winplat::Cp1252ByteOf(static_cast<uint32_t>(code));
  const char c = byte < 0 ? '?' : static_cast<char>(byte);
  SetText(s, out, std::string_view(&c, 1));
}

void FnAsc(Session&, Args a, int, Value& out) {
  if (IsNull(a[0])) Fail(msg::kInvalidNull);
  std::string buf;
  const std::string_view t = Text(a[0], buf);
  if (t.empty()) Fail(msg::kInvalidCall);
  out.SetInt(T_INTEGER, static_cast<unsigned char>(t[0]));
}

// The low byte of the character's two.
void FnAscB(Session&, Args a, int, Value& out) {
  if (IsNull(a[0])) Fail(msg::kInvalidNull);
  std::string buf;
  const std::string_view t = Text(a[0], buf);
  if (t.empty()) Fail(msg::kInvalidCall);
  out.SetInt(T_INTEGER, static_cast<int32_t>(winplat::Cp1252CodePoint(static_cast<unsigned char>(t[0])) & 0xFF));
}

void FnAscW(Session&, Args a, int, Value& out) {
  if (IsNull(a[0])) Fail(msg::kInvalidNull);
  std::string buf;
  const std::string_view t = Text(a[0], buf);
  if (t.empty()) Fail(msg::kInvalidCall);
  out.SetInt(T_LONG, static_cast<int32_t>(winplat::Cp1252CodePoint(static_cast<unsigned char>(t[0]))));
}

void FnStrComp(Session&, Args a, int n, Value& out) {
  const bool ignoreCase = TextCompareArg(a, n, 2);
  if (IsNull(a[0]) || IsNull(a[1])) return out.SetNull();
  std::string b1, b2;
  out.SetInt(T_INTEGER, CompareText(Text(a[0], b1), Text(a[1], b2), ignoreCase));
}

// Escape: every character but the letters, digits and @*_+-./ as %XX (below 256) or %uXXXX.
void FnEscape(Session& s, Args a, int, Value& out) {
  if (IsNull(a[0])) Fail(msg::kInvalidNull);
  std::string buf;
  const std::string_view t = Text(a[0], buf);
  static const char kHex[] = "0123456789ABCDEF";
  std::string r;
  for (const char c : t) {
    const unsigned char b = static_cast<unsigned char>(c);
    if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || (c != '\0' && std::strchr("@*_+-./", c))) {
      r += c;
      continue;
    }
    const uint32_t cp = winplat::Cp1252CodePoint(b);
    if (cp < 256) {
      r += '%';
      r += kHex[cp >> 4];
      r += kHex[cp & 15];
    } else {
      r += "%u";
      for (int shift = 12; shift >= 0; shift -= 4) r += kHex[(cp >> shift) & 15];
    }
  }
  if (r.size() > kMaxStringLength) Fail(msg::kOutOfMemory);
  SetText(s, out, r);
}

// Unescape: %XX and %uXXXX back to their characters ("?" for one code page 1252 lacks); others stay.
void FnUnescape(Session& s, Args a, int, Value& out) {
  if (IsNull(a[0])) Fail(msg::kInvalidNull);
  std::string buf;
  const std::string_view t = Text(a[0], buf);
  auto hex = [&](size_t at, size_t count, uint32_t& v) {
    if (at + count > t.size()) return false;
    v = 0;
    for (size_t k = at; k < at + count; ++k) {
      const char c = t[k];
      const int d = c >= '0' && c <= '9' ? c - '0' : (c | 0x20) >= 'a' && (c | 0x20) <= 'f' ? (c | 0x20) - 'a' + 10 : -1;
      if (d < 0) return false;
      v = v * 16 + static_cast<uint32_t>(d);
    }
    return true;
  };
  std::string r;
  for (size_t p = 0; p < t.size();) {
    uint32_t cp = 0;
    if (t[p] == '%' && p + 1 < t.size() && t[p + 1] == 'u' && hex(p + 2, 4, cp)) {
      p += 6;
    } else if (t[p] == '%' && hex(p + 1, 2, cp)) {
      p += 3;
    } else {
      r += t[p++];
      continue;
    }
    const int byte = cp < 256 && (cp < 0x80 || cp > 0x9F) ? static_cast<int>(cp) : winplat::Cp1252ByteOf(cp);
    r += byte < 0 ? '?' : static_cast<char>(byte);
  }
  SetText(s, out, r);
}

// ---- colours, engine, locale -----------------------------------------------------------------------------

// RGB: each part rounded, above 255 taken as 255.
void FnRGB(Session&, Args a, int, Value& out) {
  int32_t rgb = 0;
  for (int k = 2; k >= 0; --k) {
    const int32_t part = ToLong(a[k]);
    if (part < 0) Fail(msg::kInvalidCall);
    rgb = rgb * 256 + std::min(part, 255);
  }
  out.SetInt(T_LONG, rgb);
}

void FnScriptEngine(Session& s, Args, int, Value& out) { SetText(s, out, "VBScript"); }
void FnScriptEngineMajorVersion(Session&, Args, int, Value& out) { out.SetInt(T_LONG, 5); }
void FnScriptEngineMinorVersion(Session&, Args, int, Value& out) { out.SetInt(T_LONG, 8); }
void FnScriptEngineBuildVersion(Session&, Args, int, Value& out) { out.SetInt(T_LONG, 16384); }

// The locale is remembered and read back; formats stay the system's whatever it is.
void FnGetLocale(Session& s, Args, int, Value& out) { out.SetInt(T_LONG, s.locale); }
void FnSetLocale(Session& s, Args a, int n, Value& out) {
  out.SetInt(T_LONG, s.locale);
  if (!Has(a, n, 0)) return;
  int32_t lcid = 0;
  if (a[0].t == T_STRING) {
    static const struct {
      const char* tag;
      int32_t lcid;
    } kTags[] = {{"de", 1031}, {"de-de", 1031}, {"de-at", 3079}, {"de-ch", 2055}, {"en", 1033}, {"en-us", 1033},
                 {"en-gb", 2057}, {"fr", 1036}, {"fr-fr", 1036}, {"it", 1040}, {"it-it", 1040}};
    for (const auto& k : kTags)
      if (winplat::EqualsNoCaseCp1252(a[0].StrView(), k.tag)) lcid = k.lcid;
    if (lcid == 0) Fail(msg::kInvalidCall);
  } else {
    lcid = ToLong(a[0]);
    if (lcid < 0 || lcid > 0xFFFF) Fail(msg::kInvalidCall);
    if (lcid == 0) lcid = 1031;
  }
  s.locale = lcid;
}

// ---- host --------------------------------------------------------------------------------------------------

void FnMsgBox(Session& s, Args a, int n, Value& out) {
  s.Charge(1000);
  std::string b0, b2;
  const std::string prompt(IsNull(a[0]) ? std::string_view() : Text(a[0], b0));
  const int32_t buttons = LongArg(a, n, 1, 0);
  const std::string title(Has(a, n, 2) && !IsNull(a[2]) ? Text(a[2], b2) : std::string_view("VBScript"));
  out.SetInt(T_INTEGER, winplat::ShowMessageBox(nullptr, prompt.c_str(), title.c_str(), static_cast<UINT>(buttons)));
}

void FnSetStrResult(Session& s, Args a, int, Value& out) {
  std::string buf;
  s.strResult = IsNull(a[0]) ? std::string() : std::string(Text(a[0], buf));
  out.Clear();
}

void FnNothing(Session&, Args, int, Value& out) { out.Clear(); }

#define FORBIDDEN(fn, label) \
  void fn(Session&, Args, int, Value&) { FailName(msg::kNotAllowed, label); }
FORBIDDEN(FnCreateObject, "CreateObject")
FORBIDDEN(FnGetObject, "GetObject")
FORBIDDEN(FnEval, "Eval")
FORBIDDEN(FnExecute, "Execute")
FORBIDDEN(FnExecuteGlobal, "ExecuteGlobal")
FORBIDDEN(FnGetRef, "GetRef")
FORBIDDEN(FnInputBox, "InputBox")
FORBIDDEN(FnLoadPicture, "LoadPicture")
#undef FORBIDDEN

const Builtin kBuiltins[] = {
    {"Abs", 1, 1, FnAbs},
    {"Array", 0, -1, FnArray},
    {"Asc", 1, 1, FnAsc},
    {"AscB", 1, 1, FnAscB},
    {"AscW", 1, 1, FnAscW},
    {"Atn", 1, 1, FnAtn},
    {"CBool", 1, 1, FnCBool},
    {"CByte", 1, 1, FnCByte},
    {"CCur", 1, 1, FnCCur},
    {"CDate", 1, 1, FnCDate},
    {"CDbl", 1, 1, FnCDbl},
    {"Chr", 1, 1, FnChr},
    {"ChrB", 1, 1, FnChr},
    {"ChrW", 1, 1, FnChrW},
    {"CInt", 1, 1, FnCInt},
    {"CLng", 1, 1, FnCLng},
    {"Cos", 1, 1, FnCos},
    {"CreateObject", 0, -1, FnCreateObject},
    {"CSng", 1, 1, FnCSng},
    {"CStr", 1, 1, FnCStr},
    {"Date", 0, 0, FnDate},
    {"DateAdd", 3, 3, FnDateAdd},
    {"DateDiff", 3, 5, FnDateDiff},
    {"DatePart", 2, 4, FnDatePart},
    {"DateSerial", 3, 3, FnDateSerial},
    {"DateValue", 1, 1, FnDateValue},
    {"Day", 1, 1, FnDay},
    {"Err", 0, 0, FnErrNumber},
    {"Err.Clear", 0, 0, FnErrClear},
    {"Err.Description", 0, 0, FnErrDescription},
    {"Err.Description=", 1, 1, FnErrLetDescription},
    {"Err.HelpContext", 0, 0, FnErrHelpContext},
    {"Err.HelpContext=", 1, 1, FnErrLetHelpContext},
    {"Err.HelpFile", 0, 0, FnErrHelpFile},
    {"Err.HelpFile=", 1, 1, FnErrLetHelpFile},
    {"Err.Number", 0, 0, FnErrNumber},
    {"Err.Number=", 1, 1, FnErrLetNumber},
    {"Err.Raise", 1, 5, FnErrRaise},
    {"Err.Source", 0, 0, FnErrSource},
    {"Err.Source=", 1, 1, FnErrLetSource},
    {"Escape", 1, 1, FnEscape},
    {"Eval", 0, -1, FnEval},
    {"Execute", 0, -1, FnExecute},
    {"ExecuteGlobal", 0, -1, FnExecuteGlobal},
    {"Exp", 1, 1, FnExp},
    {"Filter", 2, 4, FnFilter},
    {"Fix", 1, 1, FnFix},
    {"FormatCurrency", 1, 5, FnFormatCurrency},
    {"FormatDateTime", 1, 2, FnFormatDateTime},
    {"FormatNumber", 1, 5, FnFormatNumber},
    {"FormatPercent", 1, 5, FnFormatPercent},
    {"GetLocale", 0, 0, FnGetLocale},
    {"GetObject", 0, -1, FnGetObject},
    {"GetRef", 0, -1, FnGetRef},
    {"Hex", 1, 1, FnHex},
    {"Hour", 1, 1, FnHour},
    {"InputBox", 0, -1, FnInputBox},
    {"InStr", 2, 4, FnInStr},
    {"InStrB", 2, 4, FnInStrB},
    {"InStrRev", 2, 4, FnInStrRev},
    {"Int", 1, 1, FnInt},
    {"IsArray", 1, 1, FnIsArray},
    {"IsDate", 1, 1, FnIsDate},
    {"IsEmpty", 1, 1, FnIsEmpty},
    {"IsNull", 1, 1, FnIsNull},
    {"IsNumeric", 1, 1, FnIsNumeric},
    {"IsObject", 1, 1, FnIsObject},
    {"Join", 1, 2, FnJoin},
    {"LBound", 1, 2, FnLBound},
    {"LCase", 1, 1, FnLCase},
    {"Left", 2, 2, FnLeft},
    {"LeftB", 2, 2, FnLeftB},
    {"Len", 1, 1, FnLen},
    {"LenB", 1, 1, FnLenB},
    {"LoadPicture", 0, -1, FnLoadPicture},
    {"Log", 1, 1, FnLog},
    {"LTrim", 1, 1, FnLTrim},
    {"Mid", 2, 3, FnMid},
    {"MidB", 2, 3, FnMidB},
    {"Minute", 1, 1, FnMinute},
    {"Month", 1, 1, FnMonth},
    {"MonthName", 1, 2, FnMonthName},
    {"MsgBox", 1, 5, FnMsgBox},
    {"Now", 0, 0, FnNow},
    {"Oct", 1, 1, FnOct},
    {"Randomize", 0, 1, FnRandomize},
    {"Replace", 3, 6, FnReplace},
    {"RGB", 3, 3, FnRGB},
    {"Right", 2, 2, FnRight},
    {"RightB", 2, 2, FnRightB},
    {"Rnd", 0, 1, FnRnd},
    {"Round", 1, 2, FnRound},
    {"RTrim", 1, 1, FnRTrim},
    {"ScriptEngine", 0, 0, FnScriptEngine},
    {"ScriptEngineBuildVersion", 0, 0, FnScriptEngineBuildVersion},
    {"ScriptEngineMajorVersion", 0, 0, FnScriptEngineMajorVersion},
    {"ScriptEngineMinorVersion", 0, 0, FnScriptEngineMinorVersion},
    {"Second", 1, 1, FnSecond},
    {"SetLocale", 0, 1, FnSetLocale},
    {"SetStrResult", 1, 1, FnSetStrResult},
    {"Sgn", 1, 1, FnSgn},
    {"Sin", 1, 1, FnSin},
    {"Space", 1, 1, FnSpace},
    {"Split", 1, 4, FnSplit},
    {"Sqr", 1, 1, FnSqr},
    {"Stop", 0, 0, FnNothing},
    {"StrComp", 2, 3, FnStrComp},
    {"String", 2, 2, FnString},
    {"StrReverse", 1, 1, FnStrReverse},
    {"Tan", 1, 1, FnTan},
    {"Time", 0, 0, FnTime},
    {"Timer", 0, 0, FnTimer},
    {"TimeSerial", 3, 3, FnTimeSerial},
    {"TimeValue", 1, 1, FnTimeValue},
    {"Trim", 1, 1, FnTrim},
    {"TypeName", 1, 1, FnTypeName},
    {"UBound", 1, 2, FnUBound},
    {"UCase", 1, 1, FnUCase},
    {"Unescape", 1, 1, FnUnescape},
    {"VarType", 1, 1, FnVarType},
    {"Weekday", 1, 2, FnWeekday},
    {"WeekdayName", 1, 3, FnWeekdayName},
    {"Year", 1, 1, FnYear},
};

std::unordered_map<std::string, Value> MakeConstants() {
  std::unordered_map<std::string, Value> t;
  auto num = [&](const char* name, int32_t v) { t.emplace(FoldName(name), Value::Int(v)); };
  auto text = [&](const char* name, std::string_view v) { t.emplace(FoldName(name), Value::String(v)); };
  text("vbCr", "\r");
  text("vbLf", "\n");
  text("vbCrLf", "\r\n");
  text("vbNewLine", "\r\n");
  text("vbTab", "\t");
  text("vbNullChar", std::string_view("\0", 1));
  text("vbNullString", "");
  text("vbBack", "\b");
  text("vbFormFeed", "\f");
  text("vbVerticalTab", "\v");
  num("vbTrue", -1);
  num("vbFalse", 0);
  num("vbUseDefault", -2);
  num("vbBinaryCompare", 0);
  num("vbTextCompare", 1);
  num("vbDatabaseCompare", 2);
  num("vbOKOnly", 0);
  num("vbOKCancel", 1);
  num("vbAbortRetryIgnore", 2);
  num("vbYesNoCancel", 3);
  num("vbYesNo", 4);
  num("vbRetryCancel", 5);
  num("vbCritical", 16);
  num("vbQuestion", 32);
  num("vbExclamation", 48);
  num("vbInformation", 64);
  num("vbDefaultButton1", 0);
  num("vbDefaultButton2", 256);
  num("vbDefaultButton3", 512);
  num("vbDefaultButton4", 768);
  num("vbApplicationModal", 0);
  num("vbSystemModal", 4096);
  num("vbMsgBoxHelpButton", 16384);
  num("vbMsgBoxSetForeground", 65536);
  num("vbMsgBoxRight", 524288);
  num("vbMsgBoxRtlReading", 1048576);
  num("vbOK", 1);
  num("vbCancel", 2);
  num("vbAbort", 3);
  num("vbRetry", 4);
  num("vbIgnore", 5);
  num("vbYes", 6);
  num("vbNo", 7);
  num("vbEmpty", 0);
  num("vbNull", 1);
  num("vbInteger", 2);
  num("vbLong", 3);
  num("vbSingle", 4);
  num("vbDouble", 5);
  num("vbCurrency", 6);
  num("vbDate", 7);
  num("vbString", 8);
  num("vbObject", 9);
  num("vbError", 10);
  num("vbBoolean", 11);
  num("vbVariant", 12);
  num("vbDataObject", 13);
  num("vbDecimal", 14);
  num("vbByte", 17);
  num("vbArray", 8192);
  num("vbUseSystemDayOfWeek", 0);
  num("vbSunday", 1);
  num("vbMonday", 2);
  num("vbTuesday", 3);
  num("vbWednesday", 4);
  num("vbThursday", 5);
  num("vbFriday", 6);
  num("vbSaturday", 7);
  num("vbUseSystem", 0);
  num("vbFirstJan1", 1);
  num("vbFirstFourDays", 2);
  num("vbFirstFullWeek", 3);
  num("vbGeneralDate", 0);
  num("vbLongDate", 1);
  num("vbShortDate", 2);
  num("vbLongTime", 3);
  num("vbShortTime", 4);
  num("vbBlack", 0x000000);
  num("vbRed", 0x0000FF);
  num("vbGreen", 0x00FF00);
  num("vbYellow", 0x00FFFF);
  num("vbBlue", 0xFF0000);
  num("vbMagenta", 0xFF00FF);
  num("vbCyan", 0xFFFF00);
  num("vbWhite", 0xFFFFFF);
  t.emplace(FoldName("vbObjectError"), Value::Long(-2147221504));
  return t;
}

const std::unordered_map<std::string, int>& BuiltinTable() {
  static const std::unordered_map<std::string, int> table = [] {
    std::unordered_map<std::string, int> t;
    for (size_t k = 0; k < sizeof kBuiltins / sizeof kBuiltins[0]; ++k)
      t.emplace(FoldName(kBuiltins[k].name), static_cast<int>(k));
    return t;
  }();
  return table;
}

}  // namespace

const Builtin* FindBuiltin(std::string_view foldedName) {
  const auto& table = BuiltinTable();
  const auto it = table.find(std::string(foldedName));
  return it == table.end() ? nullptr : &kBuiltins[it->second];
}

int BuiltinIndex(const Builtin* b) { return static_cast<int>(b - kBuiltins); }

BuiltinKind KindOf(const Builtin* b) {
  if (b->fn == FnRandomize) return BuiltinKind::Sub;
  for (BuiltinFn f : {FnCBool, FnCByte, FnCCur, FnCDate, FnCDbl, FnCInt, FnCLng, FnCSng, FnCStr})
    if (b->fn == f) return BuiltinKind::Conversion;
  return BuiltinKind::Function;
}

const Builtin& BuiltinAt(int index) { return kBuiltins[index]; }

const Value* FindBuiltinConstant(std::string_view foldedName) {
  static const std::unordered_map<std::string, Value> table = MakeConstants();
  const auto it = table.find(std::string(foldedName));
  return it == table.end() ? nullptr : &it->second;
}

}  // namespace qxscript
