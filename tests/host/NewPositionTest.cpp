// `tragon2005 --new POSITION.qxx --from SHEET.rtf`: positions made from sheets that word processors wrote.
// The sheets are made here by LibreOffice (from a flat ODF file) and pandoc (from markdown with the formula
// runs as raw RTF and a template whose colour table holds the formula colour), then calculated and printed
// through LibreOffice; the calls that make no position or name what the engine left out; and a name that
// something takes while the sheet is read.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "host/NewPosition.h"
#include "platform/qxdom/qxdom.h"
#include "platform/richedit/RtfReader.h"
#include "platform/win/pathmap.h"
#include "tests/host/SourceFile.h"
#include "tests/support/Programs.h"
#include "tests/support/TempDir.h"

namespace {

// The path of a program these tests cannot do without; the test fails when it is missing.
#define NEED_PROGRAM(path, name, package)                                                              \
  const std::string path = quvotest::FindProgram(name);                                                \
  ASSERT_FALSE(path.empty()) << name << " is not installed: scripts/install-deps installs " << package

class NewPosition : public ::testing::Test {
 protected:
  void SetUp() override {
    SuppressFontLibraryLeaksOfHostRuns();
    setenv("QUVO_REGISTRY_FILE", dir_.Host("registry.reg").c_str(), 1);
    dir_.MakeFolder("proj");
    dir_.MakeFolder("sheets");
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
  }
  int Run(const std::vector<std::string>& args) {
    const int status = quvotest::RunProgram(args, dir_.Host("out.txt"), dir_.Host("err.txt"));
    out_ = dir_.Read("out.txt");
    err_ = dir_.Read("err.txt");
    return status;
  }
  int Tragon(std::vector<std::string> args) {
    args.insert(args.begin(), QUVO_HOST_PROGRAM);
    return Run(args);
  }
  std::string Proj(const std::string& name) const { return dir_.Host("proj/" + name); }

  // Sheet.fodt saved as RTF by LibreOffice, with a profile of its own.
  std::string LibreOfficeSheet(const std::string& office) {
    EXPECT_EQ(Run({office, "-env:UserInstallation=file://" + dir_.Host("office-profile"), "--headless", "--norestore",
                   "--convert-to", "rtf", "--outdir", dir_.Host("sheets"), SourceFile("tests/host/sheets/Sheet.fodt")}),
              0)
        << err_;
    return dir_.Host("sheets/Sheet.rtf");
  }
  // Sheet.md as RTF by pandoc through the template of the sheets.
  std::string PandocSheet(const std::string& pandoc) {
    EXPECT_EQ(Run({pandoc, "-s", "-t", "rtf", "--template", SourceFile("tests/host/sheets/Sheet.pandoc.rtf"),
                   SourceFile("tests/host/sheets/Sheet.md"), "-o", dir_.Host("sheets/Pandoc.rtf")}),
              0)
        << err_;
    return dir_.Host("sheets/Pandoc.rtf");
  }

  quvotest::TempDir dir_{"quvo-new-position"};
  std::string out_, err_;
};

// The results of Sheet.fodt and Sheet.md: the Greek letter in Symbol is the variable sigma, the Unicode
// letter tau in the text font is the variable tau; a formula in a table cell; a check.
const char* const kSheetResults[] = {"a = 2 = 2.00 [m]",      "b = a * 3 = 6.00 [m]",   "= b / 4 = 1.50 [kN/cm2]",
                                     "= b / 2 = 3.00 [kN/cm2]", "* 3 = 9.00 [kN]",
                                     "* 2 = 3.00 [kN/m]",     "q = 1,5 = 1.50 [kN/m]", "n = @checkmax(q / g) = 0.50[<1.00]"};
const char* const kSheetTexts[] = {"Tr\xc3\xa4ger \xc3\xbc" "ber zwei St\xc3\xbctzen", "L\xc3\xa4nge des \xc3\x9c" "berstands",
                                   "Streckenlast (st\xc3\xa4ndig)", "Nachweis erf\xc3\xbcllt",
                                   "\xcf\x84 = b / 2 = 3.00 [kN/cm2]", "V = \xcf\x84 * 3 = 9.00 [kN]"};

TEST_F(NewPosition, SheetsOfWordProcessorsCalculateAndPrint) {
  NEED_PROGRAM(office, "soffice", "libreoffice-writer-nogui");
  NEED_PROGRAM(pandoc, "pandoc", "pandoc");
  NEED_PROGRAM(pdftotext, "pdftotext", "poppler-utils");
  const std::string clean = "0 error marks, 0 checks not met, 0 imported values not refreshed, 0 exports of undefined names";
  const struct {
    const char* what;
    std::string sheet;
    std::string counts;
    std::vector<std::string> results;  // in the printable document, and in its PDF when `pdf`
    bool pdf;
  } cases[] = {
      {"LibreOffice", LibreOfficeSheet(office), "8 formulas, " + clean,
       std::vector<std::string>(std::begin(kSheetResults), std::end(kSheetResults)), true},
      {"pandoc", PandocSheet(pandoc), "8 formulas, " + clean,
       std::vector<std::string>(std::begin(kSheetResults), std::end(kSheetResults)), true},
      // The example beam once saved by LibreOffice: all of its formulas, as the example's own sheet gives them.
      {"the example beam saved by LibreOffice", SourceFile("tests/host/fixtures/BeamLibreOffice.rtf"),
       "18 formulas, " + clean,
       {"Md = pd*l^2/8 = 93.51 [kNm]", "Vd = pd*l/2 = 74.81 [kN]", "Wreq = Md*100/fy = 397.9 [cm3]",
        "A = Ag + Aq = 54.02 [kN]"},
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string position = Proj(std::string(c.what) + ".qxx");
    const std::string base = position.substr(0, position.size() - 4);
    ASSERT_EQ(Tragon({c.pdf ? "--pdf" : "--output", "--new", position, "--from", c.sheet}), 0) << err_;
    EXPECT_NE(err_.find("tragon2005: " + position + ": " + c.counts + "\n"), std::string::npos) << err_;
    EXPECT_EQ(err_.find("warning"), std::string::npos) << err_;
    EXPECT_EQ(out_, position + "\n" + base + ".rtf\n" + (c.pdf ? base + ".pdf\n" : std::string()));
    const std::string printable = quvotest::ReadHostFile(base + ".rtf");
    for (const std::string& result : c.results) EXPECT_NE(printable.find(result), std::string::npos) << result;
    // Calculated again as any position, it stays clean.
    EXPECT_EQ(Tragon({position}), 0) << err_;
    if (!c.pdf) continue;
    ASSERT_EQ(Run({pdftotext, "-layout", base + ".pdf", base + ".txt"}), 0) << err_;
    const std::string text = quvotest::ReadHostFile(base + ".txt");
    for (const std::string& result : c.results) EXPECT_NE(text.find(result), std::string::npos) << result << "\n" << text;
    for (const char* words : kSheetTexts) EXPECT_NE(text.find(words), std::string::npos) << words << "\n" << text;
  }
}

// The LibreOffice sheet the examples ship (Rafter.fodt saved as RTF by LibreOffice, its formula runs in a
// character style of the formula colour, which LibreOffice writes as brace groups): the README names it, the
// host makes a position of it whose every formula calculates, and the example tool, which takes sheets as they
// are, warns about it as the README says.
TEST_F(NewPosition, TheShippedLibreOfficeSheetCalculates) {
  const std::string sheet = SourceFile("examples/libreoffice/Rafter.rtf");
  EXPECT_NE(quvotest::ReadHostFile(SourceFile("README.md")).find("examples/libreoffice/Rafter.rtf"), std::string::npos);
  const std::string position = Proj("Rafter.qxx");
  ASSERT_EQ(Tragon({"--output", "--new", position, "--from", sheet}), 0) << err_;
  EXPECT_EQ(err_, "tragon2005: " + position + ": 12 formulas, 0 error marks, 0 checks not met, 0 imported values not "
                  "refreshed, 0 exports of undefined names\n");
  const std::string printable = quvotest::ReadHostFile(Proj("Rafter.rtf"));
  for (const char* result : {"qd = 1,35*gk + 1,5*sk = 2.32 [kN/m]", "Md = qd*l^2/8 = 5.86 [kNm]",
                             "W = b*h^2/6 = 533.3 [cm3]", "= Md*100/W = 1.10 [kN/cm2]", "fmd = 0,8*2,4/1,3 = 1.48 [kN/cm2]",
                             "/fmd) = 0.74[<1.00]"})
    EXPECT_NE(printable.find(result), std::string::npos) << result;

  ASSERT_EQ(Run({QUVO_MAKE_EXAMPLE, Proj("Tool.qxx"), sheet}), 0) << err_;
  EXPECT_NE(err_.find("are written inside brace groups (as LibreOffice saves RTF)"), std::string::npos) << err_;
}

// A sheet as Word writes it: Greek letters as Unicode letters in a text font with their fallback in the
// Greek code page, and one in the Symbol font's private row. They calculate as the names the Symbol font's
// letters give (its m and the Unicode mu are one variable); a multiplication dot, which no code page 1252
// holds, marks its formula instead of leaving a result that was never calculated.
TEST_F(NewPosition, GreekLettersOfAWordSheetCalculateAndWhatCannotBeReadIsMarked) {
  const std::string position = Proj("Word.qxx");
  const std::string counts = "5 formulas, 1 error mark, 0 checks not met, 0 imported values not refreshed, "
                             "0 exports of undefined names";
  for (const bool made : {false, true}) {
    SCOPED_TRACE(made ? "calculated again" : "made from the sheet");
    if (made)
      EXPECT_EQ(Tragon({"--output", position}), 3) << err_;
    else
      EXPECT_EQ(Tragon({"--output", "--new", position, "--from", SourceFile("tests/host/fixtures/GreekWord.rtf")}), 3)
          << err_;
    EXPECT_NE(err_.find("tragon2005: " + position + ": " + counts + "\n"), std::string::npos) << err_;
    const std::string printable = quvotest::ReadHostFile(Proj("Word.rtf"));
    for (const char* result : {"\\u964? = 4 * 1,5 = 6.00 [kN/cm2]", "Q = 2 * \\u964? = 12.00 [kN]", " m\\f0  = 0.3",
                               "R = \\u956? * Q = 3.60 [kN]", "n = \\u964? \\u8901? 2 = 0.00[(Unerlaubtes Zeichen (U+22C5))]"})
      EXPECT_NE(printable.find(result), std::string::npos) << result << "\n" << printable;
  }
}

// The sheets of every kind of what word processors write beside the text (tests/host/sheets/kinds): what the
// engine cannot hold as such is kept as text or left out and named in one line, each kind once with its
// count, with exit status 3; what it keeps whole (page and section breaks, a shape's picture, borders) makes a
// clean position, whose printable document carries it as RTF.
struct KindSheet {
  const char* name;
  const char* named;  // the line naming what was kept as text or left out, "" when the sheet is kept whole
};
const KindSheet kKindSheets[] = {
    {"Breaks", ""},
    {"ShapePicture", ""},
    {"Borders", ""},
    {"Footnotes", "1 footnote kept as text at its paragraph's end; 1 endnote kept as text at its paragraph's end"},
    {"HeadersFooters", "1 header left out; 1 footer left out"},
    {"Comments", "1 comment kept as text at its paragraph's end"},
    {"TextBoxes", "2 text boxes kept as text at their paragraphs' end"},
    {"Fields", "1 page-number field kept as its text; 1 date field kept as its text; 1 page number left out; "
               "1 equation field kept as the text of its instruction"},
    {"NestedTable", "1 nested table kept as text of its cell"},
    {"Lists", "2 paragraphs of deeper list levels numbered as text"},
};

TEST_F(NewPosition, SheetsOfEveryKindAreKeptOrWhatTheEngineCannotHoldIsNamed) {
  for (const KindSheet& k : kKindSheets) {
    SCOPED_TRACE(k.name);
    const std::string sheet = SourceFile(std::string("tests/host/sheets/kinds/") + k.name + ".rtf");
    const std::string position = Proj(std::string("Made") + k.name + ".qxx");
    EXPECT_EQ(Tragon({"--output", "--new", position, "--from", sheet}), *k.named ? 3 : 0) << err_;
    if (*k.named) {
      EXPECT_NE(err_.find("tragon2005: " + sheet + ": " + k.named + "\n"), std::string::npos) << err_;
    } else {
      EXPECT_EQ(err_.find("tragon2005: " + sheet + ": "), err_.find("tragon2005: " + sheet + ": warning: holds no formula"))
          << err_;
    }
    EXPECT_EQ(out_, position + "\n" + Proj(std::string("Made") + k.name + ".rtf") + "\n");
    // Made, the position lacks nothing: calculated again, it is clean.
    EXPECT_EQ(Tragon({position}), 0) << err_;
  }
  const auto printable = [this](const char* name) { return quvotest::ReadHostFile(Proj(std::string("Made") + name + ".rtf")); };
  // The editor's page breaks are page breaks again; a section break ended its paragraph.
  const std::string breaks = printable("Breaks");
  for (const char* kept : {"Last vor dem Umbruch\\page Last nach dem Umbruch", "\\page Neue Seite vor diesem Absatz",
                           "Ende des Abschnitts\\par", "l = 5,0 = 5.00 [m]"})
    EXPECT_NE(breaks.find(kept), std::string::npos) << kept << "\n" << breaks;
  EXPECT_EQ(breaks.find("Seitenumbruch"), std::string::npos);
  // The shape's picture, not the one its result repeats for older readers.
  const std::string picture = printable("ShapePicture");
  EXPECT_NE(picture.find("{\\pict\\pngblip\\picw2\\pich2"), std::string::npos);
  EXPECT_EQ(picture.find("\\wmetafile"), std::string::npos);
  // Double lines stay double, "no border" stays none.
  const std::string borders = printable("Borders");
  EXPECT_NE(borders.find("\\clbrdrb\\brdrdb\\brdrw10\\cellx3000\\clbrdrb\\brdrdb\\brdrw10\\cellx6000"), std::string::npos)
      << borders;
  EXPECT_EQ(borders.find("\\clbrdrt\\brdrs\\brdrw10\\clbrdrb\\brdrdb"), std::string::npos);
}

// The words of a text as LibreOffice gives them (UTF-8), in order: what holds a letter or digit of ASCII
// between blanks (a bullet is none).
std::vector<std::string> Words(std::string text) {
  if (text.compare(0, 3, "\xef\xbb\xbf") == 0) text.erase(0, 3);  // the byte order mark
  std::vector<std::string> words;
  std::string word;
  bool letters = false;
  for (char c : text + " ") {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f') {
      if (letters) words.push_back(word);
      word.clear();
      letters = false;
    } else {
      word += c;
      letters = letters || std::isalnum(static_cast<unsigned char>(c));
    }
  }
  return words;
}

// Each sheet and the printable document of its position read by LibreOffice as text: a sheet kept whole
// keeps every word in order and no other, and every sheet keeps its words in order, no two joined, with
// what was kept as text at its place (LibreOffice reads the page-number and date fields of the sheet anew,
// so that sheet is compared by its kept text alone).
TEST_F(NewPosition, LibreOfficeReadsTheWordsOfEverySheetInItsPrintableDocument) {
  const std::string office = quvotest::FindProgram("soffice");
  QUVO_NEED_PROGRAM(office, "LibreOffice (soffice)");
  std::vector<std::string> convert = {office, "-env:UserInstallation=file://" + dir_.Host("office-profile"), "--headless",
                                      "--norestore", "--convert-to", "txt:Text (encoded):UTF8", "--outdir", dir_.Host("text")};
  for (const KindSheet& k : kKindSheets) {
    const std::string position = Proj(std::string("Made") + k.name + ".qxx");
    ASSERT_EQ(Tragon({"--output", "--new", position, "--from", SourceFile(std::string("tests/host/sheets/kinds/") + k.name + ".rtf")}),
              *k.named ? 3 : 0)
        << err_;
    convert.push_back(SourceFile(std::string("tests/host/sheets/kinds/") + k.name + ".rtf"));
    convert.push_back(Proj(std::string("Made") + k.name + ".rtf"));
  }
  ASSERT_EQ(Run(convert), 0) << err_;
  const std::map<std::string, std::vector<const char*>> keptAsText = {
      {"Footnotes", {"Lastannahmen nach Norm1 fuer Decken. 1 Tabelle 3 der Norm.", "Schneei auf dem Dach. i Zone 2, Hoehe 300 m."}},
      {"Comments", {"Der Nachweis ist erfuellt und dokumentiert. [JD: Bitte pruefen.]"}},
      {"TextBoxes", {"Skizze des Systems mit beiden Auflagern. Auflager A", "Auflager B", "Alter Rahmen daneben. Notiz im Rahmen"}},
      {"Fields", {"Seite 3 der Berechnung, Stand 01.03.2024.", "Verhaeltnis \\f(a,b) der Seiten.", "Blatt von zwei."}},
      {"NestedTable", {"HEA 200\t53,8 kg/m", "HEA 240\t60,3 kg/m"}},
      {"Lists", {"a)\tBiegung", "b)\tQuerkraft"}},
  };
  for (const KindSheet& k : kKindSheets) {
    SCOPED_TRACE(k.name);
    const std::string sheetText = dir_.Read(std::string("text/") + k.name + ".txt");
    const std::string printableText = dir_.Read(std::string("text/Made") + k.name + ".txt");
    ASSERT_FALSE(sheetText.empty());
    const std::vector<std::string> sheet = Words(sheetText), printable = Words(printableText);
    if (!*k.named) {
      EXPECT_EQ(printable, sheet) << printableText;
    } else if (std::string(k.name) != "Fields") {
      // The sheet's words come in order; what was kept as text stands among them.
      size_t at = 0;
      for (const std::string& word : sheet) {
        while (at < printable.size() && printable[at] != word) ++at;
        ASSERT_LT(at, printable.size()) << word << " is not in order in\n" << printableText;
        ++at;
      }
    }
    const auto kept = keptAsText.find(k.name);
    if (kept == keptAsText.end()) continue;
    for (const char* line : kept->second) EXPECT_NE(printableText.find(line), std::string::npos) << line << "\n" << printableText;
  }
}

// Sheets other programs wrote in other code pages (tests/host/fixtures/codepages): the text of each in UTF-8,
// and whether LibreOffice reads the sheet itself so (it reads an ANSI font of a \pca document in code page
// 1252, and takes the raw trail backslash of a Big5 character for RTF).
const struct CodePageSheet {
  const char* sheet;
  const char* text;
  bool officeReadsIt;
} kCodePageSheets[] = {
    {"pc437", "Toleranz \xc2\xb1 0,5; \xe2\x89\xa5 3 \xe2\x89\xa4 4 Gr\xc3\xbcn \xc3\x9f", true},
    {"pca850", "Fa\xc3\xa7" "ade d\xc3\xa9j\xc3\xa0 \xc3\x98 20 mm", false},
    {"mac", "\xc3\x92\xc3\x9a\xc3\x9b Tr\xc3\xa4ger \xc2\xb1\xe2\x89\xa4\xe2\x89\xa5 Stra\xc3\x9f" "e", true},
    {"ansicpg1251",
     "\xd0\x9c\xd0\xb0\xd1\x80\xd0\xba\xd0\xb5\xd1\x80\xd1\x8b \xd1\x81\xd0\xbf\xd0\xb8\xd1\x81\xd0\xba\xd0\xb0 caf\xc3\xa9",
     true},
    {"fcharset204", "Gr\xc3\xbc\xc3\x9f" "e \xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82 \xd0\xbc\xd0\xb8\xd1\x80 Ende", true},
    {"shiftjis", "Text \xe3\x82\xbd\xe3\x83\x9c\xe3\x83\x9e\xe8\xa1\xa8 \xe8\xa1\xa8\xe7\xa4\xba Ende", true},
    {"chinese", "GB \xe4\xb8\xad\xe6\x96\x87 Big5 \xe5\x8a\x9f\xe8\xa8\xb1\xe4\xb8\xad\xe6\x96\x87 Ende", false},
};

// The paragraphs of an RTF document as the engine reads them, in UTF-8.
std::vector<std::string> ParagraphsOf(const std::string& rtf) {
  std::vector<std::string> out;
  for (const richedit::RichParagraph& p : richedit::ReadRtf(rtf, richedit::RichCharFormat(), richedit::kAlignLeft).paragraphs) {
    out.emplace_back();
    for (const richedit::RichRun& r : p.runs) out.back() += richedit::EncodeUtf8(r.text);
  }
  return out;
}

// Each becomes a position whose printable document holds the sheet's characters (no byte above 127 as it is,
// so that no double-byte character's trail byte is RTF), calculated; a byte no code page defines is named.
TEST_F(NewPosition, SheetsInOtherCodePagesKeepTheirCharacters) {
  for (const CodePageSheet& c : kCodePageSheets) {
    SCOPED_TRACE(c.sheet);
    const std::string position = Proj(std::string("cp-") + c.sheet + ".qxx");
    ASSERT_EQ(Tragon({"--output", "--new", position, "--from",
                      SourceFile(std::string("tests/host/fixtures/codepages/") + c.sheet + ".rtf")}),
              0)
        << err_;
    EXPECT_NE(err_.find(position + ": 1 formula, 0 error marks"), std::string::npos) << err_;
    const std::string printable = quvotest::ReadHostFile(Proj(std::string("cp-") + c.sheet + ".rtf"));
    EXPECT_TRUE(std::none_of(printable.begin(), printable.end(), [](char b) { return static_cast<unsigned char>(b) > 127; }));
    const std::vector<std::string> paragraphs = ParagraphsOf(printable);
    EXPECT_NE(std::find(paragraphs.begin(), paragraphs.end(), c.text), paragraphs.end()) << printable;
    EXPECT_NE(std::find(paragraphs.begin(), paragraphs.end(), "a = 2 * 3 = 6.00 [m]"), paragraphs.end()) << printable;
  }
  const std::string sheet = dir_.Host("sheets/Undefined.rtf");
  const std::string text = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset128 MS Mincho;}}{\\colortbl ;"
                           "\\red7\\green13\\blue255;}\\f1 \\'83\\'5c\\'85\\'40 \\'80\\f0\\par\\cf1 a = 2 = 0.00 [m]\\cf0\\par}";
  dir_.Write("sheets/Undefined.rtf", text);
  EXPECT_EQ(Tragon({"--new", Proj("Undefined.qxx"), "--from", sheet}), 3) << err_;
  EXPECT_NE(err_.find("tragon2005: " + sheet + ": 2 characters are left out as \"?\": their bytes (the first at byte " +
                      std::to_string(text.find("\\'85")) + ") are no character of the code page they are read in\n"),
            std::string::npos)
      << err_;
}

// The marks the calculation writes into formulas in a font of another code page (Cyrillic) read with their
// own letters ("ü", not "ь"), and calculating again finds and replaces them: one mark each, as before.
TEST_F(NewPosition, MarksInAFontOfAnotherCodePageKeepTheirLetters) {
  dir_.Write("sheets/Cyrillic.rtf",
             "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\fswiss\\fcharset204 "
             "Arial Cyr;}}{\\colortbl;\\red7\\green13\\blue255;}\\pard\\f1 \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2\\par\r\n"
             "\\cf1 n = @checkmax(2) = 0.00 [m]\\par\r\na = 1\\par\r\na = 2\\cf0\\f0\\par}");
  const std::string position = Proj("Cyrillic.qxx");
  const std::string counts = "3 formulas, 1 error mark, 1 check not met, 0 imported values not refreshed, "
                             "0 exports of undefined names";
  for (const bool made : {false, true}) {
    SCOPED_TRACE(made ? "calculated again" : "made from the sheet");
    if (made)
      EXPECT_EQ(Tragon({"--output", position}), 3) << err_;
    else
      EXPECT_EQ(Tragon({"--output", "--new", position, "--from", dir_.Host("sheets/Cyrillic.rtf")}), 3) << err_;
    EXPECT_NE(err_.find("tragon2005: " + position + ": " + counts + "\n"), std::string::npos) << err_;
    const std::string printable = quvotest::ReadHostFile(Proj("Cyrillic.rtf"));
    const std::vector<std::string> paragraphs = ParagraphsOf(printable);
    for (const char* text : {"\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82",
                             "n = @checkmax(2) = 2.00 [<1.00 Nicht erf\xc3\xbcllt!]",
                             "a = 2[(a wird \xc3\xbc" "berschrieben mit 2.00)]"})
      EXPECT_NE(std::find(paragraphs.begin(), paragraphs.end(), text), paragraphs.end())
          << text << "\n" << ::testing::PrintToString(paragraphs);
  }
}

// LibreOffice reads the printable documents of those positions as the same words in order as the sheets.
TEST_F(NewPosition, WordProcessorsReadThePrintableDocumentAsTheSheet) {
  const std::string office = quvotest::FindProgram("soffice");
  QUVO_NEED_PROGRAM(office, "soffice (LibreOffice)");
  std::vector<std::string> convert = {office, "-env:UserInstallation=file://" + dir_.Host("office-profile"), "--headless",
                                      "--norestore", "--convert-to", "txt:Text (encoded):UTF8", "--outdir",
                                      dir_.Host("text")};
  for (const CodePageSheet& c : kCodePageSheets) {
    const std::string position = Proj(std::string("cp-") + c.sheet + ".qxx");
    const std::string sheet = SourceFile(std::string("tests/host/fixtures/codepages/") + c.sheet + ".rtf");
    ASSERT_EQ(Tragon({"--output", "--new", position, "--from", sheet}), 0) << err_;
    convert.push_back(Proj(std::string("cp-") + c.sheet + ".rtf"));
    if (c.officeReadsIt) convert.push_back(sheet);
  }
  ASSERT_EQ(Run(convert), 0) << err_;
  // The lines of a text that LibreOffice wrote (without its byte order mark).
  const auto lines = [this](const std::string& name) {
    std::string text = quvotest::ReadHostFile(dir_.Host("text/" + name + ".txt"));
    if (text.compare(0, 3, "\xef\xbb\xbf") == 0) text.erase(0, 3);
    std::vector<std::string> out;
    for (size_t at = 0, end; at < text.size(); at = end + 1) {
      end = std::min(text.find('\n', at), text.size());
      out.push_back(text.substr(at, end - at));
      if (!out.back().empty() && out.back().back() == '\r') out.back().pop_back();
    }
    return out;
  };
  for (const CodePageSheet& c : kCodePageSheets) {
    SCOPED_TRACE(c.sheet);
    const std::vector<std::string> printed = lines(std::string("cp-") + c.sheet);
    EXPECT_NE(std::find(printed.begin(), printed.end(), c.text), printed.end()) << ::testing::PrintToString(printed);
    if (!c.officeReadsIt) continue;
    const std::vector<std::string> read = lines(c.sheet);
    ASSERT_FALSE(read.empty());
    EXPECT_EQ(read.front(), c.text);
  }
}

// What each call says, its exit status, and that it makes no position where it must not (the existing one
// stays as it was).
TEST_F(NewPosition, CallsThatMakeNoPositionOrWarn) {
  const std::string kLongName = std::string(251, 'L') + ".qxx";
  dir_.Write("sheets/NoFormula.rtf", "{\\rtf1\\ansi{\\colortbl ;\\red7\\green13\\blue255;}Nur Text, \\cf1 ohne\\cf0  Formel.\\par}");
  dir_.Write("sheets/Plain.txt", "a = 2 = 0.00 [m]\n");
  dir_.Write("sheets/Sheet.rtf", "{\\rtf1\\ansi{\\colortbl ;\\red7\\green13\\blue255;}x\\par \\cf1 a = 2 = 0.00 [m]\\cf0\\par}");
  dir_.Write("proj/Existing.qxx", "schon da");
  // Larger than the engine reads, and no RTF: refused for its size before a byte of it is read.
  dir_.Write("sheets/Huge.rtf", "");
  std::filesystem::resize_file(dir_.Host("sheets/Huge.rtf"), (256u << 20) + 1);
  const std::string formula = "{\\rtf1\\ansi{\\colortbl ;\\red7\\green13\\blue255;}\\cf1 a = 2 = 0.00 [m]\\cf0\\par ";
  dir_.Write("sheets/Open.rtf", formula + "x{\\pict\\pngblip 0102");
  dir_.Write("sheets/Picture.rtf", formula + "{\\pict\\pngblip " + std::string((64u << 20) + 1, '0') + "}\\par}");
  // Tables beyond the engine's 65536 entries: the formula colour, and a Symbol font, as the 65537th.
  std::string colours = "{\\rtf1\\ansi{\\colortbl ;";
  for (int i = 1; i < 65536; ++i) colours += "\\red1\\green2\\blue3;";
  dir_.Write("sheets/Colours.rtf", colours + "\\red7\\green13\\blue255;}\\cf65536 a = 2 = 0.00 [m]\\cf0\\par}");
  std::string fonts = "{\\rtf1\\ansi\\deff0{\\fonttbl";
  for (int i = 0; i < 65536; ++i) fonts += "{\\f" + std::to_string(i) + " Arial;}";
  dir_.Write("sheets/Fonts.rtf", fonts + "{\\f65536\\fcharset2 Symbol;}}{\\colortbl ;\\red7\\green13\\blue255;}"
                                 "\\cf1 s = 2 = 0.00 [m]\\cf0  \\f65536 s\\f0\\par}");
  // Style and list tables beyond the engine's 65536 entries.
  std::string styles = "{\\rtf1\\ansi{\\colortbl ;\\red7\\green13\\blue255;}{\\stylesheet";
  for (int i = 0; i <= 65536; ++i) styles += "{\\s" + std::to_string(i) + " S;}";
  dir_.Write("sheets/Styles.rtf", styles + "}\\cf1 a = 2 = 0.00 [m]\\cf0\\par}");
  std::string lists = "{\\rtf1\\ansi{\\colortbl ;\\red7\\green13\\blue255;}{\\*\\listtable";
  for (int i = 0; i <= 65536; ++i) lists += "{\\list\\listid" + std::to_string(i) + "{\\listlevel\\levelnfc0}}";
  dir_.Write("sheets/Lists.rtf", lists + "}\\cf1 a = 2 = 0.00 [m]\\cf0\\par}");
  // "\bin" words that claim more than their group holds, with formulas behind them: past the sheet's end, past
  // the group's end (the sheet goes on long enough), in a picture, in the body.
  const std::string head = "{\\rtf1\\ansi{\\colortbl ;\\red7\\green13\\blue255;}";
  const std::string twoFormulas = "\\cf1 a = 2 = 0.00 [m]\\par\r\nb = a*2 = 0.00 [m]\\cf0\\par ";
  const std::string binSheets[][2] = {
      {"BinPastEnd", head + "{\\*\\skip\\bin2147483648 0123456789}" + twoFormulas + "}"},
      {"BinPastGroup", head + "{\\*\\skip\\bin1000 0123456789}" + twoFormulas + std::string(1200, 'x') + "\\par}"},
      {"BinPicture", head + "{\\pict\\pngblip\\bin2147483648 0123456789}" + twoFormulas + "}"},
      {"BinBody", head + "\\bin2147483648 0123456789" + twoFormulas + "}"},
  };
  std::map<std::string, std::string> binAt;  // where each sheet's "\bin" begins
  for (const auto& [name, text] : binSheets) {
    dir_.Write("sheets/" + name + ".rtf", text);
    binAt[name] = std::to_string(text.find("\\bin"));
  }
  const auto binary = [&](const std::string& name, const char* claimed) {
    return "tragon2005: " + dir_.Host("sheets/" + name + ".rtf") + ": the data of \"\\bin\" at byte " + binAt[name] +
           " is left out: it claims " + claimed + " bytes, more than its group holds, and what follows the word is "
           "read as the sheet's text\ntragon2005: " + Proj(name + ".qxx") + ": 2 formulas, 0 error marks";
  };
  const struct {
    const char* what;
    std::vector<std::string> args;
    int status;
    std::string message;
    const char* made;  // the position made, nullptr for none
  } cases[] = {
      {"style sheet entries beyond the engine's table are named",
       {"--new", Proj("Styles.qxx"), "--from", dir_.Host("sheets/Styles.rtf")}, 3,
       "tragon2005: " + dir_.Host("sheets/Styles.rtf") + ": 1 style of the style sheet at byte 46 is left out: it "
       "holds more than the 65536 styles the engine keeps, and a paragraph in a style left out is no heading\n",
       "Styles.qxx"},
      {"lists beyond the engine's table are named",
       {"--new", Proj("Lists.qxx"), "--from", dir_.Host("sheets/Lists.rtf")}, 3,
       "tragon2005: " + dir_.Host("sheets/Lists.rtf") + ": 1 list of the list table at byte 46 is left out: it "
       "holds more than the 65536 lists the engine keeps, and a paragraph in a list left out has no numbering\n",
       "Lists.qxx"},
      {"\"\\bin\" claiming more than the sheet holds: read on behind the word, named",
       {"--new", Proj("BinPastEnd.qxx"), "--from", dir_.Host("sheets/BinPastEnd.rtf")}, 3,
       binary("BinPastEnd", "2147483648"), "BinPastEnd.qxx"},
      {"\"\\bin\" claiming more than its group holds",
       {"--new", Proj("BinPastGroup.qxx"), "--from", dir_.Host("sheets/BinPastGroup.rtf")}, 3,
       binary("BinPastGroup", "1000"), "BinPastGroup.qxx"},
      {"\"\\bin\" in the body", {"--new", Proj("BinBody.qxx"), "--from", dir_.Host("sheets/BinBody.rtf")}, 3,
       binary("BinBody", "2147483648"), "BinBody.qxx"},
      {"\"\\bin\" in a picture: the picture is left out, the formulas behind it stay",
       {"--new", Proj("BinPicture.qxx"), "--from", dir_.Host("sheets/BinPicture.rtf")}, 3,
       "tragon2005: " + dir_.Host("sheets/BinPicture.rtf") + ": a picture at byte 46 is left out: its \"\\bin\" at byte " +
           binAt["BinPicture"] + " claims 2147483648 bytes, more than its group holds\ntragon2005: " +
           Proj("BinPicture.qxx") + ": 2 formulas, 0 error marks",
       "BinPicture.qxx"},
      {"a sheet without any formula is taken with a warning",
       {"--new", Proj("Empty.qxx"), "--from", dir_.Host("sheets/NoFormula.rtf")}, 0,
       "tragon2005: " + dir_.Host("sheets/NoFormula.rtf") + ": warning: holds no formula", "Empty.qxx"},
      {"a formula on the sheet's last line", {"--new", Proj("LastLine.qxx"), "--from", dir_.Host("sheets/Sheet.rtf")}, 0,
       "tragon2005: " + Proj("LastLine.qxx") + ": 1 formula, 0 error marks", "LastLine.qxx"},
      {"an existing position is not overwritten",
       {"--new", Proj("Existing.qxx"), "--from", dir_.Host("sheets/Sheet.rtf")}, 1,
       "tragon2005: " + Proj("Existing.qxx") + ": exists already; --new does not overwrite a position", nullptr},
      {"a folder that does not exist", {"--new", Proj("gone/New.qxx"), "--from", dir_.Host("sheets/Sheet.rtf")}, 1,
       "tragon2005: " + Proj("gone/New.qxx") + ": cannot be made: the folder " + Proj("gone") + " does not exist\n",
       nullptr},
      {"a file where the folder would be", {"--new", Proj("Existing.qxx/New.qxx"), "--from", dir_.Host("sheets/Sheet.rtf")},
       1, "tragon2005: " + Proj("Existing.qxx/New.qxx") + ": cannot be made: " + Proj("Existing.qxx") + " is no folder\n",
       nullptr},
      {"a missing sheet", {"--new", Proj("Missing.qxx"), "--from", dir_.Host("sheets/Gone.rtf")}, 1,
       "tragon2005: " + dir_.Host("sheets/Gone.rtf") + ": cannot be read: No such file or directory", nullptr},
      {"a folder as the sheet", {"--new", Proj("Folder.qxx"), "--from", dir_.Host("sheets")}, 1,
       "tragon2005: " + dir_.Host("sheets") + ": cannot be read: not a file", nullptr},
      {"a sheet that is no RTF", {"--new", Proj("Plain.qxx"), "--from", dir_.Host("sheets/Plain.txt")}, 1,
       "tragon2005: " + dir_.Host("sheets/Plain.txt") + ": is no RTF document", nullptr},
      {"a sheet larger than the engine reads", {"--new", Proj("Huge.qxx"), "--from", dir_.Host("sheets/Huge.rtf")}, 1,
       "tragon2005: " + dir_.Host("sheets/Huge.rtf") +
           ": cannot be read: it is larger than the 256 MB the system reads of a calculation sheet\n",
       nullptr},
      {"a sheet that reads longer than its size says", {"--new", Proj("Proc.qxx"), "--from", "/proc/self/status"}, 1,
       "tragon2005: /proc/self/status: cannot be read: it reads longer than its size says\n", nullptr},
      {"a picture over the engine's limit is named, and the exit status shows it",
       {"--new", Proj("Picture.qxx"), "--from", dir_.Host("sheets/Picture.rtf")}, 3,
       "tragon2005: " + dir_.Host("sheets/Picture.rtf") + ": a picture at byte 76 is left out: it is larger than "
       "the 64 MB the engine keeps of a picture or object\n", "Picture.qxx"},
      {"a picture whose group does not close is named",
       {"--new", Proj("Open.qxx"), "--from", dir_.Host("sheets/Open.rtf")}, 3,
       "tragon2005: " + dir_.Host("sheets/Open.rtf") + ": a picture at byte 77 is left out: its group does not "
       "close before the sheet ends\n", "Open.qxx"},
      {"colours beyond the engine's table are named: the formula colour among them, the sheet holds no formula",
       {"--new", Proj("Colours.qxx"), "--from", dir_.Host("sheets/Colours.rtf")}, 3,
       "tragon2005: " + dir_.Host("sheets/Colours.rtf") + ": 1 colour of the colour table at byte 11 is left out: it "
       "holds more than the 65536 colours the engine keeps, and text in a colour left out has the automatic colour\n"
       "tragon2005: " + dir_.Host("sheets/Colours.rtf") + ": warning: holds no formula", "Colours.qxx"},
      {"fonts beyond the engine's table are named: a Symbol font among them",
       {"--new", Proj("Fonts.qxx"), "--from", dir_.Host("sheets/Fonts.rtf")}, 3,
       "tragon2005: " + dir_.Host("sheets/Fonts.rtf") + ": 1 font of the font table at byte 17 is left out: it holds "
       "more than the 65536 fonts the engine keeps, and text in a font left out is in the font around it\n",
       "Fonts.qxx"},
      {"--new without --from opens a window, which needs a display", {"--new", Proj("Alone.qxx")}, 2,
       "tragon2005: cannot open a window: ", nullptr},
      {"--from without --new", {"--from", dir_.Host("sheets/Sheet.rtf")}, 2, "tragon2005: --new and --from go together",
       nullptr},
      {"two sheets", {"--new", Proj("Two.qxx"), "--from", dir_.Host("sheets/Sheet.rtf"), "--from", dir_.Host("sheets/Sheet.rtf")},
       2, "tragon2005: --from takes one file name, once", nullptr},
      {"a position name without .qxx", {"--new", Proj("Sheet.rtf"), "--from", dir_.Host("sheets/Sheet.rtf")}, 2,
       "a new position's file name ends in .qxx", nullptr},
      {"a position name without .qxx, its control characters escaped",
       {"--new", Proj("S\x1b[2J\x7f.rtf"), "--from", dir_.Host("sheets/Sheet.rtf")}, 2,
       "tragon2005: " + Proj("") + "S\\x1b[2J\\x7f.rtf: a new position's file name ends in .qxx\n", nullptr},
      {"a name of 255 bytes", {"--new", Proj(kLongName), "--from", dir_.Host("sheets/Sheet.rtf")}, 0,
       "tragon2005: " + Proj(kLongName) + ": 1 formula, 0 error marks", kLongName.c_str()},
      {"a name the system cannot carry", {"--new", Proj("a:b.qxx"), "--from", dir_.Host("sheets/Sheet.rtf")}, 1,
       "tragon2005: " + Proj("a:b.qxx") + ": cannot be used: the system's file names cannot hold ':'\n", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Tragon(c.args), c.status) << err_;
    EXPECT_NE(err_.find(c.message), std::string::npos) << err_;
    if (c.made) {
      EXPECT_TRUE(dir_.Exists(std::string("proj/") + c.made));
    }
    // The position made is listed as the files written are.
    EXPECT_EQ(out_, c.made ? Proj(c.made) + "\n" : std::string());
  }
  EXPECT_EQ(dir_.Read("proj/Existing.qxx"), "schon da");
  for (const char* none :
       {"Missing.qxx", "Folder.qxx", "Plain.qxx", "Huge.qxx", "Proc.qxx", "Alone.qxx", "Two.qxx", "Sheet.rtf", "a:b.qxx"})
    EXPECT_FALSE(dir_.Exists(std::string("proj/") + none)) << none;
}

// A sheet is never the position's printable document, which calculating the position writes anew under the
// position's name: however the two paths spell the one file, the call makes nothing and says how to go on,
// with or without --output (a later --output would write it over the sheet too). Called in the sheet's
// folder, as a user would; the printable document's name is taken as given, so a sheet whose name differs in
// case only (another file here) stays beside it.
TEST_F(NewPosition, TheSheetIsNeverThePositionsPrintableDocument) {
  const std::string sheet = "{\\rtf1\\ansi{\\colortbl ;\\red7\\green13\\blue255;}\\cf1 a = 2 = 0.00 [m]\\cf0\\par}";
  dir_.MakeFolder("proj/sub");
  for (const char* name : {"Rafter", "Silent", "Linked", "Dot", "Up", "Target"})
    dir_.Write(std::string("proj/") + name + ".rtf", sheet + name);
  dir_.Write("proj/case/rafter.rtf", sheet);
  ASSERT_EQ(::symlink(Proj("Linked.rtf").c_str(), dir_.Host("sheets/Link.rtf").c_str()), 0);
  ASSERT_EQ(::symlink(Proj("Target.rtf").c_str(), Proj("sub/Named.rtf").c_str()), 0);
  ASSERT_EQ(::chdir(Proj("").c_str()), 0);
  const auto refusal = [](const std::string& position, const std::string& from, const std::string& printable) {
    return "tragon2005: " + position + ": not made: the sheet " + from + " is the position's printable document " +
           printable + ", which calculating it writes anew; give the position another name or folder\n";
  };
  const struct {
    const char* rule;
    const char* option;
    std::string position, sheet;
    const char* printable;  // as the position's name gives it
  } refused[] = {
      {"the same folder and base name", "--output", "Rafter.qxx", "Rafter.rtf", "Rafter.rtf"},
      {"without --output too, and silent", "--silent", "Silent.qxx", "Silent.rtf", "Silent.rtf"},
      {"the sheet through a link to it", "--output", "Linked.qxx", dir_.Host("sheets/Link.rtf"), "Linked.rtf"},
      {"./ in the sheet's path", "--output", "Dot.qxx", "./Dot.rtf", "Dot.rtf"},
      {"dir/../dir/ in the position's path", "--output", "sub/../Up.qxx", "Up.rtf", "sub/../Up.rtf"},
      {"the printable document's name a link to the sheet", "--output", "sub/Named.qxx", "Target.rtf",
       "sub/Named.rtf"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.rule);
    EXPECT_EQ(Tragon({c.option, "--new", c.position, "--from", c.sheet}), 1) << err_;
    EXPECT_EQ(err_, refusal(c.position, c.sheet, c.printable));
    EXPECT_EQ(out_, "");
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(c.position)));
  }
  for (const char* name : {"Rafter", "Silent", "Linked", "Dot", "Up", "Target"})
    EXPECT_EQ(dir_.Read(std::string("proj/") + name + ".rtf"), sheet + name) << name;

  // The sheet is a file that the call writes for another position, or the new position's PDF or DOCX: the
  // call is refused before anything is made or calculated.
  const std::string other = quvotest::ReadHostFile(SourceFile("examples/project/Beam.qxx"));
  dir_.Write("proj/Other.qxx", other);
  for (const char* name : {"Other.rtf", "Other.pdf", "Other.docx", "New.pdf"}) dir_.Write(std::string("proj/") + name, sheet);
  ASSERT_EQ(::symlink(Proj("Other.pdf").c_str(), dir_.Host("sheets/Link.pdf").c_str()), 0);
  const std::string elsewhere = ", which this call writes; give the sheet another name or folder, or calculate that "
                                "position in another call\n";
  const struct {
    const char* rule;
    std::vector<std::string> call;
    std::string said;  // behind "not made: the sheet "
  } called[] = {
      {"another position's printable document", {"--output", "--new", "New.qxx", "--from", "Other.rtf", "Other.qxx"},
       "Other.rtf is the printable document Other.rtf of the position Other.qxx" + elsewhere},
      {"written by a silent run", {"--silent", "--new", "New.qxx", "--from", "./Other.rtf", "Other.qxx"},
       "./Other.rtf is the printable document Other.rtf of the position Other.qxx" + elsewhere},
      {"another position's PDF through a link", {"--pdf", "--new", "New.qxx", "--from", dir_.Host("sheets/Link.pdf"), "Other.qxx"},
       dir_.Host("sheets/Link.pdf") + " is the PDF Other.pdf of the position Other.qxx" + elsewhere},
      {"another position's DOCX", {"--docx", "--new", "New.qxx", "--from", "Other.docx", "sub/../Other.qxx"},
       "Other.docx is the DOCX sub/../Other.docx of the position sub/../Other.qxx" + elsewhere},
      {"the new position's own PDF", {"--pdf", "--new", "New.qxx", "--from", "New.pdf"},
       "New.pdf is the position's PDF New.pdf, which this call writes; give the position another name or folder\n"},
  };
  for (const auto& c : called) {
    SCOPED_TRACE(c.rule);
    EXPECT_EQ(Tragon(c.call), 1) << err_;
    EXPECT_EQ(err_, "tragon2005: New.qxx: not made: the sheet " + c.said);
    EXPECT_EQ(out_, "");
    EXPECT_FALSE(dir_.Exists("proj/New.qxx"));
    EXPECT_EQ(dir_.Read("proj/Other.qxx"), other);
  }
  for (const char* name : {"Other.rtf", "Other.pdf", "Other.docx", "New.pdf"})
    EXPECT_EQ(dir_.Read(std::string("proj/") + name), sheet) << name;
  // A call that writes no printable document leaves the other position's alone: the position is made.
  EXPECT_EQ(Tragon({"--new", "New.qxx", "--from", "Other.rtf", "Other.qxx"}), 0) << err_;
  EXPECT_EQ(out_, "New.qxx\n");
  EXPECT_EQ(dir_.Read("proj/Other.rtf"), sheet);

  // Another name or folder makes the position from the same sheet, which stays as it was.
  EXPECT_EQ(Tragon({"--output", "--new", "sub/Rafter.qxx", "--from", "Rafter.rtf"}), 0) << err_;
  EXPECT_EQ(out_, "sub/Rafter.qxx\nsub/Rafter.rtf\n");
  EXPECT_EQ(dir_.Read("proj/Rafter.rtf"), sheet + "Rafter");
  // A sheet whose name differs in case only is another file: the printable document is made beside it.
  EXPECT_EQ(Tragon({"--output", "--new", "case/Rafter.qxx", "--from", "case/rafter.rtf"}), 0) << err_;
  EXPECT_EQ(out_, "case/Rafter.qxx\ncase/Rafter.rtf\n");
  EXPECT_EQ(dir_.Read("proj/case/rafter.rtf"), sheet);
  EXPECT_NE(dir_.Read("proj/case/Rafter.rtf").find("a = 2 = 2.00 [m]"), std::string::npos);
}

// What takes the new position's name while the sheet is read and the position saved stays as it is: a link is
// not written through, another file (an empty one too) is not replaced, and nothing is left beside them. Made
// in this process, the name taken just before the position is put in place.
TEST_F(NewPosition, WhatTakesTheNameMeanwhileStaysAsItIs) {
  dir_.Write("sheets/Sheet.rtf", "{\\rtf1\\ansi{\\colortbl ;\\red7\\green13\\blue255;}\\cf1 a = 2 = 0.00 [m]\\cf0\\par}");
  dir_.Write("outside/Other.qxx", "fremd");
  const std::string sheet = dir_.Host("sheets/Sheet.rtf"), position = Proj("Raced.qxx");
  const std::string outside = dir_.Host("outside/Other.qxx");
  const struct {
    const char* what;
    std::function<void()> take;
    const char* left;  // what the name then reads
  } cases[] = {
      {"a link to a position outside the project",
       [&] { ::unlink(position.c_str()), ::symlink(outside.c_str(), position.c_str()); }, "fremd"},
      {"a link to nothing", [&] { ::unlink(position.c_str()), ::symlink(Proj("Gone.qxx").c_str(), position.c_str()); },
       ""},
      {"another file", [&] { quvotest::WriteHostFile(position, "andere"); }, "andere"},
      {"an empty file", [&] { quvotest::WriteHostFile(position, ""); }, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetBeforePlacingHookForTests(c.take);
    testing::internal::CaptureStderr();
    EXPECT_EQ(MakeNewPosition(position, sheet, 2.0), MadePosition::kNone);
    const std::string err = testing::internal::GetCapturedStderr();
    SetBeforePlacingHookForTests(nullptr);
    EXPECT_NE(err.find("tragon2005: " + position + ": was taken by another file while the sheet was read"),
              std::string::npos)
        << err;
    EXPECT_EQ(quvotest::ReadHostFile(outside), "fremd");
    EXPECT_EQ(quvotest::ReadHostFile(position), c.left);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.Host("proj"))) names.push_back(entry.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"Raced.qxx"});
    ::unlink(position.c_str());
  }
  // Nothing in the way: the position is made and reads as one.
  testing::internal::CaptureStderr();
  EXPECT_EQ(MakeNewPosition(position, sheet, 2.0), MadePosition::kMade);
  testing::internal::GetCapturedStderr();
  HQXDOC doc = QXDOM_OpenDoc(winplat::ToWindowsPath(position).c_str());
  EXPECT_NE(doc, nullptr);
  QXDOM_CloseDoc(doc);
}

// A call interrupted (Ctrl+C, SIGTERM, SIGHUP) or killed at the last moment before the position is put at its
// name, the sheet read and the position saved, leaves nothing at the name or beside it: the next --new makes
// the position. Each call runs in a child process that the signal ends.
TEST_F(NewPosition, ACallCutOffLeavesNothingAtTheName) {
  dir_.Write("sheets/Sheet.rtf", "{\\rtf1\\ansi{\\colortbl ;\\red7\\green13\\blue255;}\\cf1 a = 2 = 0.00 [m]\\cf0\\par}");
  const std::string sheet = dir_.Host("sheets/Sheet.rtf"), position = Proj("Cut.qxx");
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGKILL}) {
    SCOPED_TRACE(signal);
    EXPECT_EQ(quvotest::RunInChild(60,
                                   [&] {
                                     SetBeforePlacingHookForTests([signal] { ::raise(signal); });
                                     MakeNewPosition(position, sheet, 2.0);
                                     return 0;
                                   }),
              -1);
    EXPECT_TRUE(std::filesystem::is_empty(dir_.Host("proj")));
  }
  EXPECT_EQ(Tragon({"--new", position, "--from", sheet}), 0) << err_;
  EXPECT_NE(err_.find("tragon2005: " + position + ": 1 formula, 0 error marks"), std::string::npos) << err_;
}

}  // namespace
