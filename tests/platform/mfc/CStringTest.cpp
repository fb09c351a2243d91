/*
 * Checks CString's byte rules: null pointers read as empty, comparison and case folding treat
 * bytes as unsigned code page 1252 characters, out-of-range positions and lengths are clamped or
 * throw CInvalidArgException, and formatting, buffer access, tokenizing and resource loading keep
 * lengths exact. Each test builds strings directly and compares them with literals, using case
 * tables where several inputs follow one rule.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/mfc/afx.h"
#include "tests/support/Thrown.h"
#include "platform/win/winplat.h"

namespace {

using quvotest::Throws;

TEST(CString, ConstructionAndNullInput) {
  EXPECT_TRUE(CString(static_cast<LPCSTR>(nullptr)).IsEmpty());
  EXPECT_EQ(CString('x', 3), "xxx");
  EXPECT_EQ(CString("abcdef", 3), "abc");
  // 0xC4 must come through the unsigned char constructor as one byte, not end the string.
  const unsigned char bytes[] = {0xC4, 'b', 0};
  CString fromBytes(bytes);
  EXPECT_EQ(fromBytes.GetLength(), 2);
  EXPECT_EQ(static_cast<unsigned char>(fromBytes[0]), 0xC4);
  CString s;
  s = static_cast<LPCSTR>(nullptr);
  EXPECT_TRUE(s.IsEmpty());
}

TEST(CString, ConcatenationMixes) {
  CString a("ab");
  EXPECT_EQ(a + "cd", "abcd");
  EXPECT_EQ("cd" + a, "cdab");
  EXPECT_EQ(a + 'c', "abc");
  EXPECT_EQ('c' + a, "cab");
  EXPECT_EQ(a + a, "abab");
  a += a;  // self-append
  EXPECT_EQ(a, "abab");
  // The source points into the string's own buffer, so assignment must read it before replacing
  // the contents.
  a = a.GetString() + 1;  // assignment from a pointer into itself
  EXPECT_EQ(a, "bab");
}

TEST(CString, ComparisonsUseUnsignedBytes) {
  // As a signed char 0xE4 is negative; compared unsigned, 0xE4 > 'z' (0x7A).
  CString high("\xE4");  // ä sorts after every ASCII letter
  EXPECT_TRUE(CString("z") < high);
  EXPECT_TRUE("z" < high);
  EXPECT_TRUE(high > "z");
  EXPECT_EQ(CString("abc").Compare("abd"), -1);
  // A null argument sorts below any string, giving 1.
  EXPECT_EQ(CString("abc").Compare(nullptr), 1);
  EXPECT_TRUE("abc" == CString("abc"));
  EXPECT_TRUE(CString("a") == 'a');
  EXPECT_TRUE(CString("a") != "b");
}

TEST(CString, CompareNoCaseFoldsCodePage1252) {
  struct Case {
    const char* a;
    const char* b;
    int expected;
  } cases[] = {
      {"Hello", "hELLO", 0},
      {"\xC4rger", "\xE4RGER", 0},  // Ärger / äRGER
      {"\x8A", "\x9A", 0},          // Š / š
      {"\x9F", "\xFF", 0},          // Ÿ / ÿ
      {"\xDF", "SS", 1},            // ß has no upper case
      {"_", "a", -1},               // folded to lower case, as the C run-time does
      {"alpha", "Beta", -1},
      {"abc", "ab", 1},
  };
  // Case "_" vs "a": folded to lower case, 0x5F < 0x61 gives -1, where folding to upper would
  // compare 0x5F with 'A' (0x41) and give 1; "alpha" vs "Beta" is likewise -1 though 'a' > 'B'
  // unfolded.
  for (const Case& c : cases) {
    EXPECT_EQ(CString(c.a).CompareNoCase(c.b), c.expected) << c.a << " vs " << c.b;
  }
  CString s("stra\xDF" "e \xE4\xF6\xFC");
  // ß (0xDF) stays as it is, while ä ö ü move down 0x20 to Ä Ö Ü.
  EXPECT_EQ(s.MakeUpper(), "STRA\xDF" "E \xC4\xD6\xDC");
  EXPECT_EQ(s.MakeLower(), "stra\xDF" "e \xE4\xF6\xFC");
}

TEST(CString, Searching) {
  CString s("a\xE4" "bc\xE4" "bc");
  EXPECT_EQ(s.Find('\xE4'), 1);
  EXPECT_EQ(s.Find('\xE4', 2), 4);
  // A start past the end or below 0 finds nothing.
  EXPECT_EQ(s.Find('\xE4', 100), -1);
  EXPECT_EQ(s.Find('\xE4', -1), -1);
  EXPECT_EQ(s.Find("bc"), 2);
  EXPECT_EQ(s.Find("bc", 3), 5);
  // An empty needle is found at the start, even one equal to the length.
  EXPECT_EQ(s.Find("", 7), 7);
  EXPECT_EQ(s.Find("x"), -1);
  EXPECT_EQ(s.ReverseFind('\xE4'), 4);
  EXPECT_EQ(s.ReverseFind('q'), -1);
  EXPECT_EQ(s.FindOneOf("cb"), 2);
  EXPECT_EQ(s.FindOneOf(""), -1);
  EXPECT_EQ(CString("12ab3").SpanIncluding("0123456789"), "12");
  EXPECT_EQ(CString("ab;cd").SpanExcluding(";,"), "ab");
}

// Mid(-3, 2) clamps the start to 0 and keeps the count, giving "ab"; negative counts give empty
// strings.
TEST(CString, ExtractionIsClamped) {
  CString s("abcdef");
  struct Case {
    CString got;
    const char* expected;
  } cases[] = {
      {s.Mid(2), "cdef"},        {s.Mid(2, 2), "cd"},   {s.Mid(-3, 2), "ab"}, {s.Mid(4, 100), "ef"},
      {s.Mid(100), ""},          {s.Mid(2, -1), ""},    {s.Left(2), "ab"},    {s.Left(-1), ""},
      {s.Left(100), "abcdef"},   {s.Right(2), "ef"},    {s.Right(100), "abcdef"}, {s.Right(-5), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
}

TEST(CString, IndexingChecksBounds) {
  CString s("ab");
  EXPECT_EQ(s.GetAt(1), 'b');
  // Index 2 equals the length, so the terminator is readable but not writable: SetAt(2) throws.
  EXPECT_EQ(s.GetAt(2), '\0');  // the terminator may be read
  EXPECT_TRUE(Throws<CInvalidArgException>([&] { (void)s.GetAt(3); }));
  EXPECT_TRUE(Throws<CInvalidArgException>([&] { (void)s[-1]; }));
  EXPECT_TRUE(Throws<CInvalidArgException>([&] { s.SetAt(2, 'x'); }));
  s.SetAt(0, 'X');
  EXPECT_EQ(s, "Xb");
}

TEST(CString, Editing) {
  CString s("a.b.c");
  EXPECT_EQ(s.Replace('.', '/'), 2);
  EXPECT_EQ(s, "a/b/c");
  EXPECT_EQ(s.Replace('/', '/'), 0);
  EXPECT_EQ(s.Replace("/", "--"), 2);
  EXPECT_EQ(s, "a--b--c");
  // An empty old text replaces nothing; a null new text deletes each match.
  EXPECT_EQ(s.Replace("", "x"), 0);
  EXPECT_EQ(s.Replace("--", nullptr), 2);
  EXPECT_EQ(s, "abc");
  CString t("aXa");
  // The scan resumes after the inserted text, so the new "a"s are not replaced again.
  EXPECT_EQ(t.Replace("a", "aa"), 2);  // replacement contains the old text
  EXPECT_EQ(t, "aaXaa");
  EXPECT_EQ(t.Remove('a'), 4);
  EXPECT_EQ(t, "X");
  // Insert returns the new length and clamps the index: "X" becomes "abX" (3), then "abXz" (4),
  // then "<abXz" (5).
  EXPECT_EQ(t.Insert(0, "ab"), 3);
  EXPECT_EQ(t.Insert(100, 'z'), 4);
  EXPECT_EQ(t.Insert(-5, '<'), 5);
  EXPECT_EQ(t, "<abXz");
  EXPECT_EQ(t.Delete(1, 2), 3);
  EXPECT_EQ(t, "<Xz");
  EXPECT_EQ(t.Delete(2, 100), 2);
  // A start past the end deletes nothing and returns the length, 2.
  EXPECT_EQ(t.Delete(10), 2);
  EXPECT_EQ(t, "<X");
  EXPECT_EQ(t.MakeReverse(), "X<");
}

TEST(CString, Trimming) {
  struct Case {
    CString got;
    const char* expected;
  } cases[] = {
      {CString(" \t a b \r\n").Trim(), "a b"},
      {CString("  a ").TrimLeft(), "a "},
      {CString("  a ").TrimRight(), "  a"},
      {CString(" \n ").Trim(), ""},
      {CString("xxaxx").Trim('x'), "a"},
      {CString("xyaxy").TrimLeft("yx"), "axy"},
      {CString("xyaxy").TrimRight("yx"), "xya"},
      {CString("\xA0" "a").Trim(), "\xA0" "a"},  // only ASCII white space
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
}

TEST(CString, FormatUsesTheCLocale) {
  CString s;
  long big = 1234567890123L;
  // -1.005 is stored as a double just above -1.005, so %5.2f rounds it to "-1.00", exactly five
  // characters.
  s.Format("%ld|%.*lf|%s|%5.2f|%c", big, 3, 2.5, "\xE4", -1.005, 'x');
  EXPECT_EQ(s, "1234567890123|2.500|\xE4|-1.00|x");
  s.AppendFormat("+%d", 7);
  EXPECT_EQ(s.Right(2), "+7");
  // s is both the target and an argument, so Format must read it before writing.
  s.Format("%s and %s", s.GetString(), "more");  // an argument pointing into the target
  EXPECT_EQ(s.Right(8), "and more");
  std::string longText(5000, 'q');
  s.Format("<%s>", longText.c_str());
  EXPECT_EQ(s.GetLength(), 5002);
}

TEST(CString, BufferAccess) {
  CString s("abc");
  char* p = s.GetBuffer(10);
  // strcpy writes 11 bytes: GetBuffer(10) leaves room for the terminator too.
  std::strcpy(p, "0123456789");
  s.ReleaseBuffer();
  EXPECT_EQ(s, "0123456789");
  p = s.GetBuffer(20);
  p[0] = 'x';
  p[1] = '\0';
  // With no length, ReleaseBuffer stops at the first terminator, giving "x".
  s.ReleaseBuffer();
  EXPECT_EQ(s, "x");
  p = s.GetBuffer(4);
  std::memcpy(p, "wxyz", 4);  // no terminator written: the length stops at the buffer
  s.ReleaseBuffer();
  EXPECT_EQ(s, "wxyz");
  s.GetBuffer(4);
  s.ReleaseBuffer(100);  // a too-large length is clamped
  EXPECT_EQ(s.GetLength(), 4);
  // The length is set to 2, so the buffer ends after "wx".
  p = s.GetBufferSetLength(2);
  EXPECT_EQ(std::string(p), "wx");
  s.ReleaseBuffer(1);
  EXPECT_EQ(s, "w");
}

TEST(CString, Tokenize) {
  struct Case {
    const char* text;
    const char* delims;
    std::vector<std::string> tokens;
  } cases[] = {
      {"a;b;;c", ";", {"a", "b", "c"}},
      {";;a, b;", ";, ", {"a", "b"}},
      {"", ";", {}},
      {";;;", ";", {}},
      {"whole", "", {"whole"}},
  };
  // pos starts at 0 and becomes -1 when no token is left; that last call's result is not kept, and
  // guard ends the loop after 10 calls if -1 never comes.
  for (const Case& c : cases) {
    CString s(c.text);
    std::vector<std::string> got;
    int pos = 0;
    for (int guard = 0; guard < 10; ++guard) {
      CString tok = s.Tokenize(c.delims, pos);
      if (pos == -1) break;
      got.push_back(tok.GetString());
    }
    EXPECT_EQ(got, c.tokens) << c.text;
    EXPECT_EQ(pos, -1) << c.text;
  }
}

TEST(CString, LoadStringFromTheResources) {
  winplat::RegisterStringResource(61234, "Datei \xF6" "ffnen");
  CString s;
  EXPECT_TRUE(s.LoadString(61234));
  EXPECT_EQ(s, "Datei \xF6" "ffnen");
  std::string longText(1000, 'L');
  winplat::RegisterStringResource(61235, longText.c_str());
  EXPECT_TRUE(s.LoadString(61235));
  EXPECT_EQ(s.GetLength(), 1000);
  // An unknown id returns FALSE and leaves the string empty.
  EXPECT_FALSE(s.LoadString(61299));
  EXPECT_TRUE(s.IsEmpty());
}

}  // namespace
