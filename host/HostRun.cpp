// The host library of tragon2005 (HostOptions.h): for every position file given it finds the owning program
// in the program table, loads that program's module library, calculates the position (calcFunc, or the
// interface action "SilentCalc"), saves it, has the printable RTF written beside it when asked (and
// converted to PDF and DOCX), and reports on standard error what the calculated position shows. With --new
// and --from it first makes a new position from an RTF sheet (NewPosition.h). With --edit, or --new alone,
// it opens one position in a window on the desktop for editing (EditSession.h).
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "env/Folders.h"
#include "framework/HostInterface.h"
#include "framework/InterfaceProtocol.h"
#include "framework/OutputViewing.h"
#include "framework/PlausibilityUi.h"
#include "framework/PositionReport.h"
#include "framework/ProgDB.h"
#include "host/DesktopBackend.h"
#include "host/EditSession.h"
#include "host/HostOptions.h"
#include "host/NewPosition.h"
#include "host/PositionFile.h"
#include "platform/qxdom/qxdom.h"
#include "platform/win/codepage.h"
#include "platform/win/errhandlingapi.h"
#include "platform/win/libloaderapi.h"
#include "platform/win/pathmap.h"
#include "platform/win/fileapi.h"
#include "platform/win/winplat_files.h"
#include "platform/win/processenv.h"

namespace {

typedef int (*CalcFunc)(int doc, int outputFlag);

enum class Outcome { kClean, kProblems, kFailed };

// "1 formula", "2 formulas"; details, when there are any, follow in parentheses.
std::string Count(INT_PTR n, const char* one, const char* many, const CStringArray* details = nullptr) {
  std::string text = std::to_string(n) + " " + (n == 1 ? one : many);
  if (details && details->GetSize() > 0) {
    text += " (";
    for (INT_PTR i = 0; i < details->GetSize(); ++i)
      text += (i ? ", " : "") + winplat::Cp1252ToUtf8((*details)[i].GetString());
    text += ")";
  }
  return text;
}

void PrintSummary(const std::string& file, const CPositionReport& report) {
  const FormulaSummary& f = report.m_formulas;
  Say(file, Count(f.formulas, "formula", "formulas") + ", " + Count(f.errorMarks, "error mark", "error marks") + ", " +
                  Count(f.unmetChecks, "check not met", "checks not met") + ", " +
                  Count(report.m_staleImports.GetSize(), "imported value not refreshed",
                        "imported values not refreshed", &report.m_staleImports) +
                  ", " +
                  Count(report.m_droppedExports.GetSize(), "export of an undefined name", "exports of undefined names",
                        &report.m_droppedExports));
}

// A script of the position's document that failed, as one line: which source or hook, where, the script
// host's message.
std::string ScriptFailureLine(const ScriptFailure& failure) {
  std::string source = "the document script";
  if (!failure.file.IsEmpty()) {
    const std::string host = winplat::ToHostPath(failure.file);
    source = "the macro file " + (host.empty() ? winplat::Cp1252ToUtf8(failure.file.GetString()) : host);
  }
  std::string text = failure.hook.IsEmpty() ? source + " did not load"
                                            : "the hook " + std::string(failure.hook.GetString()) + " of " + source +
                                                  " failed";
  if (failure.line > 0)
    text += " (line " + std::to_string(failure.line) + ", column " + std::to_string(failure.column) + ")";
  return text + ": " + winplat::Cp1252ToUtf8(winplat::HostPathsInText(failure.error.GetString()));
}

// A printable document to convert once every position of the run is calculated: LibreOffice starts once for each
// folder and format (a start converts to one format).
struct Printable {
  std::string file;  // the position as the user gave it
  std::filesystem::path hostRtf;
  size_t position;  // its place in the run; a conversion that fails fails that position only
};

// The conversions asked for, of every printable document of the run. Position by position, the printable
// document and the converted files written anew are listed by the names the user gave; a converted file not
// written is said with the reason.
void ConvertPrintables(const HostOptions& options, const std::vector<Printable>& printables,
                       std::vector<Outcome>& outcomes) {
  struct Kind {
    bool asked;
    const char* extension;
    const char* name;
    BOOL docx;
    std::vector<winplat::FileStamp> before;  // of each position's converted file
    CStringArray reasons;                    // of each position's converted file not written
  };
  Kind kinds[] = {{options.pdf, ".pdf", "PDF", FALSE, {}, {}}, {options.docx, ".docx", "DOCX", TRUE, {}, {}}};
  const auto converted = [](const Printable& p, const Kind& kind) {
    return std::filesystem::path(p.hostRtf).replace_extension(kind.extension);
  };
  for (Kind& kind : kinds) {
    if (!kind.asked) continue;
    CStringArray rtfs;
    for (const Printable& p : printables) {
      kind.before.push_back(winplat::GetHostFileStamp(converted(p, kind).string()));
      rtfs.Add(winplat::ToWindowsPath(p.hostRtf.string()).c_str());
    }
    ConvertRtfFiles(rtfs, kind.docx, kind.reasons);
  }
  for (size_t i = 0; i < printables.size(); ++i) {
    const Printable& p = printables[i];
    ListWritten(std::filesystem::path(p.file).replace_extension(".rtf").string());
    for (const Kind& kind : kinds) {
      if (!kind.asked) continue;
      const winplat::FileStamp after = winplat::GetHostFileStamp(converted(p, kind).string());
      const std::string shown = std::filesystem::path(p.file).replace_extension(kind.extension).string();
      const CString& reason = kind.reasons[static_cast<INT_PTR>(i)];
      if (!reason.IsEmpty() || !after.exists || after == kind.before[i]) {
        Say(p.file, std::string("the ") + kind.name + " " + shown + " was not written: " +
                        (reason.IsEmpty() ? std::string("the converter made no file")
                                          : winplat::Cp1252ToUtf8(reason.GetString())));
        outcomes[p.position] = Outcome::kFailed;
      } else {
        ListWritten(shown);
      }
    }
  }
  std::fflush(stdout);
}

// The files of the run that are there but could not be read, each said once: "FILE: TEXT".
std::set<std::string> g_saidUnread;

// Says once in the run that a file (a Windows path) cannot be read: "cannot be read<as>: REASON<then>".
void SayUnread(const winplat::UnreadFile& file, const std::string& as, const std::string& then = std::string()) {
  const std::string host = winplat::ToHostPath(file.winPath.c_str());
  const std::string shown = host.empty() ? file.winPath : host;
  if (g_saidUnread.insert(shown).second)
    Say(shown, "cannot be read" + as + ": " + winplat::UnreadReason(file, winplat::kEnglish) + then);
}

// The module libraries loaded so far, by library name; they stay loaded until the end.
std::map<std::string, HMODULE> g_modules;

HMODULE Module(const CString& name) {
  auto it = g_modules.find(name.GetString());
  if (it != g_modules.end()) return it->second;
  HMODULE module = LoadLibrary(name);
  // A module puts its plausibility dialogs in place when it loads; without windows nobody could answer them,
  // so their messages go to standard error through the message box.
  SetPlausibilityUi(nullptr);
  g_modules[name.GetString()] = module;
  return module;
}

// Calculates one position file, saves it and writes what was asked for; *printable is set to the printable
// document when it was written and is to be converted.
Outcome CalculateFile(CProgDB& table, const HostOptions& options, const std::string& file,
                      std::filesystem::path* printable) {
  OpenedPosition position;
  std::string why;
  if (!OpenPositionFile(table, file, position, &why)) {
    Say(file, why);
    return Outcome::kFailed;
  }
  const std::filesystem::path& host = position.host;
  // The printable document is made under the position's name as given, bytes and case kept.
  std::filesystem::path hostRtf = host;
  hostRtf.replace_extension(".rtf");
  winplat::BindHostPath(hostRtf.string());
  CProgDB::CProgEntry* entry = position.entry;
  HQXDOC doc = position.doc;
  struct Closer {
    HQXDOC doc;
    ~Closer() { QXDOM_CloseDoc(doc); }
  } closer{doc};
  // A file written by a newer version of the program is not written back by this one.
  why = NewerVersionReason(doc, *entry);
  if (!why.empty()) {
    Say(file, why + "; not calculated");
    return Outcome::kFailed;
  }

  // Imported values and load transfers name their source positions relative to the position's folder.
  CCurrentDirGuard folder;
  SetCurrentDirectory(winplat::ToWindowsPath(host.parent_path().string()).c_str());

  CPositionReport report;
  report.Begin(doc);
  ResetLastCalculationOutput();
  if (options.silent) {
    if (!entry->SilentCalc(DocumentValue(doc))) {
      Say(file, "the calculation failed");
      return Outcome::kFailed;
    }
  } else {
    HMODULE module = Module(entry->calcDLLName);
    CalcFunc calc = module ? reinterpret_cast<CalcFunc>(GetProcAddress(module, entry->calcProcName)) : nullptr;
    if (!calc) {
      Say(file, std::string("the calculation routine ") + entry->calcProcName.GetString() + " of " +
                      entry->calcDLLName.GetString() + " is not installed");
      return Outcome::kFailed;
    }
    if (!calc(DocumentValue(doc), options.output ? 1 : 0)) {
      Say(file, "the calculation failed");
      return Outcome::kFailed;
    }
  }
  const CalculationOutput output = GetLastCalculationOutput();
  if (!QXDOM_SaveDoc(doc)) {
    Say(file, "could not be saved (the file on disk is unchanged)");
    return Outcome::kFailed;
  }
  report.Finish(doc, output.formulas);
  // Results computed from scripts that did not run whole are not clean. A macro file that is there but cannot
  // be read is the run's, not the position's: it is said once.
  for (const ScriptFailure& failure : output.scriptFailures) {
    if (failure.readError != 0 && failure.hook.IsEmpty())
      SayUnread({failure.file.GetString(), std::string(), winplat::FileKind::kMacroFile, failure.readError},
                " as a macro file", "; the formulas that call its functions are marked");
    else
      Say(file, ScriptFailureLine(failure));
  }
  for (const winplat::UnreadFile& source : report.m_unreadSources) SayUnread(source, " as a position file");
  bool problems = report.HasProblems() || !output.scriptFailures.empty();
  if (problems || !options.silent) PrintSummary(file, report);
  if (!output.templateNotRead.winPath.empty()) {
    SayUnread(output.templateNotRead, "", "; the printable documents have the built-in layout");
    problems = true;
  }

  bool written = true;
  std::error_code ec;
  const std::string shownRtf = std::filesystem::path(file).replace_extension(".rtf").string();
  if (output.requested && !output.written) {
    const std::string reason = winplat::Cp1252ToUtf8(winplat::SystemErrorText(output.error, winplat::kEnglish));
    Say(file, "the printable document " + shownRtf + " could not be written" + (reason.empty() ? "" : ": " + reason));
    written = false;
  } else if (options.output || output.written) {
    // A silent run writes the printable document when it is out of date: then it is listed too.
    if (std::filesystem::is_regular_file(hostRtf, ec)) {
      // Converted, it is listed with its converted files once they are written.
      if (options.pdf || options.docx)
        *printable = hostRtf;
      else
        ListWritten(shownRtf);
    } else {
      Say(file, "the printable document " + shownRtf + " was not written");
      written = false;
    }
  }
  std::fflush(stdout);
  if (!written) return Outcome::kFailed;
  return problems ? Outcome::kProblems : Outcome::kClean;
}

// Says the settings store and the program descriptions that are there but could not be read; true when there
// were any.
bool SayUnreadStartFiles(const CProgDB& table) {
  const auto unread = UnreadStartFiles(table);
  for (const UnreadStartFile& file : unread) Say(file.file, file.line);
  return !unread.empty();
}

// --edit, or --new without --from: one position in a window until the window is closed.
int Edit(const HostOptions& options) {
  std::string why;
  if (!StartDesktopBackend(&why)) {
    std::fprintf(stderr, "tragon2005: cannot open a window: %s\n", why.c_str());
    return 2;
  }
  const std::string& file = options.edit.empty() ? options.newPosition : options.edit;
  int status = 1;
  {
    CProgDB table;
    SayUnreadStartFiles(table);
    EditSession session(table);
    if (options.edit.empty() ? session.New(file, &why) : session.Open(file, &why))
      status = session.Run();
    else
      Say(file, why);
  }
  return status;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int TragonRun(const HostOptions* call) {
  const HostOptions& options = *call;
  if (options.Interactive()) return Edit(options);
  // A sheet that an output of the call would replace refuses the call before anything is made.
  if (!options.newPosition.empty() && SheetIsWrittenByTheCall(options)) return 1;
  std::vector<std::string> files = options.files;
  bool failed = false, problems = false;
  {
    CProgDB table;
    problems |= SayUnreadStartFiles(table);
    if (!options.newPosition.empty()) {
      const CProgDB::CProgEntry* program = table.FindEntry("Quvo", "");
      if (!program) {
        Say(options.newPosition, "this installation has no calculation sheet program; not made");
        failed = true;
      } else if (const MadePosition made = MakeNewPosition(options.newPosition, options.newFrom, program->progVersion);
                 made != MadePosition::kNone) {
        ListWritten(options.newPosition);
        std::fflush(stdout);
        files.insert(files.begin(), options.newPosition);
        problems |= made == MadePosition::kMadeWithLosses;
      } else {
        failed = true;
      }
    }
    std::vector<Outcome> outcomes(files.size());
    std::vector<Printable> printables;
    for (size_t i = 0; i < files.size(); ++i) {
      std::filesystem::path printable;
      outcomes[i] = CalculateFile(table, options, files[i], &printable);
      if (!printable.empty()) printables.push_back({files[i], printable, i});
    }
    if (!printables.empty()) ConvertPrintables(options, printables, outcomes);
    for (const Outcome outcome : outcomes) {
      failed |= outcome == Outcome::kFailed;
      problems |= outcome == Outcome::kProblems;
    }
  }
  for (auto& [name, module] : g_modules)
    if (module) FreeLibrary(module);
  return failed ? 1 : problems ? 3 : 0;
}
