// Character and paragraph formats through EM_SETCHARFORMAT / EM_SETPARAFORMAT: every attribute set comes
// back from EM_GET..FORMAT after the text is streamed out as RTF and in again (what F5 does), the masks
// report what is uniform over the selection, and the default format applies to new text.
#include <cstring>
#include <functional>
#include <string>

#include "tests/platform/ui/richeditctrl/RichEditTestSupport.h"

namespace {

using uitest::RichEditControlTest;

class RichEditFormatTest : public RichEditControlTest {
 protected:
  // The control's RTF streamed into a new control, with the same selection.
  HWND RoundTrip(HWND h, LONG a, LONG b) {
    HWND copy = MakeEdit();
    StreamIn(copy, StreamOut(h));
    Select(copy, a, b);
    return copy;
  }
};

struct CharCase {
  const char* rule;
  std::function<void(CHARFORMAT2&)> set;  // the mask and the values to set
};

TEST_F(RichEditFormatTest, EveryCharacterAttributeComesBackFromTheRtf) {
  const CharCase cases[] = {
      {"bold", [](CHARFORMAT2& f) { f.dwMask = CFM_BOLD, f.dwEffects = CFE_BOLD; }},
      {"italic", [](CHARFORMAT2& f) { f.dwMask = CFM_ITALIC, f.dwEffects = CFE_ITALIC; }},
      {"underline", [](CHARFORMAT2& f) { f.dwMask = CFM_UNDERLINE, f.dwEffects = CFE_UNDERLINE; }},
      {"wavy underline", [](CHARFORMAT2& f) { f.dwMask = CFM_UNDERLINETYPE, f.bUnderlineType = CFU_UNDERLINEWAVE; }},
      {"subscript", [](CHARFORMAT2& f) { f.dwMask = CFM_SUBSCRIPT, f.dwEffects = CFE_SUBSCRIPT; }},
      {"superscript", [](CHARFORMAT2& f) { f.dwMask = CFM_SUPERSCRIPT, f.dwEffects = CFE_SUPERSCRIPT; }},
      {"hidden", [](CHARFORMAT2& f) { f.dwMask = CFM_HIDDEN, f.dwEffects = CFE_HIDDEN; }},
      {"size in twips", [](CHARFORMAT2& f) { f.dwMask = CFM_SIZE, f.yHeight = 280; }},
      {"raised", [](CHARFORMAT2& f) { f.dwMask = CFM_OFFSET, f.yOffset = 60; }},
      {"lowered", [](CHARFORMAT2& f) { f.dwMask = CFM_OFFSET, f.yOffset = -40; }},
      {"face", [](CHARFORMAT2& f) { f.dwMask = CFM_FACE, strcpy(f.szFaceName, "Times New Roman"); }},
      {"symbol face and charset",
       [](CHARFORMAT2& f) { f.dwMask = CFM_FACE | CFM_CHARSET, strcpy(f.szFaceName, "Symbol"), f.bCharSet = SYMBOL_CHARSET; }},
      {"the formula colour", [](CHARFORMAT2& f) { f.dwMask = CFM_COLOR, f.crTextColor = RGB(7, 13, 255); }},
      {"the automatic colour", [](CHARFORMAT2& f) { f.dwMask = CFM_COLOR, f.dwEffects = CFE_AUTOCOLOR; }},
      {"background", [](CHARFORMAT2& f) { f.dwMask = CFM_BACKCOLOR, f.crBackColor = RGB(255, 255, 0); }},
  };
  for (const CharCase& c : cases) {
    HWND h = MakeEdit();
    StreamIn(h, R"({\rtf1{\colortbl;\red1\green2\blue3;}\cf1 abc def})");
    Select(h, 0, 3);
    CHARFORMAT2 want = CharFormat(0, 0);
    c.set(want);
    ASSERT_TRUE(SendMessage(h, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&want))) << c.rule;
    HWND copy = RoundTrip(h, 0, 3);
    for (HWND w : {h, copy}) {
      CHARFORMAT2 got = CharFormat(0, 0);
      const DWORD mask = static_cast<DWORD>(SendMessage(w, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&got)));
      const char* where = w == h ? " (set)" : " (streamed)";
      EXPECT_EQ(mask & want.dwMask, want.dwMask) << c.rule << where;
      EXPECT_EQ(got.dwEffects & want.dwMask & ~CFM_COLOR, want.dwEffects & want.dwMask & ~CFM_COLOR) << c.rule << where;
      if (want.dwMask & CFM_SIZE) {
        EXPECT_EQ(got.yHeight, want.yHeight) << c.rule << where;
      }
      if (want.dwMask & CFM_OFFSET) {
        EXPECT_EQ(got.yOffset, want.yOffset) << c.rule << where;
      }
      if (want.dwMask & CFM_FACE) {
        EXPECT_STREQ(got.szFaceName, want.szFaceName) << c.rule << where;
      }
      if (want.dwMask & CFM_CHARSET) {
        EXPECT_EQ(got.bCharSet, want.bCharSet) << c.rule << where;
      }
      if (want.dwMask & CFM_COLOR) {
        EXPECT_EQ(got.dwEffects & CFE_AUTOCOLOR, want.dwEffects & CFE_AUTOCOLOR) << c.rule << where;
        if (!(want.dwEffects & CFE_AUTOCOLOR)) {
          EXPECT_EQ(got.crTextColor, want.crTextColor) << c.rule << where;
        }
      }
      if (want.dwMask & CFM_BACKCOLOR) {
        EXPECT_EQ(got.crBackColor, want.crBackColor) << c.rule << where;
      }
      if (want.dwMask & CFM_UNDERLINETYPE) {
        EXPECT_EQ(got.bUnderlineType, want.bUnderlineType) << c.rule << where;
      }
      // The rest of the text kept its format.
      CHARFORMAT2 rest = CharFormat(0, 0);
      Select(w, 4, 7);
      SendMessage(w, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&rest));
      EXPECT_EQ(rest.dwEffects & (CFE_BOLD | CFE_ITALIC | CFE_UNDERLINE | CFE_SUBSCRIPT | CFE_SUPERSCRIPT | CFE_HIDDEN), 0u) << c.rule;
      EXPECT_EQ(rest.crTextColor, RGB(1, 2, 3)) << c.rule << where;
    }
    DestroyWindow(h);
    DestroyWindow(copy);
  }
}

struct ParaCase {
  const char* rule;
  std::function<void(PARAFORMAT2&)> set;
  std::function<void(const PARAFORMAT2& want, const PARAFORMAT2& got)> check;
};

TEST_F(RichEditFormatTest, EveryParagraphAttributeComesBackFromTheRtf) {
  const auto same = [](auto field) {
    return [field](const PARAFORMAT2& want, const PARAFORMAT2& got) { EXPECT_EQ(got.*field, want.*field); };
  };
  const ParaCase cases[] = {
      {"centred", [](PARAFORMAT2& p) { p.dwMask = PFM_ALIGNMENT, p.wAlignment = PFA_CENTER; }, same(&PARAFORMAT2::wAlignment)},
      {"right", [](PARAFORMAT2& p) { p.dwMask = PFM_ALIGNMENT, p.wAlignment = PFA_RIGHT; }, same(&PARAFORMAT2::wAlignment)},
      {"justified", [](PARAFORMAT2& p) { p.dwMask = PFM_ALIGNMENT, p.wAlignment = PFA_JUSTIFY; }, same(&PARAFORMAT2::wAlignment)},
      {"start indent with a hanging offset",
       [](PARAFORMAT2& p) { p.dwMask = PFM_STARTINDENT | PFM_OFFSET, p.dxStartIndent = 720, p.dxOffset = 360; },
       [](const PARAFORMAT2& want, const PARAFORMAT2& got) {
         EXPECT_EQ(got.dxStartIndent, want.dxStartIndent);
         EXPECT_EQ(got.dxOffset, want.dxOffset);
       }},
      {"right indent", [](PARAFORMAT2& p) { p.dwMask = PFM_RIGHTINDENT, p.dxRightIndent = 567; }, same(&PARAFORMAT2::dxRightIndent)},
      {"tab stops",
       [](PARAFORMAT2& p) { p.dwMask = PFM_TABSTOPS, p.cTabCount = 3, p.rgxTabs[0] = 1000, p.rgxTabs[1] = 2500, p.rgxTabs[2] = 4000; },
       [](const PARAFORMAT2& want, const PARAFORMAT2& got) {
         ASSERT_EQ(got.cTabCount, want.cTabCount);
         for (int i = 0; i < got.cTabCount; ++i) EXPECT_EQ(got.rgxTabs[i], want.rgxTabs[i]);
       }},
      {"bullets", [](PARAFORMAT2& p) { p.dwMask = PFM_NUMBERING, p.wNumbering = PFN_BULLET; }, same(&PARAFORMAT2::wNumbering)},
      {"arabic numbers with a period from 1 and their tab",
       [](PARAFORMAT2& p) {
         p.dwMask = PFM_NUMBERING | PFM_NUMBERINGSTYLE | PFM_NUMBERINGSTART | PFM_NUMBERINGTAB;
         p.wNumbering = PFN_ARABIC, p.wNumberingStyle = PFNS_PERIOD, p.wNumberingStart = 1, p.wNumberingTab = 360;
       },
       [](const PARAFORMAT2& want, const PARAFORMAT2& got) {
         EXPECT_EQ(got.wNumbering, want.wNumbering);
         EXPECT_EQ(got.wNumberingStyle, want.wNumberingStyle);
         EXPECT_EQ(got.wNumberingStart, want.wNumberingStart);
         EXPECT_EQ(got.wNumberingTab, want.wNumberingTab);
       }},
      {"upper-case roman", [](PARAFORMAT2& p) { p.dwMask = PFM_NUMBERING, p.wNumbering = PFN_UCROMAN; }, same(&PARAFORMAT2::wNumbering)},
      {"lower-case letters in parentheses",
       [](PARAFORMAT2& p) { p.dwMask = PFM_NUMBERING | PFM_NUMBERINGSTYLE, p.wNumbering = PFN_LCLETTER, p.wNumberingStyle = PFNS_PARENS; },
       same(&PARAFORMAT2::wNumberingStyle)},
      {"space before", [](PARAFORMAT2& p) { p.dwMask = PFM_SPACEBEFORE, p.dySpaceBefore = 120; }, same(&PARAFORMAT2::dySpaceBefore)},
      {"space after", [](PARAFORMAT2& p) { p.dwMask = PFM_SPACEAFTER, p.dySpaceAfter = 240; }, same(&PARAFORMAT2::dySpaceAfter)},
      {"one and a half lines, as the editor sets it",
       [](PARAFORMAT2& p) { p.dwMask = PFM_LINESPACING, p.bLineSpacingRule = 1, p.dyLineSpacing = 30; },
       [](const PARAFORMAT2& want, const PARAFORMAT2& got) {
         EXPECT_EQ(got.bLineSpacingRule, want.bLineSpacingRule);
         EXPECT_EQ(got.dyLineSpacing, want.dyLineSpacing);
       }},
      {"double lines", [](PARAFORMAT2& p) { p.dwMask = PFM_LINESPACING, p.bLineSpacingRule = 2, p.dyLineSpacing = 40; },
       same(&PARAFORMAT2::dyLineSpacing)},
      {"at least", [](PARAFORMAT2& p) { p.dwMask = PFM_LINESPACING, p.bLineSpacingRule = 3, p.dyLineSpacing = 300; },
       same(&PARAFORMAT2::dyLineSpacing)},
      {"exactly", [](PARAFORMAT2& p) { p.dwMask = PFM_LINESPACING, p.bLineSpacingRule = 4, p.dyLineSpacing = 280; },
       same(&PARAFORMAT2::bLineSpacingRule)},
      {"a multiple of lines", [](PARAFORMAT2& p) { p.dwMask = PFM_LINESPACING, p.bLineSpacingRule = 5, p.dyLineSpacing = 25; },
       [](const PARAFORMAT2& want, const PARAFORMAT2& got) {
         EXPECT_EQ(got.bLineSpacingRule, want.bLineSpacingRule);
         EXPECT_EQ(got.dyLineSpacing, want.dyLineSpacing);
       }},
      {"heading 1", [](PARAFORMAT2& p) { p.dwMask = PFM_STYLE, p.sStyle = -2; }, same(&PARAFORMAT2::sStyle)},
      {"heading 9", [](PARAFORMAT2& p) { p.dwMask = PFM_STYLE, p.sStyle = -10; }, same(&PARAFORMAT2::sStyle)},
  };
  for (const ParaCase& c : cases) {
    SCOPED_TRACE(c.rule);
    HWND h = MakeEdit();
    SendMessage(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("one\r\ntwo\r\nthree"));
    Select(h, 5, 6);  // in "two"
    PARAFORMAT2 want = ParaFormat(0);
    c.set(want);
    ASSERT_TRUE(SendMessage(h, EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&want)));
    HWND copy = RoundTrip(h, 5, 6);
    for (HWND w : {h, copy}) {
      SCOPED_TRACE(w == h ? "set" : "streamed");
      PARAFORMAT2 got = ParaFormat(0);
      const DWORD mask = static_cast<DWORD>(SendMessage(w, EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&got)));
      EXPECT_EQ(mask & want.dwMask, want.dwMask);
      c.check(want, got);
      // The paragraphs around are as they were.
      Select(w, 0, 0);
      PARAFORMAT2 first = ParaFormat(0);
      SendMessage(w, EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&first));
      EXPECT_EQ(first.wAlignment, PFA_LEFT);
      EXPECT_EQ(first.sStyle, -1);
      EXPECT_EQ(first.wNumbering, 0);
    }
    DestroyWindow(h);
    DestroyWindow(copy);
  }
}

TEST_F(RichEditFormatTest, MasksReportWhatIsUniformOverTheSelection) {
  HWND h = MakeEdit();
  StreamIn(h, R"({\rtf1{\fonttbl{\f0 Arial;}{\f1 Courier New;}}\f0\fs20 {\b ab}cd\f1 ef\par\qc gh})");
  struct Case {
    const char* rule;
    LONG a, b;
    DWORD uniform, mixed;
  } cases[] = {
      {"bold and plain mix", 0, 4, CFM_ITALIC | CFM_SIZE | CFM_FACE, CFM_BOLD},
      {"two faces mix", 2, 6, CFM_BOLD | CFM_SIZE, CFM_FACE},
      {"one run is uniform in everything", 0, 2, CFM_BOLD | CFM_ITALIC | CFM_SIZE | CFM_FACE | CFM_COLOR, 0},
      {"a caret reports the insertion format whole", 1, 1, CFM_BOLD | CFM_FACE | CFM_SIZE, 0},
  };
  for (const Case& c : cases) {
    Select(h, c.a, c.b);
    CHARFORMAT2 cf = CharFormat(0, 0);
    const DWORD mask = static_cast<DWORD>(SendMessage(h, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf)));
    EXPECT_EQ(mask & c.uniform, c.uniform) << c.rule;
    EXPECT_EQ(mask & c.mixed, 0u) << c.rule;
    EXPECT_EQ(cf.dwMask, mask) << c.rule;
  }
  Select(h, 0, -1);
  PARAFORMAT2 pf = ParaFormat(0);
  const DWORD pmask = static_cast<DWORD>(SendMessage(h, EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&pf)));
  EXPECT_EQ(pmask & PFM_ALIGNMENT, 0u);
  EXPECT_EQ(pmask & PFM_STYLE, static_cast<DWORD>(PFM_STYLE));
  // A CHARFORMAT record of the short kind has no CHARFORMAT2 bits; a wrong size is refused.
  CHARFORMAT small{};
  small.cbSize = sizeof(small);
  EXPECT_EQ(SendMessage(h, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&small)) & (CFM_BACKCOLOR | CFM_HIDDEN), 0);
  small.cbSize = 3;
  EXPECT_EQ(SendMessage(h, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&small)), 0);
}

TEST_F(RichEditFormatTest, TheWordTheDefaultAndTheWholeText) {
  HWND h = MakeEdit();
  SendMessage(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("alpha beta"));
  CHARFORMAT2 bold = CharFormat(CFM_BOLD, CFE_BOLD);
  // SCF_WORD at a caret inside a word formats the word; at its edge only what is typed next.
  SendMessage(h, EM_SETSEL, 2, 2);
  SendMessage(h, EM_SETCHARFORMAT, SCF_SELECTION | SCF_WORD, reinterpret_cast<LPARAM>(&bold));
  EXPECT_EQ(Marked(h), "{b:alpha} beta");
  SendMessage(h, EM_SETSEL, 10, 10);
  CHARFORMAT2 italic = CharFormat(CFM_ITALIC, CFE_ITALIC);
  SendMessage(h, EM_SETCHARFORMAT, SCF_SELECTION | SCF_WORD, reinterpret_cast<LPARAM>(&italic));
  EXPECT_EQ(Marked(h), "{b:alpha} beta");
  SetFocus(h);
  ui::TypeText("!");
  EXPECT_EQ(Marked(h), "{b:alpha} beta{i:!}");
  // SCF_ALL formats everything; the default format is what a new text gets.
  CHARFORMAT2 under = CharFormat(CFM_UNDERLINE, CFE_UNDERLINE);
  SendMessage(h, EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&under));
  EXPECT_EQ(Marked(h), "{bu:alpha}{u: beta}{iu:!}");
  CHARFORMAT2 def = CharFormat(CFM_FACE | CFM_SIZE | CFM_BOLD, 0);
  strcpy(def.szFaceName, "Arial");
  def.yHeight = 200;
  SendMessage(h, EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&def));
  SendMessage(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("new"));
  CHARFORMAT2 got = CharFormat(0, 0);
  Select(h, 0, 3);
  SendMessage(h, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&got));
  EXPECT_STREQ(got.szFaceName, "Arial");
  EXPECT_EQ(got.yHeight, 200);
  CHARFORMAT2 dflt = CharFormat(0, 0);
  SendMessage(h, EM_GETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&dflt));
  EXPECT_STREQ(dflt.szFaceName, "Arial");
  // Format edits are undone one by one.
  SendMessage(h, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&bold));
  EXPECT_EQ(Marked(h), "{b:new}");
  SendMessage(h, EM_UNDO, 0, 0);
  EXPECT_EQ(Marked(h), "new");
}

}  // namespace
