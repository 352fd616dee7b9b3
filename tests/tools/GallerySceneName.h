#pragma once
// The name a test over the gallery's scenes gives each case: the scene's name, every character
// that a test name cannot hold turned into '_'.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "Gallery.h"

namespace vrx::cli {

inline std::string GallerySceneTestName(const ::testing::TestParamInfo<size_t>& info) {
  std::string name = GalleryScenes()[info.param].name;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

}  // namespace vrx::cli
