// Writes point records, point lists and a few scalar and class-library array types as fixed-format text
// lines: collected for one message box, appended to a log file, or both. Element lines are always
// emitted; banner and footer lines only with the banner flag. Every dump ends with Show.
#pragma once

#include "geometry/PointLists.h"
#include "platform/mfc/CArray.h"
#include "platform/mfc/CString.h"

class DebugDumper {
 public:
  DebugDumper();

  // collect off, log off, banner on.
  void SetDefaultFlags();
  // collect on, log off, banner on.
  void SetMessageBoxFlags();
  // Lines go to the log file (through AppendLogLine, which adds a time stamp); collect and banner off.
  void SetLogFile(const CString& path);

  void Emit(const CString& line, bool doIt);
  // With collect on: all lines collected so far in one message box (they are kept).
  void Show();

  void DumpIntArray(const CArray<int, int>& values);
  void DumpFloatArray(const CArray<float, float>& values);
  void DumpDoubleArray(const CArray<double, double>& values);
  void DumpStringArray(const CStringArray& texts);
  void DumpInt(int value);
  void DumpUInt(UINT value);
  void DumpDWord(DWORD value);
  void DumpDouble(double value);
  void DumpString(const CString& text);
  void DumpXY(const XY& p);
  void DumpXYZ(const XYZ& p);
  void DumpXYPair(const XYPair& pair);
  void DumpXYZChain(const XYZChain& chain);
  void DumpINTVector(const INTVector& values);
  void DumpINT64Vector(const INT64Vector& values);
  void DumpDWVector(const DWVector& values);
  void DumpDBLVector(const DBLVector& values);
  void DumpSTRVector(const STRVector& texts);
  void DumpXYVector(const XYVector& points);
  void DumpINTINTVector(const INTINTVector& points);
  void DumpXYZVector(const XYZVector& points);
  void DumpXYPairVector(const XYPairVector& pairs);
  void DumpXYZChainVector(const XYZChainVector& chains);
  void DumpfXZZVector(const fXZZVector& values);
  void DumpXYZVectorVector(const XYZVectorVector& polygons);

  bool collect = false;
  bool log = false;
  bool banner = true;
  CStringArray lines;
  CString logPath;

 private:
  template <class Range, class LineOf>
  void Dump(const char* bannerText, const char* columnLine, const Range& range, LineOf lineOf);
  void DumpOne(const char* bannerText, const CString& line);
};
