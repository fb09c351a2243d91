// The position data's graph menus: the display options a module offers in its graphs' context menus.
#include <iterator>

#include "env/TextFunctions.h"
#include "framework/BaseData.h"
#include "platform/plotvane/CPlotvane2D.h"
#include "platform/plotvane/CPlotvane3D.h"
#include "platform/vanq/vanq.h"

namespace {

// Every separator shares this id and is added with both flags FALSE, unlike the option items,
// which pass TRUE and their check value.
constexpr int kSeparatorId = 2048;
constexpr const char* kSeparatorText = "-------";

// Every menu text goes through VANQ_Translate with the same three context arguments, so the German
// literals in the tables below are the texts passed for translation.
CString Translate(LPCTSTR text) { return VANQ_Translate("Orvan Eingabe", "tragon_i_common", "BaseData", text); }

// A sketch option: offered by its entry flag, checked by the pair value of the graph's dimension.
struct SketchOption {
  // Member pointers let one loop read any row's entry flag and its option pair; value points at a
  // two-element array that is indexed by the dimension.
  bool GraphMenuEntries::*offered;
  int (GraphMenuOptions::*value)[2];
  int id;
  const char* text;
  bool countsForSeparator;  // whether offering it brings the separator after the font-size items
};

// In menu order; the font-size items (and the separator) come between the first and the second row.
const SketchOption kSketchOptions[] = {
    {&GraphMenuEntries::dimensions, &GraphMenuOptions::dimensions, 30, "Bemaßung zeichnen", false},
    {&GraphMenuEntries::socketHole, &GraphMenuOptions::socketHole, 70, "Köcherloch sichtbar", true},
    {&GraphMenuEntries::groundwater, &GraphMenuOptions::groundwater, 80, "Grundwasser skizzieren", true},
    {&GraphMenuEntries::soilLayersColoured, &GraphMenuOptions::soilLayersColoured, 90, "Schichten einfärben", true},
    {&GraphMenuEntries::loads, &GraphMenuOptions::loads, 100, "Lasten einzeichnen", true},
    {&GraphMenuEntries::horizontalLoads, &GraphMenuOptions::horizontalLoads, 110, "Horizontale Lasten einzeichnen",
     false},
    {&GraphMenuEntries::verticalLoads, &GraphMenuOptions::verticalLoads, 120, "Vertikale Lasten einzeichnen", false},
    {&GraphMenuEntries::additionalLoads, &GraphMenuOptions::additionalLoads, 130, "Zusatzlasten einzeichnen", false},
    {&GraphMenuEntries::supports, &GraphMenuOptions::supports, 140, "Auflager einzeichnen", false},
    {&GraphMenuEntries::sketchIntoOutput, &GraphMenuOptions::sketchIntoOutput, 150,
     "Skizze in Ausgabedokument übernehmen", true},
    {&GraphMenuEntries::soil, &GraphMenuOptions::soil, 160, "Erdreich skizzieren", true},
    {&GraphMenuEntries::crossSectionStrengthening, &GraphMenuOptions::crossSectionStrengthening, 170,
     "Querschnittsverstärkung einzeichnen", true},
    {&GraphMenuEntries::foundationTransparent, &GraphMenuOptions::foundationTransparent, 180,
     "Fundament transparent zeichnen", true},
};

// Parallel to kFontSizeItems: id 40 goes with the first text, 50 with the second, 60 with the
// third. Each text is appended to the translated percentage head.
const int kFontSizeIds[] = {40, 50, 60};
const char* const kFontSizeItems[] = {"\\(+) erhöhen", "\\zurücksetzen", "\\(-) verringern"};

// Like SketchOption but with a single int, because result graphics have no 2D/3D pair. Only
// AddGraphMenuCommon reads these rows, so they appear only in 2D menus.
struct ResultOption {
  bool GraphMenuEntries::*offered;
  int GraphMenuOptions::*value;
  int id;
  const char* text;
};

// Ids run 1030 to 1048 in table order, one per GraphMenuEntries result flag.
const ResultOption kResultOptions[] = {
    {&GraphMenuEntries::geometry, &GraphMenuOptions::geometry, 1030, "Geometriegrafik in Ergebnisdokument übernehmen"},
    {&GraphMenuEntries::soilDesign, &GraphMenuOptions::soilDesign, 1031,
     "Bodenbemessungsgrafik in Ergebnisdokument übernehmen"},
    {&GraphMenuEntries::reinforcement, &GraphMenuOptions::reinforcement, 1032,
     "Bewehrungsgrafik in Ergebnisdokument übernehmen"},
    {&GraphMenuEntries::column, &GraphMenuOptions::column, 1033, "Stützengrafik in Ergebnisdokument übernehmen"},
    {&GraphMenuEntries::serviceability, &GraphMenuOptions::serviceability, 1034,
     "Gebrauchstauglichkeitsgrafik in Ergebnisdokument übernehmen"},
    {&GraphMenuEntries::stability, &GraphMenuOptions::stability, 1035,
     "Standsicherheitgrafik in Ergebnisdokument übernehmen"},
    {&GraphMenuEntries::design, &GraphMenuOptions::design, 1036, "Bemessungsgrafik in Ergebnisdokument übernehmen"},
    {&GraphMenuEntries::stressTop, &GraphMenuOptions::stressTop, 1037,
     "Grafik für Spannung (Kopf) in Ergebnisdokument übernehmen"},
    {&GraphMenuEntries::stressBottom, &GraphMenuOptions::stressBottom, 1038,
     "Grafik für Spannung (Fuß) in Ergebnisdokument übernehmen"},
    {&GraphMenuEntries::stressMiddle, &GraphMenuOptions::stressMiddle, 1039,
     "Grafik für Spannung (Mitte) in Ergebnisdokument übernehmen"},
    {&GraphMenuEntries::shearTop, &GraphMenuOptions::shearTop, 1040,
     "Grafik für Schub (Kopf) in Ergebnisdokument übernehmen"},
    {&GraphMenuEntries::shearBottom, &GraphMenuOptions::shearBottom, 1041,
     "Grafik für Schub (Fuß) in Ergebnisdokument übernehmen"},
    {&GraphMenuEntries::shearMiddle, &GraphMenuOptions::shearMiddle, 1042,
     "Grafik für Schub (Mitte) in Ergebnisdokument übernehmen"},
    {&GraphMenuEntries::pressureTop, &GraphMenuOptions::pressureTop, 1043,
     "Grafik für Druck (Kopf) in Ergebnisdokument übernehmen"},
    {&GraphMenuEntries::pressureBottom, &GraphMenuOptions::pressureBottom, 1044,
     "Grafik für Druck (Fuß) in Ergebnisdokument übernehmen"},
    {&GraphMenuEntries::pressureMiddle, &GraphMenuOptions::pressureMiddle, 1045,
     "Grafik für Druck (Mitte) in Ergebnisdokument übernehmen"},
    {&GraphMenuEntries::pressureAdditional, &GraphMenuOptions::pressureAdditional, 1046,
     "Grafik für Druck (Zusatz) in Ergebnisdokument übernehmen"},
    {&GraphMenuEntries::normalForce, &GraphMenuOptions::normalForce, 1047,
     "Normalkraftgrafik in Ergebnisdokument übernehmen"},
    {&GraphMenuEntries::surcharge, &GraphMenuOptions::surcharge, 1048, "Auflastgrafik in Ergebnisdokument übernehmen"},
};

// The sketch-option entries with the values of one dimension (0 = 2D, 1 = 3D) of the option pairs.
template <class Graph>
void AddSketchOptions(Graph* wnd, const GraphMenuOptions& options, const GraphMenuEntries& entries, int dim) {
  for (size_t i = 0; i < std::size(kSketchOptions); ++i) {
    const SketchOption& o = kSketchOptions[i];
    // The check value is the pair element of the requested dimension, so the same option can be
    // checked in the 2D menu and unchecked in the 3D menu.
    if (entries.*o.offered) wnd->AddMenuItem(Translate(o.text), o.id, TRUE, (options.*o.value)[dim]);
    // The font-size block follows the first row whether or not dimensions itself was offered, and
    // only when fontSize is set.
    if (i != 0 || !entries.fontSize) continue;
    // fontScale 1.25 gives FormatDouble(125.0, 0), so the head reads "Schriftgröße (125%)"; each
    // of the three items is that head plus its own text.
    const CString head = Translate("Schriftgröße (") + FormatDouble(options.fontScale[dim] * 100.0, 0) + "%)";
    for (size_t k = 0; k < std::size(kFontSizeIds); ++k)
      wnd->AddMenuItem(head + Translate(kFontSizeItems[k]), kFontSizeIds[k], TRUE, FALSE);
    bool separator = false;
    // The separator depends on every flagged row, including rows listed later. With only
    // dimensions and loads offered, the menu is the dimension item, three font items, the
    // separator, then the loads item. With only dimensions and horizontalLoads there is no
    // separator.
    for (const SketchOption& other : kSketchOptions) separator |= other.countsForSeparator && entries.*other.offered;
    if (separator) wnd->AddMenuItem(kSeparatorText, kSeparatorId, FALSE, FALSE);
  }
}

}  // namespace

void CBaseData::AddGraphMenu2D(CPlotvane2D* wnd, GraphMenuOptions* options, GraphMenuEntries entries) {
  // A null window or options pointer adds nothing; entries is taken by value and only read.
  if (wnd == nullptr || options == nullptr) return;
  AddSketchOptions(wnd, *options, entries, 0);
}

void CBaseData::AddGraphMenu3D(CPlotvane3D* wnd, GraphMenuOptions* options, GraphMenuEntries entries) {
  if (wnd == nullptr || options == nullptr) return;
  // 3D menus open with the two perspective commands (ids 10 and 20) and a separator, then the
  // sketch options read with dimension 1.
  wnd->AddMenuItem(Translate("Perspektive merken"), 10, TRUE, FALSE);
  wnd->AddMenuItem(Translate("Perspektive wiederherstellen"), 20, TRUE, FALSE);
  wnd->AddMenuItem(kSeparatorText, kSeparatorId, FALSE, FALSE);
  AddSketchOptions(wnd, *options, entries, 1);
}

void CBaseData::AddGraphMenuCommon(CPlotvane2D* wnd, GraphMenuOptions* options, GraphMenuEntries entries) {
  if (wnd == nullptr || options == nullptr) return;
  // Builds the full 2D sketch menu first, then appends the result-graphic items with no separator
  // between the two groups.
  AddGraphMenu2D(wnd, options, entries);
  for (const ResultOption& o : kResultOptions)
    if (entries.*o.offered) wnd->AddMenuItem(Translate(o.text), o.id, TRUE, options->*o.value);
}

// Adds no entries and ignores the window.
void CBaseData::AddGraphMenuEmpty(CWnd*) {}
