// Windows command lines.
#pragma once

#include <string>
#include <vector>

namespace winplat {

// Splits a command line with the rules of CommandLineToArgvW: the program name ends at the closing quote or
// at white space and has no escapes; in the other arguments 2n backslashes before '"' give n backslashes and
// a quote that toggles quoting, 2n+1 give n backslashes and a literal '"', other backslashes are literal, and
// "" inside quotes gives a literal '"'.
std::vector<std::string> SplitCommandLine(const char* commandLine);
// The inverse: quotes an argument so that SplitCommandLine gives it back.
std::string QuoteCommandLineArgument(const std::string& argument);

}  // namespace winplat
