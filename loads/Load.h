// One load as positions exchange it, and the list of load-case numbers that loads and load definitions carry.
#pragma once

#include <vector>

#include "formula/Double.h"
#include "platform/mfc/CString.h"
#include "platform/qxdom/qxdom.h"

class COrvanParser;

// Load-case numbers, kept both as comma-separated text and as the numbers parsed from it.
class CLoadCaseList {
 public:
  // numbers from text: every comma-separated part gives the integer of its leading digits (0 without).
  void Parse();
  // text from numbers: "1,2,3".
  void BuildText();

  CString text;
  std::vector<int> numbers;
};

// Load types (ltype) and directions.
enum LoadType {
  LT_GLEICHLAST = 0,
  LT_TRAPEZLAST = 1,
  LT_DREIECKSLAST = 2,
  LT_TRAPEZLAST2 = 3,
  LT_TEMPERATUR = 4,
  LT_ZWANGSVERFORMUNG = 5,
  LT_LINIENMOMENT = 6,
  LT_LINIENMOMENT_TRAPEZ = 7,
  LT_EINZELLAST = 8,
  LT_EINZELMOMENT = 9,
  LT_EINZELLAST_MOMENT = 10,
  LT_EIGENGEWICHT = 11,
  LT_FLAECHENLAST = 12,
  LT_LINIENLAST_MOMENT = 13
};
inline constexpr int kLoadTypeCount = 14;
inline constexpr int kLoadValueCount = 6;

class CLoad {
 public:
  CLoad() = default;
  CLoad(const CLoad&) = default;
  CLoad& operator=(const CLoad&) = default;
  virtual ~CLoad() = default;

  // The stored form: element "load".
  void ReadData(HQXELEM element);
  void WriteData(HQXELEM element);

  // The translated names of a load type and a direction; empty outside the tables.
  static CString GetTypeName(int ltype);
  static CString GetDirectionName(int direction);

  // Start and end of the load along the member, from node coordinates indexed by node. Left unchanged for a
  // node outside the coordinates and for types without an extent rule.
  void GetExtent(const std::vector<double>& nodeCoordinates, double& start, double& end) const;
  double GetMaxAbsValue() const;
  void SetScope(COrvanParser* scope);
  // A copy restricted to the section from a to b.
  CLoad Split(const std::vector<double>& nodeCoordinates, double a, double b) const;

  // val0 to val5 by index (0 to 5).
  CDouble& Val(int i);
  const CDouble& Val(int i) const;

  int lc = 0;
  int ltype = 0;
  int node = 0;
  int direction = 0;
  BOOL bHasDirection = FALSE;
  CDouble offset, length, ey, ez;
  CDouble val0, val1, val2, val3, val4, val5;
  CLoadCaseList LCGen;
  CString desc;
};
