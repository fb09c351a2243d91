#include "platform/win/errhandlingapi.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/win/winplat_process.h"

namespace {

thread_local DWORD t_lastError = 0;
std::atomic<UINT> g_errorMode{0};

struct SystemMessage {
  DWORD code;
  const char* text;              // English
  const char* german = nullptr;  // the interface's language; none: the English text
};

// The system texts of Windows, in English and, for the errors a user meets, in German.
const SystemMessage kSystemMessages[] = {
    {0, "The operation completed successfully.", "Der Vorgang wurde erfolgreich beendet."},
    {1, "Incorrect function.", "Unzulässige Funktion."},
    {2, "The system cannot find the file specified.", "Das System kann die angegebene Datei nicht finden."},
    {3, "The system cannot find the path specified.", "Das System kann den angegebenen Pfad nicht finden."},
    {4, "The system cannot open the file.", "Das System kann die Datei nicht öffnen."},
    {5, "Access is denied.", "Zugriff verweigert"},
    {6, "The handle is invalid.", "Das Handle ist ungültig."},
    {8, "Not enough memory resources are available to process this command.",
     "Nicht genügend Speicher verfügbar, um diesen Befehl zu verarbeiten."},
    {12, "The access code is invalid."},
    {13, "The data is invalid."},
    {14, "Not enough memory resources are available to complete this operation.",
     "Nicht genügend Speicher verfügbar, um diesen Vorgang abzuschließen."},
    {15, "The system cannot find the drive specified.", "Das System kann das angegebene Laufwerk nicht finden."},
    {17, "The system cannot move the file to a different disk drive.",
     "Die Datei kann nicht auf ein anderes Laufwerk verschoben werden."},
    {18, "There are no more files.", "Es sind keine weiteren Dateien vorhanden."},
    {19, "The media is write protected.", "Der Datenträger ist schreibgeschützt."},
    {21, "The device is not ready.", "Das Gerät ist nicht bereit."},
    {32, "The process cannot access the file because it is being used by another process.",
     "Der Prozess kann nicht auf die Datei zugreifen, da sie von einem anderen Prozess verwendet wird."},
    {38, "Reached the end of the file.", "Das Dateiende wurde erreicht."},
    {39, "The disk is full.", "Der Datenträger ist voll."},
    {50, "The request is not supported.", "Die Anforderung wird nicht unterstützt."},
    {53, "The network path was not found.", "Der Netzwerkpfad wurde nicht gefunden."},
    {67, "The network name cannot be found.", "Der Netzwerkname wurde nicht gefunden."},
    {80, "The file exists.", "Die Datei ist vorhanden."},
    {82, "The directory or file cannot be created.", "Die Datei oder das Verzeichnis kann nicht erstellt werden."},
    {87, "The parameter is incorrect.", "Falscher Parameter."},
    {111, "The file name is too long.", "Der Dateiname ist zu lang."},
    {112, "There is not enough space on the disk.", "Nicht genügend Speicherplatz auf dem Datenträger."},
    {120, "This function is not supported on this system.", "Diese Funktion wird auf diesem System nicht unterstützt."},
    {122, "The data area passed to a system call is too small."},
    {123, "The filename, directory name, or volume label syntax is incorrect.",
     "Die Syntax für den Dateinamen, Verzeichnisnamen oder die Datenträgerbezeichnung ist falsch."},
    {126, "The specified module could not be found.", "Das angegebene Modul wurde nicht gefunden."},
    {127, "The specified procedure could not be found.", "Die angegebene Prozedur wurde nicht gefunden."},
    {131, "An attempt was made to move the file pointer before the beginning of the file."},
    {145, "The directory is not empty.", "Das Verzeichnis ist nicht leer."},
    {161, "The specified path is invalid.", "Der angegebene Pfad ist ungültig."},
    {170, "The requested resource is in use.", "Die angeforderte Ressource wird bereits verwendet."},
    {183, "Cannot create a file when that file already exists.",
     "Eine Datei kann nicht erstellt werden, wenn sie bereits vorhanden ist."},
    {193, "%1 is not a valid Win32 application.", "%1 ist keine zulässige Win32-Anwendung."},
    {203, "The system could not find the environment option that was entered."},
    {206, "The filename or extension is too long.", "Der Dateiname oder die Erweiterung ist zu lang."},
    {234, "More data is available."},
    {258, "The wait operation timed out.", "Das Zeitlimit für den Wartevorgang wurde überschritten."},
    {259, "No more data is available."},
    {267, "The directory name is invalid.", "Der Verzeichnisname ist ungültig."},
    {299, "Only part of a ReadProcessMemory or WriteProcessMemory request was completed."},
    {317, "The system cannot find message text for message number 0x%1 in the message file for %2."},
    {998, "Invalid access to memory location."},
    {1009, "The configuration registry database is corrupt."},
    {1010, "The configuration registry key is invalid."},
    {1011, "The configuration registry key could not be opened."},
    {1012, "The configuration registry key could not be read."},
    {1013, "The configuration registry key could not be written."},
    {1018, "Illegal operation attempted on a registry key that has been marked for deletion."},
    {1021, "Cannot create a stable subkey under a volatile parent key."},
    {1064, "An exception occurred in the service when handling the control request."},
    {1067, "The process terminated unexpectedly.", "Der Prozess wurde unerwartet beendet."},
    {1155, "No application is associated with the specified file for this operation.",
     "Für diese Datei ist dem angegebenen Vorgang keine Anwendung zugeordnet."},
    {1223, "The operation was canceled by the user.", "Der Vorgang wurde vom Benutzer abgebrochen."},
    {1314, "A required privilege is not held by the client.", "Dem Client fehlt ein erforderliches Recht."},
    {1460, "This operation returned because the timeout period expired."},
    {1814, "The specified resource name cannot be found in the image file."},
    {1921, "The name of the file cannot be resolved by the system.",
     "Der Name der Datei kann vom System nicht aufgelöst werden."},
    // This layer's own codes.
    {ERROR_OFFICE_NOT_INSTALLED,
     "LibreOffice (soffice) is not installed; it stands in for the suite's PDF and DOCX converters.",
     "LibreOffice (soffice) ist nicht installiert; es vertritt die PDF- und DOCX-Konverter der Suite."},
    {ERROR_OPENER_NOT_INSTALLED,
     "xdg-open, the program with which the desktop opens files, is not installed; without it the document cannot "
     "be shown.",
     "Das Programm xdg-open, mit dem der Desktop Dateien öffnet, ist nicht installiert; ohne es lässt sich das "
     "Dokument nicht anzeigen."},
    {ERROR_PROGRAM_MADE_NO_FILE, "The converter ended without making the file; its last lines, shown before, say why.",
     "Der Konverter endete, ohne die Datei zu erstellen; seine zuvor gezeigten letzten Zeilen sagen, warum."},
};

// The text in the language asked for: English for an English language id, otherwise the user's language, German
// (LANG_NEUTRAL and the user's and system's defaults included).
const char* FindSystemMessage(DWORD code, DWORD languageId) {
  const bool english = winplat::IsEnglish(languageId);
  for (const SystemMessage& m : kSystemMessages)
    if (m.code == code) return english || !m.german ? m.text : m.german;
  return nullptr;
}

// One insert %n (optionally %n!fmt!) taken from the arguments.
bool AppendInsert(std::string& out, int number, const std::string& conversion, DWORD flags, va_list* args) {
  if (!args) return false;
  std::string conv = conversion.empty() ? "s" : conversion;
  char type = conv.back();
  // The length modifiers of Windows: 'l' is 32 bits (long there), "ls"/"hs" are texts of this layer's
  // 8-bit kind. The arguments are taken as int, unsigned or text, so printf sees only those.
  std::erase(conv, 'l');
  if (type == 's' || type == 'c') std::erase(conv, 'h');
  std::string fmt = "%" + conv;
  char buf[512];
  if (flags & FORMAT_MESSAGE_ARGUMENT_ARRAY) {
    const DWORD_PTR* array = reinterpret_cast<const DWORD_PTR*>(args);
    DWORD_PTR v = array[number - 1];
    if (type == 's') {
      const char* s = reinterpret_cast<const char*>(v);
      std::snprintf(buf, sizeof buf, fmt.c_str(), s ? s : "");
      out += (conv == "s") ? std::string(s ? s : "") : std::string(buf);
      return true;
    }
    if (type == 'c') {
      std::snprintf(buf, sizeof buf, fmt.c_str(), static_cast<int>(v));
    } else if (type == 'd' || type == 'i') {
      std::snprintf(buf, sizeof buf, fmt.c_str(), static_cast<int>(v));
    } else if (type == 'u' || type == 'x' || type == 'X') {
      std::snprintf(buf, sizeof buf, fmt.c_str(), static_cast<unsigned>(v));
    } else {
      return false;
    }
    out += buf;
    return true;
  }
  // va_list: arguments are consumed in order of appearance, as on Windows.
  if (type == 's') {
    const char* s = va_arg(*args, const char*);
    if (conv == "s") {
      out += s ? s : "";
    } else {
      std::snprintf(buf, sizeof buf, fmt.c_str(), s ? s : "");
      out += buf;
    }
    return true;
  }
  if (type == 'c' || type == 'd' || type == 'i') {
    std::snprintf(buf, sizeof buf, fmt.c_str(), va_arg(*args, int));
  } else if (type == 'u' || type == 'x' || type == 'X') {
    std::snprintf(buf, sizeof buf, fmt.c_str(), va_arg(*args, unsigned));
  } else {
    return false;
  }
  out += buf;
  return true;
}

// Expands the escapes and inserts of a message text. False when an insert cannot be formatted.
bool FormatText(const char* text, DWORD flags, va_list* args, std::string& out) {
  const bool ignoreInserts = flags & FORMAT_MESSAGE_IGNORE_INSERTS;
  for (const char* p = text; *p;) {
    if (*p != '%') {
      out += *p++;
      continue;
    }
    if (ignoreInserts) {
      out += *p++;
      continue;
    }
    ++p;
    if (*p >= '1' && *p <= '9') {
      int n = *p++ - '0';
      if (*p >= '0' && *p <= '9') n = n * 10 + (*p++ - '0');
      std::string conversion;
      if (*p == '!') {
        const char* end = std::strchr(p + 1, '!');
        if (!end) return false;
        conversion.assign(p + 1, end);
        if (conversion.empty() || conversion.find_first_not_of("0123456789.-+# lhcdiuxXs") != std::string::npos ||
            conversion.find('%') != std::string::npos)
          return false;
        p = end + 1;
      }
      if (!AppendInsert(out, n, conversion, flags, args)) return false;
      continue;
    }
    switch (*p) {
      case '0': return true;  // ends the message without a line end
      case 'n': out += "\r\n"; ++p; break;
      case 'r': out += '\r'; ++p; break;
      case 't': out += '\t'; ++p; break;
      case 'b': out += ' '; ++p; break;
      case '\0': break;
      default: out += *p++; break;  // %% %. %! and others give the character
    }
  }
  return true;
}

}  // namespace

DWORD GetLastError() { return t_lastError; }
void SetLastError(DWORD dwErrCode) { t_lastError = dwErrCode; }

UINT SetErrorMode(UINT uMode) {
  SetLastError(ERROR_SUCCESS);
  return g_errorMode.exchange(uMode);
}
UINT GetErrorMode() { return g_errorMode.load(); }

HLOCAL LocalAlloc(UINT uFlags, size_t uBytes) {
  void* p = (uFlags & LMEM_ZEROINIT) ? std::calloc(1, uBytes ? uBytes : 1) : std::malloc(uBytes ? uBytes : 1);
  SetLastError(p ? ERROR_SUCCESS : ERROR_NOT_ENOUGH_MEMORY);
  return p;
}

HLOCAL LocalFree(HLOCAL hMem) {
  std::free(hMem);
  return nullptr;
}

DWORD FormatMessage(DWORD dwFlags, LPCVOID lpSource, DWORD dwMessageId, DWORD dwLanguageId, LPSTR lpBuffer,
                    DWORD nSize, va_list* Arguments) {
  const char* text = nullptr;
  if (dwFlags & FORMAT_MESSAGE_FROM_STRING) {
    text = static_cast<const char*>(lpSource);
    if (!text) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
  } else if (dwFlags & FORMAT_MESSAGE_FROM_SYSTEM) {
    text = FindSystemMessage(dwMessageId, dwLanguageId);
    if (!text) {
      SetLastError(ERROR_MR_MID_NOT_FOUND);
      return 0;
    }
  } else {
    SetLastError(dwFlags & FORMAT_MESSAGE_FROM_HMODULE ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (!lpBuffer) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::string out;
  if (!FormatText(text, dwFlags, Arguments, out)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (dwFlags & FORMAT_MESSAGE_FROM_SYSTEM) out += "\r\n";
  if (dwFlags & FORMAT_MESSAGE_ALLOCATE_BUFFER) {
    size_t size = out.size() + 1 > nSize ? out.size() + 1 : nSize;
    char* p = static_cast<char*>(LocalAlloc(LMEM_FIXED, size));
    if (!p) return 0;
    std::memcpy(p, out.c_str(), out.size() + 1);
    *reinterpret_cast<LPSTR*>(lpBuffer) = p;
  } else {
    if (out.size() + 1 > nSize) {
      SetLastError(ERROR_INSUFFICIENT_BUFFER);
      return 0;
    }
    std::memcpy(lpBuffer, out.c_str(), out.size() + 1);
  }
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(out.size());
}

std::string winplat::SystemErrorText(DWORD error, DWORD languageId) {
  char text[512] = {0};
  if (error == ERROR_SUCCESS ||
      !FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, languageId, text,
                     sizeof text, nullptr))
    return std::string();
  std::string s = text;
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
  return s;
}
