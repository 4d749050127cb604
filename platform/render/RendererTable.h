#pragma once
// The visibility pass's compact copy of what it tests of each registered
// mesh renderer (world box, layer, mesh and mesh version, the camera mask it
// last gave), slot for slot beside the RenderSystem's renderer list, and the
// transforms those renderers sit on. A renderer's box and layer are read
// again only when its transform moved (the engine's transform move log says
// so), its mesh or the mesh's version changed, or some object's layer
// changed; a pass over scenery that stands still reads this table and each
// renderer's mesh pointer, nothing else of the renderer or its object.
#include "platform/render/Bounds.h"

#include <cstdint>
#include <vector>

namespace platform::core {
class Engine;
class Transform;
}  // namespace platform::core

namespace platform::render {

class Mesh;
class MeshRenderer;

class RendererTable {
 public:
  struct Entry {
    Bounds bounds;               // world box as of the last read
    const Mesh* mesh = nullptr;  // the mesh it was read with
    uint64_t meshVersion = 0;
    uint32_t transform = 0;   // the record of the renderer's transform
    uint32_t cameraMask = 0;  // as last given to the renderer
    int layer = 0;
    bool current = false;  // read since the renderer (re)joined
  };

  // A renderer joins at the end of the list (its slot is the old size).
  void Add(MeshRenderer& r);
  // The renderer of `slot` leaves; its entry goes at the next compaction.
  void Remove(size_t slot);
  // Drops the null renderers and their entries and sorts both by creation
  // order (allocates only while its buffers grow).
  void Compact(std::vector<MeshRenderer*>& renderers);

  // Starts a pass: takes the engine's transform moves and notes a change of
  // any layer.
  void BeginPass(core::Engine& engine);
  // The entry of `slot`, read again from `r` if anything it holds may have
  // changed (which also makes the transform's pose current).
  Entry& Current(size_t slot, MeshRenderer& r);

  size_t size() const { return entries_.size(); }

 private:
  struct TransformRecord {
    const core::Transform* transform = nullptr;
    int users = 0;           // registered renderers on it
    uint64_t movedPass = 0;  // the pass that took its last move
  };
  uint32_t RecordFor(core::Transform& t);

  std::vector<Entry> entries_;
  std::vector<TransformRecord> records_{1};  // record 0: none
  std::vector<uint32_t> freeRecords_;
  uint64_t pass_ = 1;
  uint64_t layerChanges_ = 0;
  bool layersChanged_ = true;
  // Compaction's buffers.
  std::vector<uint32_t> order_;
  std::vector<Entry> entryScratch_;
  std::vector<MeshRenderer*> rendererScratch_;
};

}  // namespace platform::render
