#include "platform/win/winplat_cmdline.h"

namespace winplat {

std::vector<std::string> SplitCommandLine(const char* commandLine) {
  std::vector<std::string> args;
  if (!commandLine) return args;
  const char* s = commandLine;
  while (*s == ' ' || *s == '\t') ++s;
  if (!*s) return args;

  // The program name: up to the closing quote, or up to white space; no escapes.
  std::string arg;
  if (*s == '"') {
    ++s;
    while (*s && *s != '"') arg += *s++;
    if (*s) ++s;
  } else {
    while (*s && *s != ' ' && *s != '\t') arg += *s++;
  }
  args.push_back(arg);
  while (*s == ' ' || *s == '\t') ++s;
  if (!*s) return args;

  arg.clear();
  int quotes = 0;     // 1 while inside quotes
  size_t slashes = 0;  // backslashes just before
  bool pending = false;
  while (*s) {
    if ((*s == ' ' || *s == '\t') && quotes == 0) {
      args.push_back(arg);
      arg.clear();
      pending = false;
      while (*s == ' ' || *s == '\t') ++s;
      slashes = 0;
      continue;
    }
    pending = true;
    if (*s == '\\') {
      arg += *s++;
      ++slashes;
    } else if (*s == '"') {
      if (slashes % 2 == 0) {
        arg.resize(arg.size() - slashes / 2);
        ++quotes;
      } else {
        arg.resize(arg.size() - slashes / 2 - 1);
        arg += '"';
      }
      ++s;
      slashes = 0;
      // Consecutive quotes: every third gives a literal quote.
      while (*s == '"') {
        if (++quotes == 3) {
          arg += '"';
          quotes = 0;
        }
        ++s;
      }
      if (quotes == 2) quotes = 0;
    } else {
      arg += *s++;
      slashes = 0;
    }
  }
  if (pending) args.push_back(arg);
  return args;
}

std::string QuoteCommandLineArgument(const std::string& argument) {
  if (!argument.empty() && argument.find_first_of(" \t\"") == std::string::npos) return argument;
  std::string out = "\"";
  size_t slashes = 0;
  for (char c : argument) {
    if (c == '\\') {
      ++slashes;
    } else if (c == '"') {
      out.append(slashes + 1, '\\');
      slashes = 0;
    } else {
      slashes = 0;
    }
    out += c;
  }
  out.append(slashes, '\\');
  out += '"';
  return out;
}

}  // namespace winplat
