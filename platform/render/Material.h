#pragma once
// How a surface looks: a colour, textures by property name (the main one is
// "_MainTex"), an emissive colour and a transparent flag. Materials are
// shared by default; MeshRenderer::material() gives one renderer its own
// copy so a change affects that object only. Two materials that look the
// same (same colour, textures and flags) are drawn in one batch.
#include "platform/core/Image.h"
#include "platform/core/Math.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace platform::render {

class Material;
using MaterialPtr = std::shared_ptr<Material>;

inline constexpr const char* kMainTex = "_MainTex";

class Material {
 public:
  explicit Material(std::string name = "Material", const Vec4& color = Vec4(1.0f));
  static MaterialPtr Make(std::string name, const Vec4& color = Vec4(1.0f)) {
    return std::make_shared<Material>(std::move(name), color);
  }

  std::string name;
  Vec4 color{1.0f};          // multiplies the main texture and vertex colours
  Vec3 emissive{0.0f};       // added after lighting
  bool transparent = false;  // alpha blended, drawn after opaque surfaces
  bool unlit = false;        // colour and texture only, no lighting or shadows
  Vec2 mainTextureScale{1.0f};
  Vec2 mainTextureOffset{0.0f};

  // Sets the texture of a property; a null image removes it.
  void SetTexture(std::string_view property, core::ImagePtr image);
  core::ImagePtr GetTexture(std::string_view property) const;
  bool HasTexture(std::string_view property) const;
  core::ImagePtr mainTexture() const { return GetTexture(kMainTex); }
  void SetMainTexture(core::ImagePtr image) { SetTexture(kMainTex, std::move(image)); }

  // A new material with the same values (and the same texture images).
  MaterialPtr Clone() const;

 private:
  std::map<std::string, core::ImagePtr, std::less<>> textures_;
};

}  // namespace platform::render
