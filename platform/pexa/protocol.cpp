/*
 * Builds the RTF text of a protocol as one string and leaves writing it to the caller.
 * BuildProtocol writes the document header, then the factor section, the rule section, or both
 * separated by a page break. The factor section reads psi values through CategoryPsi and gamma
 * pairs through GammaPair for the code in ProtocolData. The rule section lists the rules it is
 * handed, with a new heading each time the kind text changes. Plain text always passes through
 * Text, while Row and Paragraph take pieces that are RTF already.
 */
#include "platform/pexa/detail/protocol.h"

#include <cstdio>

#include "platform/pexa/detail/generator.h"
#include "platform/rtfx/rtfx.h"

namespace pexa::detail {
namespace {

// Greek letters as RTF Unicode escapes with '?' for readers without Unicode.
constexpr const char* kPsi = "\\u968?";
constexpr const char* kGamma = "\\u947?";
constexpr const char* kXi = "\\u958?";

// Every plain string, umlauts included, is escaped here before it is joined to control words; the
// Greek-letter constants are added outside it because they are RTF already.
std::string Text(const std::string& plain) { return rtfx::EscapePlainText(plain); }

// Always two decimals, so 1.35 gives "1.35" and 0.7 gives "0.70".
std::string Number(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.2f", value);
  return buffer;
}

// An index with no case gives an empty name rather than failing.
const char* SituationName(int situation) {
  switch (situation) {
    case kPersistent: return "ständig/vorübergehend (STR/GEO)";
    case kAccidental: return "außergewöhnlich";
    case kEquPersistent: return "Lagesicherheit (EQU), ständig";
    case kEquTransient: return "Lagesicherheit (EQU), vorübergehend";
    case kEquAccidental: return "Lagesicherheit (EQU), außergewöhnlich";
    case kGeoPersistent: return "Geotechnik (GEO), ständig";
    case kGeoTransient: return "Geotechnik (GEO), vorübergehend";
    case kGeoAccidental: return "Geotechnik (GEO), außergewöhnlich";
    case kSeismic: return "Erdbeben";
    default: return "";
  }
}

// A table row: the cells are RTF already; the first column is wider, the header row bold with a rule below.
std::string Row(const std::vector<std::string>& cells, int firstWidth, int width, bool header) {
  // Right cell edges accumulate: with firstWidth 5400 and width 1400, four cells end at 5400,
  // 6800, 8200 and 9600. Header cells also get a bottom border.
  std::string rtf = "\\trowd\\trgaph70\\trleft0";
  int right = 0;
  for (size_t i = 0; i < cells.size(); ++i) {
    right += i == 0 ? firstWidth : width;
    if (header) rtf += "\\clbrdrb\\brdrs\\brdrw10";
    rtf += "\\cellx" + std::to_string(right);
  }
  rtf += "\n";
  for (size_t i = 0; i < cells.size(); ++i) {
    rtf += "\\pard\\intbl\\plain\\f0\\fs18";
    // The first column is left-aligned and the value columns right-aligned, so the numbers line
    // up.
    rtf += i == 0 ? "\\ql " : "\\qr ";
    if (header) rtf += "\\b ";
    rtf += cells[i];
    rtf += "\\cell\n";
  }
  rtf += "\\row\n";
  return rtf;
}

// The size is RTF half-points, so 28 is a 14 pt heading.
std::string Heading(const std::string& text, int size) {
  return "\\pard\\plain\\f0\\fs" + std::to_string(size) + "\\b\\cf2\\sb240\\sa120 " + Text(text) + "\\par\n";
}

std::string Paragraph(const std::string& rtf) { return "\\pard\\plain\\f0\\fs20\\sa60 " + rtf + "\\par\n"; }

std::string CodeLine(const CodeDef* code) {
  return Paragraph(Text("Norm: ") + (code ? Text(code->name) : Text("keine")));
}

std::string FactorSection(const ProtocolData& data) {
  std::string rtf = Heading("Teilsicherheits- und Kombinationsbeiwerte", 28);
  rtf += CodeLine(data.code);
  if (!data.code) return rtf;
  const CodeDef& code = *data.code;

  for (size_t g = 0; g < code.groups.size(); ++g) {
    // Only groups of type 1 get a psi table.
    if (code.groups[g].type != 1) continue;
    rtf += Heading("Kombinationsbeiwerte: " + std::string(code.groups[g].name), 22);
    rtf += Row({Text("Kategorie"), std::string(kPsi) + "0", std::string(kPsi) + "1", std::string(kPsi) + "2"},
               5400, 1400, true);
    for (size_t k = 0; k < code.groups[g].categories.size(); ++k) {
      const PsiValues psi = CategoryPsi(code, static_cast<int>(g), static_cast<int>(k), data.altitude,
                                        data.psi2Crane);
      rtf += Row({Text(code.groups[g].categories[k].name), Number(psi.psi0), Number(psi.psi1),
                  Number(psi.psi2)},
                 5400, 1400, false);
    }
    rtf += "\\pard\\plain\\f0\\fs20\\par\n";
  }

  rtf += Heading("Teilsicherheitsbeiwerte", 22);
  rtf += Row({Text("Bemessungssituation"), std::string(kGamma) + "G,inf", std::string(kGamma) + "G,sup",
              std::string(kGamma) + "Q", std::string(kGamma) + "A"},
             4600, 1250, true);
  // There is one row per situation the code defines. Kinds 0, 1 and 3 are the permanent, variable
  // and accidental kinds; the row uses both permanent values, only gamma_Q from the variable pair,
  // and the first accidental value.
  for (int s = 0; s < kSituationCount; ++s) {
    if (!code.situations[s].defined) continue;
    const std::array<double, 2> g = GammaPair(code, 0, s, data.gInfFactor);
    const std::array<double, 2> q = GammaPair(code, 1, s, data.gInfFactor);
    const std::array<double, 2> a = GammaPair(code, 3, s, data.gInfFactor);
    rtf += Row({Text(SituationName(s)), Number(g[0]), Number(g[1]), Number(q[1]), Number(a[0])}, 4600, 1250,
               false);
  }
  rtf += "\\pard\\plain\\f0\\fs20\\par\n";
  // This note appears only when GInfFactor was changed from its start value of 1.
  if (data.gInfFactor != 1.0) {
    rtf += Paragraph(std::string(kGamma) + Text("G,inf enthält den Faktor " + Number(data.gInfFactor) + "."));
  }
  // An xi of zero means the code has none, so the note is left out.
  if (code.xi != 0.0) {
    rtf += Paragraph(std::string(kXi) + Text(" = " + Number(code.xi) + " (Reduktion ungünstiger ständiger "
                                             "Einwirkungen in 6.10b)"));
  }
  return rtf;
}

std::string RuleSection(const ProtocolData& data) {
  std::string rtf = Heading("Kombinationsregeln", 28);
  rtf += CodeLine(data.code);
  if (data.userRules) rtf += Paragraph(Text("Vom Anwender vorgegebene Regeln"));
  if (data.rules.empty()) {
    rtf += Paragraph(Text("Keine Kombinationen."));
    return rtf;
  }
  // This points at the kind of the last heading. A kind that returns after another kind gets a
  // second heading, while the K numbers run on over all rules.
  const std::string* kind = nullptr;
  for (size_t i = 0; i < data.rules.size(); ++i) {
    const ProtocolRule& r = data.rules[i];
    if (!kind || *kind != r.kind) {
      rtf += Heading(r.kind.empty() ? "Kombinationen" : r.kind, 22);
      kind = &r.kind;
    }
    char number[32];
    std::snprintf(number, sizeof number, "K%zu:", i + 1);
    // The hanging indent and tab keep wrapped rule text aligned after the label.
    rtf += "\\pard\\plain\\f0\\fs20\\fi-1134\\li1134\\tx1134\\sa40 " + Text(number) + "\\tab " +
           Text(r.rule) + "\\par\n";
  }
  if (data.truncated) {
    // The count given is the number of rules listed, which is what generation kept.
    rtf += Paragraph("\\b " + Text("Die Erzeugung wurde nach " + std::to_string(data.rules.size()) +
                                   " Kombinationen abgebrochen (Grenze erreicht).") +
                     "\\b0");
  }
  return rtf;
}

}  // namespace

std::string BuildProtocol(const ProtocolData& data, bool factors, bool rules) {
  std::string rtf =
      "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n"
      "{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\fmodern\\fcharset0 Courier New;}}\n"
      "{\\colortbl;\\red0\\green0\\blue0;\\red0\\green0\\blue128;}\n"
      "\\paperw11906\\paperh16838\\margl1134\\margr1134\\margt1134\\margb1134\n";
  if (factors) rtf += FactorSection(data);
  // The page break appears only between two sections, never after a lone one.
  if (factors && rules) rtf += "\\pard\\plain\\page\n";
  if (rules) rtf += RuleSection(data);
  // Closes the group opened by the header's first brace.
  rtf += "}\n";
  return rtf;
}

}  // namespace pexa::detail
