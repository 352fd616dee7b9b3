#pragma once
// The gallery's page in the documentation: docs/gallery.md shows every gallery scene's golden
// picture beside the vrxchart commands that draw it, and docs/gallery/NAME.csv holds each
// scene's table for those commands. Both are made from the scene list alone, so any scene
// added to it appears there once the page is written again.
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "Gallery.h"

namespace vrx::cli {

// What writes the page again, run from the project folder.
inline constexpr const char* kGalleryDocCommand = "build/tools/vrxchart/vrxchart gallery-doc docs";

// The arguments of the `vrxchart render` run (without the program's name) that draws the
// scene's picture from its table written as `csvFile` into `pictureFile`: the type, the size,
// the title, --plain unless the scene is drawn readable, and every setting as --set.
std::vector<std::string> SceneRenderArguments(const GalleryScene& scene, const std::string& csvFile,
                                              const std::string& pictureFile);

// Those arguments as the page shows them, for a shell in the project folder: the program's path,
// the table as docs/gallery/NAME.csv, the picture as NAME.png; the options on a second line and
// every --set on one of its own, joined by backslash line ends; words quoted where a shell
// would read them otherwise. Ends with a line end.
std::string SceneCommand(const GalleryScene& scene);

// The page's files with their text, by path relative to the documentation folder:
// "gallery.md", then "gallery/NAME.csv" for every scene in the list's order.
std::vector<std::pair<std::string, std::string>> GalleryDocFiles();

// Writes those files under `docsDir` (each atomically; folders made as needed) and removes the
// CSV files of `docsDir`/gallery that no scene has any more; prints one line per file written
// on `out`. Returns the number of files written.
int WriteGalleryDoc(const std::string& docsDir, std::ostream& out);

}  // namespace vrx::cli
