// ORVANRTFX, the RTF export library: printable output and the suite's stored texts.
//
// The suite imports this library by ordinal; each function names its ordinal. One export is
// process-wide state: Begin (22), SetOutputFile (26), StartDocument (1), the
// append calls, Finish (2). Calls out of order return FALSE and change nothing. The file is built
// in memory and written by Finish through a private temporary file in the target folder that is
// renamed over the path, so a failed or abandoned export leaves no partial file.
//
// Output: RTF 1.x, code page 1252 (\ansi\ansicpg1252), every byte above 127 as \'hh.
//
// The header comes from the template document: the stored text "Vorlage" or, while none is stored, the
// settings' default "Standard Vorlage.rtf" in the data folder (common application data + "\orvan" when it
// exists, else the installation root); see rtfx::TemplatePath. Of the template the library takes its font,
// colour and style tables, its page setup (paper size, margins, header and footer distance) and the page
// header and footer of its first section, never its body. In the page header and footer these
// placeholders are replaced: "<<Name>>", "<<Titel>>", "<<Version>>" (the options of ordinal 1, as RTF),
// "<<Customer0>>" to "<<Customer4>>" (the stored customer lines, plain text) and "<<Customer>>" (the
// customer lines that are not empty, one per line). A template without a page header gets the built-in
// one (the customer lines, then name, title and version), one without a footer the built-in footer (the
// page number). Page numbers start at the first page given to ordinal 1.
//
// Numbers in the texts of the items (18, 7 and the cells) follow the library's own tables: colour 1 is
// black and colour 2 pure blue in every header, whatever the template's colour table holds (the
// template's other colours follow them); fonts and styles are the template's (without a template: font 0
// Arial, 1 Times New Roman, 2 Courier New, 3 Symbol). Items take the template's style 0 and its style
// "heading 1" (or "Überschrift 1") for texts and headings. The body of ordinal 3 is numbered by the
// header's tables (rtfx::ReadTemplateTables); a body with tables of its own gives them first with
// rtfx::SetBodyTables.
// Texts passed to 18, 7 and 3 are RTF: they are inserted as RTF with their braces balanced, so no
// item can close the document's groups. Stored texts are plain text and escaped.
#pragma once

#include <string>
#include <string_view>

#include "platform/win/windef.h"
#include "platform/win/winplat_files.h"

// Capacity of the options list read by RtfxStartDocument when the caller gives none.
#define RTFX_MAX_OPTIONS 1024
// Capacity the callers give for stored texts.
#define RTFX_STORED_TEXT_CAPACITY 255

// 22: begins a new export; an unfinished one is dropped.
BOOL RTFX_BeginExport();

// 26: names the output file for the next StartDocument with an empty path. FALSE while a
// document is open or for an empty path.
BOOL RTFX_SetOutputFile(LPCSTR path);

// 1: starts the output document. path: the output file, or empty to use the one of ordinal 26.
// nReserved1/nReserved2: passed as 0 and 1 by the callers; not used. nFirstPage: number of the
// first page (values below 1 start at 1). options: NUL-terminated texts ending with an empty text
// ("nologo", "Name=<rtf>", "Titel=<rtf>", "Version=<rtf>"); never read beyond cbOptions bytes.
// An open, unfinished document is dropped first.
BOOL RTFX_StartDocument(LPCSTR path, int nReserved1, int nReserved2, int nFirstPage, LPCSTR options,
                        int cbOptions = RTFX_MAX_OPTIONS);

// 3: appends raw RTF (a document body, or "{\page}"). An open table is ended first.
BOOL RTFX_AppendRtf(LPCSTR rtf);

// 18: appends an RTF fragment as one paragraph, or as the next cell while a table is open.
BOOL RTFX_AppendText(LPCSTR rtf);

// 7: appends an RTF text as a heading (style -2 and below) or a text block (other styles).
// An open table is ended first.
BOOL RTFX_AppendTitledText(int nStyle, LPCSTR rtf);

// 11: starts a table of nColumns columns (1..63) with widths in centimetres. An open table is
// ended first. FALSE for a missing width array or a width that is not a positive finite number.
BOOL RTFX_StartTable(int nColumns, const double* pWidthsCm);

// 12: begins the body of the table started by 11; cells appended between 11 and 12 form a
// header row that repeats on every page.
BOOL RTFX_BeginTableBody(int nReserved);

// 14: ends the current table; a row that is not full is padded with empty cells. TRUE and no
// change when no table is open.
BOOL RTFX_EndTable();

// 9: embeds a picture file, told by its contents: PNG, JPEG, enhanced metafile, placeable Windows
// metafile (\wmetafile8), bitmap with or without its file header (\dibitmap0; uncompressed, run-length
// coded or with bit masks). The file is read during the call. dWidth/dHeight: display size in
// centimetres; when one is not positive it follows the other by the aspect ratio, when both are not
// positive the picture's own size is used. An open table is ended first. FALSE when the file cannot be
// read or embedded; rtfx::AppendPicture tells which, with a message.
BOOL RTFX_AppendPicture(LPCSTR file, int nReserved, double dWidth, double dHeight);

// 2: ends the document and writes the file, as an output (winplat::WriteOutputFile: under its name as
// written, a link at the name replaced, never followed). FALSE when no document is open or the file cannot
// be written (nothing is left at the path then).
BOOL RTFX_Finish(int nReserved);

// 23: stored texts. "gets/<name>": buffer holds the default on entry; on return it holds the
// stored text (cut to capacity - 1 bytes) or still the default, always NUL-terminated within
// capacity; TRUE when a stored text was read. "sets/<name>": buffer is the text to store,
// capacity is ignored. Names match ignoring case. Other keys: FALSE, nothing touched. The texts are kept
// below the key named by rtfx::SetStoredTextsKey; while none is named, "gets/" leaves the default and
// "sets/" fails.
BOOL RTFX_StoredText(LPCSTR key, LPSTR buffer, int capacity);
BOOL RTFX_StoredText(LPCSTR key, LPCSTR text, int capacity);

// Platform extras without an ordinal.
namespace rtfx {

// Names the registry key (under HKEY_CURRENT_USER) that holds the stored texts, one text value per name, for
// the rest of the process; null or empty names none. The suite's settings name it when they are created.
void SetStoredTextsKey(const char* key);
// The key named last; empty while none is.
std::string StoredTextsKey();

// The three header tables of an RTF text, each its whole group: "{\fonttbl ...}", "{\colortbl ...}",
// "{\stylesheet ...}"; a group may also be given without its opening brace, as a table writer returns it
// ("\colortbl ;...;}"). An empty member: no such table.
struct HeaderTables {
  std::string fonts;
  std::string colors;
  std::string styles;
};

// The template the next StartDocument reads: the stored text "Vorlage", else the settings' default; empty
// when a stored empty text names none.
std::string TemplatePath();

// The template of the last StartDocument when it is there but could not be read (larger than the limit of a
// template, a file that reads longer than its size says, no permission): its path and why; an empty path when
// it was read, is missing or none is named. The document then has the built-in layout.
winplat::UnreadFile LastTemplateNotRead();

// The tables that a header written under the template carries when no body tables are given: the
// template's fonts and styles, and its colours behind colour 1 black and colour 2 pure blue (a template
// colour equal to one of these is that one). False when the file cannot be read or is no RTF document; the
// tables are then the built-in ones, as a header without a template has them.
bool ReadTemplateTables(const std::string& templatePath, HeaderTables& tables);

// Gives the tables by which the body passed to ordinal 3 is numbered, for the next StartDocument of this
// export: call it after 22 (which drops them) and before 1; FALSE while a document is open. The header
// then carries these tables as they are, every entry under its number. What the library's own parts need
// and the tables lack is added behind them, and those parts are renumbered to it: the entries of the
// template used by its page header, footer and styles (matched by font name and style name ignoring case,
// by colour value), and black and pure blue for the colours 1 and 2 of the items.
// The printable output of a document uses it so:
//   ReadTemplateTables(TemplatePath(), t); merge the document's tables into t (t's entries keep their
//   numbers, entries t lacks, such as the Symbol font or the formula colour, get numbers behind) and
//   renumber the body to the merged tables; RTFX_BeginExport(); SetBodyTables(merged);
//   RTFX_SetOutputFile(path); RTFX_StartDocument("", 0, 1, page, options); RTFX_AppendRtf(body);
//   RTFX_Finish(0).
// Merging into the template file's own tables works the same. When the template cannot be read, it gives
// the document's own tables and leaves the body's numbers as they are.
BOOL SetBodyTables(const HeaderTables& tables);

// What became of a picture given to AppendPicture.
enum class PictureResult {
  kEmbedded,
  kNoDocument,    // no document open, or no file name
  kFileNotRead,   // the file cannot be read
  kNotEmbeddable  // a format that RTF cannot hold, or a picture whose size cannot be read
};

// Ordinal 9 with its result: message receives a German text the caller can show (empty when embedded).
PictureResult AppendPicture(LPCSTR file, double width, double height, std::string* message = nullptr);

// Ordinal 3 on a text of known length, which need not be followed by a zero byte; the text ends at its first
// zero byte, as one given to ordinal 3 does.
BOOL AppendRtf(std::string_view rtf);

// Plain text as RTF: "\", "{", "}" escaped, bytes above 127 as \'hh, a tab as "\tab ", each line end (CR LF,
// CR or LF) as "\line "; other control characters, the zero byte too, are dropped.
std::string EscapePlainText(std::string_view text);

}  // namespace rtfx
