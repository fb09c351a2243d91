// The RTF tokeniser: each row an RTF text and its tokens, as the readers of RTF take them.
#include <gtest/gtest.h>

#include <string>

#include "platform/richedit/RtfTokenizer.h"

namespace {

using richedit::RtfGroupEnd;
using richedit::RtfToken;
using richedit::RtfTokenizer;

// The tokens as text: { } W:word[=param] S:symbol H:hex T:text, separated by blanks.
std::string Tokens(std::string_view rtf, RtfTokenizer::Mode mode = RtfTokenizer::kWalker) {
  std::string out;
  RtfTokenizer tokens(rtf, 0, mode);
  for (RtfToken t = tokens.Next(); t.type != RtfToken::kEnd; t = tokens.Next()) {
    if (!out.empty()) out += ' ';
    switch (t.type) {
      case RtfToken::kOpen: out += '{'; break;
      case RtfToken::kClose: out += '}'; break;
      case RtfToken::kWord:
        out += "W:" + std::string(t.word);
        if (t.hasParam) out += '=' + std::to_string(t.param) + '@' + std::string(rtf.substr(t.paramBegin, t.paramEnd - t.paramBegin));
        break;
      case RtfToken::kSymbol: out += "S:" + std::string(rtf.substr(t.begin + 1, t.end - t.begin - 1)); break;
      case RtfToken::kHex: out += "H:" + std::to_string(t.hex); break;
      case RtfToken::kText: out += "T:" + std::string(rtf.substr(t.begin, t.end - t.begin)); break;
      case RtfToken::kEnd: break;
    }
  }
  return out;
}

struct TokenCase {
  const char* rtf;
  const char* walker;  // the tokens of a walker
  const char* reader = nullptr;  // of a reader, where they differ
};

TEST(RtfTokenizer, Tokens) {
  const TokenCase cases[] = {
      {"{\\b1 x}", "{ W:b=1@1 T:x }"},                           // one blank ends the word and is its own
      {"\\b  x", "W:b T: x"},                                    // a second blank is text
      {"\\li-720\\ri0;", "W:li=-720@-720 W:ri=0@0 T:;"},         // a sign and digits are the number
      {"\\li- x", "W:li T:- x"},                                 // a sign without digits is text
      {"\\'e4\\'4G", "H:228 S:' T:4G"},                          // \' without two hex digits is a symbol
      {"\\*\\pn\\{\\\\\\~", "S:* W:pn S:{ S:\\ S:~"},
      {"a\r\nb\\", "T:a\r\nb S:", "T:a T:\r T:\n T:b S:"},       // a lone backslash at the end; for a
                                                               // reader a line end is a token of its own
      // A walker stops a word at 32 letters and its number at 10 digits; a reader reads them whole.
      {"\\abcdefghijklmnopqrstuvwxyzabcdefghij5 x", "W:abcdefghijklmnopqrstuvwxyzabcdef T:ghij5 x",
       "W:abcdefghijklmnopqrstuvwxyzabcdef=5@5 T:x"},
      {"\\fs99999999999999 x", "W:fs=9999999999@9999999999 T:9999 x",
       "W:fs=999999999999@99999999999999 T:x"},                    // a number read whole stops growing
      // A walker takes binary data into its word; a reader passes over it itself.
      {"\\bin3 {}\\x", "W:bin=3@3 T:x", "W:bin=3@3 { } W:x"},
      {"\\bin9 ab", "W:bin=9@9 T:ab"},                // a count past the end is no data: read on
      {"\\bin-3 {", "W:bin=-3@-3 {"},
  };
  for (const TokenCase& c : cases) {
    EXPECT_EQ(Tokens(c.rtf), c.walker) << c.rtf;
    EXPECT_EQ(Tokens(c.rtf, RtfTokenizer::kReader), c.reader ? c.reader : c.walker) << c.rtf;
  }
}

// The data of "\bin": as many bytes as its number asks, none without a number, for a negative one or for one
// that runs past the end of the text; the reader goes on behind them.
TEST(RtfTokenizer, TakeBinary) {
  const struct {
    const char* rtf;
    const char* data;
    const char* after;  // the tokens behind the data
  } cases[] = {
      {"\\bin2 {}\\x", "{}", "W:x"},      // braces in the data are data
      {"\\bin9 ab", "", "T:ab"},            // no data of that length: read on behind the word
      {"\\bin2147483648 ab", "", "T:ab"},
      {"\\bin-3 {", "", "{"},
      {"\\bin {", "", "{"},
      {"\\bin00000000002 }}}", "}}", "}"},
  };
  for (const auto& c : cases) {
    const std::string_view rtf = c.rtf;
    RtfTokenizer tokens(rtf, 0, RtfTokenizer::kReader);
    const RtfToken bin = tokens.Next();
    EXPECT_EQ(tokens.TakeBinary(bin.param), c.data) << c.rtf;
    EXPECT_EQ(Tokens(rtf.substr(tokens.Position()), RtfTokenizer::kReader), c.after) << c.rtf;
  }
  RtfTokenizer beyond("ab", 5, RtfTokenizer::kReader);  // a tokeniser started behind its text takes nothing
  EXPECT_EQ(beyond.TakeBinary(3), "");
  EXPECT_EQ(beyond.Next().type, RtfToken::kEnd);
}

TEST(RtfTokenizer, GroupEnd) {
  bool closed = false;
  EXPECT_EQ(RtfGroupEnd("{a{b}\\}c}d", 0, &closed), 9u);
  EXPECT_TRUE(closed);
  EXPECT_EQ(RtfGroupEnd("x{\\bin2 }}}", 1, &closed), 11u);  // braces in binary data do not count
  EXPECT_TRUE(closed);
  EXPECT_EQ(RtfGroupEnd("{\\bin00000000002 }}}", 0, &closed), 20u);
  EXPECT_TRUE(closed);
  EXPECT_EQ(RtfGroupEnd("{a{b}", 0, &closed), 5u);
  EXPECT_FALSE(closed);
}

// Binary data runs past neither the text's end nor its group's: with a check, a "\bin" that claims more is
// refused, and the group's end is found reading on behind the word.
TEST(RtfTokenizer, GroupEndWithBinaryCheck) {
  const struct {
    const char* rule;
    std::string_view rtf;
    size_t outer;     // the groups open around the group at 0
    size_t end;
    size_t refused;   // npos: none
  } cases[] = {
      {"data within its group", "{\\bin3 a}b}x}", 1, 11, std::string_view::npos},
      {"data within the text but past its group's end: the groups around stay open", "{\\bin3 ab}x}", 1, 10, 1},
      {"data past the text's end", "{\\bin2147483648 ab}x}", 1, 19, 1},
      {"outside any other group, data that closes the group", "{\\bin3 a}b}x", 0, 11, std::string_view::npos},
  };
  for (const auto& c : cases) {
    richedit::RtfBinaryCheck check(c.rtf);
    bool closed = false;
    size_t refused = std::string_view::npos;
    EXPECT_EQ(RtfGroupEnd(c.rtf, 0, &closed, &check, c.outer, &refused), c.end) << c.rule;
    EXPECT_TRUE(closed) << c.rule;
    EXPECT_EQ(refused, c.refused) << c.rule;
  }
}

// A text of many "\bin" words in groups that never close: each check walks the rest of the text, and the walks
// share a budget of a few times the text's length, so reading it stays linear (unbounded, these 200,000 words
// would walk about 10^11 bytes). Every word is refused: its data is no data, as for a text that does close.
TEST(RtfTokenizer, BinaryChecksOfATextThatNeverClosesShareOneBudget) {
  std::string rtf = "{";
  for (int i = 0; i < 200000; ++i) rtf += "{\\bin1 x";
  richedit::RtfBinaryCheck check(rtf);
  size_t refusedWords = 0;
  size_t open = 1;
  for (size_t at = rtf.find("\\bin"); at != std::string::npos; at = rtf.find("\\bin", at + 1)) {
    ++open;
    if (!check.Fits(at + 6, 1, open)) ++refusedWords;
  }
  EXPECT_EQ(refusedWords, 200000u);
}

}  // namespace
