#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/velt/velt.h"
#include "platform/win/windows.h"
#include "platform/win/winplat.h"

namespace {

const char* const kResultNames[] = {"A",  "Iy", "Iz", "Wy", "Wz",   "bo",   "bu",  "h",    "to",
                                    "tu", "s",  "It", "Mply", "Mplz", "Npl", "Qply", "Qplz"};

// The calculator document as the catalogue builds it, with the export of an IPE 300 (cm).
class VeltDocument : public ::testing::Test {
 protected:
  void SetUp() override {
    m_doc = QXDOM_CreateDoc("velt.qxx");
    HQXELEM root = QXDOM_GetRootElement(m_doc);
    m_input = QXDOM_AddChildElement(QXDOM_AddChildElement(QXDOM_AddChildElement(root, "input"), "profile"), "velt");
    QXDOM_SetString(m_input, "profName", "IPE 300");
    QXDOM_SetDouble(m_input, "A", 53.81);
    QXDOM_SetDouble(m_input, "Ito", 0);
    QXDOM_SetDouble(m_input, "Itg", 0);
    QXDOM_SetDouble(m_input, "Ptyp", VELT_TYPE_I);
    const std::pair<const char*, double> dims[] = {{"hs", 27.86}, {"ts", 0.71}, {"bo", 15},
                                                   {"to", 1.07}, {"bu", 15},  {"tu", 1.07}};
    for (const auto& [name, value] : dims) QXDOM_SetDouble(m_input, name, value);
    for (int i = 0; i < 2; ++i) {
      HQXELEM sheet = QXDOM_AddChildElement(m_input, "blech");
      QXDOM_SetDouble(sheet, "r0", i == 0 ? 1.5 : 0);
      QXDOM_SetDouble(sheet, "r1", 0);
      QXDOM_SetDouble(sheet, "r2", 0);
      QXDOM_SetDouble(sheet, "r3", 0);
    }
  }
  void TearDown() override { QXDOM_CloseDoc(m_doc); }

  HQXELEM Result() const { return QXDOM_FindFirstChild(QXDOM_GetRootElement(m_doc), "result"); }
  int Results() const {
    int n = 0;
    for (HQXELEM e = Result(); e; e = QXDOM_FindNextChild(e, "result")) ++n;
    return n;
  }

  HQXDOC m_doc = nullptr;
  HQXELEM m_input = nullptr;
};

TEST_F(VeltDocument, WritesTheResultElementWithTheSeventeenValues) {
  HQXELEM root = QXDOM_GetRootElement(m_doc);
  QXDOM_SetDouble(QXDOM_AddChildElement(root, "result"), "A", 999);  // a stale result is replaced
  ASSERT_EQ(Velt(m_doc, 0), VELT_OK) << VELT_GetLastMessage();
  EXPECT_EQ(VELT_GetLastMessage(), "");
  ASSERT_EQ(Results(), 1);
  HQXELEM result = Result();
  std::vector<std::string> names;
  for (HQXATTR a = QXDOM_GetFirstAttrHandle(result); a; a = QXDOM_GetNextAttrHandle(a))
    names.emplace_back(static_cast<LPCSTR>(QXDOM_GetAttrNameByHandle(a)));
  EXPECT_EQ(names, std::vector<std::string>(std::begin(kResultNames), std::end(kResultNames)));
  EXPECT_NEAR(QXDOM_GetDouble(result, "A"), 53.81, 0.01);
  EXPECT_NEAR(QXDOM_GetDouble(result, "Iy"), 8356, 20);
  EXPECT_DOUBLE_EQ(QXDOM_GetDouble(result, "h"), 300);
  EXPECT_DOUBLE_EQ(QXDOM_GetDouble(result, "s"), 7.1);
  EXPECT_DOUBLE_EQ(QXDOM_GetDouble(result, "to"), 10.7);
  EXPECT_NEAR(QXDOM_GetDouble(result, "It"), 20.12, 0.05);
  EXPECT_NEAR(QXDOM_GetDouble(result, "Npl"), 53.81 * 23.5, 1);

  // The catalogue's torsion constant, when it gives one, is taken as it is.
  QXDOM_SetDouble(m_input, "Ito", 19.5);
  QXDOM_SetDouble(m_input, "Itg", 0.5);
  QXDOM_SetString(m_input, "grade", "S355");
  ASSERT_EQ(Velt(m_doc, 0), VELT_OK);
  EXPECT_DOUBLE_EQ(QXDOM_GetDouble(Result(), "It"), 20);
  EXPECT_NEAR(QXDOM_GetDouble(Result(), "Npl"), 53.81 * 35.5, 1);
}

TEST_F(VeltDocument, WithoutUsableInputNoResultIsLeftAndTheMessageSaysWhy) {
  struct Case {
    const char* what;
    void (*change)(HQXDOC doc, HQXELEM input);
    int code;
    const char* message;
  };
  const Case cases[] = {
      {"no dimensions",
       [](HQXDOC, HQXELEM input) {
         for (const char* name : {"hs", "ts", "bo", "to", "bu", "tu"}) QXDOM_DeleteAttr(input, name);
       },
       VELT_BAD_DIMENSIONS, "Velt: no section values: the I-section needs"},
      {"unknown profile type", [](HQXDOC, HQXELEM input) { QXDOM_SetDouble(input, "Ptyp", 9); }, VELT_BAD_TYPE,
       "Velt: profile type 9 is not supported"},
      {"unreadable dimension", [](HQXDOC, HQXELEM input) { QXDOM_SetString(input, "hs", "nan"); },
       VELT_BAD_DIMENSIONS, "Velt: no section values"},
      {"unknown grade", [](HQXDOC, HQXELEM input) { QXDOM_SetString(input, "grade", "S 235"); }, VELT_BAD_GRADE,
       "is not in EN 1993-1-1 Table 3.1"},
      {"no input element",
       [](HQXDOC doc, HQXELEM) {
         QXDOM_DeleteAllElements(QXDOM_GetRootElement(doc), "input");
       },
       VELT_NO_INPUT, "Velt: the document has no element input\\profile\\velt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    ASSERT_EQ(Velt(m_doc, 0), VELT_OK);  // a result from before must not survive the failure
    c.change(m_doc, m_input);
    EXPECT_EQ(Velt(m_doc, 0), c.code);
    EXPECT_EQ(Results(), 0);
    EXPECT_NE(VELT_GetLastMessage().find(c.message), std::string::npos) << VELT_GetLastMessage();
  }
  EXPECT_EQ(Velt(nullptr, 0), VELT_NO_DOCUMENT);
  EXPECT_EQ(VELT_GetLastMessage(), "Velt: the handle names no document");
}

// The catalogue loads "Velt.dll" by name and calls "Velt": missing until registered, then the image that
// holds this layer. The only test of this program that registers the name.
TEST_F(VeltDocument, TheCatalogueFindsTheCalculatorByNameOnceItIsRegistered) {
  SetLastError(0);
  EXPECT_EQ(LoadLibrary("Velt.dll"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));

  VELT_RegisterModule();
  HMODULE module = LoadLibrary("Velt.dll");
  ASSERT_NE(module, nullptr) << winplat::GetLastLoaderMessage();
  EXPECT_EQ(module, winplat::GetSelfModuleHandle());
  auto entry = reinterpret_cast<VELT_ENTRY>(GetProcAddress(module, "Velt"));
  ASSERT_NE(entry, nullptr) << winplat::GetLastLoaderMessage();
  EXPECT_EQ(entry(m_doc, 0), VELT_OK);
  EXPECT_NEAR(QXDOM_GetDouble(Result(), "Wy"), 557.1, 2.8);
  EXPECT_TRUE(FreeLibrary(module));
}

}  // namespace
