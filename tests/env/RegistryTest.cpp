#include "env/Registry.h"

#include <cstring>
#include <string>
#include <vector>

#include "EnvTestSupport.h"

namespace {

constexpr const char* kKey = "Software\\Orvan\\EnvTest";

class RegistryTest : public envtest::EnvTest {
 protected:
  // A connected wrapper with kKey created and open.
  void OpenTestKey(CRegistry& registry) {
    ASSERT_TRUE(registry.Connect(HKEY_CURRENT_USER));
    ASSERT_TRUE(registry.CreateKey(kKey));
  }
  void SetRaw(const char* name, DWORD type, const std::string& bytes) {
    CRegistry registry;
    OpenTestKey(registry);
    ASSERT_TRUE(registry.SetValue(name, type, reinterpret_cast<const BYTE*>(bytes.data()),
                                  static_cast<DWORD>(bytes.size())));
  }
};

TEST_F(RegistryTest, ConnectAcceptsLocalRootsAndRefusesRemoteOnes) {
  struct Case {
    HKEY root;
    const char* computer;
    BOOL ok;
    LONG error;
    const char* rootText;
  };
  const Case cases[] = {
      {HKEY_CURRENT_USER, nullptr, TRUE, 0, "HKEY_CURRENT_USER"},
      {HKEY_CLASSES_ROOT, nullptr, TRUE, 0, "HKEY_CLASSES_ROOT"},
      {HKEY_LOCAL_MACHINE, nullptr, TRUE, 0, "HKEY_LOCAL_MACHINE"},
      {HKEY_USERS, nullptr, TRUE, 0, "HKEY_USERS"},
      {HKEY_CURRENT_USER, "OTHERPC", FALSE, ERROR_INVALID_HANDLE, ""},
      {HKEY_CLASSES_ROOT, "OTHERPC", FALSE, ERROR_INVALID_HANDLE, ""},
      {HKEY_LOCAL_MACHINE, "OTHERPC", FALSE, ERROR_BAD_NETPATH, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rootText);
    CRegistry registry;
    EXPECT_EQ(c.ok, registry.Connect(c.root, c.computer));
    EXPECT_EQ(c.error, registry.GetErrorCode());
    CString text;
    registry.GetRootText(text);
    EXPECT_STREQ(c.rootText, text);
    if (c.ok) {
      char name[64] = {0};
      DWORD size = sizeof(name);
      ASSERT_TRUE(GetComputerName(name, &size));
      registry.GetComputer(text);
      EXPECT_STREQ(name, text);
      EXPECT_TRUE(registry.Close());
      registry.GetRootText(text);
      EXPECT_TRUE(text.IsEmpty());
    }
  }
}

TEST_F(RegistryTest, OpenOfMissingKeyFailsWithError2AndStringReadEmpties) {
  CRegistry registry;
  ASSERT_TRUE(registry.Connect(HKEY_CURRENT_USER));
  EXPECT_FALSE(registry.Open("Software\\Orvan\\DoesNotExist"));
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, registry.GetErrorCode());
  CString key;
  registry.GetKeyText(key);
  EXPECT_TRUE(key.IsEmpty());
  CString value = "previous";
  EXPECT_FALSE(registry.GetStringValue("Name", value));
  EXPECT_TRUE(value.IsEmpty());
  EXPECT_EQ(CString("fallback"), registry.GetStringValueOr("Name", "fallback"));
}

TEST_F(RegistryTest, ValuesRoundTripThroughASecondWrapper) {
  {
    CRegistry registry;
    ASSERT_TRUE(registry.Connect(HKEY_CURRENT_USER));
    DWORD disposition = 0;
    ASSERT_TRUE(registry.CreateKey(kKey, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &disposition));
    EXPECT_EQ(static_cast<DWORD>(REG_CREATED_NEW_KEY), disposition);
    EXPECT_TRUE(registry.SetValue("Text", "Lastübernahme"));
    EXPECT_TRUE(registry.SetValue("Number", static_cast<DWORD>(0xA1B2C3D4)));
    CByteArray bytes;
    for (BYTE b : {0x00, 0xFF, 0x10}) bytes.Add(b);
    EXPECT_TRUE(registry.SetValue("Bytes", bytes));
    CStringArray list;
    list.Add("C:\\p1");
    list.Add("C:\\p2");
    EXPECT_TRUE(registry.SetValue("List", list));
  }
  CRegistry registry;
  ASSERT_TRUE(registry.Connect(HKEY_CURRENT_USER));
  ASSERT_TRUE(registry.Open(kKey, KEY_READ));
  EXPECT_EQ(4u, registry.GetValueCount());
  CString text;
  EXPECT_TRUE(registry.GetValue("text", text));  // names ignore case
  EXPECT_STREQ("Lastübernahme", text);
  DWORD number = 0;
  EXPECT_TRUE(registry.GetValue("Number", number));
  EXPECT_EQ(0xA1B2C3D4u, number);
  CByteArray bytes;
  EXPECT_TRUE(registry.GetValue("Bytes", bytes));
  ASSERT_EQ(3, bytes.GetSize());
  EXPECT_EQ(0xFF, bytes[1]);
  CStringArray list;
  EXPECT_TRUE(registry.GetValue("List", list));
  ASSERT_EQ(2, list.GetSize());
  EXPECT_STREQ("C:\\p2", list[1]);
}

TEST_F(RegistryTest, MultiStringOfAAndBcOccupiesSixBytes) {
  CRegistry registry;
  OpenTestKey(registry);
  CStringArray list;
  list.Add("a");
  list.Add("bc");
  ASSERT_TRUE(registry.SetMultiStringValue("Multi", list));
  BYTE data[16];
  DWORD size = sizeof(data);
  DWORD type = 0;
  ASSERT_TRUE(registry.ReadValueRaw("Multi", &type, data, &size));
  EXPECT_EQ(static_cast<DWORD>(REG_MULTI_SZ), type);
  ASSERT_EQ(6u, size);
  EXPECT_EQ(0, std::memcmp(data, "a\0bc\0\0", 6));
  CStringArray back;
  ASSERT_TRUE(registry.GetMultiStringValue("Multi", back));
  ASSERT_EQ(2, back.GetSize());
  EXPECT_STREQ("a", back[0]);
  EXPECT_STREQ("bc", back[1]);
}

TEST_F(RegistryTest, MultiStringWithoutFinalZerosEndsAtTheData) {
  struct Case {
    std::string stored;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {std::string("a\0bc", 4), {"a", "bc"}},
      {std::string("abc", 3), {"abc"}},
      {std::string("a\0\0b\0", 5), {"a"}},
      {std::string(), {}},
  };
  for (const Case& c : cases) {
    SetRaw("Multi", REG_MULTI_SZ, c.stored);
    CRegistry registry;
    OpenTestKey(registry);
    CStringArray values;
    ASSERT_TRUE(registry.GetMultiStringValue("Multi", values));
    ASSERT_EQ(static_cast<INT_PTR>(c.expected.size()), values.GetSize());
    for (size_t i = 0; i < c.expected.size(); ++i) EXPECT_STREQ(c.expected[i].c_str(), values[static_cast<INT_PTR>(i)]);
  }
}

TEST_F(RegistryTest, StringReadsStayInsideTheirBuffer) {
  struct Case {
    std::string stored;
    BOOL ok;
    LONG error;
    std::string expected;
  };
  const Case cases[] = {
      {std::string(2047, 'x') + '\0', TRUE, 0, std::string(2047, 'x')},
      {std::string(2048, 'x') + '\0', FALSE, ERROR_MORE_DATA, ""},
      {std::string(5000, 'y'), FALSE, ERROR_MORE_DATA, ""},
      {std::string(2048, 'z'), TRUE, 0, std::string(2048, 'z')},  // no terminating zero
      {std::string("abc", 3), TRUE, 0, "abc"},
  };
  for (const Case& c : cases) {
    SetRaw("Text", REG_SZ, c.stored);
    CRegistry registry;
    OpenTestKey(registry);
    CString value = "previous";
    EXPECT_EQ(c.ok, registry.GetStringValue("Text", value));
    EXPECT_EQ(c.error, registry.GetErrorCode());
    EXPECT_EQ(c.expected, std::string(static_cast<LPCTSTR>(value)));
  }
}

TEST_F(RegistryTest, TypedReadsRefuseValuesOfAnotherTypeOrSize) {
  SetRaw("Short", REG_BINARY, std::string("\x01\x02", 2));
  SetRaw("Long", REG_BINARY, std::string(5, '\x01'));
  SetRaw("Text", REG_SZ, std::string("12\0", 3));
  SetRaw("Word", REG_DWORD, std::string("\x07\0\0\0", 4));
  CRegistry registry;
  OpenTestKey(registry);
  EXPECT_EQ(-7, registry.GetTypedBytes("Short", -7));
  EXPECT_EQ(ERROR_INVALID_DATA, registry.GetErrorCode());
  EXPECT_EQ(-7, registry.GetTypedBytes("Long", -7));
  EXPECT_EQ(2.5, registry.GetTypedBytes("Missing", 2.5));
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, registry.GetErrorCode());
  BYTE buffer[4] = {9, 9, 9, 9};
  EXPECT_FALSE(registry.GetTypedBytes("Short", buffer, sizeof(buffer)));
  EXPECT_EQ(9, buffer[0]);

  DWORD number = 42;
  EXPECT_FALSE(registry.GetDWordValue("Text", number));
  EXPECT_EQ(ERROR_INVALID_DATA, registry.GetErrorCode());
  EXPECT_EQ(42u, number);
  CString text;
  EXPECT_FALSE(registry.GetStringValue("Word", text));
  CByteArray bytes;
  EXPECT_FALSE(registry.GetByteValue("Text", bytes));
  CStringArray list;
  EXPECT_FALSE(registry.GetMultiStringValue("Text", list));
}

TEST_F(RegistryTest, TypedBytesRoundTrip) {
  CRegistry registry;
  OpenTestKey(registry);
  RECT rect = {1, -2, 300, 400};
  ASSERT_TRUE(registry.SetTypedBytes("Rect", rect));
  ASSERT_TRUE(registry.SetTypedBytes("Int", -123456));
  ASSERT_TRUE(registry.SetTypedBytes("Double", 0.1));
  RECT back = registry.GetTypedBytes("Rect", RECT{0, 0, 0, 0});
  EXPECT_EQ(0, std::memcmp(&rect, &back, sizeof(RECT)));
  EXPECT_EQ(-123456, registry.GetTypedBytes("Int", 0));
  EXPECT_EQ(0.1, registry.GetTypedBytes("Double", 0.0));
  BYTE raw[16];
  EXPECT_TRUE(registry.GetTypedBytes("Rect", raw, sizeof(raw)));
  EXPECT_EQ(0, std::memcmp(&rect, raw, sizeof(raw)));
}

TEST_F(RegistryTest, SizedReadsQueryTheSizeAgainAfterTheKeyInfoWasTaken) {
  CRegistry reader;
  OpenTestKey(reader);
  ASSERT_EQ(0u, reader.GetKeyInfo().maxValueDataLength);
  // Another writer stores values far larger than the key information the reader holds.
  std::string big(10000, 'q');
  SetRaw("Bytes", REG_BINARY, big);
  SetRaw("Multi", REG_MULTI_SZ, big + std::string("\0r\0\0", 4));
  CByteArray bytes;
  ASSERT_TRUE(reader.GetByteValue("Bytes", bytes));
  EXPECT_EQ(10000, bytes.GetSize());
  CStringArray list;
  ASSERT_TRUE(reader.GetMultiStringValue("Multi", list));
  ASSERT_EQ(2, list.GetSize());
  EXPECT_EQ(10000, list[0].GetLength());
  EXPECT_STREQ("r", list[1]);
}

TEST_F(RegistryTest, DeleteKeyByPathKeepsThePreviousKeyOpen) {
  CRegistry registry;
  ASSERT_TRUE(registry.Connect(HKEY_CURRENT_USER));
  ASSERT_TRUE(registry.CreateKey("Software\\Orvan\\EnvTest\\A\\B"));
  ASSERT_TRUE(registry.CreateKey(kKey));
  ASSERT_TRUE(registry.SetStringValue("Kept", "yes"));

  EXPECT_FALSE(registry.DeleteKey("Software\\Orvan\\EnvTest\\A"));  // still has a sub-key
  EXPECT_EQ(ERROR_ACCESS_DENIED, registry.GetErrorCode());
  EXPECT_TRUE(registry.DeleteKey("Software\\Orvan\\EnvTest\\A\\B"));
  EXPECT_TRUE(registry.DeleteKey("A"));  // below the open key
  CString key;
  registry.GetKeyText(key);
  EXPECT_STREQ(kKey, key);
  CString value;
  EXPECT_TRUE(registry.GetStringValue("Kept", value));
  EXPECT_STREQ("yes", value);

  CRegistry check;
  ASSERT_TRUE(check.Connect(HKEY_CURRENT_USER));
  EXPECT_FALSE(check.Open("Software\\Orvan\\EnvTest\\A"));
}

TEST_F(RegistryTest, MissingArgumentsGiveError87WithoutACall) {
  CRegistry registry;
  OpenTestKey(registry);
  DWORD size = 0;
  const std::vector<std::pair<const char*, BOOL>> results = {
      {"Open", registry.Open(nullptr)},
      {"CreateKey", registry.CreateKey(nullptr)},
      {"DeleteKey", registry.DeleteKey(nullptr)},
      {"DeleteValue", registry.DeleteValue(nullptr)},
      {"SetStringValue", registry.SetStringValue("x", nullptr)},
      {"GetKeySecurity", registry.GetKeySecurity(DACL_SECURITY_INFORMATION, nullptr, &size)},
      {"SetKeySecurity", registry.SetKeySecurity(DACL_SECURITY_INFORMATION, nullptr)},
      {"LoadKey", registry.LoadKey("x", nullptr)},
  };
  for (const auto& [name, ok] : results) EXPECT_FALSE(ok) << name;
  EXPECT_EQ(ERROR_INVALID_PARAMETER, registry.GetErrorCode());
}

TEST_F(RegistryTest, EnumeratesSubKeysAndValues) {
  CRegistry registry;
  ASSERT_TRUE(registry.Connect(HKEY_CURRENT_USER));
  ASSERT_TRUE(registry.CreateKey("Software\\Orvan\\EnvTest\\Beta"));
  ASSERT_TRUE(registry.CreateKey("Software\\Orvan\\EnvTest\\alpha"));
  ASSERT_TRUE(registry.CreateKey(kKey));
  ASSERT_TRUE(registry.SetDWordValue("First", 1));
  ASSERT_TRUE(registry.ReadKeyInfo());
  EXPECT_EQ(2u, registry.GetSubKeyCount());
  CString name, className;
  ASSERT_TRUE(registry.GetSubKeyName(0, name, className));
  EXPECT_STREQ("alpha", name);
  EXPECT_FALSE(registry.GetSubKeyName(2, name, className));
  EXPECT_EQ(ERROR_NO_MORE_ITEMS, registry.GetErrorCode());
  DWORD type = 0;
  BYTE data[8];
  DWORD dataSize = sizeof(data);
  ASSERT_TRUE(registry.GetValueAt(0, name, type, data, dataSize));
  EXPECT_STREQ("First", name);
  EXPECT_EQ(static_cast<DWORD>(REG_DWORD), type);
  EXPECT_EQ(4u, dataSize);

  // A value name longer than the name buffer: ERROR_MORE_DATA and no name, never bytes the call did not write.
  ASSERT_TRUE(registry.DeleteValue("First"));
  ASSERT_TRUE(registry.SetDWordValue(std::string(3000, 'n').c_str(), 2));
  name = "previous";
  dataSize = sizeof(data);
  EXPECT_FALSE(registry.GetValueAt(0, name, type, data, dataSize));
  EXPECT_EQ(ERROR_MORE_DATA, registry.GetErrorCode());
  EXPECT_TRUE(name.IsEmpty()) << name.GetLength();
}

TEST(RegistryExceptionTest, MessageIsCutToTheBuffer) {
  CRegistryException standard;
  char buffer[64];
  EXPECT_TRUE(standard.GetErrorMessage(buffer, sizeof(buffer)));
  EXPECT_STREQ("Registry operation failure!", buffer);
  EXPECT_TRUE(standard.GetErrorMessage(buffer, 9));
  EXPECT_STREQ("Registry", buffer);
  CRegistryException empty("");
  EXPECT_FALSE(empty.GetErrorMessage(buffer, sizeof(buffer)));
  EXPECT_STREQ("", buffer);
  EXPECT_TRUE(standard.IsKindOf(RUNTIME_CLASS(CException)));
}

}  // namespace
