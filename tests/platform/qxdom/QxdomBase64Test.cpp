// The base64 text of binary attributes: every length's padding, white space, and what is refused.
#include <gtest/gtest.h>

#include <string>

#include "platform/qxdom/detail/QxText.h"

namespace {

// Lengths 0 to 6 cover remainders 0, 1 and 2 of a three-byte group twice each; the last case holds
// a NUL and high bytes.
TEST(QxdomBase64, EncodesEveryRemainderAndAppends) {
  const struct {
    std::string bytes, text;
  } cases[] = {
      {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {std::string("\0\xFF\xFE", 3), "AP/+"},
  };
  for (const auto& c : cases) {
    // Output starts as "x=" to show that encoding appends; decoding starts from "stale" to show
    // that it replaces.
    std::string out = "x=";
    qxdom::Base64Encode(c.bytes, out);
    EXPECT_EQ(out, "x=" + c.text) << c.bytes;
    std::string back = "stale";
    EXPECT_TRUE(qxdom::Base64Decode(c.text, back)) << c.text;
    EXPECT_EQ(back, c.bytes) << c.text;
  }
  std::string all;
  // 769 bytes: i * 7 modulo 256 runs through every byte value, since 7 is odd, and 769 = 3 * 256 +
  // 1 leaves one byte, so the text ends in "==".
  for (int i = 0; i < 3 * 256 + 1; ++i) all += static_cast<char>(i * 7);
  std::string text, back;
  qxdom::Base64Encode(all, text);
  EXPECT_TRUE(qxdom::Base64Decode(text, back));
  EXPECT_EQ(back, all);
}

TEST(QxdomBase64, DecodesAroundWhiteSpaceAndRefusesMalformedText) {
  const struct {
    const char* text;
    bool ok;
    const char* bytes;  // when ok
    const char* rule;
  } cases[] = {
      {" Zm9v\r\nYmFy\t", true, "foobar", "white space anywhere is skipped"},
      {"Zm 9v Yg =\n=", true, "foob", "also inside a group and its padding"},
      {"Zm9v@mFy", false, "", "a character outside the alphabet"},
      {"Zm9vY", false, "", "one digit alone"},
      {"Zm8", false, "", "padding missing"},
      {"Zg=", false, "", "padding short"},
      {"Zm9v=", false, "", "padding after a whole group"},
      {"Zg===", false, "", "three padding characters"},
      {"Zg==Zm9v", false, "", "digits after padding"},
      {"Zh==", false, "", "bits beyond the last byte"},
      {"Zm9=", false, "", "bits beyond the last two bytes"},
  };
  for (const auto& c : cases) {
    std::string bytes;
    EXPECT_EQ(qxdom::Base64Decode(c.text, bytes), c.ok) << c.rule;
    // After a refused text the output's contents are not checked.
    if (c.ok) {
      EXPECT_EQ(bytes, c.bytes) << c.rule;
    }
  }
}

}  // namespace
