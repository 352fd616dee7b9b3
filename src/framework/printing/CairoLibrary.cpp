/*
 * Resolves cairo's functions at run time and hands out one filled table of pointers. The first
 * call to Cairo() builds a static object whose constructor opens the library and looks the names
 * up, keeping a failure as text instead of throwing it. Cairo() tests that text at every call, so
 * a failed load gives the same exception each time and is not tried again.
 */
#include "framework/printing/CairoLibrary_p.h"

#include <dlfcn.h>

#include <string>
#include <type_traits>

#include "framework/core/Exceptions.h"

namespace vrx::cairolib {

namespace {

// The shared library's name with its interface version: what the linker would have recorded.
constexpr const char* kLibrary = "libcairo.so.2";

// Loads the library and looks every function up, or says why it could not.
struct TLoaded {
  TCairoFunctions functions{};
  // Stays empty when every lookup succeeded, which is the condition for handing out the table.
  std::string error;

  TLoaded() {
    // RTLD_NOW makes unresolved symbols fail here rather than at a later drawing call. The handle
    // is not closed, so the pointers stay valid.
    void* handle = ::dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
      const char* why = ::dlerror();
      error = std::string("Printing needs the cairo library (") + kLibrary + "), which cannot be loaded: " +
              (why != nullptr ? why : "unknown reason");
      return;
    }
    // Each member is looked up under cairo's name for it.
    auto find = [&](auto& member, const char* name) {
      // After one failure the remaining lookups are skipped, so the message names the first
      // function that is missing.
      if (!error.empty()) return;
      void* symbol = ::dlsym(handle, name);
      if (symbol == nullptr) {
        error = std::string("Printing needs the cairo library (") + kLibrary + "), which lacks " + name;
        return;
      }
      // The type comes from the member and the address from the string, so the compiler cannot
      // notice a mismatched pair.
      member = reinterpret_cast<std::remove_reference_t<decltype(member)>>(symbol);
    };
    TCairoFunctions& f = functions;
    find(f.create, "cairo_create");
    find(f.destroy, "cairo_destroy");
    find(f.save, "cairo_save");
    find(f.restore, "cairo_restore");
    find(f.translate, "cairo_translate");
    find(f.scale, "cairo_scale");
    find(f.rectangle, "cairo_rectangle");
    find(f.clip, "cairo_clip");
    find(f.fill, "cairo_fill");
    find(f.paint, "cairo_paint");
    find(f.show_page, "cairo_show_page");
    find(f.set_source_rgb, "cairo_set_source_rgb");
    find(f.set_source_surface, "cairo_set_source_surface");
    find(f.get_source, "cairo_get_source");
    find(f.pattern_set_filter, "cairo_pattern_set_filter");
    find(f.status_to_string, "cairo_status_to_string");
    find(f.image_surface_create, "cairo_image_surface_create");
    find(f.image_surface_get_data, "cairo_image_surface_get_data");
    find(f.image_surface_get_stride, "cairo_image_surface_get_stride");
    find(f.surface_status, "cairo_surface_status");
    find(f.surface_flush, "cairo_surface_flush");
    find(f.surface_mark_dirty, "cairo_surface_mark_dirty");
    find(f.surface_finish, "cairo_surface_finish");
    find(f.surface_destroy, "cairo_surface_destroy");
    find(f.pdf_surface_create_for_stream, "cairo_pdf_surface_create_for_stream");
    find(f.pdf_surface_set_metadata, "cairo_pdf_surface_set_metadata");
  }
};

}  // namespace

const TCairoFunctions& Cairo() {
  // The language runs this initialisation once, even when several threads arrive together.
  static const TLoaded loaded;
  if (!loaded.error.empty()) throw EInvalidOperation(loaded.error);
  return loaded.functions;
}

}  // namespace vrx::cairolib
