// Documents in words for comparisons, and fixture files.
#pragma once

#include <string>

#include "platform/richedit/RtfReader.h"
#include "platform/richedit/RtfWriter.h"
#include "platform/richedit/RichText.h"

namespace richtexttest {

// Paragraphs as "[layout|mark runs...]", runs as "(format)text"; defaults are left out.
std::string Describe(const richedit::RichDocument& d);
std::string DescribeFormat(const richedit::RichCharFormat& f);
std::string DescribeLayout(const richedit::RichParaFormat& p);

std::string ReadFile(const std::string& path);

richedit::RichDocument Read(const std::string& rtf, richedit::RtfReadStatus* status = nullptr,
                            const richedit::RtfReadLimits& limits = richedit::RtfReadLimits(), bool* finalBreak = nullptr);

}  // namespace richtexttest
