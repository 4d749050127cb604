#pragma once
// Pixels in memory (RGBA, 8 bits a channel, rows top to bottom). Textures of
// materials, UI images and glyph atlases are Images; the renderer uploads an
// image when it first draws it and again whenever `version` has grown.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::core {

struct Image {
  std::string name;
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4
  uint64_t version = 1;
  bool filterNearest = false;
  bool repeat = false;

  static std::shared_ptr<Image> Make(std::string name, int width, int height) {
    auto img = std::make_shared<Image>();
    img->name = std::move(name);
    img->width = width;
    img->height = height;
    img->rgba.assign(static_cast<size_t>(width) * height * 4, 255);
    return img;
  }
  uint8_t* pixel(int x, int y) { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
  void Touch() { ++version; }
};

using ImagePtr = std::shared_ptr<Image>;

}  // namespace platform::core
