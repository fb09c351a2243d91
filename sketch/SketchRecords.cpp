#include "sketch/SketchRecords.h"

#include <algorithm>
#include <utility>

#include "env/TextFunctions.h"
#include "geometry/EngineeringFunctions.h"

namespace {

CString ValueTextOr(double value, const CString& valueText) {
  return valueText.IsEmpty() ? FormatDouble(value, 2) : valueText;
}

}  // namespace

SketchScaleMark::SketchScaleMark(int colour_, const CString& name_, double value_)
    : colour(colour_), name(name_), value(value_) {}

SketchValueItem::SketchValueItem(int code1_, int code2_, const CString& text_, double value_,
                                 const CString& valueText_, const CString& secondText_)
    : code1(code1_), code2(code2_), text(text_), value(value_), valueText(ValueTextOr(value_, valueText_)),
      secondText(secondText_) {}

SketchValueLabel::SketchValueLabel(int code1_, int code2_, int code3_, const CString& text_, double value_,
                                   const CString& valueText_)
    : code1(code1_), code2(code2_), code3(code3_), text(text_), value(value_),
      valueText(ValueTextOr(value_, valueText_)) {}

SketchSixValues::SketchSixValues(double a1, double a2, double a3, double a4, double a5, double a6)
    : d1(a1), d2(a3), d3(a2), d4(a4), d5(a5), d6(a6) {}

SketchValueSeries::SketchValueSeries(int code_, const CString& text_, const std::vector<double>& values_,
                                     double scale_)
    : code(code_), text(text_), scale(scale_) {
  if (values_.empty()) return;
  minimum = maximum = values_.front();
  values.reserve(values_.size());
  for (double v : values_) {
    minimum = MinOf2(minimum, v);
    maximum = MaxOf2(maximum, v);
    values.push_back(v * scale_);
  }
  extent = minimum >= 0.0 ? maximum : AxisDistance(maximum, minimum);
}

void AppendXYList(XYVector source, XYVector* target) {
  if (target == nullptr) return;
  target->insert(target->end(), source.begin(), source.end());
}

void AssignXYList(XYVector source, XYVector* target) {
  if (target == nullptr) return;
  *target = std::move(source);
}

void AssignXZZList(fXZZVector source, fXZZVector* target) {
  if (target == nullptr) return;
  *target = std::move(source);
}

int ReverseXZZList(fXZZVector* list) {
  if (list == nullptr) return 0;
  std::reverse(list->begin(), list->end());
  return static_cast<int>(list->size());
}
