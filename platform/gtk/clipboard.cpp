// The clipboard shared with other programs: the layer's text (its Unicode text, else its code page 1252 text;
// CR LF lines) goes out as UTF-8 text and its RTF as "text/rtf" and "text/richtext"; another program's text and
// RTF come in the same way, the text also as Unicode text (CF_UNICODETEXT, for the characters code page 1252
// lacks), once per change of the desktop's clipboard.
#include <cstring>

#include "platform/gtk/gtkdesk.h"
#include "platform/win/codepage.h"

namespace gtkdesk {

namespace {

constexpr const char* kRtfTargets[] = {"text/rtf", "text/richtext", "application/rtf"};
enum : guint { kTextInfo = 1, kRtfInfo = 2 };

struct Offer {
  std::string utf8;  // LF lines
  std::string rtf;
};

struct ClipState {
  bool owned = false;  // the desktop's clipboard holds what the layer offered
  bool stale = true;   // another program changed it since it was last read
  bool pulling = false;
};

ClipState& State() {
  static ClipState s;
  return s;
}

GtkClipboard* Board() { return gtk_clipboard_get(GDK_SELECTION_CLIPBOARD); }

UINT RtfFormat() { return RegisterClipboardFormat("Rich Text Format"); }

// A block's bytes up to its first NUL.
std::string UpToNul(const std::string& bytes) { return bytes.substr(0, bytes.find('\0')); }

std::string WithoutCr(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i)
    if (!(s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n')) out += s[i];
  return out;
}

std::string WithCrLf(const std::string& s) {
  std::string out;
  out.reserve(s.size() + s.size() / 16);
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\n' && (i == 0 || s[i - 1] != '\r')) out += '\r';
    out += s[i];
  }
  return out;
}

// UTF-16 units (CF_UNICODETEXT) up to the first zero unit as UTF-8; a lone surrogate becomes U+FFFD.
std::string Utf8OfUnits(const std::string& bytes) {
  std::u16string units(bytes.size() / sizeof(char16_t), u'\0');
  std::memcpy(units.data(), bytes.data(), units.size() * sizeof(char16_t));
  std::string out;
  for (size_t i = 0; i < units.size() && units[i]; ++i) {
    uint32_t cp = units[i];
    if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (units[i + 1] - 0xDC00u);
      ++i;
    } else if (cp >= 0xD800 && cp < 0xE000) {
      cp = 0xFFFD;
    }
    winplat::AppendUtf8(out, cp);
  }
  return out;
}

// UTF-8 text as the bytes of UTF-16 units ending in a zero unit (CF_UNICODETEXT).
std::string Utf16Of(const std::string& utf8) {
  std::u16string units;
  units.reserve(utf8.size() + 1);
  for (size_t at = 0; at < utf8.size();) {
    uint32_t cp = 0;
    const size_t len = winplat::DecodeUtf8(utf8, at, cp);
    if (len == 0) break;  // GTK's text is UTF-8
    at += len;
    winplat::AppendUtf16(units, cp);
  }
  units += u'\0';
  return std::string(reinterpret_cast<const char*>(units.data()), units.size() * sizeof(char16_t));
}

void Provide(GtkClipboard*, GtkSelectionData* sel, guint info, gpointer data) {
  const Offer* o = static_cast<const Offer*>(data);
  if (info == kRtfInfo)
    gtk_selection_data_set(sel, gtk_selection_data_get_target(sel), 8, reinterpret_cast<const guchar*>(o->rtf.data()),
                           static_cast<gint>(o->rtf.size()));
  else
    gtk_selection_data_set_text(sel, o->utf8.data(), static_cast<gint>(o->utf8.size()));
}

void Release(GtkClipboard*, gpointer data) {
  delete static_cast<Offer*>(data);
  State().owned = false;
}

void OwnerChanged(GtkClipboard*, GdkEvent*, gpointer) { State().stale = true; }

}  // namespace

void GtkDesktop::ClipboardPush(const std::map<UINT, std::string>& formats) {
  auto o = std::make_unique<Offer>();
  GtkTargetList* list = gtk_target_list_new(nullptr, 0);
  if (auto it = formats.find(RtfFormat()); it != formats.end()) {
    o->rtf = UpToNul(it->second);
    for (const char* t : kRtfTargets) gtk_target_list_add(list, gdk_atom_intern_static_string(t), 0, kRtfInfo);
  }
  // The Unicode text when there is one (it keeps the Greek letters of the symbol font), else the 8-bit text.
  if (auto it = formats.find(CF_UNICODETEXT); it != formats.end()) {
    o->utf8 = WithoutCr(Utf8OfUnits(it->second));
    gtk_target_list_add_text_targets(list, kTextInfo);
  } else if (auto text = formats.find(CF_TEXT); text != formats.end()) {
    o->utf8 = winplat::Cp1252ToUtf8(WithoutCr(UpToNul(text->second)));
    gtk_target_list_add_text_targets(list, kTextInfo);
  }
  gint n = 0;
  GtkTargetEntry* targets = gtk_target_table_new_from_list(list, &n);
  gtk_target_list_unref(list);
  if (n == 0) {
    gtk_clipboard_clear(Board());
  } else if (gtk_clipboard_set_with_data(Board(), targets, static_cast<guint>(n), Provide, Release, o.get())) {
    o.release();
    State().owned = true;
    gtk_clipboard_set_can_store(Board(), nullptr, 0);
  }
  gtk_target_table_free(targets, n);
}

void GtkDesktop::ClipboardPull() {
  ClipState& s = State();
  static bool watching = false;
  if (!watching) {
    watching = true;
    g_signal_connect(Board(), "owner-change", G_CALLBACK(OwnerChanged), nullptr);
  }
  if (s.owned || !s.stale || s.pulling) return;
  s.pulling = true;
  s.stale = false;
  std::map<UINT, std::string> formats;
  GdkAtom* targets = nullptr;
  gint count = 0;
  if (!gtk_clipboard_wait_for_targets(Board(), &targets, &count)) count = 0;
  auto offered = [&](const char* t) {
    for (gint i = 0; i < count; ++i)
      if (targets[i] == gdk_atom_intern_static_string(t)) return true;
    return false;
  };
  for (const char* t : kRtfTargets) {
    if (!offered(t)) continue;
    GtkSelectionData* sel = gtk_clipboard_wait_for_contents(Board(), gdk_atom_intern_static_string(t));
    if (!sel) continue;
    const gint len = gtk_selection_data_get_length(sel);
    if (len > 0) formats[RtfFormat()] = std::string(reinterpret_cast<const char*>(gtk_selection_data_get_data(sel)),
                                                    static_cast<size_t>(len)) + '\0';
    gtk_selection_data_free(sel);
    if (len > 0) break;
  }
  g_free(targets);
  if (gchar* text = gtk_clipboard_wait_for_text(Board())) {
    formats[CF_TEXT] = WithCrLf(winplat::Utf8ToCp1252(text)) + '\0';
    formats[CF_UNICODETEXT] = Utf16Of(WithCrLf(text));
    g_free(text);
  }
  // Owned meanwhile (the layer copied while waiting): the layer's own contents stand.
  if (!s.owned) ui::SetClipboardContents(formats);
  s.pulling = false;
}

}  // namespace gtkdesk
