#include "platform/qxdom/detail/QxXmlFile.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <pugixml.hpp>

#include "platform/qxdom/detail/QxText.h"
#include "platform/win/codepage.h"
#include "platform/win/winplat_memory.h"

namespace qxdom {
namespace {

constexpr char kBinaryPrefix[] = "bin:";
constexpr size_t kBinaryPrefixLen = sizeof kBinaryPrefix - 1;
// Declares the prefix for namespace-aware XML readers; written last on the root element of a document that
// has binary attributes. Files without it (written before) read the same.
constexpr char kBinaryNamespaceName[] = "xmlns:bin";
constexpr char kBinaryNamespace[] = " xmlns:bin=\"urn:quvo:qxdom:binary\"";
constexpr size_t kMaxIndent = 32;

pugi::xml_node ElementFrom(pugi::xml_node n) {
  while (n && n.type() != pugi::node_element) n = n.next_sibling();
  return n;
}

// XML 1.0 admits no control characters but tab, line feed and carriage return, not even as references.
// The others stand in an attribute value as the private-use characters U+E000 + byte, which no code page
// 1252 text holds.
constexpr uint32_t kControlBase = 0xE000;

bool IsXmlControl(unsigned char b) { return b < 0x20 && b != '\t' && b != '\n' && b != '\r'; }

// An attribute value read from a file (UTF-8) as code page 1252 text.
std::string ValueFromXml(const char* utf8) {
  std::string_view text(utf8);
  // U+E000..U+E01F in UTF-8: EE 80 80..9F.
  size_t at = text.find("\xEE\x80");
  if (at == std::string_view::npos) return winplat::Utf8ToCp1252(text);
  std::string out;
  size_t from = 0;
  for (; at != std::string_view::npos; at = text.find("\xEE\x80", at + 1)) {
    const unsigned char third = at + 2 < text.size() ? static_cast<unsigned char>(text[at + 2]) : 0;
    if (third < 0x80 || third > 0x9F) continue;
    out += winplat::Utf8ToCp1252(text.substr(from, at - from));
    out += static_cast<char>(third - 0x80);
    from = at + 3;
  }
  out += winplat::Utf8ToCp1252(text.substr(from));
  return out;
}

// Copies the attributes of a file element; false when binary data is broken. Of attributes whose names
// read back equal only the first is kept (a well-formed file has none).
bool ReadAttrs(pugi::xml_node x, Elem& e) {
  for (pugi::xml_attribute a = x.first_attribute(); a; a = a.next_attribute()) {
    const char* raw = a.name();
    if (std::strcmp(raw, kBinaryNamespaceName) == 0) continue;
    bool binary = std::strncmp(raw, kBinaryPrefix, kBinaryPrefixLen) == 0 && raw[kBinaryPrefixLen] != '\0';
    std::string name = DecodeName(binary ? raw + kBinaryPrefixLen : raw);
    if (FindAttr(e, name)) continue;
    std::string value;
    if (binary) {
      if (!Base64Decode(a.value(), value)) return false;
    } else {
      value = ValueFromXml(a.value());
    }
    AppendAttr(e, std::move(name), std::move(value), binary);
  }
  return true;
}

void AppendEscaped(std::string& out, const std::string& value) {
  for (char ch : value) {
    unsigned char b = static_cast<unsigned char>(ch);
    switch (ch) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default:
        if (IsXmlControl(b)) {
          winplat::AppendUtf8(out, kControlBase + b);
        } else if (b < 0x20) {
          out += "&#";
          out += std::to_string(b);
          out += ';';
        } else if (b >= 0x80) {
          winplat::AppendUtf8(out, winplat::Cp1252CodePoint(b));
        } else {
          out += ch;
        }
    }
  }
}

// An attribute name as written: "xmlns" is a namespace declaration to XML readers, so it is escaped too.
std::string EncodeAttrName(const std::string& name) {
  return name == "xmlns" ? "_x0078_mlns" : EncodeName(name);
}

// Writes the start tag; `declarations` stand after the attributes.
void WriteOpenTag(std::string& out, const Elem& e, size_t depth, std::string_view declarations = {}) {
  out.append(depth < kMaxIndent ? depth : kMaxIndent, '\t');
  out += '<';
  out += EncodeName(e.name);
  for (const Attr* a = e.firstAttr; a; a = a->next) {
    out += ' ';
    if (a->binary) out += kBinaryPrefix;
    out += EncodeAttrName(a->name);
    out += "=\"";
    if (a->binary)
      Base64Encode(a->value, out);
    else
      AppendEscaped(out, a->value);
    out += '"';
  }
  out += declarations;
  out += e.first ? ">\n" : "/>\n";
}

void WriteCloseTag(std::string& out, const Elem& e, size_t depth) {
  out.append(depth < kMaxIndent ? depth : kMaxIndent, '\t');
  out += "</";
  out += EncodeName(e.name);
  out += ">\n";
}

// The parser drops text outside the root element; a file of 8-bit text must begin with '<' (after a
// byte order mark) and end with '>', white space aside. Files in UTF-16/32 are left to the parser.
bool MarkupAtBothEnds(const std::string& bytes) {
  size_t from = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  if (bytes.size() >= 2 && (bytes[0] == '\0' || bytes[1] == '\0' || bytes.compare(0, 2, "\xFF\xFE") == 0 ||
                            bytes.compare(0, 2, "\xFE\xFF") == 0))
    return true;
  size_t first = bytes.find_first_not_of(" \t\r\n", from);
  size_t last = bytes.find_last_not_of(" \t\r\n");
  return first != std::string::npos && bytes[first] == '<' && bytes[last] == '>';
}

}  // namespace

namespace {

// "line L, column C: what" for a byte offset into bytes (both counted from 1, the column in bytes); what alone
// without the bytes.
std::string Where(const std::string* bytes, ptrdiff_t offset, const char* what) {
  if (!bytes) return what;
  size_t at = offset < 0 ? 0 : std::min(static_cast<size_t>(offset), bytes->size());
  size_t line = 1, lineStart = 0;
  for (size_t i = 0; i < at; ++i) {
    if ((*bytes)[i] == '\n') {
      ++line;
      lineStart = i + 1;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(at - lineStart + 1) + ": " + what;
}

// The attributes of a node, with where the node starts when one of them is refused.
bool ReadAttrsAt(const std::string* bytes, pugi::xml_node x, Elem& e, std::string& error) {
  if (ReadAttrs(x, e)) return true;
  error = Where(bytes, x.offset_debug(), "broken binary data in an attribute");
  return false;
}

// Why bytes that do not begin and end with markup are no document.
std::string NoMarkupReason(const std::string& bytes) {
  return bytes.find_first_not_of(" \t\r\n") == std::string::npos ? "the file is empty"
                                                                   : "the file does not begin and end with markup";
}

// The document of a parsed file; bytes (the file as it was before the parse) tell where it breaks.
std::unique_ptr<Doc> BuildDocument(const pugi::xml_document& xml, const std::string* bytes, std::string& why) {
  pugi::xml_node top;
  for (pugi::xml_node n = xml.first_child(); n; n = n.next_sibling()) {
    if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) {
      why = Where(bytes, n.offset_debug(), "text outside the root element");
      return nullptr;
    }
    if (n.type() != pugi::node_element) continue;
    if (top) {
      why = Where(bytes, n.offset_debug(), "a second top-level element");
      return nullptr;
    }
    top = n;
  }
  if (!top) {
    why = "no root element";
    return nullptr;
  }
  if (std::strcmp(top.name(), "root") != 0) {
    why = Where(bytes, top.offset_debug(), "the top-level element is not \"root\"");
    return nullptr;
  }

  auto doc = std::make_unique<Doc>();
  if (!ReadAttrsAt(bytes, top, *doc->root, why)) return nullptr;
  pugi::xml_node s = top;
  Elem* d = doc->root;
  for (;;) {
    if (pugi::xml_node c = ElementFrom(s.first_child())) {
      s = c;
      d = AppendChild(*d, DecodeName(c.name()));
      if (!ReadAttrsAt(bytes, s, *d, why)) return nullptr;
      continue;
    }
    for (;;) {
      if (s == top) return doc;
      if (pugi::xml_node n = ElementFrom(s.next_sibling())) {
        s = n;
        d = AppendChild(*d->parent, DecodeName(n.name()));
        if (!ReadAttrsAt(bytes, s, *d, why)) return nullptr;
        break;
      }
      s = s.parent();
      d = d->parent;
    }
  }
}

}  // namespace

std::unique_ptr<Doc> ParseDocument(const std::string& bytes, std::string* error) {
  std::string ignored;
  std::string& why = error ? *error : ignored;
  why.clear();
  if (!MarkupAtBothEnds(bytes)) {
    why = NoMarkupReason(bytes);
    return nullptr;
  }
  pugi::xml_document xml;
  pugi::xml_parse_result res = xml.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_auto);
  if (!res) {
    why = Where(&bytes, res.offset, res.description());
    return nullptr;
  }
  return BuildDocument(xml, &bytes, why);
}

std::unique_ptr<Doc> ParseDocumentInPlace(std::string& bytes) {
  if (!MarkupAtBothEnds(bytes)) return nullptr;
  pugi::xml_document xml;
  if (!xml.load_buffer_inplace(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_auto)) return nullptr;
  std::string why;
  return BuildDocument(xml, nullptr, why);
}

std::string SerializeDocument(const Doc& doc) {
  // Room for the values (binary ones encoded) and names, so that a large value is encoded straight into its
  // place and the text is not moved as it grows; escapes and deep indents may still grow it.
  const Elem* top = doc.root;
  bool binary = false;
  size_t bytes = sizeof kBinaryNamespace;
  for (const Elem* e = top; e; e = NextInSubtree(top, e)) {
    bytes += 2 * e->name.size() + 8;
    for (const Attr* a = e->firstAttr; a; a = a->next) {
      binary |= a->binary;
      bytes += a->name.size() + kBinaryPrefixLen + 4 + (a->binary ? (a->value.size() + 2) / 3 * 4 : a->value.size());
    }
  }
  std::string out;
  winplat::ReserveLarge(out, bytes);
  const Elem* e = top;
  size_t depth = 0;
  WriteOpenTag(out, *e, depth, binary ? kBinaryNamespace : "");
  for (;;) {
    if (e->first) {
      e = e->first;
      WriteOpenTag(out, *e, ++depth);
      continue;
    }
    while (e != top && !e->next) {
      e = e->parent;
      WriteCloseTag(out, *e, --depth);
    }
    if (e == top) break;
    e = e->next;
    WriteOpenTag(out, *e, depth);
  }
  return out;
}

}  // namespace qxdom
