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

// The batch index kept from build to build, so a steady frame allocates
// nothing: a key seen before keeps its map entry (stamped with the build that
// last used it), and the batches of the last build go to a spare list with
// their instance lists' room, to be taken up again by the next build.
struct RenderSystem::BatchIndex {
  struct Slot {
    int index = 0;       // the batch's place in its list in the build `build`
    uint64_t build = 0;  // 0: never used
  };
  std::unordered_map<BatchKey, Slot, BatchKeyHash> opaque;
  std::unordered_map<BatchKey, Slot, BatchKeyHash> transparent;
  std::unordered_map<const Mesh*, Slot> casters;
  std::vector<RenderBatch> spare;
  uint64_t build = 0;

  // Starts a build into `out`: its batches are emptied into the spare list,
  // and keys unused for a while are forgotten once the maps have grown well
  // past what one build uses.
  void Begin(RenderQueue& out) {
    for (auto* list : {&out.opaque, &out.transparent, &out.shadowCasters}) {
      for (RenderBatch& b : *list) {
        b.instances.clear();
        b.tints.clear();
        spare.push_back(std::move(b));
      }
      list->clear();
    }
    ++build;
    Prune(opaque);
    Prune(transparent);
    Prune(casters);
  }

  // The batch of `key` in `list` for this build, added (from the spare list
  // when it has one) when the build has none yet; `added` tells which.
  template <class Map, class Key>
  RenderBatch& Find(Map& map, const Key& key, std::vector<RenderBatch>& list, bool& added) {
    Slot& slot = map[key];
    added = slot.build != build;
    if (added) {
      slot = {static_cast<int>(list.size()), build};
      if (spare.empty()) {
        list.emplace_back();
      } else {
        list.push_back(std::move(spare.back()));
        spare.pop_back();
      }
    }
    return list[static_cast<size_t>(slot.index)];
  }

 private:
  static constexpr uint64_t kForgetAfterBuilds = 600;
  static constexpr size_t kPruneAbove = 1024;
  template <class Map>
  void Prune(Map& map) {
    if (map.size() <= kPruneAbove) return;
    for (auto it = map.begin(); it != map.end();)
      it = build - it->second.build > kForgetAfterBuilds ? map.erase(it) : std::next(it);
  }
};

}  // namespace platform::render
