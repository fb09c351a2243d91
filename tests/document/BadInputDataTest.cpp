// The bad-input fixtures of tests/document/data are what their names say: files that are no document at
// all fail to open; the others open and hold their table template or document part where a reader looks,
// with the broken value it is meant to carry. Readers' tests use them to prove that bad input is refused
// or read as empty, with nothing changed.
#include <gtest/gtest.h>

#include <string>

#include "platform/qxdom/qxdom.h"

namespace {

std::string DataPath(const char* name) { return std::string(DOCUMENT_DATA_DIR) + "/" + name; }

// The document part: "Quvo" under "input", or "input" itself in files of the old form (a version
// below 2.099); null when the file has none.
HQXELEM DocumentPart(HQXDOC doc) {
  HQXELEM root = QXDOM_GetRootElement(doc);
  HQXELEM input = QXDOM_FindFirstChild(root, "input");
  if (!input) return nullptr;
  if (QXDOM_GetDouble(root, "version") < 2.099) return input;
  return QXDOM_FindFirstChild(input, "Quvo");
}

TEST(BadInputDataTest, TableTemplatesOpenOrFailAsNamed) {
  struct Case {
    const char* file;
    bool opens;
    const char* attribute;  // checked on "table" when the file opens; null: the file holds no "table"
    const char* value;
  };
  const Case cases[] = {
      {"table-valid.ttp", true, "nCol", "3"},
      {"table-not-xml.ttp", false, nullptr, nullptr},
      {"table-truncated.ttp", false, nullptr, nullptr},
      {"table-no-table.ttp", true, nullptr, nullptr},
      {"table-ncol-zero.ttp", true, "nCol", "0"},
      {"table-ncol-negative.ttp", true, "nCol", "-5"},
      {"table-ncol-64.ttp", true, "colWidth_63", "1000"},
      {"table-ncol-huge.ttp", true, "nCol", "2147483647"},
      {"table-ncol-not-number.ttp", true, "nCol", "sieben"},
      {"table-nrow-huge.ttp", true, "nRow", "1000000000"},
      {"table-nrow-negative.ttp", true, "nRow", "-2"},
      {"table-width-zero.ttp", true, "colWidth_2", "0"},
      {"table-width-negative.ttp", true, "colWidth_1", "-850"},
      {"table-widths-missing.ttp", true, "colWidth_3", ""},
      {"table-width-overflow.ttp", true, "colWidth_2", "2147483647"},
      {"table-defaulttext-count-huge.ttp", true, "numOfDefaultText", "2000000000"},
      {"table-huge-text.ttp", true, "numOfDefaultText", "1"},
  };
  for (const Case& c : cases) {
    CString error;
    HQXDOC doc = QXDOM_OpenDocWithError(DataPath(c.file).c_str(), error);
    EXPECT_EQ(doc != nullptr, c.opens) << c.file << ": " << error.GetString();
    if (!doc) continue;
    HQXELEM table = QXDOM_FindFirstChild(QXDOM_GetRootElement(doc), "table");
    EXPECT_EQ(table != nullptr, c.attribute != nullptr) << c.file;
    if (table) {
      EXPECT_EQ(std::string(QXDOM_GetString(table, c.attribute).GetString()), c.value) << c.file;
    }
    QXDOM_CloseDoc(doc);
  }
  HQXDOC huge = QXDOM_OpenDoc(DataPath("table-huge-text.ttp").c_str());
  ASSERT_NE(huge, nullptr);
  EXPECT_GT(QXDOM_GetString(QXDOM_FindFirstChild(QXDOM_GetRootElement(huge), "table"), "defaultText_0").GetLength(),
            200000);
  QXDOM_CloseDoc(huge);
}

TEST(BadInputDataTest, PositionsOpenOrFailAsNamed) {
  struct Case {
    const char* file;
    bool opens;
    bool hasPart;   // a document part where the readers look
    long rtfBytes;  // its "rtfData" length (-1: not checked)
  };
  const Case cases[] = {
      {"position-valid.qxx", true, true, 1742},
      {"position-old-form.qxx", true, true, 1742},
      {"position-not-xml.qxx", false, false, -1},
      {"position-truncated.qxx", false, false, -1},
      {"position-old-form-truncated.qxx", false, false, -1},
      {"position-no-input.qxx", true, false, -1},
      {"position-no-document-part.qxx", true, false, -1},
      {"position-other-program.qxx", true, true, 1742},  // old form, but another program's root
      {"position-version-not-number.qxx", true, true, 0},
      {"position-empty-rtf.qxx", true, true, 0},
      {"position-unterminated-rtf.qxx", true, true, 88},
      {"position-huge-text.qxx", true, true, 276077},
      {"position-hostile-counts.qxx", true, true, 1742},
      {"position-rtf-not-base64.qxx", false, false, -1},
  };
  for (const Case& c : cases) {
    CString error;
    HQXDOC doc = QXDOM_OpenDocWithError(DataPath(c.file).c_str(), error);
    EXPECT_EQ(doc != nullptr, c.opens) << c.file << ": " << error.GetString();
    if (!doc) continue;
    HQXELEM part = DocumentPart(doc);
    EXPECT_EQ(part != nullptr, c.hasPart) << c.file;
    if (part && c.rtfBytes >= 0) {
      EXPECT_EQ(static_cast<long>(QXDOM_GetBinDataLength(part, "rtfData")), c.rtfBytes) << c.file;
    }
    QXDOM_CloseDoc(doc);
  }
}

}  // namespace
