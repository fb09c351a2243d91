// Stored attributes as tables: each row names an attribute and the member that holds it, so that one table
// drives both reading and writing and every name is spelt once. Rows are read and written in table order,
// which is the order of the attributes in the file.
//
// The member's type gives the stored form: CString a text, int a number ("%d"), bool and BYTE a flag (0 or 1),
// double a number (shortest text), CByteArray binary data. A library adds a member type by declaring
// QxReadAttr and QxWriteAttr for it beside the type (found by argument-dependent lookup) and naming the
// type among the table's Extra types.
#pragma once

#include <type_traits>
#include <variant>

#include "platform/mfc/CArray.h"
#include "platform/mfc/CString.h"
#include "platform/qxdom/qxdom.h"

// How a row reads an int, bool or double member; other members read as their QxReadAttr reads them.
enum class QxRead : unsigned char {
  kPlain,              // a missing attribute reads as 0
  kFlag,               // an int member that holds a flag: read as 0 or 1, written as 0 or 1
  kDefaultIfMissing,   // a missing attribute reads as the row's default
  kDefaultIfNoNumber,  // a missing attribute, or one whose text does not begin with a number, reads as the default
  kKeepIfNoNumber,     // a missing attribute, or one whose text does not begin with a number, leaves the member
};

template <class Owner, class... Extra>
struct QxField {
  using Member = std::variant<CString Owner::*, int Owner::*, bool Owner::*, BYTE Owner::*, double Owner::*, CByteArray Owner::*,
                              Extra Owner::*...>;

  LPCSTR name;
  Member member;
  QxRead read = QxRead::kPlain;
  double defaultValue = 0.0;
};

void QxReadAttr(HQXELEM element, LPCSTR name, CString& value);
// The old contents are freed; a stored length of 0 leaves the buffer empty.
void QxReadAttr(HQXELEM element, LPCSTR name, CByteArray& value);
void QxWriteAttr(HQXELEM element, LPCSTR name, const CString& value);
void QxWriteAttr(HQXELEM element, LPCSTR name, const CByteArray& value);

// The number a row of an int or double member reads; current is the member's value (kKeepIfNoNumber).
int QxReadInt(HQXELEM element, LPCSTR name, QxRead read, double defaultValue, int current);
double QxReadDouble(HQXELEM element, LPCSTR name, QxRead read, double defaultValue, double current);

// Reads every row of fields (an array or span of QxField<Owner, ...>) into owner.
template <class Owner, class Fields>
void QXDOM_ReadFields(HQXELEM element, Owner& owner, const Fields& fields) {
  for (const auto& field : fields) {
    std::visit(
        [&](auto member) {
          auto& value = owner.*member;
          using T = std::remove_cvref_t<decltype(value)>;
          if constexpr (std::is_same_v<T, int>)
            value = QxReadInt(element, field.name, field.read, field.defaultValue, value);
          else if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, BYTE>)
            value = QxReadInt(element, field.name, field.read, field.defaultValue, value ? 1 : 0) != 0;
          else if constexpr (std::is_same_v<T, double>)
            value = QxReadDouble(element, field.name, field.read, field.defaultValue, value);
          else
            QxReadAttr(element, field.name, value);
        },
        field.member);
  }
}

// Writes every row of fields from owner (const unless a member type writes through a non-const reference).
template <class Owner, class Fields>
void QXDOM_WriteFields(HQXELEM element, Owner& owner, const Fields& fields) {
  for (const auto& field : fields) {
    std::visit(
        [&](auto member) {
          auto& value = owner.*member;
          using T = std::remove_cvref_t<decltype(value)>;
          if constexpr (std::is_same_v<T, int>)
            QXDOM_SetInt(element, field.name, field.read == QxRead::kFlag ? (value != 0 ? 1 : 0) : value);
          else if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, BYTE>)
            QXDOM_SetInt(element, field.name, value ? 1 : 0);
          else if constexpr (std::is_same_v<T, double>)
            QXDOM_SetDouble(element, field.name, value);
          else
            QxWriteAttr(element, field.name, value);
        },
        field.member);
  }
}
