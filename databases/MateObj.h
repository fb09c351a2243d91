// One material of the material databases: the property values of an Objekt element and of the elements
// above it, their formulas, the property elements of the opened database tree and optional external
// variables. Construction from an element evaluates the formulas and writes changed values back into the
// tree.
#pragma once

#include <map>
#include <vector>

#include "platform/mfc/CArray.h"
#include "platform/mfc/CString.h"
#include "platform/qxdom/qxdom.h"

class CMateObj {
 public:
  // Empty material: no properties, element null, priority 1.
  CMateObj();
  // Reads the "Eigenschaft" children of the element and of every element above it, then recalculates. A null
  // element gives an empty material.
  CMateObj(HQXELEM objekt, BOOL fromUserDatabase);
  CMateObj(const CMateObj& other) = default;
  CMateObj& operator=(const CMateObj& other) = default;
  virtual ~CMateObj();

  // Evaluates the formulas in two passes; writes values and formulas back into the property elements when a
  // formula result changed a value text.
  void Recalc();
  // Shows a message and changes nothing when the counts differ; otherwise stores the external variables and
  // recalculates.
  void RecalcWithExternalVars(const CStringArray& names, const std::vector<double>& values);

  // "Kurzname" and "Wert01" of every property element in order, as the elements hold them; the count.
  int GetProperties(CStringArray& shortNames, CStringArray& values) const;
  CString GetValue(LPCTSTR shortName) const;
  void SetValue(LPCTSTR shortName, LPCTSTR text);
  // Writes the values and formulas of the maps into the property elements; the number of elements.
  int WriteBack() const;
  // Adds one "Eigenschaft" child per property element to target, each a clone of the property element.
  void AppendPropertiesTo(HQXELEM target) const;

  HQXELEM GetElement() const { return m_element; }
  const std::vector<HQXELEM>& GetPropertyElements() const { return m_properties; }
  int GetPropertyCount() const { return static_cast<int>(m_properties.size()); }
  BOOL IsFromUserDatabase() const { return m_fromUser; }
  int GetPriority() const { return m_priority; }
  CString GetFormula(LPCTSTR shortName) const;

 private:
  struct Less {
    bool operator()(const CString& a, const CString& b) const { return a.Compare(b) < 0; }
  };
  std::map<CString, CString, Less> m_values;
  std::map<CString, CString, Less> m_formulas;
  BOOL m_fromUser = FALSE;
  HQXELEM m_element = nullptr;
  std::vector<HQXELEM> m_properties;
  int m_priority = 1;
  CStringArray m_externalNames;
  std::vector<double> m_externalValues;
};
