// AfxParseURL: service, server, object and port of an address.
#include <cctype>
#include <cstring>
#include <string>

#include "platform/inet/AfxInet.h"

namespace {

bool EqualNoCase(const std::string& a, const char* b) {
  if (a.size() != std::strlen(b)) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
  return true;
}

// A drive path after "file://" ("/C:/x" or "C:\x"), with the slash before the drive dropped.
std::string FileObject(const std::string& rest) {
  if (rest.size() >= 3 && rest[0] == '/' && std::isalpha(static_cast<unsigned char>(rest[1])) && rest[2] == ':')
    return rest.substr(1);
  return rest;
}

}  // namespace

BOOL AfxParseURL(LPCTSTR pstrURL, DWORD& dwServiceType, CString& strServer, CString& strObject,
                 INTERNET_PORT& nPort) {
  dwServiceType = AFX_INET_SERVICE_UNK;
  strServer.Empty();
  strObject.Empty();
  nPort = INTERNET_INVALID_PORT_NUMBER;
  if (!pstrURL) return FALSE;
  const std::string url = pstrURL;
  const size_t mark = url.find("://");
  // A scheme is a letter and at least one more of letters, digits, "+-." (so "C:\x" is none).
  if (mark == std::string::npos || mark < 2 || !std::isalpha(static_cast<unsigned char>(url[0]))) return FALSE;
  for (size_t i = 0; i < mark; ++i) {
    const unsigned char c = static_cast<unsigned char>(url[i]);
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return FALSE;
  }
  const std::string scheme = url.substr(0, mark);
  const std::string rest = url.substr(mark + 3);
  if (EqualNoCase(scheme, "file")) {
    dwServiceType = AFX_INET_SERVICE_FILE;
    strObject = FileObject(rest).c_str();
    return TRUE;
  }
  INTERNET_PORT defaultPort = INTERNET_INVALID_PORT_NUMBER;
  if (EqualNoCase(scheme, "ftp")) {
    dwServiceType = AFX_INET_SERVICE_FTP;
    defaultPort = INTERNET_DEFAULT_FTP_PORT;
  } else if (EqualNoCase(scheme, "http")) {
    dwServiceType = AFX_INET_SERVICE_HTTP;
    defaultPort = INTERNET_DEFAULT_HTTP_PORT;
  } else if (EqualNoCase(scheme, "https")) {
    dwServiceType = AFX_INET_SERVICE_HTTPS;
    defaultPort = INTERNET_DEFAULT_HTTPS_PORT;
  }
  // The server part ends at the first "/", "\", "?" or "#"; user and password in it are skipped.
  const size_t end = rest.find_first_of("/\\?#");
  std::string authority = rest.substr(0, end);
  std::string object = end == std::string::npos ? std::string() : rest.substr(end);
  const size_t at = authority.rfind('@');
  if (at != std::string::npos) authority.erase(0, at + 1);
  std::string server = authority;
  std::string port;
  const size_t bracket = authority.rfind(']');
  const size_t colon = authority.rfind(':');
  if (colon != std::string::npos && (bracket == std::string::npos || colon > bracket)) {
    server = authority.substr(0, colon);
    port = authority.substr(colon + 1);
  }
  // A server is a name or a bracketed IPv6 address; a colon elsewhere is no part of it.
  if (server.empty()) return FALSE;
  if (server[0] == '[' ? server.back() != ']' || server.find(']') != server.size() - 1
                       : server.find_first_of(":[]") != std::string::npos)
    return FALSE;
  if (!port.empty()) {
    if (port.size() > 5) return FALSE;
    unsigned value = 0;
    for (char c : port) {
      if (!std::isdigit(static_cast<unsigned char>(c))) return FALSE;
      value = value * 10 + static_cast<unsigned>(c - '0');
    }
    if (value == 0 || value > 65535) return FALSE;
    nPort = static_cast<INTERNET_PORT>(value);
  } else {
    nPort = defaultPort;
  }
  if (object.empty() || object[0] == '?' || object[0] == '#') object = "/" + object;
  strServer = server.c_str();
  strObject = object.c_str();
  return TRUE;
}
