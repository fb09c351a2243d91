// Cairo, loaded when a library that draws (the window layer, the graph controls) first draws or measures: a
// process that draws nothing (the host program calculating positions) does not load the cairo library and the
// libraries it brings. The cairo functions those libraries call are defined here, hidden inside each library
// that links this one, each resolving the library's own on its first call. A function they start to call must
// be added to the list (cairo is not linked, so a missing one shows as an undefined symbol of the library).
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

#pragma GCC visibility push(hidden)
#include <cairo-pdf.h>
#include <cairo.h>
#pragma GCC visibility pop

namespace {

// dlopen looks this name up on the dynamic loader's search path; the trailing 2 is the major
// version, so any installed cairo of that major version is taken.
constexpr const char* kCairoLibrary = "libcairo.so.2";

// The function of the cairo library; a library or function that is not there ends the process with a message
// (cairo is a requirement of the installation, like the libraries a program is linked with).
void* CairoFunction(const char* name) {
  // A function-local static, so the lambda runs on the first call only and concurrent first calls
  // wait for it. CairoFunction is hidden, so each library linking this file has its own handle,
  // and dlopen returns the already loaded library to each one with its reference count raised. The
  // handle is never closed, which keeps every cached function pointer valid for the rest of the
  // process.
  static void* const library = [] {
    // RTLD_NOW binds all of cairo's own undefined symbols at load, so a library that is present
    // but incomplete fails here rather than in the middle of drawing. RTLD_LOCAL keeps cairo's
    // symbols out of the global scope, so libraries loaded later do not resolve against it.
    void* handle = dlopen(kCairoLibrary, RTLD_NOW | RTLD_LOCAL);
    // A missing library and one whose own dependencies cannot be found both end here.
    if (!handle) {
      // dlerror describes the failure of the dlopen call just made.
      std::fprintf(stderr, "cannot load %s: %s\n", kCairoLibrary, dlerror());
      // Aborting instead of returning null matters because every wrapper calls the returned
      // pointer without a check.
      std::abort();
    }
    return handle;
  }();
  // A lookup through the handle searches cairo and the libraries it depends on. It runs once per
  // wrapper per library, since each wrapper caches its result.
  void* function = dlsym(library, name);
  // A null result means the loaded cairo has no symbol of that name.
  if (!function) {
    std::fprintf(stderr, "%s has no %s\n", kCairoLibrary, name);
    std::abort();
  }
  // Each wrapper converts this void pointer to its own function pointer type, a conversion POSIX
  // requires to work for dlsym results.
  return function;
}

}  // namespace

// ret name params: forwards to the library's function of that name.
#define QUVO_CAIRO(ret, name, params, args)                                                  \
  ret name params {                                                                          \
    static const auto real = reinterpret_cast<ret(*) params>(CairoFunction(#name));         \
    return real args;                                                                        \
  }

extern "C" {
// Each use defines an extern "C" function with cairo's own name. cairo.h declared it inside the
// hidden visibility push, so the definition is hidden too: callers in this library bind to it, but
// it is not exported to the process. The first call of any wrapper opens the library, and its
// static pointer is resolved once. params must match cairo.h, which the compiler enforces because
// two extern "C" functions of one name cannot differ in parameters. args must name those
// parameters in the same order, which the compiler does not check when two of them share a type.
QUVO_CAIRO(void, cairo_arc, (cairo_t* cr, double xc, double yc, double radius, double angle1, double angle2),
           (cr, xc, yc, radius, angle1, angle2))
QUVO_CAIRO(void, cairo_arc_negative, (cairo_t* cr, double xc, double yc, double radius, double angle1, double angle2),
           (cr, xc, yc, radius, angle1, angle2))
QUVO_CAIRO(void, cairo_clip, (cairo_t* cr), (cr))
QUVO_CAIRO(void, cairo_close_path, (cairo_t* cr), (cr))
QUVO_CAIRO(cairo_t*, cairo_create, (cairo_surface_t* target), (target))
QUVO_CAIRO(void, cairo_destroy, (cairo_t* cr), (cr))
QUVO_CAIRO(void, cairo_fill, (cairo_t* cr), (cr))
QUVO_CAIRO(void, cairo_font_face_destroy, (cairo_font_face_t* font_face), (font_face))
QUVO_CAIRO(cairo_font_options_t*, cairo_font_options_create, (void), ())
QUVO_CAIRO(void, cairo_font_options_set_antialias, (cairo_font_options_t* options, cairo_antialias_t antialias),
           (options, antialias))
QUVO_CAIRO(void, cairo_font_options_set_hint_metrics, (cairo_font_options_t* options,
           cairo_hint_metrics_t hint_metrics),
           (options, hint_metrics))
QUVO_CAIRO(void, cairo_font_options_set_hint_style, (cairo_font_options_t* options, cairo_hint_style_t hint_style),
           (options, hint_style))
QUVO_CAIRO(cairo_pattern_t*, cairo_get_source, (cairo_t* cr), (cr))
QUVO_CAIRO(cairo_surface_t*, cairo_get_target, (cairo_t* cr), (cr))
QUVO_CAIRO(cairo_surface_t*, cairo_image_surface_create, (cairo_format_t format, int width, int height),
           (format, width, height))
QUVO_CAIRO(cairo_surface_t*, cairo_image_surface_create_from_png_stream, (cairo_read_func_t read_func, void* closure),
           (read_func, closure))
QUVO_CAIRO(unsigned char*, cairo_image_surface_get_data, (cairo_surface_t* surface), (surface))
QUVO_CAIRO(int, cairo_image_surface_get_height, (cairo_surface_t* surface), (surface))
QUVO_CAIRO(int, cairo_image_surface_get_stride, (cairo_surface_t* surface), (surface))
QUVO_CAIRO(int, cairo_image_surface_get_width, (cairo_surface_t* surface), (surface))
QUVO_CAIRO(void, cairo_line_to, (cairo_t* cr, double x, double y), (cr, x, y))
QUVO_CAIRO(void, cairo_matrix_init_identity, (cairo_matrix_t* matrix), (matrix))
QUVO_CAIRO(void, cairo_matrix_init_scale, (cairo_matrix_t* matrix, double sx, double sy), (matrix, sx, sy))
QUVO_CAIRO(void, cairo_move_to, (cairo_t* cr, double x, double y), (cr, x, y))
QUVO_CAIRO(void, cairo_new_sub_path, (cairo_t* cr), (cr))
QUVO_CAIRO(void, cairo_paint, (cairo_t* cr), (cr))
QUVO_CAIRO(cairo_surface_t*, cairo_pdf_surface_create, (const char* filename, double width_in_points,
           double height_in_points),
           (filename, width_in_points, height_in_points))
QUVO_CAIRO(void, cairo_pattern_set_extend, (cairo_pattern_t* pattern, cairo_extend_t extend), (pattern, extend))
QUVO_CAIRO(void, cairo_rectangle, (cairo_t* cr, double x, double y, double width, double height),
           (cr, x, y, width, height))
QUVO_CAIRO(void, cairo_restore, (cairo_t* cr), (cr))
QUVO_CAIRO(void, cairo_save, (cairo_t* cr), (cr))
QUVO_CAIRO(void, cairo_scale, (cairo_t* cr, double sx, double sy), (cr, sx, sy))
QUVO_CAIRO(cairo_scaled_font_t*, cairo_scaled_font_create, (cairo_font_face_t* font_face,
           const cairo_matrix_t* font_matrix, const cairo_matrix_t* ctm, const cairo_font_options_t* options),
           (font_face, font_matrix, ctm, options))
QUVO_CAIRO(void, cairo_scaled_font_extents, (cairo_scaled_font_t* scaled_font, cairo_font_extents_t* extents),
           (scaled_font, extents))
QUVO_CAIRO(void, cairo_scaled_font_text_extents, (cairo_scaled_font_t* scaled_font, const char* utf8,
           cairo_text_extents_t* extents),
           (scaled_font, utf8, extents))
QUVO_CAIRO(void, cairo_set_antialias, (cairo_t* cr, cairo_antialias_t antialias), (cr, antialias))
QUVO_CAIRO(void, cairo_set_dash, (cairo_t* cr, const double* dashes, int num_dashes, double offset),
           (cr, dashes, num_dashes, offset))
QUVO_CAIRO(void, cairo_set_line_width, (cairo_t* cr, double width), (cr, width))
QUVO_CAIRO(void, cairo_set_operator, (cairo_t* cr, cairo_operator_t op), (cr, op))
QUVO_CAIRO(void, cairo_set_scaled_font, (cairo_t* cr, const cairo_scaled_font_t* scaled_font), (cr, scaled_font))
QUVO_CAIRO(void, cairo_set_source_rgb, (cairo_t* cr, double red, double green, double blue), (cr, red, green, blue))
QUVO_CAIRO(void, cairo_set_source_surface, (cairo_t* cr, cairo_surface_t* surface, double x, double y),
           (cr, surface, x, y))
QUVO_CAIRO(void, cairo_show_page, (cairo_t* cr), (cr))
QUVO_CAIRO(void, cairo_show_text, (cairo_t* cr, const char* utf8), (cr, utf8))
QUVO_CAIRO(void, cairo_stroke, (cairo_t* cr), (cr))
QUVO_CAIRO(void, cairo_surface_destroy, (cairo_surface_t* surface), (surface))
QUVO_CAIRO(void, cairo_surface_finish, (cairo_surface_t* surface), (surface))
QUVO_CAIRO(void, cairo_surface_flush, (cairo_surface_t* surface), (surface))
QUVO_CAIRO(void, cairo_surface_mark_dirty, (cairo_surface_t* surface), (surface))
QUVO_CAIRO(cairo_surface_t*, cairo_surface_reference, (cairo_surface_t* surface), (surface))
QUVO_CAIRO(void, cairo_surface_set_device_scale, (cairo_surface_t* surface, double x_scale, double y_scale),
           (surface, x_scale, y_scale))
QUVO_CAIRO(cairo_status_t, cairo_surface_status, (cairo_surface_t* surface), (surface))
QUVO_CAIRO(cairo_status_t, cairo_surface_write_to_png, (cairo_surface_t* surface, const char* filename),
           (surface, filename))
QUVO_CAIRO(cairo_font_face_t*, cairo_toy_font_face_create, (const char* family, cairo_font_slant_t slant,
           cairo_font_weight_t weight),
           (family, slant, weight))
QUVO_CAIRO(void, cairo_translate, (cairo_t* cr, double tx, double ty), (cr, tx, ty))
QUVO_CAIRO(void, cairo_append_path, (cairo_t* cr, const cairo_path_t* path), (cr, path))
QUVO_CAIRO(void, cairo_clip_extents, (cairo_t* cr, double* x1, double* y1, double* x2, double* y2),
           (cr, x1, y1, x2, y2))
QUVO_CAIRO(void, cairo_clip_preserve, (cairo_t* cr), (cr))
QUVO_CAIRO(cairo_path_t*, cairo_copy_path, (cairo_t* cr), (cr))
QUVO_CAIRO(void, cairo_fill_preserve, (cairo_t* cr), (cr))
QUVO_CAIRO(void, cairo_font_extents, (cairo_t* cr, cairo_font_extents_t* extents), (cr, extents))
QUVO_CAIRO(void, cairo_new_path, (cairo_t* cr), (cr))
QUVO_CAIRO(void, cairo_path_destroy, (cairo_path_t* path), (path))
QUVO_CAIRO(cairo_surface_t*, cairo_pdf_surface_create_for_stream, (cairo_write_func_t write_func, void* closure,
           double width_in_points, double height_in_points),
           (write_func, closure, width_in_points, height_in_points))
QUVO_CAIRO(void, cairo_rotate, (cairo_t* cr, double angle), (cr, angle))
QUVO_CAIRO(void, cairo_select_font_face, (cairo_t* cr, const char* family, cairo_font_slant_t slant,
           cairo_font_weight_t weight),
           (cr, family, slant, weight))
QUVO_CAIRO(void, cairo_set_font_size, (cairo_t* cr, double size), (cr, size))
QUVO_CAIRO(void, cairo_set_line_cap, (cairo_t* cr, cairo_line_cap_t line_cap), (cr, line_cap))
QUVO_CAIRO(void, cairo_set_line_join, (cairo_t* cr, cairo_line_join_t line_join), (cr, line_join))
QUVO_CAIRO(void, cairo_stroke_preserve, (cairo_t* cr), (cr))
QUVO_CAIRO(cairo_status_t, cairo_surface_write_to_png_stream, (cairo_surface_t* surface, cairo_write_func_t
           write_func, void* closure),
           (surface, write_func, closure))
QUVO_CAIRO(void, cairo_text_extents, (cairo_t* cr, const char* utf8, cairo_text_extents_t* extents),
           (cr, utf8, extents))
QUVO_CAIRO(void, cairo_text_path, (cairo_t* cr, const char* utf8), (cr, utf8))
}  // extern "C"
