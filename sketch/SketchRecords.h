// Small value records the sketches pass around (markers, labelled values, value series) and four
// operations on point lists. They hold data only; nothing here draws.
#pragma once

#include <vector>

#include "geometry/PointLists.h"
#include "platform/mfc/CString.h"

// The marker of the value scale of the element sketches.
struct SketchScaleMark {
  SketchScaleMark(int colour, const CString& name, double value);

  int colour = 0;
  CString name;
  double value = 0.0;
};

// A labelled value; an empty value text becomes the value with 2 decimals.
struct SketchValueItem {
  SketchValueItem(int code1, int code2, const CString& text, double value, const CString& valueText,
                  const CString& secondText);

  int code1 = 0;
  int code2 = 0;
  CString text;
  double value = 0.0;
  CString valueText;
  CString secondText;
};

// A labelled value with three codes; an empty value text becomes the value with 2 decimals.
struct SketchValueLabel {
  SketchValueLabel(int code1, int code2, int code3, const CString& text, double value, const CString& valueText);

  int code1 = 0;
  int code2 = 0;
  int code3 = 0;
  CString text;
  double value = 0.0;
  CString valueText;
};

// Six values; the constructor stores its second and third arguments swapped (d2 = a3, d3 = a2).
struct SketchSixValues {
  SketchSixValues(double a1, double a2, double a3, double a4, double a5, double a6);

  double d1 = 0.0, d2 = 0.0, d3 = 0.0, d4 = 0.0, d5 = 0.0, d6 = 0.0;
};

// A series of values stored multiplied by the scale. Minimum and maximum are those of the unscaled values;
// the extent is the maximum when the minimum is 0 or more, otherwise their distance. An empty list gives
// 0, 0, 0 and no values.
struct SketchValueSeries {
  SketchValueSeries(int code, const CString& text, const std::vector<double>& values, double scale);

  int code = 0;
  CString text;
  std::vector<double> values;
  double minimum = 0.0;
  double maximum = 0.0;
  double extent = 0.0;
  double scale = 0.0;
};

// Appends the source's points to the end of the target.
void AppendXYList(XYVector source, XYVector* target);
// Replaces the target's points by the source's.
void AssignXYList(XYVector source, XYVector* target);
void AssignXZZList(fXZZVector source, fXZZVector* target);
// Reverses the list in place; returns its number of elements (0 for a null list).
int ReverseXZZList(fXZZVector* list);
