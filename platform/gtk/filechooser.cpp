// The desktop's file chooser for GetOpenFileName and GetSaveFileName: the filters, the start folder and name,
// the default extension and the overwrite question of the OPENFILENAME; the chosen host path comes back as
// the Windows path the layer's programs use.
#include <cstring>

#include "platform/gtk/gtkdesk.h"
#include "platform/ui/commdlg.h"
#include "platform/win/codepage.h"
#include "platform/win/pathmap.h"

namespace gtkdesk {

namespace {

class NativeChooser : public ui::FileChooser {
 public:
  BOOL Run(LPOPENFILENAME ofn, bool save, DWORD* error) override {
    const std::string title = winplat::Cp1252ToUtf8(ofn->lpstrTitle ? ofn->lpstrTitle : save ? "Speichern unter" : "Öffnen");
    HWND top = GetAncestor(ofn->hwndOwner, GA_ROOT);
    Native* owner = top ? Desk().Find(top) : nullptr;
    GtkFileChooserNative* dlg =
        gtk_file_chooser_native_new(title.c_str(), owner ? GTK_WINDOW(owner->window) : nullptr,
                                    save ? GTK_FILE_CHOOSER_ACTION_SAVE : GTK_FILE_CHOOSER_ACTION_OPEN, nullptr, nullptr);
    GtkFileChooser* fc = GTK_FILE_CHOOSER(dlg);
    gtk_file_chooser_set_do_overwrite_confirmation(fc, (ofn->Flags & OFN_OVERWRITEPROMPT) != 0);
    std::vector<GtkFileFilter*> made;
    for (const auto& [text, patterns] : ui::FileFiltersOf(ofn->lpstrFilter)) {
      GtkFileFilter* gf = gtk_file_filter_new();
      gtk_file_filter_set_name(gf, winplat::Cp1252ToUtf8(text).c_str());
      for (const std::string& p : patterns) gtk_file_filter_add_pattern(gf, p == "*.*" ? "*" : CaseFree(p).c_str());
      gtk_file_chooser_add_filter(fc, gf);
      made.push_back(gf);
    }
    if (!made.empty()) {
      const size_t index = ofn->nFilterIndex >= 1 && ofn->nFilterIndex <= made.size() ? ofn->nFilterIndex - 1 : 0;
      gtk_file_chooser_set_filter(fc, made[index]);
    }
    // The start: a folder in lpstrFile, else lpstrInitialDir; the name lpstrFile gives.
    std::string file = ofn->lpstrFile ? std::string(ofn->lpstrFile, strnlen(ofn->lpstrFile, ofn->nMaxFile)) : "";
    std::string folder = ofn->lpstrInitialDir ? ofn->lpstrInitialDir : "";
    const size_t cut = file.find_last_of("\\/");
    if (cut != std::string::npos) {
      folder = file.substr(0, cut + 1);
      file = file.substr(cut + 1);
    }
    if (!folder.empty()) {
      const std::string host = winplat::ToHostPath(winplat::FullWindowsPath(folder.c_str()).c_str());
      if (!host.empty()) gtk_file_chooser_set_current_folder(fc, host.c_str());
    }
    if (save && !file.empty() && file.find_first_of("*?") == std::string::npos)
      gtk_file_chooser_set_current_name(fc, winplat::Cp1252ToUtf8(file).c_str());
    // Shown modal; the layer's loop runs meanwhile (its timers, its paints) until the user answers.
    gint answer = GTK_RESPONSE_NONE;
    g_signal_connect(dlg, "response", G_CALLBACK(+[](GtkNativeDialog*, gint r, gpointer out) { *static_cast<gint*>(out) = r; }),
                     &answer);
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dlg), TRUE);
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(dlg));
    if (!Desk().RunUntil([&answer] { return answer != GTK_RESPONSE_NONE; })) gtk_native_dialog_hide(GTK_NATIVE_DIALOG(dlg));
    BOOL ok = FALSE;
    *error = 0;
    if (answer == GTK_RESPONSE_ACCEPT) {
      if (gchar* chosen = gtk_file_chooser_get_filename(fc)) {
        std::string host = chosen;
        g_free(chosen);
        const std::string defExt = ui::DefaultExtensionOf(ofn->lpstrDefExt);
        const size_t slash = host.find_last_of('/'), dot = host.find_last_of('.');
        if (save && !defExt.empty() && (dot == std::string::npos || dot < slash)) host += "." + defExt;
        ok = ui::WriteChosenFileName(ofn, winplat::ToWindowsPath(host), error) ? TRUE : FALSE;
        if (GtkFileFilter* cur = gtk_file_chooser_get_filter(fc))
          for (size_t i = 0; i < made.size(); ++i)
            if (made[i] == cur) ofn->nFilterIndex = static_cast<DWORD>(i + 1);
      }
    }
    g_object_unref(dlg);
    return ok;
  }

 private:
  // "*.qxx" matching also "*.QXX": each letter as a class of both cases.
  static std::string CaseFree(const std::string& pattern) {
    std::string out;
    for (char c : pattern) {
      const char lo = static_cast<char>(g_ascii_tolower(c)), up = static_cast<char>(g_ascii_toupper(c));
      if (lo != up) out += std::string("[") + lo + up + "]";
      else out += c;
    }
    return winplat::Cp1252ToUtf8(out);
  }
};

}  // namespace

void InstallFileChooser() {
  static NativeChooser chooser;
  ui::SetFileChooser(&chooser);
}

}  // namespace gtkdesk
