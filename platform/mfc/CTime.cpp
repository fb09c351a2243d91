#include "platform/mfc/CTime.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/mfc/CException.h"
#include "platform/win/timeapi.h"

namespace {

constexpr long long kFileTimeEpochOffset = 116444736000000000LL;  // 100 ns ticks from 1601 to 1970
constexpr long long kTicksPerSecond = 10000000LL;

long long FileTimeTicks(const FILETIME& ft) {
  return static_cast<long long>((static_cast<unsigned long long>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime);
}

std::string StrfOne(const char* code, const struct tm& tm) {
  char buf[256];
  size_t n = std::strftime(buf, sizeof buf, code, &tm);
  return std::string(buf, n);
}

bool IsNumericCode(char c) { return std::strchr("dHIjmMSUwWyY", c) != nullptr; }

// The class library's %-codes over a broken-down time. An unknown code is copied as written.
std::string FormatTm(const char* pFormat, const struct tm& tm, bool gmt) {
  std::string out;
  if (!pFormat) return out;
  for (const char* p = pFormat; *p; ++p) {
    if (*p != '%') {
      out += *p;
      continue;
    }
    const char* start = p;
    bool alt = p[1] == '#';
    if (alt) ++p;
    char c = p[1];
    if (c == '\0') {
      out.append(start);
      break;
    }
    ++p;
    switch (c) {
      case '%': out += '%'; break;
      case 'c':
        out += alt ? StrfOne("%A, %B %-d, %Y, %-H:%M:%S", tm) : StrfOne("%m/%d/%y %H:%M:%S", tm);
        break;
      case 'x': out += alt ? StrfOne("%A, %B %-d, %Y", tm) : StrfOne("%m/%d/%y", tm); break;
      case 'X': out += StrfOne("%H:%M:%S", tm); break;
      case 'z':
      case 'Z': out += gmt ? std::string("UTC") : StrfOne("%Z", tm); break;
      default:
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
          char code[4] = {'%', 0, 0, 0};
          if (alt && IsNumericCode(c)) {
            code[1] = '-';
            code[2] = c;
          } else {
            code[1] = c;
          }
          out += StrfOne(code, tm);
        } else {
          out.append(start, static_cast<size_t>(p - start + 1));
        }
        break;
    }
  }
  return out;
}

time_t MakeLocal(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST) {
  if (nYear < 1900 || nMonth < 1 || nMonth > 12 || nDay < 1 || nDay > 31 || nHour < 0 || nHour > 23 || nMin < 0 ||
      nMin > 59 || nSec < 0 || nSec > 59) {
    AfxThrowInvalidArgException();
  }
  struct tm atm = {};
  atm.tm_sec = nSec;
  atm.tm_min = nMin;
  atm.tm_hour = nHour;
  atm.tm_mday = nDay;
  atm.tm_mon = nMonth - 1;
  atm.tm_year = nYear - 1900;
  atm.tm_isdst = nDST;
  time_t t = std::mktime(&atm);
  if (t == static_cast<time_t>(-1)) AfxThrowInvalidArgException();
  return t;
}

struct tm LocalOf(time_t t) {
  struct tm tm = {};
  if (!localtime_r(&t, &tm)) AfxThrowInvalidArgException();
  return tm;
}

}  // namespace

CString CTimeSpan::Format(LPCTSTR pFormat) const {
  CString out;
  if (!pFormat) return out;
  for (const char* p = pFormat; *p; ++p) {
    if (*p != '%' || p[1] == '\0') {
      out += *p;
      continue;
    }
    char c = *++p;
    switch (c) {
      case 'D': out.AppendFormat("%lld", static_cast<long long>(GetDays())); break;
      case 'H': out.AppendFormat("%02ld", static_cast<long>(GetHours())); break;
      case 'M': out.AppendFormat("%02ld", static_cast<long>(GetMinutes())); break;
      case 'S': out.AppendFormat("%02ld", static_cast<long>(GetSeconds())); break;
      case '%': out += '%'; break;
      default:
        out += '%';
        out += c;
        break;
    }
  }
  return out;
}

CTime CTime::GetCurrentTime() {
  FILETIME ft;
  ::GetSystemTimeAsFileTime(&ft);
  return CTime(ft);
}

BOOL CTime::IsValidFILETIME(const FILETIME& ft) {
  return FileTimeTicks(ft) >= kFileTimeEpochOffset;
}

CTime::CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST)
    : m_time(MakeLocal(nYear, nMonth, nDay, nHour, nMin, nSec, nDST)) {}

CTime::CTime(WORD wDosDate, WORD wDosTime, int nDST)
    : m_time(MakeLocal((wDosDate >> 9) + 1980, (wDosDate >> 5) & 0xF, wDosDate & 0x1F, wDosTime >> 11,
                       (wDosTime >> 5) & 0x3F, (wDosTime & 0x1F) * 2, nDST)) {}

CTime::CTime(const SYSTEMTIME& st, int nDST) {
  if (st.wYear < 1900) return;
  m_time = MakeLocal(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond, nDST);
}

CTime::CTime(const FILETIME& ft, int /*nDST*/) {
  long long ticks = FileTimeTicks(ft) - kFileTimeEpochOffset;
  long long secs = ticks / kTicksPerSecond;
  if (ticks % kTicksPerSecond < 0) --secs;  // floor for times before 1970
  m_time = static_cast<time_t>(secs);
}

struct tm* CTime::GetGmtTm(struct tm* ptm) const {
  if (!ptm) AfxThrowInvalidArgException();
  return gmtime_r(&m_time, ptm);
}

struct tm* CTime::GetLocalTm(struct tm* ptm) const {
  if (!ptm) AfxThrowInvalidArgException();
  return localtime_r(&m_time, ptm);
}

bool CTime::GetAsSystemTime(SYSTEMTIME& st) const {
  struct tm tm;
  if (!localtime_r(&m_time, &tm) || tm.tm_year + 1900 > 30827) return false;
  st.wYear = static_cast<WORD>(tm.tm_year + 1900);
  st.wMonth = static_cast<WORD>(tm.tm_mon + 1);
  st.wDayOfWeek = static_cast<WORD>(tm.tm_wday);
  st.wDay = static_cast<WORD>(tm.tm_mday);
  st.wHour = static_cast<WORD>(tm.tm_hour);
  st.wMinute = static_cast<WORD>(tm.tm_min);
  st.wSecond = static_cast<WORD>(tm.tm_sec);
  st.wMilliseconds = 0;
  return true;
}

bool CTime::GetAsFileTime(FILETIME& ft) const {
  long long ticks = static_cast<long long>(m_time) * kTicksPerSecond + kFileTimeEpochOffset;
  if (ticks < 0) return false;
  ft.dwLowDateTime = static_cast<DWORD>(static_cast<unsigned long long>(ticks) & 0xFFFFFFFFu);
  ft.dwHighDateTime = static_cast<DWORD>(static_cast<unsigned long long>(ticks) >> 32);
  return true;
}

int CTime::GetYear() const { return LocalOf(m_time).tm_year + 1900; }
int CTime::GetMonth() const { return LocalOf(m_time).tm_mon + 1; }
int CTime::GetDay() const { return LocalOf(m_time).tm_mday; }
int CTime::GetHour() const { return LocalOf(m_time).tm_hour; }
int CTime::GetMinute() const { return LocalOf(m_time).tm_min; }
int CTime::GetSecond() const { return LocalOf(m_time).tm_sec; }
int CTime::GetDayOfWeek() const { return LocalOf(m_time).tm_wday + 1; }

CString CTime::Format(LPCTSTR pFormat) const { return CString(FormatTm(pFormat, LocalOf(m_time), false)); }

CString CTime::FormatGmt(LPCTSTR pFormat) const {
  struct tm tm = {};
  if (!gmtime_r(&m_time, &tm)) AfxThrowInvalidArgException();
  return CString(FormatTm(pFormat, tm, true));
}

CString CTime::Format(UINT nFormatID) const {
  CString fmt;
  fmt.LoadString(nFormatID);
  return Format(fmt.GetString());
}

CString CTime::FormatGmt(UINT nFormatID) const {
  CString fmt;
  fmt.LoadString(nFormatID);
  return FormatGmt(fmt.GetString());
}
