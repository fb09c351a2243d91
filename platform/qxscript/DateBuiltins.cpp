// Built-ins of dates and times. Dates are Doubles of days since 30.12.1899 (the time is the fraction, also
// of a negative day); texts follow the system's German format ("17.03.2024 14:05:09", "Sonntag, 17. März
// 2024"); where a function takes vbUseSystem, the system's week begins on Monday and its first week of the
// year is the first with four days.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/qxscript/detail/BuiltinFamilies.h"
#include "platform/qxscript/detail/Convert.h"
#include "platform/qxscript/detail/Errors.h"
#include "platform/qxscript/detail/Session.h"
#include "platform/win/codepage.h"
#include "platform/win/timeapi.h"

namespace qxscript::builtins {

namespace {

using Args = Value*;

// Stand in for 0 (vbUseSystem) in FirstDayArg and FirstWeekArg.
constexpr int kSystemFirstDayOfWeek = 2;   // Monday
constexpr int kSystemFirstWeekOfYear = 2;  // vbFirstFourDays
constexpr double kFirstDate = -657434;     // 01.01.0100
constexpr double kLastDate = 2958465;      // 31.12.9999

// Indexed by month - 1; the day tables below by WeekdayOfDay - 1.
const char* const kMonthNames[] = {"Januar", "Februar", "März",      "April",   "Mai",      "Juni",
                                   "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
const char* const kMonthShortNames[] = {"Jan", "Feb", "Mrz", "Apr", "Mai", "Jun",
                                        "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};
const char* const kDayNames[] = {"Sonntag",    "Montag",  "Dienstag", "Mittwoch",
                                 "Donnerstag", "Freitag", "Samstag"};  // from Sunday
const char* const kDayShortNames[] = {"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"};

// "dd.mm.yyyy", "dd.mm.yyyy hh:mm[:ss]" or "hh:mm[:ss]".
bool ParseDateText(std::string_view text, double& serial) {
  // Reads at most five digits into v, advancing p; false when no digit is at p.
  auto number = [&](size_t& p, int& v) {
    const size_t start = p;
    v = 0;
    while (p < text.size() && text[p] >= '0' && text[p] <= '9' && p - start < 5) v = v * 10 + (text[p++] - '0');
    return p > start;
  };
  size_t p = 0;
  while (p < text.size() && text[p] == ' ') ++p;
  double date = 0, time = 0;
  int x = 0, y = 0, z = 0;
  const size_t start = p;
  bool haveDate = false;
  // A number followed by '.' starts a date; otherwise p goes back and the whole text must be a
  // time.
  if (number(p, x) && p < text.size() && text[p] == '.') {
    ++p;
    if (!number(p, y) || p >= text.size() || text[p] != '.') return false;
    ++p;
    if (!number(p, z)) return false;
    // Only the ranges are checked; the year is taken as written and day 31 passes in any month.
    if (y < 1 || y > 12 || x < 1 || x > 31) return false;
    date = DateSerialOf(z, y, x);
    haveDate = true;
    while (p < text.size() && text[p] == ' ') ++p;
  } else {
    p = start;
  }
  if (p < text.size()) {
    int h = 0, m = 0, sec = 0;
    if (!number(p, h) || p >= text.size() || text[p] != ':') return false;
    ++p;
    if (!number(p, m)) return false;
    if (p < text.size() && text[p] == ':') {
      ++p;
      if (!number(p, sec)) return false;
    }
    while (p < text.size() && text[p] == ' ') ++p;
    // Anything but spaces after the time makes the text no date; seconds are optional, so "14:05"
    // is 14:05:00.
    if (p != text.size() || h > 23 || m > 59 || sec > 59) return false;
    time = (h * 3600 + m * 60 + sec) / 86400.0;
  } else if (!haveDate) {
    return false;
  }
  // On negative days the time counts away from zero, so "29.12.1899 06:00" is -1.25, not -0.75.
  serial = date + (date < 0 ? -time : time);
  return true;
}

double DateArg(const Value& v) {
  if (v.t == T_STRING) {
    double d = 0;
    if (ParseDateText(v.StrView(), d)) return d;
  }
  return ToDouble(v);
}

// A date as its calendar day (days since 30.12.1899) and the seconds of that day.
struct DayTime {
  int64_t day;
  int64_t secs;
};

// Outside the years 100 to 9999 a number is no date.
DayTime DayTimeOf(double serial) {
  // The open bounds admit the fractions of the first and last day, and the negated test rejects
  // NaN.
  if (!(serial > kFirstDate - 1 && serial < kLastDate + 1)) Fail(msg::kOverflow);
  int y, mo, d, h, mi, sec;
  DateParts(serial, y, mo, d, h, mi, sec);
  // Rebuilding the day from its parts drops the time whatever the sign: -1.25 gives day -1 and
  // 21600 seconds.
  return {static_cast<int64_t>(DateSerialOf(y, mo, d)), h * 3600 + mi * 60 + sec};
}

double SerialOf(int64_t day, int64_t secs) {
  const double time = static_cast<double>(secs) / 86400.0;
  // Inverse of DayTimeOf; leaving 01.01.0100 to 31.12.9999 fails as an invalid call, not an
  // overflow.
  const double serial = day >= 0 ? static_cast<double>(day) + time : static_cast<double>(day) - time;
  if (!(serial >= kFirstDate && serial < kLastDate + 1)) Fail(msg::kInvalidCall);
  return serial;
}

// 1 for Sunday to 7 for Saturday (30.12.1899 was a Saturday).
int WeekdayOfDay(int64_t day) { return static_cast<int>(((day + 6) % 7 + 7) % 7) + 1; }

// The first day of the week as 1 (Sunday) to 7; 0 is the system's. Others are invalid.
int FirstDayArg(Args a, int n, int k, int dflt) {
  const int32_t v = LongArg(a, n, k, dflt);
  // 0 becomes the system's Monday; 1 is Sunday.
  if (v < 0 || v > 7) Fail(msg::kInvalidCall);
  return v == 0 ? kSystemFirstDayOfWeek : v;
}

int FirstWeekArg(Args a, int n, int k) {
  const int32_t v = LongArg(a, n, k, 1);
  // 1 to 3 stand for the week of 1 January, the first week with four days and the first full week.
  if (v < 0 || v > 3) Fail(msg::kInvalidCall);
  return v == 0 ? kSystemFirstWeekOfYear : v;
}

// The day of the week counted from firstDay (1..7).
int WeekdayFrom(int64_t day, int firstDay) { return (WeekdayOfDay(day) - firstDay + 7) % 7 + 1; }

// The first day of week 1 of a year.
int64_t FirstWeekStart(int year, int firstDay, int firstWeek) {
  const int64_t jan1 = static_cast<int64_t>(DateSerialOf(year, 1, 1));
  // 01.01.2021, a Friday, is day 5 of a week from Monday, so into is 4.
  const int into = WeekdayFrom(jan1, firstDay) - 1;  // days of the week before 1 January
  const int64_t start = jan1 - into;
  switch (firstWeek) {
    // With into 4 only three days fall in the new year, so week 1 of 2021 begins 04.01.2021.
    case 2: return 7 - into >= 4 ? start : start + 7;  // the first week with four days
    case 3: return into == 0 ? start : start + 7;      // the first full week
    default: return start;                             // the week of 1 January
  }
}

int WeekOfYear(int64_t day, int year, int firstDay, int firstWeek) {
  int64_t start = FirstWeekStart(year, firstDay, firstWeek);
  // Days before week 1 count in the previous year's weeks: with Monday and four days, 01.01.2021
  // is week 53 counted from 30.12.2019.
  if (day < start) start = FirstWeekStart(year - 1, firstDay, firstWeek);
  // The difference is never negative here, so truncating division is a floor.
  return static_cast<int>((day - start) / 7) + 1;
}

enum Interval { I_YEAR, I_QUARTER, I_MONTH, I_DAYOFYEAR, I_DAY, I_WEEKDAY, I_WEEK, I_HOUR, I_MINUTE, I_SECOND };

Interval IntervalArg(const Value& v) {
  if (IsNull(v)) Fail(msg::kInvalidNull);
  std::string buf;
  const std::string_view text = TextOf(v, buf);
  static const struct {
    const char* name;
    Interval interval;
  } kIntervals[] = {{"yyyy", I_YEAR}, {"q", I_QUARTER},  {"m", I_MONTH}, {"y", I_DAYOFYEAR}, {"d", I_DAY},
                    {"w", I_WEEKDAY}, {"ww", I_WEEK},    {"h", I_HOUR},  {"n", I_MINUTE},    {"s", I_SECOND}};
  // A whole-name, case-insensitive match, so "ww" never matches "w".
  for (const auto& i : kIntervals)
    if (winplat::EqualsNoCaseCp1252(text, i.name)) return i.interval;
  Fail(msg::kInvalidCall);
}

void StoreDate(Value& out, double serial) {
  // The fabs test also rejects NaN and infinities.
  if (!(std::fabs(serial) < kLastDate + 1)) Fail(msg::kOverflow);
  out.SetDouble(T_DATE, serial);
}

double NowSerial() {
  SYSTEMTIME st;
  GetLocalTime(&st);
  // Whole seconds only; the milliseconds that Timer uses are dropped.
  return DateSerialOf(st.wYear, st.wMonth, st.wDay) + (st.wHour * 3600 + st.wMinute * 60 + st.wSecond) / 86400.0;
}

void DateComponent(const Value& v, Value& out, int which) {
  // Null gives Null; parts holds year, month, day, hour, minute and second, selected by which.
  if (IsNull(v)) return out.SetNull();
  int parts[6];
  DateParts(DateArg(v), parts[0], parts[1], parts[2], parts[3], parts[4], parts[5]);
  out.SetInt(T_INTEGER, parts[which]);
}

// Made for 0 to 99: 5 gives "05".
std::string TwoDigits(int v) { return std::string(1, static_cast<char>('0' + v / 10)) + static_cast<char>('0' + v % 10); }

// Whole-number arguments of the time functions: Null is no number.
int64_t WholeArg(const Value& v) {
  // Truncates toward zero, so 1.9 hours adds one; the 1e15 bound keeps DateAdd's products inside
  // int64_t and rejects NaN.
  const double d = std::trunc(ToDouble(v));
  if (!(std::fabs(d) < 1e15)) Fail(msg::kOverflow);
  return static_cast<int64_t>(d);
}

}  // namespace

void FnNow(Session&, Args, int, Value& out) { out.SetDouble(T_DATE, NowSerial()); }
void FnDate(Session&, Args, int, Value& out) { out.SetDouble(T_DATE, std::floor(NowSerial())); }
void FnTime(Session&, Args, int, Value& out) {
  const double now = NowSerial();
  // Only the fraction of today; FnDate keeps the whole day.
  out.SetDouble(T_DATE, now - std::floor(now));
}
void FnTimer(Session&, Args, int, Value& out) {
  SYSTEMTIME st;
  GetLocalTime(&st);
  // Seconds since local midnight including milliseconds, stored as a Single.
  out.SetDouble(T_SINGLE,
                static_cast<float>(st.wHour * 3600 + st.wMinute * 60 + st.wSecond + st.wMilliseconds / 1000.0));
}

void FnCDate(Session&, Args a, int, Value& out) { StoreDate(out, DateArg(a[0])); }

void FnIsDate(Session&, Args a, int, Value& out) {
  double d = 0;
  // Numbers never count as dates here, only Date values and texts ParseDateText accepts.
  out.SetBool(a[0].t == T_DATE || (a[0].t == T_STRING && ParseDateText(a[0].StrView(), d)));
}

void FnYear(Session&, Args a, int, Value& out) { DateComponent(a[0], out, 0); }
void FnMonth(Session&, Args a, int, Value& out) { DateComponent(a[0], out, 1); }
void FnDay(Session&, Args a, int, Value& out) { DateComponent(a[0], out, 2); }
void FnHour(Session&, Args a, int, Value& out) { DateComponent(a[0], out, 3); }
void FnMinute(Session&, Args a, int, Value& out) { DateComponent(a[0], out, 4); }
void FnSecond(Session&, Args a, int, Value& out) { DateComponent(a[0], out, 5); }

// Weekday takes no Null (unlike Year or Day).
void FnWeekday(Session&, Args a, int n, Value& out) {
  // The first-day argument is checked before the Null test, so a bad one fails even with a Null
  // date.
  const int first = FirstDayArg(a, n, 1, 1);
  if (IsNull(a[0])) Fail(msg::kInvalidNull);
  out.SetInt(T_INTEGER, WeekdayFrom(DayTimeOf(DateArg(a[0])).day, first));
}

void FnDateSerial(Session&, Args a, int, Value& out) {
  const int32_t y = ToInteger(a[0]), m = ToInteger(a[1]), d = ToInteger(a[2]);
  // The parts go to DateSerialOf as given, with no range checks here.
  out.SetDouble(T_DATE, DateSerialOf(y, m, d));
}

void FnTimeSerial(Session&, Args a, int, Value& out) {
  const int32_t h = ToInteger(a[0]), m = ToInteger(a[1]), sec = ToInteger(a[2]);
  // No ranges either: TimeSerial(25, 0, 0) gives about 1.0417, past one day.
  out.SetDouble(T_DATE, (h * 3600.0 + m * 60.0 + sec) / 86400.0);
}

void FnDateValue(Session&, Args a, int, Value& out) {
  if (IsNull(a[0])) return out.SetNull();
  // Keeps the calendar day and drops any time.
  out.SetDouble(T_DATE, static_cast<double>(DayTimeOf(DateArg(a[0])).day));
}

void FnTimeValue(Session&, Args a, int, Value& out) {
  if (IsNull(a[0])) return out.SetNull();
  // Keeps only the time of day.
  out.SetDouble(T_DATE, static_cast<double>(DayTimeOf(DateArg(a[0])).secs) / 86400.0);
}

void FnDateAdd(Session&, Args a, int, Value& out) {
  const Interval interval = IntervalArg(a[0]);
  // Interval and count are checked before the Null test, so a bad one fails even with a Null date.
  const int64_t count = WholeArg(a[1]);
  if (IsNull(a[2])) return out.SetNull();
  const double serial = DateArg(a[2]);
  DayTime dt = DayTimeOf(serial);
  switch (interval) {
    case I_YEAR:
    case I_QUARTER:
    case I_MONTH: {
      int y, mo, d, h, mi, sec;
      DateParts(serial, y, mo, d, h, mi, sec);
      const int64_t months = interval == I_YEAR ? count * 12 : interval == I_QUARTER ? count * 3 : count;
      // 120000 months is 10000 years, beyond the whole date range, so larger counts are invalid
      // calls before any arithmetic.
      if (std::llabs(months) > 120000) Fail(msg::kInvalidCall);
      const int64_t first = static_cast<int64_t>(DateSerialOf(y, mo + months, 1));
      const int64_t length = static_cast<int64_t>(DateSerialOf(y, mo + months + 1, 1)) - first;
      // 31.01.2024 plus one month: first is 01.02.2024 and length 29, so the result is 29.02.2024
      // with the time unchanged.
      dt.day = first + std::min<int64_t>(d, length) - 1;  // the 31st becomes the month's last day
      break;
    }
    case I_DAYOFYEAR:
    case I_DAY:
    case I_WEEKDAY:
    case I_WEEK: {
      // "y" and "w" add days just as "d" does.
      const int64_t days = interval == I_WEEK ? count * 7 : count;
      if (std::llabs(days) > 4000000) Fail(msg::kInvalidCall);
      dt.day += days;
      break;
    }
    default: {
      const int64_t unit = interval == I_HOUR ? 3600 : interval == I_MINUTE ? 60 : 1;
      // Caps the change at about 4e11 seconds, more than the date range, so the sum below stays
      // inside int64_t.
      if (std::llabs(count) > 400000000000 / unit) Fail(msg::kInvalidCall);
      const int64_t total = dt.day * 86400 + dt.secs + count * unit;
      // Floor division keeps secs in 0..86399: one second before 29.12.1899 00:00 (day -1) gives
      // total -86401, so day -2 and secs 86399.
      dt.day = total >= 0 ? total / 86400 : -((-total + 86399) / 86400);
      dt.secs = total - dt.day * 86400;
      break;
    }
  }
  out.SetDouble(T_DATE, SerialOf(dt.day, dt.secs));
}

void FnDateDiff(Session&, Args a, int n, Value& out) {
  const Interval interval = IntervalArg(a[0]);
  const int firstDay = FirstDayArg(a, n, 3, 1);
  FirstWeekArg(a, n, 4);
  if (IsNull(a[1]) || IsNull(a[2])) return out.SetNull();
  const double s1 = DateArg(a[1]), s2 = DateArg(a[2]);
  const DayTime t1 = DayTimeOf(s1), t2 = DayTimeOf(s2);
  int y1, m1, d1, y2, m2, d2, x;
  DateParts(s1, y1, m1, d1, x, x, x);
  DateParts(s2, y2, m2, d2, x, x, x);
  // Rounds toward minus infinity so unit boundaries count alike on both sides of day 0.
  auto floorDiv = [](int64_t p, int64_t q) { return p >= 0 ? p / q : -((-p + q - 1) / q); };
  int64_t r = 0;
  switch (interval) {
    // Calendar fields are compared, so 31.12.2023 to 01.01.2024 is one year, one quarter and one
    // month.
    case I_YEAR: r = y2 - y1; break;
    case I_QUARTER: r = (int64_t{y2} * 4 + (m2 - 1) / 3) - (int64_t{y1} * 4 + (m1 - 1) / 3); break;
    case I_MONTH: r = (int64_t{y2} * 12 + m2) - (int64_t{y1} * 12 + m1); break;
    case I_DAYOFYEAR:
    case I_DAY: r = t2.day - t1.day; break;
    // Whole seven-day spans, truncated toward zero.
    case I_WEEKDAY: r = (t2.day - t1.day) / 7; break;
    case I_WEEK: {
      // Moves each day back to the first day of its week, so "ww" counts the week starts crossed,
      // by firstDay.
      const int64_t w1 = t1.day - (WeekdayFrom(t1.day, firstDay) - 1);
      const int64_t w2 = t2.day - (WeekdayFrom(t2.day, firstDay) - 1);
      r = (w2 - w1) / 7;
      break;
    }
    default: {
      const int64_t unit = interval == I_HOUR ? 3600 : interval == I_MINUTE ? 60 : 1;
      // Counts boundaries crossed: 10:59:59 to 11:00:00 is one hour and one minute.
      r = floorDiv(t2.day * 86400 + t2.secs, unit) - floorDiv(t1.day * 86400 + t1.secs, unit);
      break;
    }
  }
  // The result must fit a Long.
  if (r < INT32_MIN || r > INT32_MAX) Fail(msg::kOverflow);
  out.SetInt(T_LONG, static_cast<int32_t>(r));
}

void FnDatePart(Session&, Args a, int n, Value& out) {
  const Interval interval = IntervalArg(a[0]);
  const int firstDay = FirstDayArg(a, n, 2, 1);
  const int firstWeek = FirstWeekArg(a, n, 3);
  if (IsNull(a[1])) return out.SetNull();
  const double serial = DateArg(a[1]);
  int y, mo, d, h, mi, sec;
  DateParts(serial, y, mo, d, h, mi, sec);
  const int64_t day = DayTimeOf(serial).day;
  int r = 0;
  switch (interval) {
    case I_YEAR: r = y; break;
    case I_QUARTER: r = (mo - 1) / 3 + 1; break;
    case I_MONTH: r = mo; break;
    // Days since 1 January plus one, so 1 February is 32.
    case I_DAYOFYEAR: r = static_cast<int>(day - static_cast<int64_t>(DateSerialOf(y, 1, 1))) + 1; break;
    case I_DAY: r = d; break;
    case I_WEEKDAY: r = WeekdayFrom(day, firstDay); break;
    case I_WEEK: r = WeekOfYear(day, y, firstDay, firstWeek); break;
    case I_HOUR: r = h; break;
    case I_MINUTE: r = mi; break;
    case I_SECOND: r = sec; break;
  }
  out.SetInt(T_INTEGER, r);
}

void FnWeekdayName(Session&, Args a, int n, Value& out) {
  const int32_t weekday = ToLong(a[0]);
  const bool abbreviate = Has(a, n, 1) && ToBool(a[1]);
  const int firstDay = FirstDayArg(a, n, 2, 1);  // without one, the week begins on Sunday, as Weekday's does
  if (weekday < 1 || weekday > 7) Fail(msg::kInvalidCall);
  // weekday counts from firstDay: weekday 1 with firstDay 2 (Monday) gives index 1, "Montag".
  const int index = (weekday - 1 + firstDay - 1) % 7;
  out.SetStr(abbreviate ? kDayShortNames[index] : kDayNames[index]);
}

void FnMonthName(Session&, Args a, int n, Value& out) {
  const int32_t month = ToLong(a[0]);
  const bool abbreviate = Has(a, n, 1) && ToBool(a[1]);
  if (month < 1 || month > 12) Fail(msg::kInvalidCall);
  out.SetStr(abbreviate ? kMonthShortNames[month - 1] : kMonthNames[month - 1]);
}

// vbGeneralDate as CStr, vbLongDate "Sonntag, 17. März 2024", vbShortDate "17.03.2024", vbLongTime
// "14:05:09", vbShortTime "14:05".
void FnFormatDateTime(Session&, Args a, int n, Value& out) {
  // Null fails with a type mismatch here instead of giving Null.
  if (IsNull(a[0])) Fail(msg::kTypeMismatch);
  const double serial = DateArg(a[0]);
  const int32_t format = LongArg(a, n, 1, 0);
  if (format < 0 || format > 4) Fail(msg::kInvalidCall);
  int y, mo, d, h, mi, sec;
  DateParts(serial, y, mo, d, h, mi, sec);
  std::string text;
  switch (format) {
    case 0: text = DateText(serial); break;
    case 1:
      // The weekday comes from the calendar day, so a negative serial's time does not shift it.
      text = std::string(kDayNames[WeekdayOfDay(DayTimeOf(serial).day) - 1]) + ", " + std::to_string(d) + ". " +
             kMonthNames[mo - 1] + " " + std::to_string(y);
      break;
    // trunc drops the time toward zero, in keeping with the fraction on negative days.
    case 2: text = DateText(std::trunc(serial)); break;
    case 3: text = TwoDigits(h) + ":" + TwoDigits(mi) + ":" + TwoDigits(sec); break;
    // Only format 4, vbShortTime, reaches here after the range check.
    default: text = TwoDigits(h) + ":" + TwoDigits(mi); break;
  }
  out.SetStr(text);
}

}  // namespace qxscript::builtins
