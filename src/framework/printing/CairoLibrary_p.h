#pragma once
// cairo, loaded on first use. Only printing draws through cairo, so a program that renders
// charts to bitmaps and picture files never maps it, nor pixman and the X client libraries it
// pulls in (a millisecond and a hundred page faults at every start). The types and constants
// come from cairo's headers; the functions are looked up by name in its shared library, whose
// interface has been stable since 1.0. Whatever else comes to draw through cairo adds its
// functions here.
#include <cairo-pdf.h>
#include <cairo.h>

namespace vrx::cairolib {

struct TCairoFunctions {
  decltype(&::cairo_create) create;
  decltype(&::cairo_destroy) destroy;
  decltype(&::cairo_save) save;
  decltype(&::cairo_restore) restore;
  decltype(&::cairo_translate) translate;
  decltype(&::cairo_scale) scale;
  decltype(&::cairo_rectangle) rectangle;
  decltype(&::cairo_clip) clip;
  decltype(&::cairo_fill) fill;
  decltype(&::cairo_paint) paint;
  decltype(&::cairo_show_page) show_page;
  decltype(&::cairo_set_source_rgb) set_source_rgb;
  decltype(&::cairo_set_source_surface) set_source_surface;
  decltype(&::cairo_get_source) get_source;
  decltype(&::cairo_pattern_set_filter) pattern_set_filter;
  decltype(&::cairo_status_to_string) status_to_string;
  decltype(&::cairo_image_surface_create) image_surface_create;
  decltype(&::cairo_image_surface_get_data) image_surface_get_data;
  decltype(&::cairo_image_surface_get_stride) image_surface_get_stride;
  decltype(&::cairo_surface_status) surface_status;
  decltype(&::cairo_surface_flush) surface_flush;
  decltype(&::cairo_surface_mark_dirty) surface_mark_dirty;
  decltype(&::cairo_surface_finish) surface_finish;
  decltype(&::cairo_surface_destroy) surface_destroy;
  decltype(&::cairo_pdf_surface_create_for_stream) pdf_surface_create_for_stream;
  decltype(&::cairo_pdf_surface_set_metadata) pdf_surface_set_metadata;
};

// cairo's functions, the library loaded at the first call (from any thread; it stays loaded).
// EInvalidOperation, naming the library and why, when it cannot be loaded or lacks a function.
const TCairoFunctions& Cairo();

}  // namespace vrx::cairolib
