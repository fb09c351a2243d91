// Stored-attribute tables: one table reads and writes, in table order, each member in its stored form.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "QxdomTestSupport.h"
#include "platform/qxdom/QxFields.h"

namespace {

// One member of each kind the field table can store, including a flag and binary bytes.
struct Record {
  CString text;
  int number = 0;
  int flag = 0;
  bool on = false;
  BYTE small = 0;
  double value = 0.0;
  CByteArray bytes;
};

// The table's order is the order in which the attributes are written; "flag" alone is read in
// kFlag mode.
const QxField<Record> kRecordFields[] = {{"text", &Record::text},   {"number", &Record::number},
                                         {"flag", &Record::flag, QxRead::kFlag},
                                         {"on", &Record::on},       {"small", &Record::small},
                                         {"value", &Record::value}, {"bytes", &Record::bytes}};

class QxdomFields : public ::testing::Test {
 protected:
  void SetUp() override { root_ = QXDOM_GetRootElement(doc_); }
  void TearDown() override { QXDOM_CloseDoc(doc_); }

  // Lists each attribute as name=value in the element's own order, so the write test checks order
  // and text at once.
  std::vector<std::string> AttributeTexts(HQXELEM e) {
    std::vector<std::string> texts;
    for (HQXATTR a = QXDOM_GetFirstAttrHandle(e); a; a = QXDOM_GetNextAttrHandle(a))
      texts.push_back(Str(QXDOM_GetAttrNameByHandle(a)) + "=" + Str(QXDOM_GetStringByHandle(a)));
    return texts;
  }

  // The document is made in the member initializer, before SetUp fetches its root; TearDown closes
  // it.
  HQXDOC doc_ = QXDOM_CreateDoc("fields");
  HQXELEM root_ = nullptr;
};

TEST_F(QxdomFields, OneTableWritesInOrderAndReadsBack) {
  Record out;
  out.text = "Träger";
  out.number = -7;
  out.flag = 5;  // a flag is written as 1
  out.on = true;
  out.small = 1;
  out.value = 0.1;
  const BYTE data[] = {0, 1, 2};
  out.bytes.SetSize(3);
  for (int i = 0; i < 3; ++i) out.bytes[i] = data[i];
  // Writing takes the record as const through std::as_const.
  QXDOM_WriteFields(root_, std::as_const(out), kRecordFields);
  EXPECT_EQ(AttributeTexts(root_), (std::vector<std::string>{"text=Träger", "number=-7", "flag=1", "on=1", "small=1",
                                                             "value=0.1", "bytes="}));
  EXPECT_TRUE(QXDOM_IsBinaryAttr(root_, "bytes"));

  Record in;
  // A size of 9 before reading shows that reading replaces the array rather than keeping its
  // length.
  in.bytes.SetSize(9);  // the old contents go
  QXDOM_ReadFields(root_, in, kRecordFields);
  EXPECT_EQ(Str(in.text), "Träger");
  EXPECT_EQ(in.number, -7);
  EXPECT_EQ(in.flag, 1);
  EXPECT_TRUE(in.on);
  EXPECT_EQ(in.small, 1);
  EXPECT_EQ(in.value, 0.1);
  ASSERT_EQ(in.bytes.GetSize(), 3);
  EXPECT_EQ(in.bytes[2], 2);

  // A stored -3 also reads back as 1 in flag mode, as the written 5 did.
  QXDOM_SetInt(root_, "flag", -3);
  QXDOM_ReadFields(root_, in, kRecordFields);
  EXPECT_EQ(in.flag, 1);
}

TEST_F(QxdomFields, ReadModesGiveDefaultsForMissingAndUnreadableNumbers) {
  struct Case {
    const char* rule;
    std::optional<const char*> stored;  // nullopt: the attribute is missing
    QxRead read;
    int expected;
  };
  // Default 4, member 9 before reading.
  const Case cases[] = {
      {"plain: missing reads 0", std::nullopt, QxRead::kPlain, 0},
      {"plain: the leading number", "12abc", QxRead::kPlain, 12},
      {"default if missing: missing", std::nullopt, QxRead::kDefaultIfMissing, 4},
      {"default if missing: text without number reads 0", "x", QxRead::kDefaultIfMissing, 0},
      {"default if no number: text without number", "x", QxRead::kDefaultIfNoNumber, 4},
      {"default if no number: empty text", "", QxRead::kDefaultIfNoNumber, 4},
      {"default if no number: a number", "2", QxRead::kDefaultIfNoNumber, 2},
      {"keep: missing leaves the member", std::nullopt, QxRead::kKeepIfNoNumber, 9},
      {"keep: a number replaces it", "0", QxRead::kKeepIfNoNumber, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    // The attribute is deleted first so the missing cases are really missing; otherwise the
    // previous case's value would remain.
    QXDOM_DeleteAttr(root_, "n");
    if (c.stored) QXDOM_SetString(root_, "n", *c.stored);
    Record r;
    r.number = 9;
    r.value = 9.0;
    // Two fields share the name "n", one int and one double, with the same mode and default 4, so
    // each case checks both number types.
    const QxField<Record> fields[] = {{"n", &Record::number, c.read, 4}, {"n", &Record::value, c.read, 4}};
    QXDOM_ReadFields(root_, r, fields);
    EXPECT_EQ(r.number, c.expected);
    EXPECT_EQ(r.value, static_cast<double>(c.expected));
  }
}

}  // namespace
