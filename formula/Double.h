// CDouble: a number that is either a constant or a formula text evaluated in a variable scope. The unit
// belongs to the owner. Invariant: a constant has an empty formula text.
#pragma once

#include "formula/OrvanParser.h"
#include "platform/mfc/CString.h"
#include "platform/qxdom/qxdom.h"
#include "platform/win/windef.h"

class CDouble {
 public:
  CDouble();                                     // constant 0 in GlobalParser
  CDouble(double value);                         // constant in GlobalParser
  CDouble(int value);                            // constant in GlobalParser
  CDouble(double value, COrvanParser* scope);    // constant in that scope
  explicit CDouble(LPCTSTR formula);             // formula (not evaluated now) in GlobalParser
  CDouble(const CDouble& other);
  virtual ~CDouble();

  CDouble& operator=(const CDouble& other);     // copies all four fields, the scope included
  CDouble& operator=(double value);             // constant; the scope stays
  CDouble& operator=(int value);

  // Constant 0 with an empty text; the scope stays.
  void Reset();

  // A formula with a scope is evaluated first; on failure the previous value stays and the warnings stay
  // in the scope.
  double GetValue() const;
  // The formula text; for a constant the value formatted with "%lg" (the object is not changed).
  CString GetText() const;
  // Reads user input: a leading number that the whole text evaluates to is a constant, an expression is a
  // formula; without a scope the leading number is kept.
  void SetText(LPCTSTR text);

  BOOL IsConstant() const { return m_bConstant; }
  const CString& GetFormula() const { return m_formula; }
  double GetStoredValue() const { return m_value; }
  COrvanParser* GetScope() const { return m_pScope; }
  void SetScope(COrvanParser* scope) { m_pScope = scope; }

  double operator+(const CDouble& other) const { return GetValue() + other.GetValue(); }
  double operator-(const CDouble& other) const { return GetValue() - other.GetValue(); }
  double operator*(const CDouble& other) const { return GetValue() * other.GetValue(); }
  double operator/(const CDouble& other) const { return GetValue() / other.GetValue(); }
  double operator+(double v) const { return GetValue() + v; }
  double operator-(double v) const { return GetValue() - v; }
  double operator*(double v) const { return GetValue() * v; }
  double operator/(double v) const { return GetValue() / v; }

  // Against another CDouble: this value is evaluated, the other's stored value is used as it is.
  bool operator<(const CDouble& other) const { return GetValue() < other.m_value; }
  bool operator<=(const CDouble& other) const { return GetValue() <= other.m_value; }
  bool operator>(const CDouble& other) const { return GetValue() > other.m_value; }
  bool operator>=(const CDouble& other) const { return GetValue() >= other.m_value; }
  bool operator<(double v) const { return GetValue() < v; }
  bool operator<=(double v) const { return GetValue() <= v; }
  bool operator>(double v) const { return GetValue() > v; }
  bool operator>=(double v) const { return GetValue() >= v; }

  // Equal when the constant flags, the values (this one evaluated) and the formula texts are equal.
  bool operator==(const CDouble& other) const;
  bool operator!=(const CDouble& other) const { return !(*this == other); }
  bool operator==(double v) const { return GetValue() == v; }
  bool operator!=(double v) const { return GetValue() != v; }
  bool operator==(int v) const { return GetValue() == v; }
  bool operator!=(int v) const { return GetValue() != v; }

  // The value becomes the constant GetValue() combined with the number; a formula is dropped.
  CDouble& operator+=(double v);
  CDouble& operator-=(double v);
  CDouble& operator*=(double v);
  CDouble& operator/=(double v);

  // Stored form: attribute `name` holds the value; a formula adds a child element `name` with "exp".
  void WriteData(HQXELEM element, LPCTSTR name);
  void ReadData(HQXELEM element, LPCTSTR name);

 private:
  void SetConstant(double value);

  BOOL m_bConstant;
  CString m_formula;
  mutable double m_value;
  COrvanParser* m_pScope;
};

CDouble ReadCDouble(HQXELEM element, LPCTSTR name);
void WriteCDouble(HQXELEM element, LPCTSTR name, CDouble& value);
// Reads as ReadCDouble; the default is taken when the attribute is missing or, without keepZero, when it
// reads 0.
CDouble ReadCDoubleWithDefault(HQXELEM element, LPCTSTR name, double defaultValue, BOOL keepZero);
// CDouble members in stored-attribute tables (platform/qxdom/QxFields.h): ReadData and WriteData, so the
// member keeps its scope; a formula is evaluated while written.
inline void QxReadAttr(HQXELEM element, LPCSTR name, CDouble& value) { value.ReadData(element, name); }
inline void QxWriteAttr(HQXELEM element, LPCSTR name, CDouble& value) { value.WriteData(element, name); }

// Reads the number at the start of a text as "%lf" does (leading blanks, decimal or hexadecimal form,
// C locale); false when there is none or it is not finite (inf and nan read as no number).
bool ReadLeadingNumber(LPCTSTR text, double& value);
