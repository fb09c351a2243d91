// Stateless helpers of the shared library: directory paths, a stop watch, small text and number
// parsers, searches and extremes over vectors, and date and time texts (system clock, UTC).
#pragma once

#include <ctime>
#include <utility>
#include <vector>

#include "env/PointTypes.h"
#include "platform/mfc/CArray.h"
#include "platform/mfc/CString.h"

// A 2D point of two doubles.
using DoublePoint = XY;
// A pair of two 32-bit floats.
typedef std::pair<float, float> FloatPair;

// Files and paths.
// Creates a directory with all missing parents; TRUE when it exists afterwards (a drive root at once).
BOOL CreateDirectoryPath(LPCTSTR path);
// TRUE when the file can be opened for reading (it is closed at once).
BOOL FileExistsByOpen(LPCTSTR path);
// The file name with its extension (the text after the final backslash, slash or colon).
CString GetFileNameWithExt(LPCTSTR path);
// Drive and folder of the path, with the trailing backslash.
CString GetDriveAndFolder(LPCTSTR path);
// Writes the text as the file's contents, replacing the file whole (atomically); FALSE when it cannot be
// written, the old file then as it was.
BOOL WriteTextFile(LPCTSTR path, LPCTSTR text);

// Stop watch. The start is calendar seconds (UTC) and the millisecond part of the system time.
int ElapsedMilliseconds(time_t startSeconds, int startMilliseconds);
// "## ::StopWatch::   Total days: D, hours: HH, mins: MM, secs: SS, milli: N"; shown in a message box
// (OK) when show is set.
CString StopWatchReport(time_t startSeconds, int startMilliseconds, BOOL show);
// The current calendar seconds and millisecond part, as the stop watch expects them.
void StopWatchStart(time_t& seconds, int& milliseconds);

// Text and numbers.
CString TrimLeadingBlanks(LPCTSTR text);
// All digits in order become the number, all other characters in order the rest. A number too large
// for an int is clamped to INT_MAX.
void SplitDigits(LPCTSTR text, CString& rest, int& number);
// The number of all digits of the text in order (clamped to INT_MAX); 0 when there is none.
void DigitsToInt(LPCTSTR text, int& number);
// Runs of "0"-"9", "," and "." are numbers (commas read as points), appended in order.
void ParseNumberList(LPCTSTR text, std::vector<double>& numbers);
// 1 for n <= 0, otherwise x multiplied n times.
double IntPower(double x, int n);
// second - first, per coordinate.
DoublePoint Vector2D(const DoublePoint& first, const DoublePoint& second);

// Two doubles equal at four decimals: floor(value * 10000 + 0.5) equal.
bool EqualAtFourDecimals(double a, double b);

// Searches: the index of the first match, or -1.
int FindValue(const std::vector<double>& values, double x);
int FindStringNoCase(const CStringArray& texts, LPCTSTR text);
int FindInt(const std::vector<int>& values, int key);
int FindString(const std::vector<CString>& texts, LPCTSTR text, BOOL caseSensitive);

// Vector changes.
void RemoveValue(std::vector<double>& values, double x);
void ReverseVector(std::vector<FloatPair>& values);
// Byte order, case-sensitive; ascending when set, else descending.
void SortStrings(std::vector<CString>& texts, BOOL ascending);
// The x (or y) values of the points in order, each once (equal at four decimals is the same).
void DistinctX(const std::vector<DoublePoint>& points, std::vector<double>& values);
void DistinctY(const std::vector<DoublePoint>& points, std::vector<double>& values);

// Extremes; 0 for an empty vector.
int MaxInt(const std::vector<int>& values);
int MinInt(const std::vector<int>& values);
double MaxDouble(const std::vector<double>& values);
double MinDouble(const std::vector<double>& values);
double MaxPointX(const std::vector<DoublePoint>& points);
double MinPointX(const std::vector<DoublePoint>& points);
double MaxPointY(const std::vector<DoublePoint>& points);
double MinPointY(const std::vector<DoublePoint>& points);
float MaxFirst(const std::vector<FloatPair>& pairs);
float MinFirst(const std::vector<FloatPair>& pairs);
float MaxSecond(const std::vector<FloatPair>& pairs);
float MinSecond(const std::vector<FloatPair>& pairs);

// Date and time texts of the system time (UTC).
// day.month.year; with pad two-digit day and month and four-digit year.
CString DateText(BOOL pad);
// year.month.day, padded the same way.
CString DateTextYearFirst(BOOL pad);
// hours:minutes:seconds, two digits each with pad; with dots "." in place of ":".
CString TimeText(BOOL pad, BOOL dots);
