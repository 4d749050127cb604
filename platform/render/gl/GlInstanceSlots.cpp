#include "platform/render/gl/GlInstanceSlots.h"

#include <cstring>

namespace platform::render::gl {

namespace {
constexpr int64_t kKeepFrames = 600;

bool SameInstances(const std::vector<InstanceData>& a, const std::vector<InstanceData>& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(InstanceData)) == 0);
}
}  // namespace

void GlInstanceSlots::Release(Slot& slot) {
  if (slot.vao) glDeleteVertexArrays(1, &slot.vao);
  if (slot.instanceVbo) glDeleteBuffers(1, &slot.instanceVbo);
  slot.vao = slot.instanceVbo = 0;
}

void GlInstanceSlots::NextFrame() {
  ++frame_;
  uploaded_ = 0;
  if (frame_ % 120 != 0) return;
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    std::vector<Slot>& slots = it->second.slots;
    // Slots are taken in order, so the unused ones are at the end.
    while (!slots.empty() && frame_ - slots.back().lastUsed > kKeepFrames) {
      Release(slots.back());
      slots.pop_back();
    }
    it = slots.empty() ? meshes_.erase(it) : std::next(it);
  }
}

void GlInstanceSlots::Bind(uint64_t meshId, const GpuMesh& gpu, const std::vector<InstanceData>& instances) {
  MeshSlots& m = meshes_[meshId];
  if (m.frame != frame_) {
    m.frame = frame_;
    m.used = 0;
  }
  if (m.used == m.slots.size()) m.slots.emplace_back();
  Slot& s = m.slots[m.used++];
  s.lastUsed = frame_;
  if (!s.vao) {
    glGenVertexArrays(1, &s.vao);
    glGenBuffers(1, &s.instanceVbo);
  }
  glBindVertexArray(s.vao);
  if (s.meshGeneration != gpu.generation) {
    // The mesh's buffers and layout as GlResources uploads them, then this
    // slot's instances from the start of its buffer.
    s.meshGeneration = gpu.generation;
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    GlResources::PointMeshAttributes();
    glBindBuffer(GL_ARRAY_BUFFER, s.instanceVbo);
    for (GLuint i = 0; i < 5; ++i) {
      glEnableVertexAttribArray(4 + i);
      glVertexAttribPointer(4 + i, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                            reinterpret_cast<void*>(i * sizeof(Vec4)));
      glVertexAttribDivisor(4 + i, 1);
    }
    s.held.clear();  // uploaded again below
  }
  if (SameInstances(s.held, instances) && !s.held.empty()) {
    return;
  }
  glBindBuffer(GL_ARRAY_BUFFER, s.instanceVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(InstanceData)), instances.data(),
               GL_STREAM_DRAW);
  // Room to spare, so a batch whose count wavers (people, cars) does not
  // take a larger copy from the heap every few frames.
  if (s.held.capacity() < instances.size()) s.held.reserve(instances.size() + instances.size() / 2 + 4);
  s.held.assign(instances.begin(), instances.end());
  ++uploaded_;
}

void GlInstanceSlots::Destroy() {
  for (auto& [id, m] : meshes_)
    for (Slot& s : m.slots) Release(s);
  meshes_.clear();
}

}  // namespace platform::render::gl
