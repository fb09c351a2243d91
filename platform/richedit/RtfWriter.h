// The RTF writer. Its output has one fixed profile, because the formula engine and the printable output
// read the control's RTF as text:
//
//   {\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\fnil\fcharset0 Arial;}{\f1\fnil\fcharset2 Symbol;}}CRLF
//   {\colortbl ;\red7\green13\blue255;}CRLF                       only when a run has a colour
//   {\stylesheet{ Normal;}{\s1 heading 1;}}CRLF                   only when a paragraph has a heading style
//   {\*\generator Msftedit 5.41.15.1503;}\viewkind4\uc1<body>}NUL
//
// - Header tables first. Fonts: the document's table as read, in its order, then the faces and charsets the
//   body uses that it lacks, in order of first use; a new document's table is \f0 its default face (the first
//   run's), \f1 Symbol. Colours numbered in order of first use from \cf1 on (\cf0 is the automatic colour;
//   \highlight uses the same table), heading N as style N.
// - Paragraph: "\pard" + [\intbl] [\sN] [\qc|\qr|\qj] [\liN] [\riN] [\fiN] [\sbN] [\saN] [\slN\slmultM]
//   [\txN...] where the layout differs from the previous paragraph's, at a table row's start and first.
//   Every paragraph ends with "\par" CRLF, the document's last one too (the reader takes a last "\par" for
//   the end of the text). A range written alone holds only the marks inside it: its last paragraph has
//   none, and is left out when empty after a mark.
// - Numbering: a numbered paragraph's visible number as "{\pntext\fN " number "\tab}" (the bullet \'b7 in the
//   Symbol font; numbers in the paragraph's first font, counting on over consecutive paragraphs of one
//   numbering), written after "\pard" [\intbl] [\sN] together with the numbering
//   "{\*\pn\pnlvlblt\pnfN\pnindentT{\pntxtb\'b7}}" or "{\*\pn\pnlvlbody\pnfN\pnindentT\pnstartS" +
//   \pndec|\pnlcltr|\pnucltr|\pnlcrm|\pnucrm + [{\pntxtb(}] [{\pntxta)}|{\pntxta.}] "}"; a paragraph that
//   continues the layout writes its "{\pntext ...}" group alone. These two are the body's only groups besides
//   embedded items.
// - Character format as flat switches where it changes, never a brace group around a run, in this order:
//   \fN \fsN \cfN \highlightN \b/\b0 \i/\i0 \ul|\ulwave/\ulnone \super|\sub/\nosupersub \upN|\dnN/\up0 \v/\v0.
//   The first run writes \fN\fsN and every attribute that is on; an empty paragraph writes its mark's format.
// - Tables: "\trowd\trgaphG\trleftL" [\trrhH] [\trqc|\trqr] then for each cell its borders
//   [\clbrdrt|\clbrdrl|\clbrdrb|\clbrdrr "\brdrs"|"\brdrdb" [\brdrwN]]... and shading [\clcbpatN] before "\cellxN",
//   then "\pard\intbl", cells ending "\cell", the row ending "\cell\row" CRLF; paragraphs inside a cell end "\par" CRLF.
// - Text: a space follows control words before literal text; '\', '{', '}' escaped; tab "\tab", line break
//   "\line"; bytes above 127 and below 32 as \'hh (code page 1252, in a font of another charset only where
//   its code page gives the byte the same character; in a symbol-charset run the character is the byte);
//   other characters \uN? (N a signed 16-bit number); beyond 16 bits a surrogate pair \uH?\uL?. No text byte
//   above 127 is written as it is.
// - Embedded items: their RTF group as read, unchanged.
// - The stream ends with "}" and one NUL.
#pragma once

#include <cstddef>
#include <string>

#include "platform/richedit/RtfReader.h"
#include "platform/richedit/RichText.h"

namespace richedit {

// Writes a document (or the characters [start, end) of it, copying only the paragraphs they touch) in the
// profile above.
std::string WriteRtf(const RichDocument& doc, size_t start = 0, size_t end = static_cast<size_t>(-1));

// WriteRtf(ReadRtf(rtf, ...)) without holding the whole document: the paragraphs are written as they are read.
// Empty when the input exceeds limits.maxBytes.
std::string RewriteRtf(const std::string& rtf, const RichCharFormat& base, int align,
                       const RtfReadLimits& limits = RtfReadLimits(), RtfReadStatus* status = nullptr,
                       std::vector<RtfDroppedItem>* dropped = nullptr);

}  // namespace richedit
