// Resource scripts: .rc-like text with dialogs, string tables, menus, accelerators, toolbars and small
// images, parsed into tables. Unknown statements, control keywords and names fail with the line number.
#include <cctype>
#include <map>
#include <stdexcept>

#include "platform/ui/uiplat.h"
#include "platform/win/codepage.h"

namespace {

// A token read by Next. End marks the end of the text. Name covers identifiers and words that
// start with '#'. Number holds its value and keeps its digits in text. String holds the decoded
// text. Punct is any other single character. line is the line the token starts on, and Fail
// reports it.
struct Tok {
  enum Kind { End, Name, Number, String, Punct } kind = End;
  std::string text;
  long long value = 0;
  int line = 0;
};

// Recursive-descent parser with a one-token lookahead in m_tok. Each parse method inspects m_tok
// and consumes it with Next, Expect, Value or Str before it moves on. m_names starts with the
// predefined constants and grows with each #define, so a name resolves only after its definition.
class Parser {
 public:
  // The text and the file map are held by reference, so both must outlive the parser. Names runs
  // here so constants resolve from the first statement on.
  Parser(const std::string& text, const ui::ResourceFiles& files) : m_src(text), m_files(files) { Names(); }

  // Next primes the lookahead. Each Statement call consumes one top-level statement. A Fail
  // anywhere throws out of Run.
  void Run(ui::ResourceSet& out) {
    Next();
    while (m_tok.kind != Tok::End) Statement(out);
  }

 private:
  // The reported line is the current token's line. That is why callers reset m_tok to an earlier
  // token before failing about it.
  [[noreturn]] void Fail(const std::string& what) {
    throw std::runtime_error("line " + std::to_string(m_tok.line) + ": " + what);
  }

  // Predefined constants: dialog ids, window, dialog and control style flags, and virtual-key
  // codes. Value resolves any of them.
  void Names() {
    static const std::pair<const char*, long long> names[] = {
        {"IDOK", 1}, {"IDCANCEL", 2}, {"IDABORT", 3}, {"IDRETRY", 4}, {"IDIGNORE", 5}, {"IDYES", 6}, {"IDNO", 7},
        {"IDCLOSE", 8}, {"IDHELP", 9}, {"IDC_STATIC", -1},
        {"WS_OVERLAPPED", 0}, {"WS_POPUP", 0x80000000LL}, {"WS_CHILD", 0x40000000}, {"WS_MINIMIZE", 0x20000000},
        {"WS_VISIBLE", 0x10000000}, {"WS_DISABLED", 0x08000000}, {"WS_CLIPSIBLINGS", 0x04000000},
        {"WS_CLIPCHILDREN", 0x02000000}, {"WS_MAXIMIZE", 0x01000000}, {"WS_CAPTION", 0x00C00000},
        {"WS_BORDER", 0x00800000}, {"WS_DLGFRAME", 0x00400000}, {"WS_VSCROLL", 0x00200000},
        {"WS_HSCROLL", 0x00100000}, {"WS_SYSMENU", 0x00080000}, {"WS_THICKFRAME", 0x00040000},
        {"WS_GROUP", 0x00020000}, {"WS_TABSTOP", 0x00010000}, {"WS_MINIMIZEBOX", 0x00020000},
        {"WS_MAXIMIZEBOX", 0x00010000}, {"WS_OVERLAPPEDWINDOW", 0x00CF0000},
        {"WS_EX_DLGMODALFRAME", 1}, {"WS_EX_NOPARENTNOTIFY", 4}, {"WS_EX_TOPMOST", 8}, {"WS_EX_ACCEPTFILES", 0x10},
        {"WS_EX_TRANSPARENT", 0x20}, {"WS_EX_TOOLWINDOW", 0x80}, {"WS_EX_WINDOWEDGE", 0x100},
        {"WS_EX_CLIENTEDGE", 0x200}, {"WS_EX_CONTEXTHELP", 0x400}, {"WS_EX_RIGHT", 0x1000},
        {"WS_EX_CONTROLPARENT", 0x10000}, {"WS_EX_STATICEDGE", 0x20000}, {"WS_EX_APPWINDOW", 0x40000},
        {"DS_ABSALIGN", 1}, {"DS_SYSMODAL", 2}, {"DS_3DLOOK", 4}, {"DS_FIXEDSYS", 8}, {"DS_NOFAILCREATE", 0x10},
        {"DS_LOCALEDIT", 0x20}, {"DS_SETFONT", 0x40}, {"DS_MODALFRAME", 0x80}, {"DS_NOIDLEMSG", 0x100},
        {"DS_SETFOREGROUND", 0x200}, {"DS_CONTROL", 0x400}, {"DS_CENTER", 0x800}, {"DS_CENTERMOUSE", 0x1000},
        {"DS_CONTEXTHELP", 0x2000}, {"DS_SHELLFONT", 0x48},
        {"BS_PUSHBUTTON", 0}, {"BS_DEFPUSHBUTTON", 1}, {"BS_CHECKBOX", 2}, {"BS_AUTOCHECKBOX", 3},
        {"BS_RADIOBUTTON", 4}, {"BS_3STATE", 5}, {"BS_AUTO3STATE", 6}, {"BS_GROUPBOX", 7},
        {"BS_AUTORADIOBUTTON", 9}, {"BS_OWNERDRAW", 0xB}, {"BS_LEFTTEXT", 0x20}, {"BS_ICON", 0x40},
        {"BS_BITMAP", 0x80}, {"BS_LEFT", 0x100}, {"BS_RIGHT", 0x200}, {"BS_CENTER", 0x300}, {"BS_TOP", 0x400},
        {"BS_BOTTOM", 0x800}, {"BS_VCENTER", 0xC00}, {"BS_PUSHLIKE", 0x1000}, {"BS_MULTILINE", 0x2000},
        {"BS_NOTIFY", 0x4000}, {"BS_FLAT", 0x8000},
        {"SS_LEFT", 0}, {"SS_CENTER", 1}, {"SS_RIGHT", 2}, {"SS_ICON", 3}, {"SS_BLACKRECT", 4}, {"SS_GRAYRECT", 5},
        {"SS_WHITERECT", 6}, {"SS_BLACKFRAME", 7}, {"SS_GRAYFRAME", 8}, {"SS_WHITEFRAME", 9}, {"SS_SIMPLE", 0xB},
        {"SS_LEFTNOWORDWRAP", 0xC}, {"SS_OWNERDRAW", 0xD}, {"SS_BITMAP", 0xE}, {"SS_ETCHEDHORZ", 0x10},
        {"SS_ETCHEDVERT", 0x11}, {"SS_ETCHEDFRAME", 0x12}, {"SS_NOPREFIX", 0x80}, {"SS_NOTIFY", 0x100},
        {"SS_CENTERIMAGE", 0x200}, {"SS_SUNKEN", 0x1000}, {"SS_ENDELLIPSIS", 0x4000}, {"SS_PATHELLIPSIS", 0x8000},
        {"ES_LEFT", 0}, {"ES_CENTER", 1}, {"ES_RIGHT", 2}, {"ES_MULTILINE", 4}, {"ES_UPPERCASE", 8},
        {"ES_LOWERCASE", 0x10}, {"ES_PASSWORD", 0x20}, {"ES_AUTOVSCROLL", 0x40}, {"ES_AUTOHSCROLL", 0x80},
        {"ES_NOHIDESEL", 0x100}, {"ES_READONLY", 0x800}, {"ES_WANTRETURN", 0x1000}, {"ES_NUMBER", 0x2000},
        {"CBS_SIMPLE", 1}, {"CBS_DROPDOWN", 2}, {"CBS_DROPDOWNLIST", 3}, {"CBS_OWNERDRAWFIXED", 0x10},
        {"CBS_AUTOHSCROLL", 0x40}, {"CBS_SORT", 0x100}, {"CBS_HASSTRINGS", 0x200}, {"CBS_NOINTEGRALHEIGHT", 0x400},
        {"CBS_DISABLENOSCROLL", 0x800},
        {"LBS_NOTIFY", 1}, {"LBS_SORT", 2}, {"LBS_NOREDRAW", 4}, {"LBS_MULTIPLESEL", 8},
        {"LBS_OWNERDRAWFIXED", 0x10}, {"LBS_HASSTRINGS", 0x40}, {"LBS_USETABSTOPS", 0x80},
        {"LBS_NOINTEGRALHEIGHT", 0x100}, {"LBS_WANTKEYBOARDINPUT", 0x400}, {"LBS_EXTENDEDSEL", 0x800},
        {"LBS_DISABLENOSCROLL", 0x1000}, {"LBS_NOSEL", 0x4000},
        {"SBS_HORZ", 0}, {"SBS_VERT", 1},
        {"UDS_WRAP", 1}, {"UDS_SETBUDDYINT", 2}, {"UDS_ALIGNRIGHT", 4}, {"UDS_ALIGNLEFT", 8}, {"UDS_AUTOBUDDY", 0x10},
        {"UDS_ARROWKEYS", 0x20}, {"UDS_HORZ", 0x40}, {"UDS_NOTHOUSANDS", 0x80}, {"UDS_HOTTRACK", 0x100},
        {"TVS_HASBUTTONS", 1}, {"TVS_HASLINES", 2}, {"TVS_LINESATROOT", 4}, {"TVS_EDITLABELS", 8},
        {"TVS_DISABLEDRAGDROP", 0x10}, {"TVS_SHOWSELALWAYS", 0x20}, {"TVS_CHECKBOXES", 0x100},
        {"TVS_FULLROWSELECT", 0x1000},
        {"LVS_ICON", 0}, {"LVS_REPORT", 1}, {"LVS_SMALLICON", 2}, {"LVS_LIST", 3}, {"LVS_SINGLESEL", 4},
        {"LVS_SHOWSELALWAYS", 8}, {"LVS_SORTASCENDING", 0x10}, {"LVS_SORTDESCENDING", 0x20},
        {"LVS_SHAREIMAGELISTS", 0x40}, {"LVS_EDITLABELS", 0x200}, {"LVS_OWNERDATA", 0x1000},
        {"LVS_NOCOLUMNHEADER", 0x4000}, {"LVS_NOSORTHEADER", 0x8000},
        {"TCS_BUTTONS", 0x100}, {"TCS_MULTILINE", 0x200}, {"TCS_FIXEDWIDTH", 0x400}, {"TCS_FOCUSNEVER", 0x8000},
        {"PBS_SMOOTH", 1}, {"PBS_VERTICAL", 4},
        {"VK_BACK", 8}, {"VK_TAB", 9}, {"VK_RETURN", 0xD}, {"VK_ESCAPE", 0x1B}, {"VK_SPACE", 0x20},
        {"VK_PRIOR", 0x21}, {"VK_NEXT", 0x22}, {"VK_END", 0x23}, {"VK_HOME", 0x24}, {"VK_LEFT", 0x25},
        {"VK_UP", 0x26}, {"VK_RIGHT", 0x27}, {"VK_DOWN", 0x28}, {"VK_INSERT", 0x2D}, {"VK_DELETE", 0x2E},
        {"VK_F1", 0x70}, {"VK_F2", 0x71}, {"VK_F3", 0x72}, {"VK_F4", 0x73}, {"VK_F5", 0x74}, {"VK_F6", 0x75},
        {"VK_F7", 0x76}, {"VK_F8", 0x77}, {"VK_F9", 0x78}, {"VK_F10", 0x79}, {"VK_F11", 0x7A}, {"VK_F12", 0x7B},
    };
    // Copying into the map lets a later #define overwrite a predefined name.
    for (const auto& n : names) m_names[n.first] = n.second;
  }

  // Skips whitespace and both comment forms, counting newlines in m_line, then reads one token
  // into m_tok. An unterminated block comment runs to the end of the text.
  void Next() {
    const std::string& s = m_src;
    for (;;) {
      while (m_pos < s.size() && isspace(static_cast<unsigned char>(s[m_pos]))) {
        if (s[m_pos] == '\n') ++m_line;
        ++m_pos;
      }
      // m_pos never passes the end of the text, so compare does not throw here. Near the end it
      // compares fewer than two characters and simply fails to match.
      if (s.compare(m_pos, 2, "//") == 0) {
        while (m_pos < s.size() && s[m_pos] != '\n') ++m_pos;
        continue;
      }
      // Newlines inside a block comment are counted so that later tokens keep correct line
      // numbers.
      if (s.compare(m_pos, 2, "/*") == 0) {
        size_t e = s.find("*/", m_pos + 2);
        for (size_t i = m_pos; i < (e == std::string::npos ? s.size() : e); ++i)
          if (s[i] == '\n') ++m_line;
        m_pos = e == std::string::npos ? s.size() : e + 2;
        continue;
      }
      break;
    }
    m_tok = Tok();
    m_tok.line = m_line;
    if (m_pos >= s.size()) return;
    const char c = s[m_pos];
    // In strings, a doubled quote stands for one quote. A backslash takes the next character,
    // mapping n, t and r to control characters and keeping any other as is. A raw newline is an
    // error.
    if (c == '"') {
      std::string utf8;
      ++m_pos;
      for (;;) {
        if (m_pos >= s.size()) Fail("unterminated string");
        char d = s[m_pos++];
        if (d == '\n') Fail("line break inside a string");
        if (d == '"') {
          if (m_pos < s.size() && s[m_pos] == '"') {
            utf8.push_back('"');
            ++m_pos;
            continue;
          }
          break;
        }
        if (d == '\\' && m_pos < s.size()) {
          char e = s[m_pos++];
          utf8.push_back(e == 'n' ? '\n' : e == 't' ? '\t' : e == 'r' ? '\r' : e);
          continue;
        }
        utf8.push_back(d);
      }
      m_tok.kind = Tok::String;
      // The script text is read as UTF-8, and each string is stored converted to code page 1252.
      m_tok.text = winplat::Utf8ToCp1252(utf8);
      return;
    }
    // A '-' belongs to a number only when a digit follows directly. So "-1" is one Number token,
    // while "- 1" is a Punct followed by a Number.
    if (isdigit(static_cast<unsigned char>(c)) || (c == '-' && m_pos + 1 < s.size() && isdigit(static_cast<unsigned char>(s[m_pos + 1])))) {
      size_t start = m_pos;
      if (c == '-') ++m_pos;
      // Example: "0x1F" collects the prefix and hex digits, and stoll with base 0 gives 31.
      // "-0x10" gives -16.
      if (s.compare(m_pos, 2, "0x") == 0 || s.compare(m_pos, 2, "0X") == 0) {
        m_pos += 2;
        while (m_pos < s.size() && isxdigit(static_cast<unsigned char>(s[m_pos]))) ++m_pos;
      } else {
        while (m_pos < s.size() && isdigit(static_cast<unsigned char>(s[m_pos]))) ++m_pos;
      }
      // Suffixes such as L or U are skipped after the digits are taken, so they never reach stoll.
      std::string num = s.substr(start, m_pos - start);
      while (m_pos < s.size() && (s[m_pos] == 'L' || s[m_pos] == 'l' || s[m_pos] == 'U' || s[m_pos] == 'u')) ++m_pos;
      m_tok.kind = Tok::Number;
      // Base 0 also reads a leading 0 as octal, so "010" gives 8. A value too large for long long
      // makes stoll throw std::out_of_range, which ParseResourceScript turns into the error text.
      m_tok.value = std::stoll(num, nullptr, 0);
      m_tok.text = num;
      return;
    }
    // A leading '#' makes a directive such as #define a single Name token. A lone '#' becomes the
    // Name "#", which Statement rejects.
    if (isalpha(static_cast<unsigned char>(c)) || c == '_' || c == '#') {
      size_t start = m_pos++;
      while (m_pos < s.size() && (isalnum(static_cast<unsigned char>(s[m_pos])) || s[m_pos] == '_')) ++m_pos;
      m_tok.kind = Tok::Name;
      m_tok.text = s.substr(start, m_pos - start);
      return;
    }
    // Every other character is a one-character Punct, including braces, commas, '|', '+' and
    // parentheses.
    m_tok.kind = Tok::Punct;
    m_tok.text = std::string(1, c);
    ++m_pos;
  }

  // Matches keywords and punctuation by exact, case-sensitive text. String and Number tokens never
  // match.
  bool Is(const char* t) const { return (m_tok.kind == Tok::Name || m_tok.kind == Tok::Punct) && m_tok.text == t; }
  void Expect(const char* t) {
    if (!Is(t)) Fail(std::string("expected '") + t + "', found '" + m_tok.text + "'");
    Next();
  }
  // Commas between arguments are optional wherever Comma is used.
  void Comma() {
    if (Is(",")) Next();
  }
  // BEGIN and '{' are interchangeable here, as END and '}' are in AtEnd. The result is always
  // true, because the other path throws.
  bool Begin() {
    if (Is("BEGIN") || Is("{")) {
      Next();
      return true;
    }
    Fail("expected BEGIN");
  }
  // Only tests the token. Each block loop consumes the closing token itself with Next.
  bool AtEnd() { return Is("END") || Is("}"); }

  // Reads one operand: a literal, a known name, or a parenthesised expression, so "(A | B)" counts
  // as one operand.
  long long Value() {
    if (m_tok.kind == Tok::Number) {
      long long v = m_tok.value;
      Next();
      return v;
    }
    if (m_tok.kind == Tok::Name) {
      auto it = m_names.find(m_tok.text);
      if (it == m_names.end()) Fail("unknown name '" + m_tok.text + "'");
      Next();
      return it->second;
    }
    if (Is("(")) {
      Next();
      long long v = Expr();
      Expect(")");
      return v;
    }
    Fail("expected a number or a name, found '" + m_tok.text + "'");
  }
  // Operands are joined by '|' or '+', and both act as bitwise OR, so "1 + 1" gives 1. "NOT x"
  // clears x's bits from the value gathered so far and records them in removed. Example: "WS_CHILD
  // | NOT WS_VISIBLE | WS_BORDER" gives 0x40800000 with removed 0x10000000.
  long long Expr(long long* removed = nullptr) {
    long long v = 0;
    for (;;) {
      if (Is("NOT")) {
        Next();
        long long x = Value();
        v &= ~x;
        if (removed) *removed |= x;
      } else {
        v |= Value();
      }
      if (Is("|")) {
        Next();
        continue;
      }
      if (Is("+")) {
        Next();
        continue;
      }
      break;
    }
    return v;
  }
  // Fails unless the current token is a String. The returned text is already converted to code
  // page 1252.
  std::string Str() {
    if (m_tok.kind != Tok::String) Fail("expected a string, found '" + m_tok.text + "'");
    std::string t = m_tok.text;
    Next();
    return t;
  }

  // Handles one top-level statement: a directive, a string table, or a resource of the form
  // "id-or-name TYPE ...".
  void Statement(ui::ResourceSet& out) {
    if (Is("#")) Fail("unexpected '#'");
    // "#define NAME expr" stores the value in m_names. A repeated name overwrites the earlier
    // value.
    if (m_tok.kind == Tok::Name && m_tok.text == "#define") {
      Next();
      if (m_tok.kind != Tok::Name) Fail("#define needs a name");
      std::string name = m_tok.text;
      Next();
      m_names[name] = Expr();
      return;
    }
    // Consumes the directive and exactly one token after it. No included file is read.
    if (m_tok.kind == Tok::Name && (m_tok.text == "#include" || m_tok.text == "#pragma")) {
      Next();
      Next();
      return;
    }
    // Tokens between STRINGTABLE and its block, such as options, are skipped one by one.
    if (Is("STRINGTABLE")) {
      Next();
      while (!Is("BEGIN") && !Is("{")) Next();
      Begin();
      while (!AtEnd()) {
        long long id = Value();
        Comma();
        // Each entry is an id, an optional comma and a string. Braced-init order guarantees that
        // Value runs before Str.
        out.strings.push_back({static_cast<UINT>(id), Str()});
      }
      // Consumes the closing END of the string table.
      Next();
      return;
    }
    // A name not defined as an id names a custom resource.
    const Tok first = m_tok;
    std::string name;
    long long id = 0;
    // An identifier missing from m_names is kept as the resource name. Anything else, including a
    // defined name, is evaluated as the numeric id.
    if (m_tok.kind == Tok::Name && !m_names.count(m_tok.text)) {
      name = m_tok.text;
      Next();
    } else {
      id = Value();
    }
    // The line of the type token, passed to Custom for its error message.
    const int line = m_tok.line;
    // Built-in resource types need a numeric id. So an undefined name in front of one is reported
    // as an unknown name.
    const bool builtIn = Is("DIALOG") || Is("DIALOGEX") || Is("MENU") || Is("MENUEX") || Is("ACCELERATORS") ||
                         Is("TOOLBAR") || Is("BITMAP") || Is("ICON");
    if (builtIn && !name.empty()) {
      // Resetting m_tok makes Fail report the line of the name instead of the type keyword.
      m_tok = first;
      Fail("unknown name '" + name + "'");
    }
    if (Is("DIALOG") || Is("DIALOGEX")) {
      Next();
      Dialog(out, static_cast<int>(id));
    } else if (Is("MENU") || Is("MENUEX")) {
      Next();
      ui::MenuTemplate m;
      m.id = static_cast<int>(id);
      Begin();
      m.items = MenuItems();
      out.menus.push_back(m);
    } else if (Is("ACCELERATORS")) {
      Next();
      Accelerators(out, static_cast<int>(id));
    } else if (Is("TOOLBAR")) {
      Next();
      ui::ToolbarTemplate t;
      t.id = static_cast<int>(id);
      // TOOLBAR takes a button width and height, then a block of BUTTON ids and SEPARATOR entries.
      // A separator is stored as id 0.
      t.buttonWidth = static_cast<int>(Value());
      Comma();
      t.buttonHeight = static_cast<int>(Value());
      Begin();
      while (!AtEnd()) {
        if (Is("BUTTON")) {
          Next();
          t.buttons.push_back(static_cast<UINT>(Value()));
        } else if (Is("SEPARATOR")) {
          Next();
          t.buttons.push_back(0);
        } else {
          Fail("unknown toolbar entry '" + m_tok.text + "'");
        }
      }
      Next();
      out.toolbars.push_back(t);
    } else if (Is("BITMAP") || Is("ICON")) {
      // ICON and BITMAP share the image syntax and differ only in the icon flag.
      const bool icon = Is("ICON");
      Next();
      Image(out, static_cast<int>(id), icon);
    } else {
      // Any other token after the id or name is treated as a custom resource type.
      Custom(out, static_cast<int>(id), name, line);
    }
  }

  // NAME TYPE "file": the type is a number, a defined id or a text of its own.
  void Custom(ui::ResourceSet& out, int id, const std::string& name, int line) {
    // Builds a custom resource whose bytes come from the embedded file map. With a numeric id, the
    // stored name is empty.
    ui::CustomResource r;
    r.id = id;
    r.name = Upper(name);
    const Tok type = m_tok;
    // A number or a defined name gives typeId. An undefined name gives an upper-cased text type. A
    // String or Punct type sets neither and fails below.
    if (m_tok.kind == Tok::Number || (m_tok.kind == Tok::Name && m_names.count(m_tok.text))) {
      r.typeId = static_cast<int>(Value());
    } else if (m_tok.kind == Tok::Name) {
      r.type = Upper(m_tok.text);
      Next();
    }
    // The statement fails if the type is not followed by a file string, or if the type token is
    // punctuation or a string. The error shows the type token's text.
    if (m_tok.kind != Tok::String || type.kind == Tok::Punct || type.kind == Tok::String) {
      m_tok = type;
      m_tok.line = line;
      Fail("unknown resource type '" + type.text + "'");
    }
    // The file string, already in code page 1252, must match a key of the file map exactly. The
    // map's bytes are assigned into the resource.
    auto it = m_files.find(m_tok.text);
    if (it == m_files.end()) Fail("resource file '" + m_tok.text + "' is not embedded");
    r.bytes = it->second;
    Next();
    out.customs.push_back(std::move(r));
  }

  // Upper-cases byte by byte with toupper, so names and types compare case-insensitively once
  // stored.
  static std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    return s;
  }

  // Reads "DIALOG x, y, cx, cy", then option keywords in any order until the first other token,
  // then a block of controls.
  void Dialog(ui::ResourceSet& out, int id) {
    ui::DialogTemplate d;
    d.id = id;
    // Coordinates and sizes are narrowed to short.
    d.x = static_cast<short>(Value());
    Comma();
    d.y = static_cast<short>(Value());
    Comma();
    d.cx = static_cast<short>(Value());
    Comma();
    d.cy = static_cast<short>(Value());
    // The default style, kept only when no STYLE option appears.
    d.style = WS_POPUP | WS_BORDER | WS_SYSMENU;
    bool caption = false;
    for (;;) {
      if (Is("STYLE")) {
        Next();
        // STYLE replaces the default entirely. For example, "STYLE WS_CHILD" drops WS_POPUP,
        // WS_BORDER and WS_SYSMENU.
        d.style = static_cast<DWORD>(Expr());
      } else if (Is("EXSTYLE")) {
        Next();
        d.exStyle = static_cast<DWORD>(Expr());
      } else if (Is("CAPTION")) {
        Next();
        d.caption = Str();
        caption = true;
      } else if (Is("FONT")) {
        Next();
        d.fontSize = static_cast<int>(Value());
        Comma();
        d.fontFace = Str();
        // Any further FONT numbers after the face are read and discarded.
        while (Is(",")) {
          Next();
          Value();
        }
      } else if (Is("MENU")) {
        Next();
        d.menuId = static_cast<int>(Value());
      } else if (Is("LANGUAGE")) {
        // Both LANGUAGE values are read and discarded.
        Next();
        Value();
        Comma();
        Value();
      } else {
        break;
      }
    }
    // These bits are added after all options, so a caption adds WS_CAPTION even when STYLE omits
    // it, and DS_SETFONT is always set.
    if (caption) d.style |= WS_CAPTION;
    d.style |= DS_SETFONT;
    Begin();
    while (!AtEnd()) d.items.push_back(Control());
    Next();
    out.dialogs.push_back(d);
  }

  // Parses one dialog control in one of three forms: generic CONTROL, ICON, or a keyword from the
  // kinds table.
  ui::DialogItemTemplate Control() {
    // A table row holds the keyword, the window class, the default style, and whether a text
    // argument comes before the id.
    struct Kind {
      const char* word;
      const char* cls;
      DWORD style;
      bool hasText;
    };
    static const Kind kinds[] = {
        {"LTEXT", "Static", SS_LEFT | WS_GROUP, true},
        {"CTEXT", "Static", SS_CENTER | WS_GROUP, true},
        {"RTEXT", "Static", SS_RIGHT | WS_GROUP, true},
        {"PUSHBUTTON", "Button", BS_PUSHBUTTON | WS_TABSTOP, true},
        {"DEFPUSHBUTTON", "Button", BS_DEFPUSHBUTTON | WS_TABSTOP, true},
        {"CHECKBOX", "Button", BS_CHECKBOX | WS_TABSTOP, true},
        {"AUTOCHECKBOX", "Button", BS_AUTOCHECKBOX | WS_TABSTOP, true},
        {"STATE3", "Button", BS_3STATE | WS_TABSTOP, true},
        {"AUTO3STATE", "Button", BS_AUTO3STATE | WS_TABSTOP, true},
        {"RADIOBUTTON", "Button", BS_RADIOBUTTON, true},
        {"AUTORADIOBUTTON", "Button", BS_AUTORADIOBUTTON, true},
        {"GROUPBOX", "Button", BS_GROUPBOX, true},
        {"EDITTEXT", "Edit", ES_LEFT | WS_BORDER | WS_TABSTOP, false},
        {"COMBOBOX", "ComboBox", CBS_SIMPLE | WS_TABSTOP, false},
        {"LISTBOX", "ListBox", LBS_NOTIFY | WS_BORDER, false},
        {"SCROLLBAR", "ScrollBar", SBS_HORZ, false},
    };
    ui::DialogItemTemplate it;
    // Syntax is "CONTROL text, id, class, style, x, y, cx, cy [, exstyle]". WS_CHILD and
    // WS_VISIBLE are always added to the given style.
    if (Is("CONTROL")) {
      Next();
      // A numeric text argument is stored as its decimal digits, so 101 becomes "101".
      it.text = m_tok.kind == Tok::String ? Str() : std::to_string(Value());
      Comma();
      it.id = static_cast<int>(Value());
      Comma();
      it.className = Str();
      Comma();
      it.style = static_cast<DWORD>(Expr()) | WS_CHILD | WS_VISIBLE;
      Comma();
      Rect(it);
      if (Is(",")) {
        Next();
        it.exStyle = static_cast<DWORD>(Expr());
      }
      return it;
    }
    // Syntax is "ICON text-or-id, id, x, y", followed by any further values. Those values are
    // discarded, and the size is fixed at 21 by 21.
    if (Is("ICON")) {
      Next();
      it.text = m_tok.kind == Tok::String ? Str() : std::to_string(Value());
      Comma();
      it.id = static_cast<int>(Value());
      Comma();
      it.x = static_cast<short>(Value());
      Comma();
      it.y = static_cast<short>(Value());
      it.cx = it.cy = 21;
      while (Is(",")) {
        Next();
        Value();
      }
      it.className = "Static";
      it.style = SS_ICON | WS_CHILD | WS_VISIBLE;
      return it;
    }
    // Keyword controls take "[text,] id, x, y, cx, cy [, style [, exstyle]]". Only the first
    // argument depends on hasText.
    for (const Kind& k : kinds) {
      if (!Is(k.word)) continue;
      Next();
      if (k.hasText) {
        it.text = Str();
        Comma();
      }
      it.id = static_cast<int>(Value());
      Comma();
      Rect(it);
      long long removed = 0;
      DWORD style = k.style | WS_CHILD | WS_VISIBLE;
      if (Is(",")) {
        Next();
        // The given style is ORed onto the default, and NOT terms clear default bits. Example:
        // EDITTEXT with "ES_MULTILINE | NOT WS_BORDER" turns 0x50810000 into 0x50010004.
        long long s = Expr(&removed);
        // A combo box type given replaces the default one.
        if (std::string(k.cls) == "ComboBox" && (s & 3)) style &= ~static_cast<DWORD>(3);
        style = (style & ~static_cast<DWORD>(removed)) | static_cast<DWORD>(s);
      }
      if (Is(",")) {
        Next();
        it.exStyle = static_cast<DWORD>(Expr());
      }
      it.className = k.cls;
      it.style = style;
      return it;
    }
    // Reached only when no table keyword matched.
    Fail("unknown control keyword '" + m_tok.text + "'");
  }

  // Reads x, y, cx and cy with optional commas, each narrowed to short.
  void Rect(ui::DialogItemTemplate& it) {
    it.x = static_cast<short>(Value());
    Comma();
    it.y = static_cast<short>(Value());
    Comma();
    it.cx = static_cast<short>(Value());
    Comma();
    it.cy = static_cast<short>(Value());
  }

  // Reads option words after a menu item, with optional commas between them. CHECKED, GRAYED,
  // INACTIVE and MENUBREAK each OR in their MF flag.
  UINT MenuFlags() {
    UINT f = 0;
    while (Is(",") || Is("CHECKED") || Is("GRAYED") || Is("INACTIVE") || Is("MENUBREAK") || Is("HELP")) {
      if (Is(",")) {
        Next();
        continue;
      }
      if (Is("CHECKED")) f |= MF_CHECKED;
      if (Is("GRAYED")) f |= MF_GRAYED;
      if (Is("INACTIVE")) f |= MF_DISABLED;
      if (Is("MENUBREAK")) f |= MF_MENUBREAK;
      Next();
    }
    return f;
  }

  // Reads items up to END and consumes it. The caller must already have consumed BEGIN. POPUP
  // recurses, so nested blocks pair up.
  std::vector<ui::MenuTemplateItem> MenuItems() {
    std::vector<ui::MenuTemplateItem> items;
    while (!AtEnd()) {
      ui::MenuTemplateItem it;
      if (Is("MENUITEM")) {
        Next();
        if (Is("SEPARATOR")) {
          Next();
          // A separator carries no text and keeps the default id.
          it.flags = MF_SEPARATOR;
        } else {
          it.text = Str();
          Comma();
          it.id = static_cast<UINT>(Value());
          it.flags = MenuFlags();
        }
      } else if (Is("POPUP")) {
        Next();
        it.text = Str();
        // A POPUP has text and flags but no id. Its children come from the nested block.
        it.flags = MenuFlags() | MF_POPUP;
        Begin();
        it.children = MenuItems();
      } else {
        Fail("unknown menu entry '" + m_tok.text + "'");
      }
      items.push_back(it);
    }
    Next();
    return items;
  }

  // Each entry is "key, cmd" followed by flag words. The table goes into out once END is consumed.
  void Accelerators(ui::ResourceSet& out, int id) {
    ui::AccelTemplate t;
    t.id = id;
    Begin();
    while (!AtEnd()) {
      ACCEL a{};
      bool ctrlChar = false;
      // A string key is a character. "^x" gives a control character: "^c" becomes 'C' - 'A' + 1 =
      // 3.
      const bool letter = m_tok.kind == Tok::String;
      if (letter) {
        std::string k = Str();
        if (k.size() == 2 && k[0] == '^') {
          a.key = static_cast<WORD>(toupper(static_cast<unsigned char>(k[1])) - 'A' + 1);
          ctrlChar = true;
        } else if (k.size() == 1) {
          // A one-character string is stored as its byte value, so "a" gives 97.
          a.key = static_cast<unsigned char>(k[0]);
        } else {
          Fail("bad accelerator key \"" + k + "\"");
        }
      } else {
        // A numeric or named key, such as VK_F1, is stored as is.
        a.key = static_cast<WORD>(Value());
      }
      Comma();
      a.cmd = static_cast<WORD>(Value());
      // Flag words with optional commas. ASCII is accepted and sets no bit.
      while (Is(",") || Is("VIRTKEY") || Is("ASCII") || Is("CONTROL") || Is("SHIFT") || Is("ALT") || Is("NOINVERT")) {
        if (Is("VIRTKEY")) a.fVirt |= FVIRTKEY;
        if (Is("CONTROL")) a.fVirt |= FCONTROL;
        if (Is("SHIFT")) a.fVirt |= FSHIFT;
        if (Is("ALT")) a.fVirt |= FALT;
        if (Is("NOINVERT")) a.fVirt |= FNOINVERT;
        Next();
      }
      // A letter names its key; a number is the key code itself (VK_F1..VK_F12 lie where 'p'..'{' do).
      if (letter && (a.fVirt & FVIRTKEY) && a.key >= 'a' && a.key <= 'z') a.key = static_cast<WORD>(a.key - 'a' + 'A');
      (void)ctrlChar;
      t.entries.push_back(a);
    }
    Next();
    out.accelerators.push_back(t);
  }

  // Reads "width, height", then a block with an optional PALETTE line and one string per pixel
  // row. Each row character is a palette key.
  void Image(ui::ResourceSet& out, int id, bool icon) {
    ui::ImageTemplate img;
    img.id = id;
    img.icon = icon;
    img.width = static_cast<int>(Value());
    Comma();
    img.height = static_cast<int>(Value());
    // Width must be 1 to 4096 and height 1 to 256.
    if (img.width <= 0 || img.height <= 0 || img.width > 4096 || img.height > 256) Fail("bad image size");  // strips are wide
    Begin();
    std::map<char, COLORREF> palette;
    if (Is("PALETTE")) {
      Next();
      for (;;) {
        std::string e = Str();
        // An entry is one key character, '=', and either six hex digits or "none", which gives
        // CLR_NONE. Example: "r=FF0000" gives v = 0xFF0000, stored as RGB(0xFF, 0, 0).
        if (e.size() < 3 || e[1] != '=') Fail("bad palette entry \"" + e + "\"");
        COLORREF c = CLR_NONE;
        if (e.substr(2) != "none") {
          unsigned long v = std::stoul(e.substr(2), nullptr, 16);
          c = RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
        }
        // A repeated key character keeps the later colour.
        palette[e[0]] = c;
        if (!Is(",")) break;
        Next();
      }
    }
    while (!AtEnd()) {
      std::string row = Str();
      Comma();
      // Every row needs exactly width characters, and each must be a palette key.
      if (static_cast<int>(row.size()) != img.width) Fail("image row of the wrong width");
      for (char ch : row) {
        auto it = palette.find(ch);
        if (it == palette.end()) Fail(std::string("colour '") + ch + "' not in the palette");
        img.pixels.push_back(it->second);
      }
    }
    Next();
    // The pixel count must equal width times height, so a 4 by 2 image needs exactly two rows of
    // 4.
    if (static_cast<int>(img.pixels.size()) != img.width * img.height) Fail("image with the wrong number of rows");
    out.images.push_back(img);
  }

  // Held by reference. The caller's string must live until parsing ends.
  const std::string& m_src;
  const ui::ResourceFiles& m_files;
  // Index of the next unread character. It never passes the end of m_src.
  size_t m_pos = 0;
  // The line at m_pos, counted from 1.
  int m_line = 1;
  Tok m_tok;
  // Predefined constants plus #define values, used by Value and to tell resource names from ids.
  std::map<std::string, long long> m_names;
};

}  // namespace

namespace ui {

// Parses into a fresh set and moves it into out only on success, so out is untouched on failure.
// On failure, error receives the exception text, including those thrown by stoll and stoul. On
// success it is cleared.
bool ParseResourceScript(const std::string& text, ui::ResourceSet& out, std::string& error,
                         const ui::ResourceFiles& files) {
  try {
    ui::ResourceSet set;
    Parser p(text, files);
    p.Run(set);
    out = std::move(set);
    error.clear();
    return true;
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
}

}  // namespace ui
