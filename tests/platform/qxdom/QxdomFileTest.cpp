// The file form: round trips of every kind of value, the head of the file, unreadable files, atomic saves.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "QxdomTestSupport.h"

namespace {

// Saves doc to name in the folder, closes it and opens the file again.
HQXDOC SaveCloseReopen(HQXDOC doc, const TempFolder& dir, const std::string& name) {
  EXPECT_TRUE(QXDOM_SaveDocAs(doc, dir.Win(name).c_str()));
  EXPECT_TRUE(QXDOM_CloseDoc(doc));
  return QXDOM_OpenDoc(dir.Win(name).c_str());
}

// Bytes 1 to 255, without NUL, because the text is passed as a C string that would end at a NUL.
std::string AllTextBytes() {
  std::string s;
  for (int b = 1; b < 256; ++b) s += static_cast<char>(b);
  return s;
}

// All 256 byte values, NUL included, for binary data, which is passed with an explicit length.
std::string AllBytes() {
  std::string s;
  for (int b = 0; b < 256; ++b) s += static_cast<char>(b);
  return s;
}

std::vector<std::string> AttrNames(HQXELEM e) {
  std::vector<std::string> names;
  for (HQXATTR a = QXDOM_GetFirstAttrHandle(e); a; a = QXDOM_GetNextAttrHandle(a))
    names.push_back(Str(QXDOM_GetAttrNameByHandle(a)));
  return names;
}

TEST(QxdomFile, ValuesNamesAndOrderSurviveSaveAndLoad) {
  TempFolder dir;
  HQXDOC doc = QXDOM_CreateDoc("dummy");
  HQXELEM root = QXDOM_GetRootElement(doc);
  const std::string text = AllTextBytes();
  const std::string bytes = AllBytes();
  // Edge values: a negative zero, the smallest denormal, the largest double and values whose
  // decimal form needs every digit; they are compared bit for bit below.
  const double doubles[] = {0.1, 1e-300, -0.0, 5e-324, 1.7976931348623157e308, 1.0 / 3.0, -2.5e17, 1e21};

  HQXELEM values = QXDOM_AddChildElement(root, "values");
  QXDOM_SetString(values, "zText", text.c_str());
  QXDOM_SetInt(values, "aMin", std::numeric_limits<int>::min());
  QXDOM_SetInt(values, "mMax", std::numeric_limits<int>::max());
  for (size_t i = 0; i < std::size(doubles); ++i)
    QXDOM_SetDouble(values, ("d" + std::to_string(i)).c_str(), doubles[i]);
  QXDOM_SetDouble(values, "nan", std::nan(""));
  QXDOM_SetDouble(values, "inf", -HUGE_VAL);
  QXDOM_SetBinData(values, "bin", static_cast<DWORD>(bytes.size()), bytes.data(), 1);
  // A binary attribute of length zero must remain binary after reloading.
  QXDOM_SetBinData(values, "empty", 0, "", 0);
  // A text that reads like base64 of the binary below: the two must stay apart.
  QXDOM_SetString(values, "looksBinary", "AAEC");
  QXDOM_SetBinData(values, "isBinary", 3, "\0\1\2", 0);

  // Names that are no XML names, and element names with code page 1252 letters.
  // "_x0031:" and "_x00e4 ": the escape of the last character must not close an escape-like start.
  const char* oddNames[] = {"Wert 01", "1st",     "a:b",          "_x0041_", "_x0031:",
                            "_x00e4 ", "x<>&\"y", "\x80\x81\xE4", "\t"};
  HQXELEM odd = QXDOM_AddChildElement(root, "odd");
  for (const char* n : oddNames) {
    QXDOM_SetString(odd, n, n);
    QXDOM_AddChildElement(odd, n);
  }
  // The digest of the whole tree before saving; an equal digest after reloading shows the tree
  // survived unchanged.
  const Digest before = FingerPrint(root);

  HQXDOC again = SaveCloseReopen(doc, dir, "values.qxx");
  ASSERT_NE(again, nullptr);
  HQXELEM root2 = QXDOM_GetRootElement(again);
  EXPECT_EQ(FingerPrint(root2), before);

  HQXELEM v = QXDOM_FindFirstChild(root2, "values");
  EXPECT_EQ(Str(QXDOM_GetString(v, "zText")), text);
  EXPECT_EQ(QXDOM_GetInt(v, "aMin"), std::numeric_limits<int>::min());
  EXPECT_EQ(QXDOM_GetInt(v, "mMax"), std::numeric_limits<int>::max());
  for (size_t i = 0; i < std::size(doubles); ++i) {
    double d = QXDOM_GetDouble(v, ("d" + std::to_string(i)).c_str());
    EXPECT_EQ(std::memcmp(&d, &doubles[i], sizeof d), 0) << i;  // bit for bit, so -0.0 too
  }
  EXPECT_TRUE(std::isnan(QXDOM_GetDouble(v, "nan")));
  EXPECT_EQ(QXDOM_GetDouble(v, "inf"), -HUGE_VAL);

  // Sized by the stored length, then filled by GetBinData.
  std::string got(QXDOM_GetBinDataLength(v, "bin"), '\0');
  ASSERT_EQ(got.size(), 256u);
  EXPECT_TRUE(QXDOM_GetBinData(v, "bin", got.data()));
  EXPECT_EQ(got, bytes);
  EXPECT_TRUE(QXDOM_IsBinaryAttr(v, "empty"));
  EXPECT_EQ(QXDOM_GetBinDataLength(v, "empty"), 0u);
  EXPECT_FALSE(QXDOM_IsBinaryAttr(v, "looksBinary"));
  EXPECT_EQ(Str(QXDOM_GetString(v, "looksBinary")), "AAEC");
  EXPECT_TRUE(QXDOM_IsBinaryAttr(v, "isBinary"));
  EXPECT_EQ(QXDOM_GetBinDataLength(v, "isBinary"), 3u);

  // Names come back in the order they were set, not sorted: zText, aMin and mMax would sort
  // differently.
  EXPECT_EQ(AttrNames(v), (std::vector<std::string>{"zText", "aMin", "mMax", "d0", "d1", "d2", "d3", "d4", "d5",
                                                    "d6", "d7", "nan", "inf", "bin", "empty", "looksBinary",
                                                    "isBinary"}));
  HQXELEM o = QXDOM_FindFirstChild(root2, "odd");
  HQXELEM child = QXDOM_GetFirstChild(o);
  // Child elements come back one per odd name, in insertion order, with none extra.
  for (const char* n : oddNames) {
    EXPECT_EQ(Str(QXDOM_GetString(o, n)), n);
    EXPECT_EQ(Str(QXDOM_GetElementName(child)), n);
    child = QXDOM_GetNextChild(child);
  }
  EXPECT_EQ(child, nullptr);
  QXDOM_CloseDoc(again);
}

// The head: the root start tag on the first line, progname, modulename and version readable as
// name="value" within the first 127 bytes, the version after the first "root".
TEST(QxdomFile, HeadNamesProgramModuleAndVersion) {
  TempFolder dir;
  HQXDOC doc = QXDOM_CreateDoc("");
  HQXELEM root = QXDOM_GetRootElement(doc);
  QXDOM_SetString(root, "progname", "QUVO");
  QXDOM_SetString(root, "modulename", "Q1");
  QXDOM_SetString(root, "version", "2.100");
  QXDOM_SetBinData(root, "blob", 4, "\xFF\xFE\0\1", 1);
  // A 300-character attribute written after the three head names; the head check still needs those
  // names within the first 127 bytes.
  QXDOM_SetString(root, "comment", std::string(300, 'x').c_str());
  QXDOM_SetInt(QXDOM_AddChildElement(root, "info"), "norm", 5);
  ASSERT_TRUE(QXDOM_SaveDocAs(doc, dir.Win("p1.qxx").c_str()));
  QXDOM_CloseDoc(doc);

  const std::string file = ReadHost(dir.Host("p1.qxx"));
  // rfind at position 0 tests whether the file starts with "<root ".
  EXPECT_EQ(file.rfind("<root ", 0), 0u);
  const std::string head = file.substr(0, 127);
  auto quoted = [](const std::string& text, const std::string& name) {
    size_t at = text.find(name);
    if (at == std::string::npos) return std::string("<none>");
    size_t from = at + name.size() + 2;
    size_t to = text.find('"', from);
    return to == std::string::npos ? std::string("<none>") : text.substr(from, to - from);
  };
  EXPECT_EQ(quoted(head, "progname"), "QUVO");
  EXPECT_EQ(quoted(head, "modulename"), "Q1");
  // The search for version starts at the first "root".
  EXPECT_EQ(quoted(head.substr(head.find("root")), "version"), "2.100");
}

TEST(QxdomFile, UnreadableFilesOpenAsNull) {
  TempFolder dir;
  std::string garbage;
  // A fixed 4096-byte sequence that is no markup.
  for (int i = 0; i < 4096; ++i) garbage += static_cast<char>((i * 7919 + 13) & 0xFF);
  // Why each is refused: where the file breaks, lines and columns counted from 1 (an element at its name).
  const char* const kNoMarkup = "the file does not begin and end with markup";
  const struct {
    const char* what;
    std::string bytes;
    const char* error;
  } cases[] = {
      {"empty", "", "the file is empty"},
      {"blank", "  \n\t", "the file is empty"},
      {"not xml", "Hello, world", kNoMarkup},
      {"truncated", "<root a=\"1\">\n\t<info b=\"2\"/>\n\t<input>",
       "line 3, column 8: Start-end tags mismatch"},
      {"truncated in tag", "<root a=\"1", kNoMarkup},
      {"mismatched end", "<root>\n<a>\n</b></root>", "line 3, column 3: Start-end tags mismatch"},
      {"wrong root", "<doc progname=\"X\"/>", "line 1, column 2: the top-level element is not \"root\""},
      {"two top elements", "<root/>\n  <root/>", "line 2, column 4: a second top-level element"},
      {"text before root", "junk<root/>", kNoMarkup},
      {"text after root", "<root/>junk", kNoMarkup},
      {"broken binary", "<root>\n <a bin:x=\"@@@@\"/></root>", "line 2, column 3: broken binary data in an attribute"},
      // Line ends inside attribute values count as lines of the file, though their values hold blanks there.
      {"break behind values of several lines", "<root a=\"x\n\ny\">\n<b c=\"1\r\n2\"/>\n<d>\n</e></root>",
       "line 7, column 3: Start-end tags mismatch"},
      {"broken binary behind a value of two lines", "<root a=\"1\n2\">\n <x bin:y=\"@@@@\"/></root>",
       "line 3, column 3: broken binary data in an attribute"},
      {"rtf", "{\\rtf1\\ansi hello}", kNoMarkup},
      {"garbage", garbage, kNoMarkup},
      {"nul bytes", std::string(64, '\0'), "line 1, column 65: No document element found"},
  };
  for (const auto& c : cases) {
    // Each case overwrites the same file, so only its own bytes are read.
    WriteHost(dir.Host("bad.qxx"), c.bytes);
    CString error;
    HQXDOC doc = QXDOM_OpenDocWithError(dir.Win("bad.qxx").c_str(), error);
    EXPECT_EQ(doc, nullptr) << c.what;
    EXPECT_EQ(Str(error), c.error) << c.what;
    // A document opened against expectation is closed so later cases are not disturbed.
    if (doc) QXDOM_CloseDoc(doc);
  }
  EXPECT_EQ(QXDOM_OpenDoc(dir.Win("missing.qxx").c_str()), nullptr);
  // A folder named like a document file must not open.
  mkdir(dir.Host("folder.qxx").c_str(), 0700);
  EXPECT_EQ(QXDOM_OpenDoc(dir.Win("folder.qxx").c_str()), nullptr);
  EXPECT_EQ(QXDOM_OpenDoc(""), nullptr);
  EXPECT_EQ(QXDOM_OpenDoc(nullptr), nullptr);

  // Written by hand: declaration, comment, other layout; text is ignored, references decoded.
  WriteHost(dir.Host("ok.qxx"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- c -->\n<root a='1 &amp; 2'>text<b/></root>\n");
  // The hand-written file must open despite the declaration, the comment and text content.
  HQXDOC doc = QXDOM_OpenDoc(dir.Win("ok.qxx").c_str());
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(Str(QXDOM_GetString(QXDOM_GetRootElement(doc), "a")), "1 & 2");
  EXPECT_NE(QXDOM_FindFirstChild(QXDOM_GetRootElement(doc), "b"), nullptr);
  QXDOM_CloseDoc(doc);
}

TEST(QxdomFile, SaveNeedsAFileNameAndRecordsTheNewOne) {
  TempFolder dir;
  HQXDOC doc = QXDOM_CreateDoc("dummy");
  // A new document has no file name, so a plain save fails.
  EXPECT_FALSE(QXDOM_SaveDoc(doc));
  EXPECT_EQ(Str(QXDOM_GetCompleteFileName(doc)), "");
  // A save into a folder that does not exist fails and records no name.
  EXPECT_FALSE(QXDOM_SaveDocAs(doc, (dir.Win("no-such-folder") + "\\x.qxx").c_str()));
  EXPECT_EQ(Str(QXDOM_GetCompleteFileName(doc)), "");
  ASSERT_TRUE(QXDOM_SaveDocAs(doc, dir.Win("a.qxx").c_str()));
  // A successful SaveDocAs records the new name, which the later SaveDoc uses.
  EXPECT_EQ(Str(QXDOM_GetCompleteFileName(doc)), dir.Win("a.qxx"));
  QXDOM_SetInt(QXDOM_GetRootElement(doc), "n", 1);
  EXPECT_TRUE(QXDOM_SaveDoc(doc));
  QXDOM_CloseDoc(doc);
  // The exact output: a root with only attributes is written as an empty tag followed by a
  // newline.
  EXPECT_EQ(ReadHost(dir.Host("a.qxx")), "<root n=\"1\"/>\n");
  // Only the document file remains in the folder.
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"a.qxx"});
}

// A save that fails leaves the old file as it was and no temporary file behind.
TEST(QxdomFile, FailedSaveKeepsTheOldFile) {
  TempFolder dir;
  HQXDOC doc = QXDOM_CreateDoc("");
  ASSERT_TRUE(QXDOM_SaveDocAs(doc, dir.Win("p.qxx").c_str()));
  const std::string old = ReadHost(dir.Host("p.qxx"));
  QXDOM_SetString(QXDOM_GetRootElement(doc), "changed", "yes");

  // Makes the file read-only, so the save must fail before the old bytes are touched.
  chmod(dir.Host("p.qxx").c_str(), 0444);  // the read-only attribute
  EXPECT_FALSE(QXDOM_SaveDoc(doc));
  EXPECT_EQ(ReadHost(dir.Host("p.qxx")), old);

  // A folder holding a file occupies the target name; the failed save must leave the folder and
  // its contents alone.
  mkdir(dir.Host("taken.qxx").c_str(), 0700);  // the rename cannot replace a folder
  WriteHost(dir.Host("taken.qxx/inside"), "x");
  EXPECT_FALSE(QXDOM_SaveDocAs(doc, dir.Win("taken.qxx").c_str()));
  EXPECT_EQ(ReadHost(dir.Host("taken.qxx/inside")), "x");
  // The failed SaveDocAs keeps the earlier name.
  EXPECT_EQ(Str(QXDOM_GetCompleteFileName(doc)), dir.Win("p.qxx"));

  std::vector<std::string> names = dir.Names();
  // Sorted so the comparison does not depend on the order Names returns.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"p.qxx", "taken.qxx"}));
  QXDOM_CloseDoc(doc);
}

TEST(QxdomFile, FingerPrintOfFile) {
  TempFolder dir;
  Digest d{};
  // Fills the digest with a known pattern, so the check below shows the failing call overwrote it
  // with zeros.
  d.fill(0xAA);
  EXPECT_FALSE(QXDOM_GetFingerPrintOfFile(dir.Win("missing").c_str(), winplat::FileKind::kPosition, d.data()));
  EXPECT_EQ(d, Digest{});

  // A document file: the digest of its root, whatever its layout.
  WriteHost(dir.Host("a.qxx"), "<root a=\"1\"><b c=\"x\"/></root>");
  WriteHost(dir.Host("b.qxx"), "<?xml version=\"1.0\"?>\n<root\n  a='1'>\n  <b c='x'></b>\n</root>\n");
  Digest a{}, b{};
  ASSERT_TRUE(QXDOM_GetFingerPrintOfFile(dir.Win("a.qxx").c_str(), winplat::FileKind::kPosition, a.data()));
  ASSERT_TRUE(QXDOM_GetFingerPrintOfFile(dir.Win("b.qxx").c_str(), winplat::FileKind::kPosition, b.data()));
  // The same tree written with different layout gives the same digest, equal to the digest of the
  // opened root.
  EXPECT_EQ(a, b);
  HQXDOC doc = QXDOM_OpenDoc(dir.Win("a.qxx").c_str());
  EXPECT_EQ(FingerPrint(QXDOM_GetRootElement(doc)), a);
  QXDOM_CloseDoc(doc);

  // Any other file (printable output, databases): the digest of its bytes.
  WriteHost(dir.Host("out.rtf"), "{\\rtf1 abc}");
  Digest r1{}, r2{};
  ASSERT_TRUE(QXDOM_GetFingerPrintOfFile(dir.Win("out.rtf").c_str(), winplat::FileKind::kPrintable, r1.data()));
  WriteHost(dir.Host("out.rtf"), "{\\rtf1 abd}");
  ASSERT_TRUE(QXDOM_GetFingerPrintOfFile(dir.Win("out.rtf").c_str(), winplat::FileKind::kPrintable, r2.data()));
  // For a printable file one changed byte changes the digest, and the digest is not all zeros.
  EXPECT_NE(r1, r2);
  EXPECT_NE(r1, Digest{});
}

TEST(QxdomFile, StoreFileInAttr) {
  TempFolder dir;
  const std::string bytes = AllBytes();
  WriteHost(dir.Host("t.rtf"), bytes);
  HQXDOC doc = QXDOM_CreateDoc("");
  HQXELEM root = QXDOM_GetRootElement(doc);
  QXDOM_SetString(root, "vardef", "old");
  // Storing a missing file fails and leaves the attribute's old text in place.
  EXPECT_FALSE(QXDOM_StoreFileInAttr(root, "vardef", dir.Win("missing.rtf").c_str(), 1, winplat::FileKind::kPrintable));
  EXPECT_EQ(Str(QXDOM_GetString(root, "vardef")), "old");
  // On success the attribute holds the file's bytes as binary data, every byte value included.
  ASSERT_TRUE(QXDOM_StoreFileInAttr(root, "vardef", dir.Win("t.rtf").c_str(), 1, winplat::FileKind::kPrintable));
  std::string got(QXDOM_GetBinDataLength(root, "vardef"), '\0');
  QXDOM_GetBinData(root, "vardef", got.data());
  EXPECT_EQ(got, bytes);
  QXDOM_CloseDoc(doc);
}

// A file written elsewhere: bytes that are no UTF-8 read as the code page 1252 bytes of the same value,
// characters the code page lacks as '?'.
TEST(QxdomFile, ForeignTextReadsAsCodePageBytes) {
  TempFolder dir;
  WriteHost(dir.Host("foreign.qxx"), "<root a=\"\xF8\x80\x80\" b=\"\xED\xA0\x80\" c=\"\xE2\x82\xAC \xE2\x98\x85\"/>");
  HQXDOC doc = QXDOM_OpenDoc(dir.Win("foreign.qxx").c_str());
  ASSERT_NE(doc, nullptr);
  HQXELEM root = QXDOM_GetRootElement(doc);
  EXPECT_EQ(Str(QXDOM_GetString(root, "a")), "\xF8\x80\x80");
  EXPECT_EQ(Str(QXDOM_GetString(root, "b")), "\xED\xA0\x80");
  // The first character of "c" has a code page byte, the second does not and reads as '?'.
  EXPECT_EQ(Str(QXDOM_GetString(root, "c")), "\x80 ?");
  QXDOM_CloseDoc(doc);
}

// Depth must not exhaust the stack anywhere: load, save, digest, copy, delete, close.
TEST(QxdomFile, VeryDeepDocument) {
  TempFolder dir;
  // 100000 nested elements, deep enough to need a stack-free walk in each operation below.
  const int depth = 100000;
  std::string xml = "<root>";
  for (int i = 0; i < depth; ++i) xml += "<e>";
  for (int i = 0; i < depth; ++i) xml += "</e>";
  xml += "</root>";
  WriteHost(dir.Host("deep.qxx"), xml);
  HQXDOC doc = QXDOM_OpenDoc(dir.Win("deep.qxx").c_str());
  ASSERT_NE(doc, nullptr);
  HQXELEM root = QXDOM_GetRootElement(doc);
  HQXELEM first = QXDOM_GetFirstChild(root);
  HQXELEM copyTarget = QXDOM_AddChildElement(root, "copy");
  // Copies the whole deep subtree into a sibling element, doubling the depth to walk in the later
  // calls.
  EXPECT_TRUE(QXDOM_CloneElementTree(first, copyTarget));
  EXPECT_NE(FingerPrint(root), Digest{});
  EXPECT_TRUE(QXDOM_SaveDoc(doc));
  EXPECT_TRUE(QXDOM_DeleteElement(first));
  EXPECT_TRUE(QXDOM_CloseDoc(doc));
}

}  // namespace
