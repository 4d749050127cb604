/*
 * Converts between image files or encoded bytes and four-channel pixel images through the stb
 * libraries. Both readers share one helper that copies the decoded pixels into an image and frees
 * the library's buffer.
 */
#include "platform/render/ImageFile.h"

#include "platform/core/Log.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstring>

namespace platform::render {

namespace {
// Takes ownership of `pixels`. The copy length comes from the new image, so its buffer must be w *
// h * 4 bytes.
core::ImagePtr FromPixels(unsigned char* pixels, int w, int h, const std::string& name) {
  auto img = core::Image::Make(name, w, h);
  std::memcpy(img->rgba.data(), pixels, img->rgba.size());
  stbi_image_free(pixels);
  return img;
}
}  // namespace

core::ImagePtr ImageFile::Load(const std::string& path) {
  int w = 0, h = 0, channels = 0;
  // The final 4 forces RGBA output whatever the file stores; `channels` receives the file's own
  // count.
  unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
  if (!pixels) {
    core::Log::Line("Cannot read image " + path + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "?"));
    return nullptr;
  }
  return FromPixels(pixels, w, h, path);
}

core::ImagePtr ImageFile::Decode(const uint8_t* bytes, size_t size, const std::string& name) {
  int w = 0, h = 0, channels = 0;
  unsigned char* pixels = stbi_load_from_memory(bytes, static_cast<int>(size), &w, &h, &channels, 4);
  if (!pixels) {
    core::Log::Line("Cannot decode image " + name + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "?"));
    return nullptr;
  }
  return FromPixels(pixels, w, h, name);
}

bool ImageFile::SavePng(const core::Image& image, const std::string& path) {
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
    core::Log::Line("Cannot write " + path + ": image has no valid pixels");
    return false;
  }
  // The last argument is the row stride in bytes: 400 for an image 100 pixels wide.
  if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
    core::Log::Line("Cannot write " + path);
    return false;
  }
  return true;
}

}  // namespace platform::render
