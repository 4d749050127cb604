#pragma once
// Internal to the GL renderer: the vertex arrays that draw a mesh's
// instances. Each draw of a mesh in a frame (the first, the second, ...)
// has a vertex array of its own that reads the mesh's buffers and an
// instance buffer of its own from its start, so a draw binds one vertex
// array and never re-points an attribute (a re-pointed attribute costs the
// GL driver a revalidation of the vertex layout on every draw). A slot's
// instances are uploaded only when they differ from what it holds, so the
// standing scenery, drawn in the same order frame after frame, is not sent
// again. Slots not used for a while are released.
#include "platform/core/Math.h"
#include "platform/render/gl/GlResources.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace platform::render::gl {

// One instance as the shaders read it (attributes 4 to 8): the world
// matrix's four columns, then the tint.
struct InstanceData {
  Mat4 world;
  Vec4 tint;
};

class GlInstanceSlots {
 public:
  // Call once a frame, before the frame's draws.
  void NextFrame();
  // The vertex array for the next draw of `mesh` (uploaded as `gpu`) in this
  // frame, holding `instances`; bound on return.
  void Bind(uint64_t meshId, const GpuMesh& gpu, const std::vector<InstanceData>& instances);
  void Destroy();
  // Instance uploads made (a slot that already held its instances makes none)
  // since the last NextFrame.
  int uploadsMade() const { return uploaded_; }

 private:
  struct Slot {
    GLuint vao = 0, instanceVbo = 0;
    uint64_t meshGeneration = 0;  // the mesh upload the vertex array reads
    std::vector<InstanceData> held;
    int64_t lastUsed = 0;
  };
  struct MeshSlots {
    std::vector<Slot> slots;
    int64_t frame = 0;  // the frame `used` counts in
    size_t used = 0;    // slots taken this frame
  };
  static void Release(Slot& slot);
  std::unordered_map<uint64_t, MeshSlots> meshes_;
  int64_t frame_ = 0;
  int uploaded_ = 0;
};

}  // namespace platform::render::gl
