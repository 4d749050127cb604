#pragma once
// Reading PNG and JPG files into core::Image and writing images as PNG.
// Failures return null / false with a log line naming the file.
#include "platform/core/Image.h"

#include <string>

namespace platform::render {

class ImageFile {
 public:
  static core::ImagePtr Load(const std::string& path);
  static core::ImagePtr Decode(const uint8_t* bytes, size_t size, const std::string& name);
  static bool SavePng(const core::Image& image, const std::string& path);
};

}  // namespace platform::render
