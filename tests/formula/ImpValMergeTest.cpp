// Merging one imported value into the variable definitions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formula/ImpValMerge.h"
#include "formula/VarDefEntries.h"

namespace {

// Builds a list from codes: "H:title" a header, "V:name" a variable, "I:path" an imported value (value 1).
void Build(CVarDef& list, const std::vector<std::string>& codes) {
  for (const std::string& code : codes) {
    const CString text = code.substr(2).c_str();
    if (code[0] == 'H') {
      auto* header = new CVarDef::CVarDefHeader();
      header->m_sTitle = text;
      list.Add(header);
    } else if (code[0] == 'V') {
      auto* variable = new CVarDef::CVarDefVariable();
      variable->m_sVarName = text;
      list.Add(variable);
    } else {
      auto* impVal = new CVarDef::CVarDefImpVal();
      impVal->m_impVal.varPath = text;
      impVal->m_impVal.varName = "old";
      impVal->m_impVal.value = 1.0;
      list.Add(impVal);
    }
  }
}

// The list as codes; an imported value as "I:path name value unit message".
std::vector<std::string> Codes(const CVarDef& list) {
  std::vector<std::string> out;
  for (int i = 0; i < list.GetSize(); ++i) {
    const CVarDef::CVarDefEntry* entry = list.GetEntry(i);
    switch (entry->GetType()) {
      case CVarDef::TYPE_HEADER:
        out.push_back("H:" + static_cast<const CVarDef::CVarDefHeader*>(entry)->m_sTitle.str());
        break;
      case CVarDef::TYPE_VARIABLE:
        out.push_back("V:" + static_cast<const CVarDef::CVarDefVariable*>(entry)->m_sVarName.str());
        break;
      case CVarDef::TYPE_IMPVAL: {
        const CImportData::ImpVal& v = static_cast<const CVarDef::CVarDefImpVal*>(entry)->m_impVal;
        char value[32];
        snprintf(value, sizeof value, "%g", v.value);
        out.push_back("I:" + v.varPath.str() + " " + v.varName.str() + " " + value + " " + v.unit.str() + " " +
                      v.message.str());
        EXPECT_EQ(entry->m_nDigits, 2);
        EXPECT_EQ(entry->m_nFormat, 0);
        EXPECT_EQ(entry->m_nTextHeight, 0);
        break;
      }
      default:
        out.push_back("?");
    }
  }
  return out;
}

TEST(ImpValMergeTest, SamePathIsOverwrittenNewValuesGoToTheEndUnderAHeaderWhereTheListWantsOne) {
  struct Case {
    const char* rule;
    std::vector<std::string> before;
    std::vector<std::string> after;
  } cases[] = {
      {"an empty list gets the value without a header", {}, {"I:P\\A A_y 12.5 kN note"}},
      {"a list without imports that does not start with a header gets one",
       {"V:a"},
       {"V:a", "H:Lastübernahmen", "I:P\\A A_y 12.5 kN note"}},
      {"a list starting with a header gets none", {"H:Kopf", "V:a"}, {"H:Kopf", "V:a", "I:P\\A A_y 12.5 kN note"}},
      {"a list holding an import gets none; the new value goes to the end",
       {"V:a", "I:Q\\B", "V:b"},
       {"V:a", "I:Q\\B old 1  ", "V:b", "I:P\\A A_y 12.5 kN note"}},
      {"the same path ignoring case is overwritten in place, every such entry",
       {"V:a", "I:p\\a", "V:b", "I:P\\A"},
       {"V:a", "I:P\\A A_y 12.5 kN note", "V:b", "I:P\\A A_y 12.5 kN note"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    CVarDef list;
    Build(list, c.before);
    CImportData::ImpVal value;
    value.varPath = "P\\A";
    value.varName = "A_y";
    value.value = 12.5;
    value.unit = "kN";
    value.message = "note";
    MergeImpValIntoVarDef(list, value);
    EXPECT_EQ(Codes(list), c.after);
    // Merging the same value again changes nothing.
    MergeImpValIntoVarDef(list, value);
    EXPECT_EQ(Codes(list), c.after);
  }
}

}  // namespace
