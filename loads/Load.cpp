/*
 * Keeps one load's attributes in the stored element through the field table and parses the
 * load-case text into numbers after each read. The type and direction tables supply translated
 * names by index. GetExtent places a load along the member from a node coordinate, its offset and
 * a type-dependent length. Split copies a load onto a section and interpolates the end values of
 * the trapezoid-like types over the original extent.
 */
#include "loads/Load.h"

#include <climits>
#include <cmath>

#include "loads/LoadTexts.h"
#include "platform/qxdom/QxFields.h"

// The load-case list is stored as its text (parsed after reading).
static void QxReadAttr(HQXELEM element, LPCSTR name, CLoadCaseList& list) { QxReadAttr(element, name, list.text); }
// Only the text is written, so after numbers change BuildText must run first or the change is not
// stored.
static void QxWriteAttr(HQXELEM element, LPCSTR name, const CLoadCaseList& list) {
  QxWriteAttr(element, name, list.text);
}

namespace {

const QxField<CLoad, CDouble, CLoadCaseList> kLoadFields[] = {
    {"lc", &CLoad::lc},          {"LCGen", &CLoad::LCGen},   {"desc", &CLoad::desc},
    {"ltype", &CLoad::ltype},    {"node", &CLoad::node},     {"direction", &CLoad::direction},
    {"bHasDirection", &CLoad::bHasDirection},                {"offset", &CLoad::offset},
    {"length", &CLoad::length},  {"ey", &CLoad::ey},         {"ez", &CLoad::ez},
    {"val0", &CLoad::val0},      {"val1", &CLoad::val1},     {"val2", &CLoad::val2},
    {"val3", &CLoad::val3},      {"val4", &CLoad::val4},     {"val5", &CLoad::val5}};

// Leading blanks, an optional sign, then the digits up to the first non-digit; 0 without digits. Clamped to
// the int range.
int LeadingInt(const CString& part) {
  const char* p = part;
  while (*p == ' ' || *p == '\t') ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = (*p++ == '-');
  long long value = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    // Digits stop adding once the value passes INT_MAX + 1, which keeps the long long from
    // overflowing. INT_MAX + 1 itself is kept so that "-2147483648" negates to exactly INT_MIN,
    // while longer digit runs clamp.
    if (value <= static_cast<long long>(INT_MAX) + 1) value = value * 10 + (*p - '0');
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

// Indexed by ltype in the order of LoadType; each entry is also the key passed to the translation.
const char* const kTypeNames[kLoadTypeCount] = {
    "Gleichlast",     "Trapezlast",    "Dreieckslast",      "Trapezlast 2",  "Temperatur",
    "Zwangsverformung", "Linienmoment", "Linienmoment(Trapez)", "Einzellast", "Einzelmoment",
    "Einzellast/Moment", "Eigengewicht", "Flächenlast",     "Linienlast/Moment"};

const char* const kDirectionNames[3] = {"X-Richtung", "Y-Richtung", "Z-Richtung"};

}  // namespace

// Example: "1, 2,,x3" gives 1, 2, 0, 0, because an empty part and one without leading digits both
// give 0. A trailing comma adds nothing, and an empty text leaves numbers empty.
void CLoadCaseList::Parse() {
  numbers.clear();
  CString rest = text;
  while (!rest.IsEmpty()) {
    const int comma = rest.Find(',');
    if (comma < 0) {
      numbers.push_back(LeadingInt(rest));
      break;
    }
    numbers.push_back(LeadingInt(rest.Left(comma)));
    rest = rest.Mid(comma + 1);
    rest.Trim(" ");
  }
}

void CLoadCaseList::BuildText() {
  text.Empty();
  for (size_t i = 0; i < numbers.size(); ++i) {
    if (i == 0)
      text.AppendFormat("%d", numbers[i]);
    else
      text.AppendFormat(",%d", numbers[i]);
  }
}

// i must be 0 to 5; it indexes the pointer table unchecked.
CDouble& CLoad::Val(int i) {
  CDouble* const values[kLoadValueCount] = {&val0, &val1, &val2, &val3, &val4, &val5};
  return *values[i];
}

const CDouble& CLoad::Val(int i) const { return const_cast<CLoad*>(this)->Val(i); }

void CLoad::ReadData(HQXELEM element) {
  QXDOM_ReadFields(element, *this, kLoadFields);
  // Brings numbers in line with the text just read.
  LCGen.Parse();
}

void CLoad::WriteData(HQXELEM element) { QXDOM_WriteFields(element, *this, kLoadFields); }

CString CLoad::GetTypeName(int ltype) {
  if (ltype < 0 || ltype >= kLoadTypeCount) return CString();
  return TranslateLoadText(kSectionLoad, kTypeNames[ltype]);
}

CString CLoad::GetDirectionName(int direction) {
  if (direction < 0 || direction > 2) return CString();
  return TranslateLoadText(kSectionLoad, kDirectionNames[direction]);
}

void CLoad::GetExtent(const std::vector<double>& nodeCoordinates, double& start, double& end) const {
  switch (ltype) {
    case 11:
    case 12:
      start = end = 0.0;
      return;
    case 0: case 1: case 2: case 3: case 4: case 5: case 6: case 7: case 8: case 9: case 10: case 13:
      break;
    // Unknown types leave start and end as the caller set them.
    default:
      return;
  }
  if (node < 0 || static_cast<size_t>(node) >= nodeCoordinates.size()) return;
  // Example: node coordinate 2, offset 0.5, length 3 and type 0 give 2.5 to 5.5. Type 2 extends
  // the end by val0, and type 3 extends it by val0 plus val1.
  const double s = nodeCoordinates[static_cast<size_t>(node)] + offset.GetValue();
  switch (ltype) {
    case 0: case 1: case 4: case 6: case 7:
      start = s;
      end = s + length.GetValue();
      break;
    case 2:
      start = s;
      end = s + length.GetValue() + val0.GetValue();
      break;
    case 3:
      start = s;
      end = s + length.GetValue() + val0.GetValue() + val1.GetValue();
      break;
    default:  // 5, 8, 9, 10, 13
      start = end = s;
      break;
  }
}

double CLoad::GetMaxAbsValue() const {
  double largest = 0.0;
  // std::fmax skips a NaN argument, so NaN values are ignored; the result is 0 when all six are 0.
  for (int i = 0; i < kLoadValueCount; ++i) largest = std::fmax(largest, std::fabs(Val(i).GetValue()));
  return largest;
}

void CLoad::SetScope(COrvanParser* scope) {
  offset.SetScope(scope);
  length.SetScope(scope);
  ey.SetScope(scope);
  ez.SetScope(scope);
  for (int i = 0; i < kLoadValueCount; ++i) Val(i).SetScope(scope);
}

CLoad CLoad::Split(const std::vector<double>& nodeCoordinates, double a, double b) const {
  CLoad part(*this);
  switch (ltype) {
    case 0: case 4: case 6:
      // Anchored at node 0 with offset a, so a and b are read on the scale of nodeCoordinates[0].
      part.node = 0;
      part.offset = a;
      part.length = b - a;
      break;
    case 1: case 2: case 3: case 7: {
      part.node = 0;
      part.offset = a;
      part.length = b - a;
      double s = 0.0, e = 0.0;
      GetExtent(nodeCoordinates, s, e);
      // Equal ends keep the copied values instead of dividing by zero; this includes a node
      // outside the coordinates, which leaves both at 0. Example: extent 0 to 4, val0 2, val1 6
      // and section 1 to 3 give 3 and 5.
      if (s != e) {
        const double v0 = val0.GetValue(), v1 = val1.GetValue();
        part.val0 = v0 + (v1 - v0) * (a - s) / (e - s);
        part.val1 = v0 + (v1 - v0) * (b - s) / (e - s);
      }
      break;
    }
    // Other types return the unchanged copy after the message.
    default:
      ShowLoadMessage("Cload::Split() Eigengewicht kann nicht aufgeteilt werden!");
      break;
  }
  return part;
}
