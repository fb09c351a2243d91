#include "databases/MateObj.h"

#include <cstdlib>

#include "formula/Double.h"
#include "formula/OrvanParser.h"
#include "platform/mfc/AfxMsgBox.h"
#include "platform/win/winuser.h"

CMateObj::CMateObj() = default;

CMateObj::CMateObj(HQXELEM objekt, BOOL fromUserDatabase) : m_priority(-1) {
  for (HQXELEM e = objekt; e; e = QXDOM_GetParentElement(e)) {
    for (HQXELEM p = QXDOM_FindFirstChild(e, "Eigenschaft"); p; p = QXDOM_FindNextChild(p, "Eigenschaft")) {
      CString shortName = QXDOM_GetString(p, "Kurzname");
      m_values[shortName] = QXDOM_GetString(p, "Wert01");
      CString formula = QXDOM_GetString(p, "Formel");
      if (!formula.IsEmpty()) m_formulas[shortName] = formula;
      m_properties.push_back(p);
    }
  }
  m_element = objekt;
  if (objekt) {
    CString priority = QXDOM_GetString(objekt, "Prioritaet");
    if (!priority.IsEmpty()) m_priority = QXDOM_GetInt(objekt, "Prioritaet");
  }
  m_fromUser = fromUserDatabase;
  Recalc();
}

CMateObj::~CMateObj() = default;

void CMateObj::Recalc() {
  COrvanParser scope;
  CDouble holder(0.0, &scope);
  for (INT_PTR i = 0; i < m_externalNames.GetSize() && i < static_cast<INT_PTR>(m_externalValues.size()); ++i) {
    scope.SetVariable(m_externalNames[i], m_externalNames[i], "", m_externalValues[static_cast<size_t>(i)]);
  }
  for (const auto& [name, value] : m_values) {
    if (m_formulas.count(name)) continue;
    scope.SetVariable(name, "", "", std::atof(value));
  }
  bool changed = false;
  for (int pass = 0; pass < 2; ++pass) {
    for (const auto& [name, formula] : m_formulas) {
      holder.SetText(formula);
      CString text;
      text.Format("%lg", holder.GetValue());
      auto old = m_values.find(name);
      if (old != m_values.end() && old->second.Compare(text) != 0) changed = true;
      m_values[name] = text;
      scope.SetVariable(name, "", "", std::atof(text));
    }
  }
  if (changed) WriteBack();
}

void CMateObj::RecalcWithExternalVars(const CStringArray& names, const std::vector<double>& values) {
  if (names.GetSize() != static_cast<INT_PTR>(values.size())) {
    AfxMessageBox("CMateObj::RecalcWithExternalVars Anzahl Namen ungleich Anzahl Werte!!", MB_OK);
    return;
  }
  m_externalNames.Copy(names);
  m_externalValues = values;
  Recalc();
}

int CMateObj::GetProperties(CStringArray& shortNames, CStringArray& values) const {
  shortNames.RemoveAll();
  values.RemoveAll();
  for (HQXELEM p : m_properties) {
    shortNames.Add(QXDOM_GetString(p, "Kurzname"));
    values.Add(QXDOM_GetString(p, "Wert01"));
  }
  return static_cast<int>(shortNames.GetSize());
}

CString CMateObj::GetValue(LPCTSTR shortName) const {
  auto it = m_values.find(CString(shortName));
  return it == m_values.end() ? CString() : it->second;
}

CString CMateObj::GetFormula(LPCTSTR shortName) const {
  auto it = m_formulas.find(CString(shortName));
  return it == m_formulas.end() ? CString() : it->second;
}

void CMateObj::SetValue(LPCTSTR shortName, LPCTSTR text) { m_values[CString(shortName)] = text; }

int CMateObj::WriteBack() const {
  for (HQXELEM p : m_properties) {
    CString shortName = QXDOM_GetString(p, "Kurzname");
    auto value = m_values.find(shortName);
    if (value != m_values.end()) QXDOM_SetString(p, "Wert01", value->second);
    auto formula = m_formulas.find(shortName);
    if (formula != m_formulas.end()) QXDOM_SetString(p, "Formel", formula->second);
  }
  return static_cast<int>(m_properties.size());
}

void CMateObj::AppendPropertiesTo(HQXELEM target) const {
  for (HQXELEM p : m_properties) {
    HQXELEM copy = QXDOM_AddChildElement(target, "Eigenschaft");
    if (copy) QXDOM_CloneElementTree(p, copy);
  }
}
