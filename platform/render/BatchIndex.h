#pragma once
// Internal to the RenderSystem: finds the batch of a mesh drawn with a given
// look while a frame's draw lists are built. Two materials with the same
// textures and flags share a batch; the colour is drawn per instance, so it
// only parts transparent batches (which are sorted as wholes).
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderSystem.h"

#include <cstring>
#include <functional>
#include <unordered_map>

namespace platform::render {

struct BatchKey {
  const Mesh* mesh = nullptr;
  const core::Image* texture = nullptr;
  Vec4 color{1.0f};
  Vec3 emissive{0.0f};
  Vec4 uvTransform{1, 1, 0, 0};
  uint32_t flags = 0;

  static BatchKey Of(const Mesh* mesh, const Material& m, bool receiveShadows) {
    BatchKey k;
    k.mesh = mesh;
    k.texture = m.mainTexture().get();
    if (m.transparent) k.color = m.color;
    k.emissive = m.emissive;
    k.uvTransform = Vec4(m.mainTextureScale, m.mainTextureOffset);
    k.flags = (m.transparent ? 1u : 0u) | (m.unlit ? 2u : 0u) | (receiveShadows ? 4u : 0u);
    return k;
  }
  bool operator==(const BatchKey& o) const {
    return mesh == o.mesh && texture == o.texture && color == o.color && emissive == o.emissive &&
           uvTransform == o.uvTransform && flags == o.flags;
  }
};

struct BatchKeyHash {
  size_t operator()(const BatchKey& k) const {
    size_t h = std::hash<const void*>()(k.mesh);
    auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    mix(std::hash<const void*>()(k.texture));
    const float* f = &k.color.x;
    for (int i = 0; i < 4; ++i) mix(std::hash<float>()(f[i]));
    mix(std::hash<float>()(k.emissive.x + 3.0f * k.emissive.y + 7.0f * k.emissive.z));
    mix(k.flags);
    return h;
  }
};

struct RenderSystem::BatchIndex {
  std::unordered_map<BatchKey, int, BatchKeyHash> opaque;
  std::unordered_map<BatchKey, int, BatchKeyHash> transparent;
  std::unordered_map<const Mesh*, int> casters;
  void Clear() {
    opaque.clear();
    transparent.clear();
    casters.clear();
  }
};

}  // namespace platform::render
