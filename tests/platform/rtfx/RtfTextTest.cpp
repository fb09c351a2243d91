// Escaping, fragment safety and picture headers of the RTF export library.
#include <gtest/gtest.h>

#include <limits>

#include "RtfxTestSupport.h"
#include "platform/rtfx/detail/RtfPicture.h"
#include "platform/rtfx/detail/RtfText.h"

namespace {

struct TextCase {
  const char* input;
  const char* expected;
};

TEST(RtfText, EscapePlainText) {
  const TextCase cases[] = {
      {"Ingenieurbüro", "Ingenieurb\\'fcro"},
      {"a\\b {c}", "a\\\\b \\{c\\}"},
      {"Tab\there", "Tab\\tab here"},
      {"line1\nline2", "line1\\line line2"},
      {"a\r\nb\rc\n\nd", "a\\line b\\line c\\line \\line d"},  // CR LF, CR and LF each end one line
      {"bell\a", "bell"},
      {"\x80 \xff", "\\'80 \\'ff"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(rtfx::EscapePlainText(c.input), c.expected) << c.input;
  EXPECT_EQ(rtfx::EscapePlainText(std::string_view("a\0b\x01", 4)), "ab");  // control bytes are dropped
}

TEST(RtfText, SanitizeFragmentKeepsRtfAndBalancesBraces) {
  const TextCase cases[] = {
      {"\\ql x = 1.00 m", "\\ql x = 1.00 m"},              // well-formed stays as it is
      {"{\\b fett} normal", "{\\b fett} normal"},
      {"L\xe4nge", "L\\'e4nge"},                            // raw 8-bit text becomes \'hh
      {"Stra\\'dfe", "Stra\\'dfe"},                          // an escape stays
      {"zu}viel}", "zuviel"},                                // stray closing braces are dropped
      {"{offen {\\i x", "{offen {\\i x}}"},                 // open groups are closed
      {"ende\\", "ende"},                                    // lone backslash at the end
      {"\\{ \\} \\\\", "\\{ \\} \\\\"},                     // escaped braces do not count
      {"\\'zz", "\\\\'zz"},                                  // broken hex escape becomes text
      {"\\fs-20 a\\bin-3 b\\binx5 c\\bin d", "\\fs-20 a\\bin-3 b\\binx5 c\\bin d"},  // words with numbers stay
      {"a}b{c\xe9" "d\\par e", "ab{c\\'e9d\\par e}"},  // plain text between the bytes that change
  };
  for (const TextCase& c : cases) {
    const std::string out = rtfx::SanitizeFragment(c.input);
    EXPECT_EQ(out, c.expected) << c.input;
    EXPECT_TRUE(rtfxtest::BracesBalanced(out)) << c.input;
  }
}

TEST(RtfText, SanitizeFragmentCopiesBinDataUnchanged) {
  const std::string bin = std::string("{\\pict\\bin4 ") + std::string("}\xff{\0", 4) + "}";
  EXPECT_EQ(rtfx::SanitizeFragment(bin), bin);
  // A \bin count beyond the text becomes the count of the bytes there, so that a reader does not take
  // what follows the fragment as data; the group is closed.
  EXPECT_EQ(rtfx::SanitizeFragment("{\\bin99 ab"), "{\\bin2 ab}");
  EXPECT_EQ(rtfx::SanitizeFragment("{\\bin99 "), "{\\bin0 }");
  // Outside \bin data a fragment ends at its first zero byte.
  EXPECT_EQ(rtfx::SanitizeFragment(std::string_view("{a\\b b\0c}", 10)), "{a\\b b}");
}

TEST(RtfText, TwipsAndHex) {
  EXPECT_EQ(rtfx::CmToTwips(10.0), 5670);
  EXPECT_EQ(rtfx::CmToTwips(6.0), 3402);
  EXPECT_EQ(rtfx::HexLines(std::string("\x00\x7f\xff", 3)), "007fff\n");
  std::string row;
  for (int i = 0; i < 64; ++i) row += "41";
  EXPECT_EQ(rtfx::HexLines(std::string(65, 'A')), row + "\n41\n");  // lines of 128 digits
}

TEST(RtfPicture, ReadsSizesFromTheFileHeader) {
  using rtfx::PictureInfo;
  struct Case {
    std::string bytes;
    PictureInfo::Kind kind;
    long picW, picH, goalW, goalH;
  } cases[] = {
      {rtfxtest::MakePngHeader(96, 48), PictureInfo::kPng, 96, 48, 1440, 720},         // 96 dpi default
      {rtfxtest::MakePngHeader(300, 150, 11811), PictureInfo::kPng, 300, 150, 1440, 720},  // 300 dpi
      {rtfxtest::MakeEmfHeader(10000, 5000), PictureInfo::kEmf, 10000, 5000, 5670, 2835},  // 10 x 5 cm
      {std::string("\xff\xd8\xff\xc0\x00\x11\x08\x00\x20\x00\x40\x03", 12) + std::string(16, '\0'),
       PictureInfo::kJpeg, 64, 32, 960, 480},
      {rtfxtest::MakeBmp(30, 20), PictureInfo::kDib, 30, 20, 450, 300},
      {rtfxtest::MakeBmp(30, 20, 6, 11811), PictureInfo::kDib, 30, 20, 144, 96},  // 300 dpi
      {rtfxtest::MakeDib1Bit(64, 2), PictureInfo::kDib, 64, 2, 960, 30},
      {rtfxtest::MakeWmf(0, 0, 1440, 720, 1440), PictureInfo::kWmf, 2540, 1270, 1440, 720},  // 1 x 0.5 inch
      {rtfxtest::MakeWmf(100, 500, -900, 0, 576), PictureInfo::kWmf, 4410, 2205, 2500, 1250},
      {rtfxtest::MakeBmp(30, 20).substr(0, 200), PictureInfo::kNone, 0, 0, 0, 0},   // pixels missing
      {rtfxtest::MakeWmf(0, 0, 100, 100, 0), PictureInfo::kNone, 0, 0, 0, 0},         // no units per inch
      {rtfxtest::MakeWmf(0, 0, 100, 100, 96).substr(22), PictureInfo::kNone, 0, 0, 0, 0},  // no placeable header
      {"GIF89a........................................", PictureInfo::kNone, 0, 0, 0, 0},
      {rtfxtest::MakePngHeader(0, 10), PictureInfo::kNone, 0, 0, 0, 0},
      {rtfxtest::MakePngHeader(96, 48).substr(0, 20), PictureInfo::kNone, 0, 0, 0, 0},
      {rtfxtest::MakeEmfHeader(-5, 10), PictureInfo::kNone, 0, 0, 0, 0},
      {"", PictureInfo::kNone, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const PictureInfo info = rtfx::ReadPictureInfo(c.bytes);
    EXPECT_EQ(info.kind, c.kind);
    if (c.kind == PictureInfo::kNone) continue;
    EXPECT_EQ(info.picW, c.picW);
    EXPECT_EQ(info.picH, c.picH);
    EXPECT_EQ(info.goalW, c.goalW);
    EXPECT_EQ(info.goalH, c.goalH);
  }
}

TEST(RtfPicture, DisplaySizeFollowsTheGivenCentimetres) {
  const std::string png = rtfxtest::MakePngHeader(200, 100);
  struct Case {
    double w, h;
    const char* goal;
  } cases[] = {
      {4.0, 3.0, "\\picwgoal2268\\pichgoal1701"},  // both given
      {4.0, 0.0, "\\picwgoal2268\\pichgoal1134"},  // height by the aspect ratio
      {0.0, 2.0, "\\picwgoal2268\\pichgoal1134"},  // width by the aspect ratio
      {0.0, 0.0, "\\picwgoal3000\\pichgoal1500"},  // the picture's own size
      {-1.0, std::numeric_limits<double>::infinity(), "\\picwgoal3000\\pichgoal1500"},
  };
  for (const Case& c : cases) {
    const std::string group = rtfx::MakePictGroup(png, c.w, c.h);
    EXPECT_EQ(group.rfind("{\\pict\\pngblip\\picw200\\pich100", 0), 0u) << group.substr(0, 60);
    EXPECT_NE(group.find(c.goal), std::string::npos) << c.w << " " << c.h;
    EXPECT_TRUE(rtfxtest::BracesBalanced(group));
  }
  EXPECT_TRUE(rtfx::MakePictGroup("not a picture", 1, 1).empty());

  // A bitmap is embedded without its file header and without the gap before its pixels; a metafile
  // without its placeable header.
  const std::string bmp = rtfxtest::MakeBmp(2, 1, 3);
  const std::string dib = rtfx::MakePictGroup(bmp, 0, 0);
  EXPECT_EQ(dib, "{\\pict\\dibitmap0\\picw2\\pich1\\picwgoal30\\pichgoal15\n" +
                     rtfx::HexLines(bmp.substr(14, 40) + bmp.substr(14 + 40 + 3)) + "}");
  const std::string wmf = rtfxtest::MakeWmf(0, 0, 2000, 1000, 1000);
  EXPECT_EQ(rtfx::MakePictGroup(wmf, 0, 0),
            "{\\pict\\wmetafile8\\picw5080\\pich2540\\picwgoal2880\\pichgoal1440\n" + rtfx::HexLines(wmf.substr(22)) + "}");
  EXPECT_NE(rtfx::MakePictGroup(rtfxtest::MakeEmfHeader(2000, 1000), 0, 0).find("\\emfblip\\picw2000\\pich1000"),
            std::string::npos);
}

TEST(RtfPicture, FormatsThatCannotBeEmbeddedAreNamed) {
  const struct {
    std::string bytes;
    const char* name;
  } cases[] = {
      {"GIF89a\x10\x00\x10\x00", "GIF"},
      {std::string("II*\0\x08\0\0\0", 8), "TIFF"},
      {std::string("RIFF\0\0\0\0WEBPVP8 ", 16), "WebP"},
      {rtfxtest::MakeWmf(0, 0, 100, 100, 96).substr(22), "WMF ohne Platzierungskopf"},
      {rtfxtest::MakeBmp(30, 20).substr(0, 200), "BMP (nicht lesbar oder Kodierung nicht unterst\xfctzt)"},
      {"irgendwas", "unbekannt"},
      {"", "unbekannt"},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(rtfx::MakePictGroup(c.bytes, 1, 1).empty()) << c.name;
    EXPECT_EQ(rtfx::UnsupportedFormatName(c.bytes), c.name);
  }
}

}  // namespace
