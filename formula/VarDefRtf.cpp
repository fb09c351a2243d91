// RTF output of the variable definitions through the export library: the printable form and the
// conversion form that becomes the first text of a calculation document.
#include <string>
#include <string_view>

#include "env/TextFunctions.h"
#include "formula/EntryFormat.h"
#include "formula/VarDef.h"
#include "formula/VarDefDocumentPart.h"
#include "platform/rtfx/rtfx.h"
#include "platform/win/windows.h"
#include "platform/win/winplat_files.h"

namespace {

// Options of the start call: "nologo" and the empty text that ends the list.
const char kStartOptions[] = "nologo\0";

// Column widths (cm) of the two table sorts.
const double kValueWidths[2] = {6, 10};
const double kImportWidths[2] = {10, 6};

// Plain text as RTF (rtfx::EscapePlainText).
CString RtfText(const CString& text) { return CString(std::string_view(rtfx::EscapePlainText(text.str()))); }

// "\ql " and the text, with the entry's format and text height in front.
CString FormattedCell(const CString& text, const CVarDef::CVarDefEntry& entry) {
  CString cell = "\\ql " + RtfText(text);
  ApplyEntryFormat(cell, entry.m_nFormat, entry.m_nTextHeight);
  return cell;
}

CString FormattedText(const CString& text, const CVarDef::CVarDefEntry& entry) {
  CString rtf = RtfText(text);
  ApplyEntryFormat(rtf, entry.m_nFormat, entry.m_nTextHeight);
  return rtf;
}

// The extension of a file name from its final '.', only when it lies in the last path part.
CString FileExtension(const CString& fileName) {
  const int dot = fileName.ReverseFind('.');
  if (dot < 0) return CString();
  const CString ext = fileName.Mid(dot);
  return ext.FindOneOf("\\/:") >= 0 ? CString() : ext;
}

// A private temporary file, deleted when the object goes.
class CTempFile {
 public:
  CTempFile(const char* prefix, const char* extension) : m_path(winplat::MakePrivateTempFile(prefix, extension)) {}
  ~CTempFile() {
    if (!m_path.empty()) DeleteFile(m_path.c_str());
  }
  CTempFile(const CTempFile&) = delete;
  CTempFile& operator=(const CTempFile&) = delete;

  bool IsValid() const { return !m_path.empty(); }
  const char* Path() const { return m_path.c_str(); }

  // The file stays private: a replaced file keeps its permissions.
  bool Write(const BYTE* data, size_t size) const {
    return winplat::ReplaceFileAtomically(m_path.c_str(),
                                          std::string_view(reinterpret_cast<const char*>(data), size));
  }

  bool Read(CString& text) const {
    std::string bytes;
    if (!winplat::ReadWholeFile(m_path.c_str(), winplat::FileKind::kPrintable, bytes)) return false;
    text = CString(std::string_view(bytes));
    return true;
  }

 private:
  std::string m_path;
};

// Sends the rows and items of one list to the export library and keeps track of the open table.
class CVarDefRtfWriter {
 public:
  explicit CVarDefRtfWriter(BOOL conversion) : m_bConversion(conversion) {}

  // A row of two cells. The printable form gathers consecutive rows of one sort in one table; the
  // conversion form gives each row its own table.
  void Row(const double* widths, const CString& first, const CString& second) {
    if (m_bConversion) {
      RTFX_StartTable(2, widths);
      RTFX_BeginTableBody(0);
      RTFX_AppendText(first);
      RTFX_AppendText(second);
      RTFX_EndTable();
      return;
    }
    if (m_openWidths != widths) {
      CloseTable();
      RTFX_StartTable(2, widths);
      RTFX_BeginTableBody(0);
      m_openWidths = widths;
    }
    RTFX_AppendText(first);
    RTFX_AppendText(second);
  }

  // Headings (style -2) and texts (style 0) stand outside tables.
  void Titled(int style, const CString& rtf) {
    CloseTable();
    RTFX_AppendTitledText(style, rtf);
  }

  // Pictures and sketches go through a private temporary file, deleted right after the call.
  void Picture(const CByteArray& contents, const CString& extension, double width, double height) {
    if (contents.GetSize() <= 0) return;
    CloseTable();
    CTempFile file("temp", extension.IsEmpty() ? nullptr : (LPCTSTR)extension);
    if (!file.IsValid()) return;
    if (!file.Write(contents.GetData(), static_cast<size_t>(contents.GetSize()))) return;
    RTFX_AppendPicture(file.Path(), 0, width, height);
  }

  void CloseTable() {
    if (m_openWidths) RTFX_EndTable();
    m_openWidths = nullptr;
  }

 private:
  BOOL m_bConversion;
  const double* m_openWidths = nullptr;  // widths of the open table of the printable form
};

}  // namespace

BOOL CVarDef::WriteRtf(LPCTSTR path, BOOL conversion) {
  if (!conversion && !m_bOutput) return FALSE;
  // An empty path would make the library take a file named by someone else.
  if (!path || !*path) return FALSE;

  // The values printed are those of an evaluation of the whole list, so that formulas see the variables
  // above them and table sums are current.
  Evaluate();

  if (!RTFX_StartDocument(path, 0, 1, 0, kStartOptions, static_cast<int>(sizeof kStartOptions))) return FALSE;
  CVarDefRtfWriter writer(conversion);
  const char* const valueCf = conversion ? "\\ql\\cf2 " : "\\ql ";
  const char* const unitCf = conversion ? "\\cf1  " : " ";

  for (INT_PTR i = 0; i < m_entries.GetSize(); ++i) {
    const CVarDefEntry* entry = m_entries[i];
    if (!entry) continue;
    const int digits = ClampDigits(entry->m_nDigits);
    CString cell;
    switch (entry->m_nType) {
      case TYPE_VARIABLE: {
        const auto* variable = static_cast<const CVarDefVariable*>(entry);
        const double value = variable->m_val.GetStoredValue();
        if (variable->m_val.IsConstant()) {
          cell.Format("%s%s = %.*lf%s%s", valueCf, (LPCTSTR)RtfText(variable->m_sVarName), digits, value, unitCf,
                      (LPCTSTR)RtfText(variable->m_sUnit));
        } else {
          cell.Format("%s%s = %s = %.*lf%s%s", valueCf, (LPCTSTR)RtfText(variable->m_sVarName),
                      (LPCTSTR)RtfText(variable->m_val.GetFormula()), digits, value, unitCf,
                      (LPCTSTR)RtfText(variable->m_sUnit));
        }
        writer.Row(kValueWidths, FormattedCell(variable->m_sDesc, *entry), cell);
        break;
      }
      case TYPE_FORMULA: {
        const auto* formula = static_cast<const CVarDefFormula*>(entry);
        CString value;
        value.Format("%.*lf%s%s", digits, formula->m_val.GetStoredValue(), unitCf, (LPCTSTR)RtfText(formula->m_sUnit));
        cell.Format("%s%s = %s", valueCf, (LPCTSTR)RtfText(formula->m_val.GetText()), (LPCTSTR)value);
        writer.Row(kValueWidths, FormattedCell(formula->m_sDesc, *entry), cell);
        break;
      }
      case TYPE_IMPVAL: {
        const CImportData::ImpVal& impVal = static_cast<const CVarDefImpVal*>(entry)->m_impVal;
        CString source = impVal.varPath;
        source.Replace("\\", " - ");
        cell.Format("%s%s %s %.*lf%s%s", valueCf, (LPCTSTR)RtfText(impVal.varName), conversion ? "==" : "=", digits,
                    impVal.value, unitCf, (LPCTSTR)RtfText(impVal.unit));
        writer.Row(kImportWidths, FormattedCell(source, *entry), cell);
        break;
      }
      case TYPE_TABLESUM: {
        const auto* sum = static_cast<const CVarDefTableSum*>(entry);
        cell.Format("%s%s = %.*lf%s%s", valueCf, (LPCTSTR)RtfText(sum->m_sVarName), digits, sum->m_dValue, unitCf,
                    (LPCTSTR)RtfText(sum->m_sUnit));
        writer.Row(kValueWidths, FormattedCell(sum->m_sDesc, *entry), cell);
        break;
      }
      case TYPE_HEADER:
        writer.Titled(-2, FormattedText(static_cast<const CVarDefHeader*>(entry)->m_sTitle, *entry));
        break;
      case TYPE_TEXT:
        writer.Titled(0, FormattedText(static_cast<const CVarDefText*>(entry)->m_sText, *entry));
        break;
      case TYPE_PICTURE:
        if (!conversion) {
          const auto* picture = static_cast<const CVarDefPicture*>(entry);
          writer.Picture(picture->m_fileBuffer, FileExtension(picture->m_sFileName), picture->m_dWidth,
                         picture->m_dHeight);
        }
        break;
      case TYPE_SKIZZE:
        if (!conversion) {
          const auto* sketch = static_cast<const CVarDefSkizze*>(entry);
          writer.Picture(sketch->m_fileBuffer, ".emf", sketch->m_dWidth, sketch->m_dHeight);
        }
        break;
      default: break;
    }
  }

  RTFX_EndTable();
  if (!conversion && m_bPageBreak) RTFX_AppendRtf("{\\page}");
  return RTFX_Finish(0);
}

BOOL CVarDef::ConvertToDocument(IVarDefDocumentPart* part) {
  if (!part) return FALSE;
  // A private file in the temporary folder rather than one named after the position next to it, which
  // could replace and delete a file of the user's.
  CTempFile file("quvo", ".tmp.rtf");
  if (!file.IsValid()) return FALSE;
  CString rtf;
  if (!WriteRtf(file.Path(), TRUE) || !file.Read(rtf) || rtf.IsEmpty()) return FALSE;
  rtf.Replace("\\red0\\green0\\blue255", "\\red7\\green13\\blue255");  // colour 2 becomes the formula colour
  part->TakeConvertedRtf(rtf);
  return TRUE;
}
