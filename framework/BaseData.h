// The in-memory form of one position: variable definitions, document part, load data, the header and
// "info" fields of the position file, the results of the last calculation, the drawing colours and the
// document it was read from. Its virtual operations are the framework's extension points.
#pragma once

#include <vector>

#include "document/QuvoSubData.h"
#include "document/QuvoSubDataOwner.h"
#include "formula/OrvanParser.h"
#include "formula/VarDef.h"
#include "loads/LKData.h"
#include "loads/LUData.h"
#include "loads/LoadsOwner.h"
#include "platform/mfc/CArray.h"
#include "platform/mfc/CList.h"
#include "platform/mfc/CMap.h"
#include "platform/mfc/CString.h"
#include "platform/qxdom/qxdom.h"

class CWnd;
class CPlotvane2D;
class CPlotvane3D;
#include "framework/GraphMenuRecords.h"
#include "framework/PlauCtrlV2.h"

// Number of entries of a position's colour table and of the process-wide display colours.
inline constexpr int kPositionColorCount = 13;

// The process-wide display colours: the last position data built copied its table here; a position file
// with "colors" overwrites six entries. The sketch colours are fixed values derived from them.
COLORREF GetDisplayColor(int index);
void SetDisplayColor(int index, COLORREF color);
// The display colours at load: the defaults of a position's table with the settings applied.
void ResetDisplayColors();
// Colours of sketch drawings (grid, dimension lines, hatching, ...), eleven entries.
inline constexpr int kSketchColorCount = 11;
COLORREF GetSketchColor(int index);

// A colour for a value on a scale of n steps between low and high (result drawings).
COLORREF ValueToColor(double low, double high, int n, double value, BOOL grey);

// Another module's foundation record whose allowable soil pressures FillSoilPressures fills.
struct CFoundationSoil {
  int soilKind = 0;    // 0 none, 1 non-cohesive, 2 cohesive, 3 rock
  int soilClass = 0;   // class of the soil kind's table
  int soilGroup = 0;   // group 0 to 2 for classes 1 to 3
  double depth = 0.0;  // embedment depth in m
  double pressures[6] = {-1, -1, -1, -1, -1, -1};  // allowable pressures in kN/m2, -1 where not computed
};

class CBaseData : public IQuvoSubDataOwner, public ILoadsOwner {
 public:
  // One result curve.
  class CResult {
   public:
    CArray<float, float> m_values;     // values-per-point values per point
    CArray<float, float> m_extremes;   // x of minimum and maximum
    CArray<int, int> m_poi;            // points of interest, one per point
    float m_min = 1e10f;
    float m_max = -1e10f;
    float m_xMin = 0.0f;
    float m_xMax = 0.0f;
    float m_scale = 1.0f;              // y scale of the diagrams
    int m_bAbsolut = 0;
    BOOL m_bPerNode = FALSE;           // one point per node of the result
    // Curve types (m_type, stored as "type"): what a point holds and how the diagrams draw it.
    enum Type {
      kCurve = 0,        // x, value: the band between the curve and its base line
      kSevenValues = 1,  // seven values; not drawn
      kEnvelope = 2,     // x, value 1, value 2: the band between the two curves
      kBars = 3,         // x, maximum, minimum: a bar at each point
    };
    int m_type = kCurve;
    int m_default = 0;
    CString m_title;
    CString m_titlePath;               // titles of the nested nodes joined with '\'
    CString m_unit;
    int m_lkNr = -1;
    int m_resType = -1;
    int m_nDigits = 3;

    // Drawing members, filled by the calling module before it draws. A value v maps to the y coordinate
    // (m_max - v) * m_scale + m_yOffset; x coordinates are used as they are.
    CArray<float, float> m_gridX;      // x of the grid lines; rebuilt by both 2D diagrams
    float m_yOffset = 0.0f;
    int m_sideFlag = 0;                // 0: x labels and grid-line ends on the y offset's side, else the minimum's
    int m_titleFlag = 0;
    int m_showTitle = 1;
    double m_labelAngle = 0.0;         // degrees
    // 0 puts value labels to the right of their point; any other value mirrors kBars labels to the left
    // and is the angle of the kCurve and kEnvelope extreme labels.
    double m_labelDirection = 0.0;
    float m_textHeight = 0.0f;         // recomputed by DrawDiagram unless m_keepHeight is set
    int m_keepHeight = 0;
    int m_tickCount = 5;
    // Member diagram.
    float m_xStart = 0.0f;
    float m_xEnd = 0.0f;
    float m_angle = 0.0f;              // radians
    float m_originX = 0.0f;
    float m_originY = 0.0f;
    float m_axisLine[4] = {};          // x1, y1, x2, y2 of the drawn axis
    bool m_valueScale = false;
    float m_drawnYMin = 0.0f;          // widened by every drawn item
    float m_drawnYMax = 0.0f;
    double m_arrowLength = 0.0;
    CArray<double, double> m_arrowPositions;
    CArray<int, int> m_arrowKinds;     // one per arrow position; 0 none, 1 and 2 anchored, else centred

    // The diagrams. A null graph draws nothing; the graph's own errors (plotvane::Error) propagate.
    // Point access is bounded by both the values and the points of interest; extremes never set or not
    // finite draw what can be drawn without putting a non-finite coordinate into the graph.
    void DrawDiagram(CPlotvane2D* wnd);
    void DrawMemberDiagram(CPlotvane2D* wnd, bool shifted, bool titled);
    void DrawDiagram3D(CPlotvane3D* wnd);

    // Values per point of the curve's type: 2, 7, 3, 3 (0 for another type).
    static int ValuesPerPoint(int type);
    int GetPointCount() const;
    // Minimum, maximum and their x values over the y values; then the range is made to include zero.
    void FindExtremes();
    // Type 0: inserts the zero crossings between points of opposite sign.
    void InsertZeroCrossings();
    // Type 2: when the two y values are nearly equal everywhere, keeps one of them per point.
    void MergeNearlyEqualPairs();
    // Thins a curve of type 0 or 2 by removing points on the line between their neighbours.
    void RemoveRedundantPoints();
  };

  // What Recalc returns.
  struct RecalcResult {
    int calcOk = 0;
    int plausOk = 0;
    int noResult = 0;
    int cancelled = 0;
  };

  // One annotation of a module: an id, the attribute it is stored in and its text.
  struct Annotation {
    int id = 0;
    CString attribute;
    CString value;
  };

  CBaseData();
  virtual ~CBaseData();
  CBaseData(const CBaseData&) = delete;
  CBaseData& operator=(const CBaseData&) = delete;

  // Virtual operations in slot order.
  void UpdateVariables() override;
  virtual RecalcResult Recalc(BOOL withOutput, BOOL redraw);
  virtual void CalcAndExport();
  virtual void ShowOutput(CWnd* richEdit);
  void OpenOutput() override;
  virtual void RecalcAndOpenOutput();
  virtual void ReadResults(HQXDOC doc);
  virtual void ReadDoc(HQXDOC doc);
  void WriteDoc(HQXDOC doc) override;
  virtual void Reset();
  virtual void OnHook1(int) {}
  virtual void Draw2D(int) {}
  virtual void Draw3D(int) {}
  virtual void OnHook2(int) {}
  virtual void OnHook3(int) {}
  virtual int OnHook4(int, int) { return 0; }
  virtual void OnHook5(int, int) {}
  virtual void OnHook6(int, int, int, int) {}
  virtual void OnHook7(int) {}
  virtual void OnHook8(int, int) {}
  virtual void OnHook9() {}
  // Fills messages and returns whether the input is plausible.
  virtual BOOL CheckPlausibility(CStringArray& messages, int flag) = 0;
  // Fills a list of plausibility items; TRUE (plausible) by default.
  virtual BOOL CheckPlausibilityList(CPlauCtrlV2& items, int flag);

  // The output document: the document's complete file name, lower-cased, ".qxx" replaced by ".rtf".
  CString GetRtfPath() const;
  void GetOutputFingerprint(BYTE out[16]) const;
  void GetInputFingerprint(BYTE out[16]) const;
  void RefreshColors();
  static CString GetNormText(int norm);
  void ResetInputFingerprint();
  void ResetOutputFingerprint();
  void StoreInputFingerprint();
  void StoreOutputFingerprint();
  BOOL IsInputChanged() const;
  BOOL IsOutputChanged() const;
  BOOL HasInput() const;
  static CString GetPreTextTitle();

  void DefineAnnotations(int count, const int* ids, const LPCTSTR* attributes, const LPCTSTR* defaults);
  BOOL GetAnnotation(int id, CString& text) const;
  void SetAnnotation(int id, LPCTSTR text);
  void ReadAnnotations(HQXELEM input);

  void RememberTab(int tab);
  int GetStartTab();

  // Candidates for the design codes "DIN", "EC", "SIA", "ECNA": only for a template, "norm" (or "lknorm")
  // becomes the candidate of the suite's default design code; whether it changed.
  BOOL SelectNormValue(int din, int ec, int sia, int ecna);
  BOOL SelectLkNormValue(int din, int ec, int sia, int ecna);

  static void CopyInputParts(HQXELEM sourceInput, HQXELEM targetInput);
  static HQXELEM FindOrAddTitlePath(HQXELEM element, LPCTSTR path);

  // Allowable soil pressures of another module's foundation record; whether its soil kind is non-zero.
  BOOL FillSoilPressures(CFoundationSoil& record) const;

  // The points of all result curves of a position, read from its file, are bounded: a curve's points never
  // outnumber its stored bytes, and a curve beyond this many points in all is dropped.
  static constexpr int kMaxResultPoints = 1 << 22;
  void ReadResultNode(HQXELEM element, const CString& parentPath, int nodeCount);
  void WriteResultNode(HQXELEM element, const CResult& result) const;
  // The printable variable list (or calculated document part) into "rtfFiles" as "vardef".
  void WriteVarDefRtf();

  // IQuvoSubDataOwner and ILoadsOwner.
  CVarDef& GetVarDef() override { return m_varDef; }
  COrvanParser& GetModuleScope() override { return m_parser; }
  CString GetPositionFileName() const override;
  HQXDOC GetPositionDoc() const override { return m_hDoc; }
  // The value-transfer dialog (522) on this position; TRUE after OK, when the variable list was changed and
  // the variables refreshed.
  BOOL RunValueImportDialog(CWnd* parent) override;
  // The single-value import dialog (536); after OK the chosen value is merged, the variables are refreshed
  // and `name` receives its variable name.
  BOOL RunSingleValueImport(CWnd* parent, CString& name) override;
  CLKData& GetLKData() override { return m_lkData; }
  CString GetProgramIdOfFile(LPCTSTR path) override;

  // Graph menus: the entries offered, each with the option's current value as its check mark. Nothing for
  // a null graph or null options.
  static void AddGraphMenu2D(CPlotvane2D* wnd, GraphMenuOptions* options, GraphMenuEntries entries);
  static void AddGraphMenu3D(CPlotvane3D* wnd, GraphMenuOptions* options, GraphMenuEntries entries);
  static void AddGraphMenuCommon(CPlotvane2D* wnd, GraphMenuOptions* options, GraphMenuEntries entries);
  static void AddGraphMenuEmpty(CWnd* wnd);

  // Graphic export: redraws through Draw2D/Draw3D(0) and saves the graph as "<name>2D.emf" or
  // "<name>3D.bmp" in the folder of GetRtfPath, <name> being the output file's name up to its first dot.
  // The returned text is the bare file name (no folder), the name the output refers to the picture by,
  // as the picture sits beside the output file. Empty (and nothing drawn) with export off, a null graph or
  // an output path without folder; empty as well when the file cannot be written.
  CString ExportGraph2D(CPlotvane2D* wnd, bool bExport);
  CString ExportGraph3D(CPlotvane3D* wnd, bool bExport);
  // Marks one element (an object id of the 2D graph) in red after restoring the one marked before;
  // element 0 only restores. Nothing for a null graph.
  void HighlightGraphElement(CPlotvane2D* wnd, int element, bool filled, int normalColor);

  // Members in order.
  CArray<CResult, const CResult&> m_results;
  int m_nResultIndex;
  CVarDef m_varDef;
  CQuvoSubData m_subData;
  COrvanParser m_parser;
  CLKData m_lkData;
  CLUDataList m_luData;
  int m_bBusy;
  HQXDOC m_hDoc;
  CString m_strMessage;
  CString m_strPosDesc;
  BOOL m_bLKData;
  CMap<void*, void*, int, int> m_startTabs;  // document handle -> tab
  CString m_strProgName;
  CString m_strModuleName;
  double m_dVersion;
  CString m_strComment;
  CString m_strOwner;
  CString m_strCreationDate;
  CString m_strLastUser;
  int m_nErrors;
  int m_nMaterialGroup;
  int m_nNorm;
  int m_nLaendercode;
  int m_nLkNorm;
  int m_bIsTemplate;
  BYTE m_bBIMOlvar;
  COLORREF m_colors[kPositionColorCount];
  int m_nPage;
  CString m_strFreeText;
  BYTE m_bDickeLinie;
  CPtrList m_plots2D;  // CPlotvane2D* of a module's drawings
  CPtrList m_plots3D;  // CPlotvane3D*
  CPtrList m_otherList;
  BYTE m_bOtherFlag;
  int m_nOtherIndex;
  std::vector<Annotation> m_annotations;
  BYTE m_bNewPlausibility;

  // Result attributes of the last calculation.
  int m_nNode;
  int m_nElem;
  // Whether the last Recalc called the calculation routine.
  BOOL m_bRoutineRan = FALSE;
  // Result points that ReadResults may still read (of kMaxResultPoints).
  int m_resultPointsLeft = kMaxResultPoints;
  // The marked graph element (0 none), whether it is filled and its normal colour.
  int m_nMarkedElement = 0;
  bool m_bMarkedFilled = false;
  int m_nMarkedColor = 0;

 protected:
  void LoadColorSettings();
  void CopyColorsToDisplay() const;
  // The fingerprint attribute of "info"; FALSE when the root or "info" is missing.
  BOOL SetInfoFingerprint(LPCTSTR name, const BYTE value[16]);
  BOOL SelectCode(int& member, int din, int ec, int sia, int ecna);
};
