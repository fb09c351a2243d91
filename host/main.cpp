// tragon2005: the host program. It reads its arguments first, answers --help and refuses a wrong call before
// any library is loaded, then loads the host library (HostOptions.h) that calculates the positions given, or
// opens one in a window for editing.
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>

#include "host/HostOptions.h"

namespace {

const char kUsage[] =
    "Usage: tragon2005 [--output] [--pdf] [--docx] [--silent] POSITION.qxx...\n"
    "       tragon2005 [options] --new POSITION.qxx --from SHEET.rtf [POSITION.qxx...]\n"
    "       tragon2005 --edit POSITION.qxx\n"
    "       tragon2005 --new POSITION.qxx\n"
    "Calculates each position file, saves it and reports on standard error what it shows:\n"
    "  POSITION.qxx: N formulas, N error marks, N checks not met, N imported values not refreshed,\n"
    "  N exports of undefined names\n"
    "(an imported value is not refreshed when its source position or value is missing, or when the source was\n"
    "never calculated; an export of an undefined name is dropped from the position's exports).\n"
    "  -o, --output  also write the printable document (POSITION.rtf) beside each position\n"
    "      --pdf     also convert the printable document to POSITION.pdf (implies --output)\n"
    "      --docx    also convert the printable document to POSITION.docx (implies --output)\n"
    "  -s, --silent  calculate as the suite's batch run does (interface action \"SilentCalc\"): the printable\n"
    "                document is written when it is out of date, and only positions with problems are reported\n"
    "      --new POSITION.qxx --from SHEET.rtf\n"
    "                first make a new calculation sheet position from an RTF sheet that any word processor\n"
    "                wrote (read and written as the editor does, so that its formula runs calculate), then\n"
    "                calculate it first of all positions; an existing file is never overwritten, a sheet that\n"
    "                is a file the call writes (the position's printable document POSITION.rtf, another\n"
    "                position's printable document, a PDF or DOCX asked for) refuses the call, a sheet\n"
    "                without any formula run is taken with a warning, and what the engine leaves out of the\n"
    "                sheet (a picture or object over 64 MB, or unclosed) is named\n"
    "      --edit POSITION.qxx\n"
    "                open the position in a window for editing: F5 calculates, Ctrl+S saves, closing the window\n"
    "                asks to save changes (needs a display)\n"
    "      --new POSITION.qxx (without --from)\n"
    "                make a new empty calculation sheet position and open it for editing; an existing file is\n"
    "                never overwritten\n"
    "  -h, --help    show this text\n"
    "The files made are listed on standard output (with --silent too): the position made by --new --from, each\n"
    "printable document written and its PDF and DOCX. PDF and DOCX are made by LibreOffice, started once for\n"
    "each folder and format.\n"
    "Exit status: 0 when every position was calculated and saved and shows no problem; 3 when a position shows\n"
    "error marks, checks not met, imported values not refreshed or exports of undefined names, or lacks what\n"
    "the engine left out of the sheet it was made from (--new --from), when a script of its document did not\n"
    "load or a hook it defines failed, or when a file of the run cannot be read (each named once): the settings\n"
    "store, the printable documents' template, a macro file, the source position of imported values, the\n"
    "program description of another program than a position's; 1 when a position could not be made,\n"
    "calculated (also when the program description of its own program cannot be read) or saved, or its\n"
    "printable document (or PDF, DOCX) could not be written (1 wins over 3); 2 for a wrong call or when no\n"
    "window can be opened.\n";

// Whether the file name ends in the extension, ignoring case.
bool HasExtension(const std::string& file, const std::string& extension) {
  if (file.size() <= extension.size()) return false;
  for (size_t i = 0; i < extension.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(file[file.size() - extension.size() + i])) != extension[i]) return false;
  return true;
}

// An argument made fit for one line on a terminal: control characters escaped ("\n", "\x1b", "\u009b"), as
// the host library escapes the texts it prints.
std::string Escaped(const std::string& text) {
  static const char kHex[] = "0123456789abcdef";
  const auto hex = [](unsigned char c) { return std::string{kHex[c >> 4], kHex[c & 15]}; };
  std::string out;
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // The length of the UTF-8 sequence that starts here; 1 for a byte that starts none.
    size_t n = c >= 0xf0 && c <= 0xf4 ? 4 : c >= 0xe0 ? 3 : c >= 0xc2 ? 2 : 1;
    if (c >= 0xf5) n = 1;
    for (size_t k = 1; k < n; ++k)
      if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) & 0xc0) != 0x80) n = 1;
    if (c == '\n' || c == '\r' || c == '\t')
      out += c == '\n' ? "\\n" : c == '\r' ? "\\r" : "\\t";
    else if (n == 1 && (c < 0x20 || c == 0x7f || (c >= 0x80 && c <= 0x9f)))
      out += "\\x" + hex(c);
    else if (n == 2 && c == 0xc2 && static_cast<unsigned char>(text[i + 1]) <= 0x9f)
      out += "\\u00" + hex(static_cast<unsigned char>(text[i + 1]));
    else
      out.append(text, i, n);
    i += n;
  }
  return out;
}

// The host library in the installation's lib folder, beside the program's folder; found from the program's own
// path, as a run path would not be through a loader that a sanitizer intercepts.
std::string HostLibraryPath() {
  char exe[4096];
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  std::string root(exe, n > 0 ? static_cast<size_t>(n) : 0);
  for (int up = 0; up < 2; ++up) root.resize(std::min(root.size(), root.rfind('/')));
  return root.empty() ? kHostRunLibrary : root + "/lib/" + kHostRunLibrary;
}

}  // namespace

int main(int argc, char** argv) {
  HostOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "-h" || arg == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (arg == "-o" || arg == "--output") {
      options.output = true;
    } else if (arg == "--pdf") {
      options.output = options.pdf = true;
    } else if (arg == "--docx") {
      options.output = options.docx = true;
    } else if (arg == "-s" || arg == "--silent") {
      options.silent = true;
    } else if (arg == "--new" || arg == "--from" || arg == "--edit") {
      std::string& value = arg == "--new" ? options.newPosition : arg == "--from" ? options.newFrom : options.edit;
      if (i + 1 >= argc || !value.empty() || argv[i + 1][0] == '\0') {
        std::fprintf(stderr, "tragon2005: %s takes one file name, once\n%s", arg.c_str(), kUsage);
        return 2;
      }
      value = argv[++i];
    } else if (arg == "--") {
      for (++i; i < argc; ++i) options.files.push_back(argv[i]);
    } else if (!arg.empty() && arg[0] == '-') {
      std::fprintf(stderr, "tragon2005: unknown option %s (tragon2005 --help lists the options)\n", Escaped(arg).c_str());
      return 2;
    } else {
      options.files.push_back(arg);
    }
  }
  if (options.Interactive()) {
    if (!options.files.empty() || options.output || options.silent || !options.newFrom.empty() ||
        (!options.edit.empty() && !options.newPosition.empty())) {
      std::fprintf(stderr, "tragon2005: --edit and --new without --from take one position and no other option\n%s",
                   kUsage);
      return 2;
    }
  } else if (!options.newFrom.empty() && options.newPosition.empty()) {
    std::fprintf(stderr, "tragon2005: --new and --from go together\n%s", kUsage);
    return 2;
  }
  if (!options.newPosition.empty() && !HasExtension(options.newPosition, ".qxx")) {
    std::fprintf(stderr, "tragon2005: %s: a new position's file name ends in .qxx\n",
                 Escaped(options.newPosition).c_str());
    return 2;
  }
  if (options.files.empty() && options.newPosition.empty() && options.edit.empty()) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const std::string host = HostLibraryPath();
  void* library = dlopen(host.c_str(), RTLD_LAZY | RTLD_GLOBAL);
  const auto run = library ? reinterpret_cast<HostRunFunc>(dlsym(library, kHostRunEntry)) : nullptr;
  if (!run) {
    const char* why = dlerror();
    std::fprintf(stderr, "tragon2005: cannot load the host library %s: %s\n", host.c_str(), why ? why : "no entry point");
    return 1;
  }
  return run(&options);
}
