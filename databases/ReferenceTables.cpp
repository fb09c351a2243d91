#include "databases/ReferenceTables.h"

#include <cctype>
#include <cstdint>

CString GetNormName(int id, BOOL plain) {
  switch (id) {
    case 0: return "EC2";
    case 2: return "SIA 162";
    case 3: return "EC5";
    case 4: return "DIN 1052 Neu";
    case 5: return "DIN 1052";
    case 6: return "DIN 1045";
    case 7: return "DIN 18800";
    case 8: return "EC 3";
    case 9: return "DIN 1053";
    case 10: return "DIN 1053 100";
    case 11: return "SIA 161";
    case 12: return "SIA 262:2003";
    case 13: return "SIA 263:2003";
    case 14: return "SIA 265:2003";
    case 15: return "SIA 266:2003";
    case 16: return "SIA 264:2003";
    case 17: return "SIA 267:2003";
    case 18: return "DIN 1054";
    case 19: return "DIN 1054-1";
    case 20: return "DIN 4017";
    case 21: return "DIN 4017-1";
    case 22: return "SIA 163";
    case 23: return "SIA 164";
    case 24: return "SIA 165";
    case 25: return "SIA 166";
    case 26: return "SIA 167";
    case 27: return "SIA 261:2003";
    case 28: return "EC7";
    case 30: return plain ? "EC2" : "EC2 NA (DE)";
    case 31: return plain ? "EC 3" : "EC3 NA (DE)";
    case 32: return plain ? "EC5" : "EC5 NA (DE)";
    default: return "DIN 1045-1";
  }
}

CString GetNormNameCopy(int id, BOOL plain) { return GetNormName(id, plain); }

namespace {

// DIN 997 gauge lines: the rows whose values are known here. The other keys of the standard's table are not
// held (their values are not published here and are not invented); they give 0 like unknown sections.
struct GaugeRow {
  long long key;
  double d1, d2, w1, w2, w3;
};
const GaugeRow kGaugeRows[] = {
    {203, 4.3, 4.3, 12, 0, 12},         {505, 13, 13, 30, 0, 30},       {10010, 25, 25, 55, 0, 55},
    {11010, 25, 25, 45, 70, 45},        {20020, 28, 28, 65, 150, 65},   {30203, 8.4, 4.3, 17, 0, 12},
    {120808, 25, 23, 50, 80, 45},       {2509010, 28, 25, 105, 156, 60},
};

const double kT1[10][9] = {
    {0, 0.3, 0.5, 0.5, 0, 0, 0.6, 0.5, 0.5},     {0, 0.4, 0.7, 0.8, 0.9, 0, 1.1, 0.7, 0.8},
    {0, 0.5, 0.9, 1.0, 1.2, 0, 1.5, 0.7, 0.9},   {0, 0.6, 1.0, 1.2, 1.4, 0, 2.0, 0.8, 1.0},
    {0, 0.8, 1.2, 1.6, 1.8, 1.9, 2.2, 0.9, 1.1}, {0, 1.0, 1.6, 1.9, 2.4, 3.0, 3.2, 0.9, 1.1},
    {0, 0, 1.8, 2.3, 3.0, 3.5, 3.7, 0.9, 1.1},   {0, 0, 0, 0, 3.5, 4.0, 0, 0, 0},
    {0, 0, 0, 0, 4.0, 4.5, 0, 0, 0},             {0, 0, 0, 0, 4.5, 5.0, 0, 0, 0},
};

const double kT2[12][4] = {
    {0.6, 1.5, 2.4, 3.6}, {0.9, 1.8, 2.7, 4.2},  {1.2, 2.7, 4.2, 5.4},    {1.8, 3.3, 4.8, 6.0},
    {1.5, 4.5, 6.0, 7.5}, {2.1, 6.0, 7.5, 10.5}, {3.0, 7.5, 9.0, 12.0},   {1.2, 2.0, 2.5, 3.0},
    {1.8, 3.0, 3.6, 4.5}, {3.6, 6.0, 7.5, 9.0},  {6.0, 10.5, 12.0, 15.0}, {9.0, 13.5, 16.5, 21.0},
};

const double kT3[12][9] = {
    {0, 0.9, 1.5, 1.5, 0, 0, 1.8, 1.5, 1.5},     {0, 1.2, 2.2, 2.5, 2.8, 0, 3.4, 2.2, 2.5},
    {0, 1.5, 2.8, 3.1, 3.7, 0, 4.7, 2.2, 2.8},   {0, 1.8, 3.1, 3.7, 4.4, 0, 6.2, 2.5, 3.1},
    {0, 2.2, 3.4, 4.4, 5.0, 0, 6.6, 2.7, 3.3},   {0, 2.5, 3.7, 5.0, 5.6, 6.0, 6.9, 2.8, 3.4},
    {0, 2.8, 4.4, 5.5, 6.6, 7.7, 8.5, 2.8, 3.4}, {0, 3.1, 5.0, 6.0, 7.5, 9.4, 10.0, 2.8, 3.4},
    {0, 0, 5.6, 7.2, 9.4, 11.0, 11.6, 2.8, 3.4}, {0, 0, 0, 0, 11.0, 12.5, 0, 0, 0},
    {0, 0, 0, 0, 12.5, 14.0, 0, 0, 0},           {0, 0, 0, 0, 14.0, 15.5, 0, 0, 0},
};

int RowByX(double x, const double* keys, int count) {
  for (int i = 0; i < count; ++i) {
    if (x == keys[i]) return i + 1;
  }
  return 0;
}

int ColumnByTypeKind(int type, int kind) {
  if (type == 0 && kind >= 0 && kind <= 4) return kind + 1;
  if (type == 1) return 6;
  if (type == 2 && kind == 0) return 7;
  if (type == 2 && kind == 1) return 8;
  return 0;
}

double StepFunction(double x, const double* bounds, const double* values, int count, double above) {
  for (int i = 0; i < count; ++i) {
    if (x <= bounds[i]) return values[i];
  }
  return above;
}

const SoilStiffnessEntry kSoil[17] = {
    {1, "Torf \t(0.4-1.0 MN/m²)", 0.7},
    {2, "Schlick Klei, org. fett \t(0.5-3.0 MN/m²)", 1.75},
    {3, "Ton, breiig \t(0.4-1.0 MN/m²)", 0.7},
    {4, "Ton, leicht knetbar,weich \t(1.5-3.0 MN/m²)", 2.25},
    {5, "Schlick Klei, org. mager \t(2.0-5.0 MN/m²)", 3.5},
    {6, "Ton, leicht knetbar, steif \t(3.0-6.0 MN/m²)", 4.5},
    {7, "Schluff \t(3.0-8.0 MN/m²)", 5.5},
    {8, "Lehm, weich Lößlehm \t(4.0-8.0 MN/m²)", 6},
    {9, "Ton, halbfest \t(6.0-20.0 MN/m²)", 13},
    {10, "Lehm, Geschiebemergel, fest \t(6.0-50.0 MN/m²)", 28},
    {11, "Ton, hart \t(8.0-50.0 MN/m²)", 29},
    {12, "Sand, locker, rund \t(40.0-80.0 MN/m²)", 60},
    {13, "Sand, locker, eckig \t(50.0-100.0 MN/m²)", 75},
    {14, "Sand, mitteldicht, rund \t(80.0-160.0 MN/m²)", 120},
    {15, "Sand, mitteldicht, eckig \t(100.0-200.0 MN/m²)", 150},
    {16, "Kies, ohne Sand, hart \t(100.0-200.0 MN/m²)", 150},
    {17, "Naturschotter, scharfkantig \t(150.0-300.0 MN/m²)", 225},
};

PopupMenuFunction& MenuFunction() {
  static PopupMenuFunction function;
  return function;
}

}  // namespace

void GetAngleGaugeLines(LPCTSTR sectionName, double& d1, double& d2, double& w1, double& w2, double& w3) {
  long long key = 0;
  for (const char* p = sectionName ? sectionName : ""; *p; ++p) {
    if (*p >= '0' && *p <= '9') {
      if (key > (INT64_MAX - 9) / 10) {  // more digits than any key: no row
        key = -1;
        break;
      }
      key = key * 10 + (*p - '0');
    }
  }
  d1 = d2 = w1 = w2 = w3 = 0;
  for (const GaugeRow& row : kGaugeRows) {
    if (row.key == key) {
      d1 = row.d1;
      d2 = row.d2;
      w1 = row.w1;
      w2 = row.w2;
      w3 = row.w3;
      return;
    }
  }
}

double LookupCoefficient(int a, int b, double x, int type, int kind, int flag, int type2, int flag2) {
  if (a == 9) {
    if (b == 1) {
      static const double keys[9] = {4, 6, 8, 12, 20, 28, 36, 48, 60};
      return kT1[RowByX(x, keys, 9)][ColumnByTypeKind(type, kind)];
    }
    if (b == 0) {
      if (x >= 1 && x <= 9) return 0.35 * x;
      if (x >= 11 && x <= 13) return 0.32 * x;
      if (x >= 16 && x <= 25) return 0.30 * x;
      return 0;
    }
    return 0;
  }
  double result = 0;
  if (flag == 0) {
    int row = 0;
    switch (type2) {
      case 0: row = x >= 50 ? 1 : 0; break;
      case 1: row = x >= 50 ? 3 : x >= 20 ? 2 : 0; break;
      case 2: row = x >= 100 ? 6 : x >= 50 ? 5 : x >= 20 ? 4 : 0; break;
      case 3: row = x >= 100 ? 11 : x >= 50 ? 10 : x >= 20 ? 9 : x >= 10 ? 8 : x >= 5 ? 7 : 0; break;
      default: row = 0;
    }
    int column = kind >= 1 && kind <= 3 ? kind : 0;
    result = kT2[row][column];
  } else if (b == 1) {
    if (type == 1) {
      if (flag2) {
        static const double bounds[6] = {4, 6, 8, 10, 12, 16};
        static const double values[6] = {2.8, 3.7, 4.4, 5, 5.6, 6};
        result = StepFunction(x, bounds, values, 6, 7.5);
      } else {
        static const double bounds[8] = {2, 4, 6, 8, 10, 12, 16, 20};
        static const double values[8] = {1.8, 3.4, 4.7, 6.2, 6.6, 6.9, 8.5, 10};
        result = StepFunction(x, bounds, values, 8, 11.6);
      }
    } else {
      static const double keys[11] = {4, 6, 8, 10, 12, 16, 20, 28, 36, 48, 60};
      result = kT3[RowByX(x, keys, 11)][ColumnByTypeKind(type, kind)];
    }
  } else if (b == 0) {
    result = x;
  }
  return result / 2.67;
}

double LookupCoefficientScaled(int a, int b, double x, int type, int kind, int flag, int type2, int flag2) {
  return LookupCoefficient(a, b, x, type, kind, flag, type2, flag2) * 2.67;
}

const SoilStiffnessEntry* GetSoilStiffnessEntries(int& count) {
  count = 17;
  return kSoil;
}

void SetPopupMenuFunction(PopupMenuFunction function) { MenuFunction() = std::move(function); }

double ChooseSoilStiffness(HWND parent) {
  if (!MenuFunction()) return 0;
  CStringArray texts;
  for (const SoilStiffnessEntry& e : kSoil) texts.Add(e.text);
  int id = MenuFunction()(parent, texts);
  for (const SoilStiffnessEntry& e : kSoil) {
    if (e.id == id) return e.value;
  }
  return 0;
}
