#pragma once
// The built-in gallery: named chart scenes (data, chart type, settings by property path), each
// rendered to a picture by `vrxchart demo` and shown with its commands in docs/gallery.md
// (GalleryDoc.h). Tests can render the same list.
#include <ostream>
#include <string>
#include <vector>

#include "ChartInput.h"

namespace vrx::cli {

struct GalleryScene {
  std::string name;                   // file name without extension
  std::string title;                  // the chart's title
  std::string type;                   // a name of ChartTypeNames()
  std::string csv;                    // the data, as a CSV file would hold it
  std::vector<std::string> settings;  // PATH=VALUE, as for --set
  int width = 800;
  int height = 600;
  // Drawn as `vrxchart render` draws a CSV table, with what it turns on to make the chart read
  // well (MakeReadable); otherwise with the library's defaults, as `render --plain`.
  bool readable = false;
};

const std::vector<GalleryScene>& GalleryScenes();
// The scene's chart, as `vrxchart render` makes it from the scene's table with its type, title
// and settings; NotBuiltError when its chart type is not part of this build.
ChartDocument BuildScene(const GalleryScene& scene);

// Writes every scene whose chart type is built as DIR/NAME.png, then one state document and one
// form file of the first scene, each atomically; prints one line per file on `out` and one per
// skipped scene on `err`. Creates DIR when needed. Returns the number of files written.
int RenderGallery(const std::string& dir, std::ostream& out, std::ostream& err);

}  // namespace vrx::cli
