/*
 * Keeps a material's textures by property name, admitting only images whose pixel buffer matches
 * their size. A null image erases the entry, so a stored texture is never null.
 */
#include "platform/render/Material.h"

#include "platform/core/Log.h"

namespace platform::render {

Material::Material(std::string name, const Vec4& color) : name(std::move(name)), color(color) {}

void Material::SetTexture(std::string_view property, core::ImagePtr image) {
  if (property.empty()) {
    core::Log::Line("Material " + name + ": texture property name is empty");
    return;
  }
  if (image && (image->width <= 0 || image->height <= 0 ||
                image->rgba.size() != static_cast<size_t>(image->width) * image->height * 4)) {
    core::Log::Line("Material " + name + ": image " + image->name + " has no valid pixels, ignored");
    return;
  }
  // The map compares string views directly, so a std::string is built only when a new property is
  // added.
  auto it = textures_.find(property);
  if (!image) {
    if (it != textures_.end()) textures_.erase(it);
    return;
  }
  if (it != textures_.end())
    it->second = std::move(image);
  else
    textures_.emplace(std::string(property), std::move(image));
}

core::ImagePtr Material::GetTexture(std::string_view property) const {
  auto it = textures_.find(property);
  return it == textures_.end() ? nullptr : it->second;
}

bool Material::HasTexture(std::string_view property) const {
  return textures_.find(property) != textures_.end();
}

MaterialPtr Material::Clone() const {
  // The copy has its own texture map but shares the images: replacing a texture affects one
  // material, editing an image's pixels affects both.
  auto m = std::make_shared<Material>(*this);
  m->name = name + " (Instance)";
  return m;
}

}  // namespace platform::render
