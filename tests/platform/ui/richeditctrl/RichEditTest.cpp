// The rich-edit control: the RTF reader's model, streaming in and out through the callback protocol, the
// messages on text, selection, colours and read-only state, painting of formats, and hostile input.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/ui/richeditctrl/richedit.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace {

std::u32string ParaText(const richedit::RichParagraph& p) {
  std::u32string t;
  for (const richedit::RichRun& r : p.runs) t += r.text;
  return t;
}

// The model in words: paragraphs with alignment, runs with their formats.
std::string Describe(const richedit::RichDocument& d) {
  std::string out;
  for (const richedit::RichParagraph& p : d.paragraphs) {
    out += "[q" + std::to_string(p.align);
    for (const richedit::RichRun& r : p.runs) {
      const richedit::RichCharFormat& f = r.format;
      out += " (" + f.face + "/" + std::to_string(f.charset) + " " + std::to_string(f.size) +
             (f.autoColor ? "" : " c" + std::to_string(f.color)) +
             (f.autoBackground ? "" : " b" + std::to_string(f.background)) + (f.bold ? " B" : "") +
             (f.italic ? " I" : "") + (f.underline ? " U" : "") + " s" + std::to_string(f.script) + " o" +
             std::to_string(f.offset) + ")" + richedit::EncodeUtf8(r.text);
    }
    out += "]";
  }
  return out;
}

struct Feed {
  std::string bytes;
  size_t pos = 0;
  size_t piece = 4096;
  int calls = 0;
  int failAtCall = 0;  // this call returns an error code
  DWORD error = 0;     // what the control reported
};

DWORD FeedCallback(DWORD_PTR cookie, LPBYTE buffer, LONG cb, LONG* read) {
  auto* f = reinterpret_cast<Feed*>(cookie);
  ++f->calls;
  if (f->failAtCall && f->calls == f->failAtCall) {
    *read = 0;
    return 77;
  }
  const size_t n = std::min({f->piece, f->bytes.size() - f->pos, static_cast<size_t>(cb)});
  std::copy(f->bytes.begin() + static_cast<std::ptrdiff_t>(f->pos), f->bytes.begin() + static_cast<std::ptrdiff_t>(f->pos + n), buffer);
  f->pos += n;
  *read = static_cast<LONG>(n);
  return 0;
}

DWORD EndlessCallback(DWORD_PTR cookie, LPBYTE buffer, LONG cb, LONG* read) {
  ++*reinterpret_cast<long long*>(cookie);
  std::fill(buffer, buffer + cb, 'x');
  *read = cb;
  return 0;
}

// Takes at most three bytes at a time.
DWORD CollectCallback(DWORD_PTR cookie, LPBYTE buffer, LONG cb, LONG* written) {
  *written = std::min<LONG>(cb, 3);
  reinterpret_cast<std::string*>(cookie)->append(reinterpret_cast<const char*>(buffer), static_cast<size_t>(*written));
  return 0;
}

class RichEditTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    ASSERT_TRUE(ui::RegisterRichEditClass());
  }
  HWND Make(DWORD style = 0, int w = 300, int h = 60) {
    HWND e = CreateWindowEx(0, RICHEDIT_CLASS, "", WS_VISIBLE | style, 0, 0, w, h, nullptr, nullptr, nullptr, nullptr);
    EXPECT_NE(e, nullptr);
    return e;
  }
  static LRESULT Stream(HWND h, WPARAM format, Feed& feed) {
    EDITSTREAM es{reinterpret_cast<DWORD_PTR>(&feed), 0, FeedCallback};
    LRESULT n = SendMessage(h, EM_STREAMIN, format, reinterpret_cast<LPARAM>(&es));
    feed.error = es.dwError;
    return n;
  }
  static LRESULT Stream(HWND h, WPARAM format, const std::string& bytes) {
    Feed f{bytes};
    return Stream(h, format, f);
  }
  static richedit::RichDocument Read(const std::string& rtf) {
    richedit::RichCharFormat base;
    base.face = "Base";
    return richedit::ReadRtf(rtf, base, richedit::kAlignLeft);
  }
};

TEST_F(RichEditTest, TheReaderKeepsTheTextOfEveryKindOfCharacter) {
  struct Case {
    const char* rtf;
    std::u32string text;  // paragraphs joined by '|'
  };
  const Case cases[] = {
      {R"({\rtf1 a\\b\{c\}})", U"a\\b{c}"},
      {R"({\rtf1 x\'e4\'80y})", U"x\u00e4\u20acy"},
      {R"({\rtf1 \u945?\u946?b})", U"\u03b1\u03b2b"},
      {R"({\rtf1\uc2 \u8364 xxy\uc0\u8211 z})", U"\u20acy\u2013z"},
      {R"({\rtf1 \u-3913?})", U"\uf0b7"},
      {R"({\rtf1 a{\*\unknowndest skip {nested} me}b})", U"ab"},
      {R"({\rtf1 a\unknownword b\unknown12 c})", U"abc"},
      {R"({\rtf1 a{\stylesheet{\s0 Normal;}}b{\info{\title t}}c})", U"abc"},
      {R"({\rtf1 a\par b\line c\tab d\par})", U"a|b\u000bc\td"},
      {"{\\rtf1 a\r\nb\\\r\nc}", U"ab|c"},
      {R"({\rtf1 \emdash\endash\bullet\lquote\rquote\ldblquote\rdblquote\~})", U"\u2014\u2013\u2022\u2018\u2019\u201c\u201d\u00a0"},
  };
  for (const Case& c : cases) {
    richedit::RichDocument d = Read(c.rtf);
    std::u32string joined;
    for (size_t i = 0; i < d.paragraphs.size(); ++i) joined += (i ? U"|" : U"") + ParaText(d.paragraphs[i]);
    EXPECT_EQ(richedit::EncodeUtf8(joined), richedit::EncodeUtf8(c.text)) << c.rtf;
  }
}

TEST_F(RichEditTest, TheReaderGivesRunsTheirFontsSizesColoursAndScripts) {
  const std::string rtf =
      R"({\rtf1\ansi\deff0{\fonttbl{\f0\froman\fcharset0\fprq2{\*\panose 02020603050405020304}Tahoma;})"
      R"({\f2\froman\fcharset2\fprq2{\*\panose 05050102010706020507}Symbol;}}{\colortbl;\red255\green0\blue0;)"
      R"(\red0\green0\blue255;}\pard\plain\f0\fs16\cf1\cb2\qr a{\b b}\i c\i0\ul d\ul0 \super e\nosupersub\sub f)"
      R"(\sub0\up4 g\up0\f2 h\plain i\par\pard j})";
  richedit::RichDocument d = Read(rtf);
  const std::string red = std::to_string(RGB(255, 0, 0)), blue = std::to_string(RGB(0, 0, 255));
  const std::string f = "Tahoma/0 16 c" + red + " b" + blue;
  EXPECT_EQ(Describe(d), "[q2 (" + f + " s0 o0)a (" + f + " B s0 o0)b (" + f + " I s0 o0)c (" + f + " U s0 o0)d (" + f +
                             " s1 o0)e (" + f + " s2 o0)f (" + f + " s0 o4)g (Symbol/2 16 c" + red + " b" + blue +
                             " s0 o0)h (Tahoma/0 24 s0 o0)i][q0 (Tahoma/0 24 s0 o0)j]");
  // Text before any font word is in the default font; \plain goes back to it at 12 points.
  EXPECT_EQ(Describe(Read(R"({\rtf1\deff1{\fonttbl{\f0 Arial;}{\f1 Courier New;}}x\f0 y\plain z})")),
            "[q0 (Courier New/0 20 s0 o0)x (Arial/0 20 s0 o0)y (Courier New/0 24 s0 o0)z]");
}

TEST_F(RichEditTest, HostileRtfGivesDefinedResults) {
  struct Case {
    std::string rtf;
    std::string text;
  };
  const std::string deep = "{\\rtf1 " + std::string(100000, '{') + "x" + std::string(100000, '}') + "y}";
  const Case cases[] = {
      {deep, "xy"},
      {"{\\rtf1 {{{a", "a"},                  // missing closing braces end at the input's end
      {"{\\rtf1 a}}}b{c}", "a"},              // text after the document is ignored
      {"}{\\rtf1 a}", ""},                   // a closing brace first ends the document
      {"{\\rtf1 \\'zz\\'4z\\'", "zz4z"},       // \' without two hex digits inserts nothing
      {"{\\rtf1 a\\u-65536?b\\u99999999999999999999?c}", "abc"},
      {"{\\rtf1 a\\fs99999999999999999999 b\\fs-5 c\\", "abc"},
      {"{\\rtf1 \\" + std::string(5000, 'a') + " x}", "x"},
      {std::string("{\\rtf1 a\0b", 10) + "}", "ab"},
  };
  for (const Case& c : cases) {
    richedit::RichDocument d = Read(c.rtf);
    EXPECT_EQ(d.PlainText(), c.text) << c.rtf.substr(0, 40);
  }
  richedit::RichDocument sizes = Read("{\\rtf1 a\\fs99999999999999999999 b\\fs-5 c\\fs0 d}");
  ASSERT_EQ(sizes.paragraphs[0].runs.size(), 2u);
  EXPECT_EQ(sizes.paragraphs[0].runs[1].format.size, 3276);  // the largest size, kept by \fs-5 and \fs0
  // The deep document keeps its formats bounded: groups beyond the limit share the deepest state.
  richedit::RtfReadLimits limits;
  limits.maxDepth = 3;
  richedit::RichDocument shallow =
      richedit::ReadRtf("{\\rtf1 {\\b {{{\\i a}}} b} c}", richedit::RichCharFormat(), richedit::kAlignLeft, nullptr, limits);
  EXPECT_EQ(shallow.PlainText(), "a b c");
  EXPECT_FALSE(shallow.paragraphs[0].runs.back().format.bold);
}

TEST_F(RichEditTest, StreamingInAnyPieceSizeGivesTheSameDocument) {
  const std::string rtf =
      R"({\rtf1\ansi\deff0{\fonttbl{\f0\fcharset0 Tahoma;}{\f2\fcharset2 Symbol;}}{\colortbl;\red1\green2\blue3;})"
      R"(\pard\plain\f0\fs16\cf1\qc x\sub \fs20 i\nosupersub\fs16  y \f2 a\f0 \'e4\u946?\par z\par })";
  std::string first;
  for (size_t piece : {size_t(1), size_t(7), size_t(4096)}) {
    HWND h = Make();
    Feed feed{rtf, 0, piece};
    EXPECT_EQ(Stream(h, SF_RTF, feed), static_cast<LRESULT>(rtf.size()));
    EXPECT_EQ(feed.calls, static_cast<int>((rtf.size() + piece - 1) / piece) + 1);  // until 0 bytes come
    const std::string model = Describe(*ui::RichEditDocument(h));
    if (first.empty()) first = model;
    EXPECT_EQ(model, first) << piece;
    DestroyWindow(h);
  }
  EXPECT_NE(first.find("s2 o0)i"), std::string::npos) << first;
}

TEST_F(RichEditTest, StreamingReplacesAllOrTheSelectionAndStopsOnTheCallbacksError) {
  HWND h = Make();
  SetWindowText(h, "hello world");
  CHARRANGE sel{6, 11};
  SendMessage(h, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&sel));
  Stream(h, SF_TEXT | SFF_SELECTION, "there");
  EXPECT_EQ(Text(h), "hello there");
  SendMessage(h, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&sel));
  EXPECT_EQ(sel.cpMin, 11);
  EXPECT_EQ(sel.cpMax, 11);
  // RTF into the selection keeps its closing paragraph mark; replacing everything makes it the end.
  sel = {0, 5};
  SendMessage(h, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&sel));
  Stream(h, SF_RTF | SFF_SELECTION, R"({\rtf1 {\b Hi}\par})");
  EXPECT_EQ(Text(h), "Hi\r\n there");
  EXPECT_TRUE(ui::RichEditDocument(h)->paragraphs[0].runs[0].format.bold);
  Stream(h, SF_RTF, R"({\rtf1 only\par})");
  EXPECT_EQ(Text(h), "only");
  EXPECT_EQ(GetWindowTextLength(h), 4);
  // The cell's way: empty the text, then stream with the selection flag.
  SetWindowText(h, "");
  Stream(h, SF_RTF | SFF_SELECTION, R"({\rtf1\pard\qr x\par })");
  EXPECT_EQ(Text(h), "x\r\n");
  EXPECT_EQ(ui::RichEditDocument(h)->paragraphs[0].align, richedit::kAlignRight);
  // Bytes that are not RTF come in as text.
  Stream(h, SF_RTF, "plain {text}");
  EXPECT_EQ(Text(h), "plain {text}");
  // A non-zero return of the callback ends the stream and is reported; what came before it stays.
  Feed failing{"abcdefgh", 0, 3};
  failing.failAtCall = 2;
  EXPECT_EQ(Stream(h, SF_TEXT, failing), 3);
  EXPECT_EQ(failing.error, 77u);
  EXPECT_EQ(Text(h), "abc");
  // A stream that never ends is cut at the limit.
  long long calls = 0;
  EDITSTREAM endless{reinterpret_cast<DWORD_PTR>(&calls), 0, EndlessCallback};
  EXPECT_EQ(SendMessage(h, EM_STREAMIN, SF_TEXT, reinterpret_cast<LPARAM>(&endless)),
            static_cast<LRESULT>(ui::kRichEditStreamLimit));
  EXPECT_EQ(GetWindowTextLength(h), static_cast<int>(ui::kRichEditStreamLimit));
}

TEST_F(RichEditTest, TextSelectionColourAndReadOnlyMessages) {
  HWND h = Make();
  Stream(h, SF_RTF, R"({\rtf1 one\par two\par three})");
  EXPECT_EQ(Text(h), "one\r\ntwo\r\nthree");
  CHARRANGE all{0, -1};
  EXPECT_EQ(SendMessage(h, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&all)), 13);  // one mark per break
  CHARRANGE part{4, 7};
  SendMessage(h, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&part));
  std::string out;
  EDITSTREAM es{reinterpret_cast<DWORD_PTR>(&out), 0, CollectCallback};
  EXPECT_EQ(SendMessage(h, EM_STREAMOUT, SF_TEXT | SFF_SELECTION, reinterpret_cast<LPARAM>(&es)), 3);
  EXPECT_EQ(out, "two");
  out.clear();
  EXPECT_EQ(SendMessage(h, EM_STREAMOUT, SF_TEXT, reinterpret_cast<LPARAM>(&es)), 15);
  EXPECT_EQ(out, "one\r\ntwo\r\nthree");
  // The background: system colour first; each change returns the previous one.
  EXPECT_EQ(static_cast<COLORREF>(SendMessage(h, EM_SETBKGNDCOLOR, 0, RGB(1, 2, 3))), GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(static_cast<COLORREF>(SendMessage(h, EM_SETBKGNDCOLOR, 1, 0)), RGB(1, 2, 3));
  // Read-only: typing changes nothing; writable again, typed text replaces the selection.
  SendMessage(h, EM_SETREADONLY, TRUE, 0);
  EXPECT_TRUE(GetWindowLong(h, GWL_STYLE) & ES_READONLY);
  SetFocus(h);
  ui::TypeText("X");
  EXPECT_EQ(Text(h), "one\r\ntwo\r\nthree");
  SendMessage(h, EM_SETREADONLY, FALSE, 0);
  EXPECT_FALSE(GetWindowLong(h, GWL_STYLE) & ES_READONLY);
  ui::TypeText("X");
  EXPECT_EQ(Text(h), "one\r\nX\r\nthree");
  // The font applies to the whole text.
  HFONT font = CreateFont(-20, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
  SendMessage(h, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  EXPECT_EQ(reinterpret_cast<HFONT>(SendMessage(h, WM_GETFONT, 0, 0)), font);
  for (const richedit::RichParagraph& p : ui::RichEditDocument(h)->paragraphs)
    for (const richedit::RichRun& r : p.runs) {
      EXPECT_EQ(r.format.face, "Arial");
      EXPECT_EQ(r.format.size, 30);
      EXPECT_TRUE(r.format.bold);
    }
  DestroyWindow(h);
  DeleteObject(font);
}

TEST_F(RichEditTest, RtfWrittenOutReadsBackToTheSameDocument) {
  HWND h = Make();
  const std::string rtf =
      R"({\rtf1{\fonttbl{\f0 Tahoma;}{\f1\fcharset2 Symbol;}}{\colortbl;\red9\green8\blue7;\red1\green1\blue1;})"
      R"(\pard\qr\f0\fs18 a\\b\{\}{\b\i\ul c}\super d\nosupersub\dn3 e\up0\cf1\cb2 f\plain\f1 a\'e4\u946?\par)"
      R"(\pard\qc\'e4\u8364?\u20013?\'0d\tab x\line y\par\pard\qj\par z})";
  Stream(h, SF_RTF, rtf);
  const richedit::RichDocument& doc = *ui::RichEditDocument(h);
  std::string out;
  EDITSTREAM es{reinterpret_cast<DWORD_PTR>(&out), 0, CollectCallback};
  SendMessage(h, EM_STREAMOUT, SF_RTF, reinterpret_cast<LPARAM>(&es));
  EXPECT_EQ(Describe(Read(out)), Describe(doc)) << out;
  // The selection alone: its first paragraph's tail and the second's head.
  CHARRANGE sel{static_cast<LONG>(doc.paragraphs[0].Length()) - 2, static_cast<LONG>(doc.paragraphs[0].Length()) + 2};
  SendMessage(h, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&sel));
  out.clear();
  SendMessage(h, EM_STREAMOUT, SF_RTF | SFF_SELECTION, reinterpret_cast<LPARAM>(&es));
  richedit::RichDocument part = Read(out);
  ASSERT_EQ(part.paragraphs.size(), 2u);
  // In the Symbol font a Greek letter given as Unicode reads as the font's byte ('b' shows beta).
  EXPECT_EQ(richedit::EncodeUtf8(ParaText(part.paragraphs[0])), richedit::EncodeUtf8(U"\u00e4b"));
  EXPECT_EQ(richedit::EncodeUtf8(ParaText(part.paragraphs[1])), richedit::EncodeUtf8(U"\u00e4"));
  EXPECT_EQ(part.paragraphs[0].runs[0].format.face, "Symbol");
  DestroyWindow(h);
}

TEST_F(RichEditTest, ATableAtTheEndKeepsTheParagraphAfterIt) {
  HWND h = Make();
  Stream(h, SF_RTF, "{\\rtf1\\trowd\\cellx100\\pard\\intbl a\\cell b\\cell\\row}");
  const richedit::RichDocument& doc = *ui::RichEditDocument(h);
  ASSERT_EQ(doc.paragraphs.size(), 3u);
  EXPECT_FALSE(doc.paragraphs.back().inTable);
  std::string out;
  EDITSTREAM es{reinterpret_cast<DWORD_PTR>(&out), 0, CollectCallback};
  SendMessage(h, EM_STREAMOUT, SF_RTF, reinterpret_cast<LPARAM>(&es));
  EXPECT_EQ(Read(out).PlainText(), doc.PlainText());
  DestroyWindow(h);
}

TEST_F(RichEditTest, TheSymbolFontShowsGreekLetters) {
  const std::pair<char, char32_t> letters[] = {{'a', U'\u03b1'}, {'b', U'\u03b2'}, {'g', U'\u03b3'}, {'D', U'\u0394'},
                                               {'s', U'\u03c3'}, {'t', U'\u03c4'}, {'f', U'\u03c6'}, {'l', U'\u03bb'},
                                               {'m', U'\u03bc'}, {'p', U'\u03c0'}, {'r', U'\u03c1'}, {'w', U'\u03c9'},
                                               {'W', U'\u03a9'}, {'e', U'\u03b5'}, {'h', U'\u03b7'}, {'q', U'\u03b8'},
                                               {'x', U'\u03be'}, {'y', U'\u03c8'}, {'z', U'\u03b6'}, {'S', U'\u03a3'},
                                               {'F', U'\u03a6'}, {'G', U'\u0393'}, {'P', U'\u03a0'}, {'Q', U'\u0398'}};
  for (auto [from, to] : letters) EXPECT_EQ(richedit::SymbolToUnicode(static_cast<unsigned char>(from)), to) << from;
  for (char c = 'A'; c <= 'z'; ++c) {
    if (isalpha(static_cast<unsigned char>(c))) {
      EXPECT_GE(richedit::SymbolToUnicode(static_cast<unsigned char>(c)), 0x391u) << c;
    }
  }
  EXPECT_EQ(richedit::SymbolToUnicode('1'), U'1');
  EXPECT_EQ(richedit::SymbolToUnicode(0xB3), U'\u2265');
  // And back: a Greek letter is the letter of the font that shows it; a sign the font shows, a Latin letter or
  // a letter the font lacks is none.
  for (auto [from, to] : letters) EXPECT_EQ(richedit::SymbolLetterOf(to), static_cast<char32_t>(from)) << from;
  EXPECT_EQ(richedit::SymbolLetterOf(U'\u03d1'), U'J');  // theta symbol
  EXPECT_EQ(richedit::SymbolLetterOf(U'\u03c2'), U'V');  // final sigma
  for (char32_t c : {U'\u2265', U'\u22c5', U'a', U'\u00b5', U'\u03ac', U'\u0416'})
    EXPECT_EQ(richedit::SymbolLetterOf(c), 0u) << static_cast<unsigned>(c);
}

TEST_F(RichEditTest, PaintingDrawsScriptsSmallerAndAlignsParagraphs) {
  HWND h = Make(ES_RIGHT, 300, 90);
  Stream(h, SF_RTF,
         R"({\rtf1{\fonttbl{\f0 Arial;}{\f2\fcharset2 Symbol;}}{\colortbl;\red200\green0\blue0;}\pard\f0\fs40 X\sub Y)"
         R"(\nosupersub\super Z\nosupersub\f2 a\par\qr\f0\cf1 R\par\qc C})");
  SendMessage(h, EM_SETBKGNDCOLOR, 0, RGB(255, 255, 224));
  ui::Rendering pic = ui::RenderWindow(h);
  ASSERT_TRUE(ui::SavePng(pic, std::string(UI_ARTIFACT_DIR) + "/richedit.png"));
  const ui::Primitive* x = pic.FindText("X");
  const ui::Primitive* y = pic.FindText("Y");
  const ui::Primitive* z = pic.FindText("Z");
  const ui::Primitive* a = pic.FindText("a");
  const ui::Primitive* r = pic.FindText("R");
  const ui::Primitive* c = pic.FindText("C");
  ASSERT_TRUE(x && y && z && a && r && c);
  EXPECT_LT(y->height, x->height);
  EXPECT_GT(y->bounds.bottom, x->bounds.bottom);  // the subscript sits lower
  EXPECT_LT(z->bounds.top, x->bounds.top);        // the superscript higher
  EXPECT_NEAR(y->bounds.left, x->bounds.right, 1);
  EXPECT_EQ(a->face, "Symbol");
  EXPECT_GT(r->bounds.right, 290);
  EXPECT_EQ(r->color, RGB(200, 0, 0));
  EXPECT_NEAR((c->bounds.left + c->bounds.right) / 2, 150, 3);
  EXPECT_LT(x->bounds.left, 5);  // \pard made the first paragraph left-aligned in the right-aligned control
  EXPECT_EQ(pic.PixelAt(150, 2), RGB(255, 255, 224));
  // The symbol letter is drawn as the Greek one, whose width differs from the Latin letter's in the same face.
  HWND latin = Make(0, 300, 90);
  Stream(latin, SF_RTF, R"({\rtf1{\fonttbl{\f0 Times New Roman;}}\f0\fs40 a})");
  ui::Rendering plain = ui::RenderWindow(latin);
  const ui::Primitive* la = plain.FindText("a");
  ASSERT_NE(la, nullptr);
  EXPECT_NE(la->bounds.right - la->bounds.left, a->bounds.right - a->bounds.left);
}

}  // namespace
