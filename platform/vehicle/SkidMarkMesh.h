#pragma once
// The scene's skid marks: one object ("Skid Marks") whose MeshRenderer draws
// a ring of up to `maxQuads` dark, see-through quads in world space; when it
// is full the oldest quad gives way. The mesh holds the indices of the laid
// quads only (none before the first), so unlaid slots cost no drawing. TireMarks find it (or make it) with
// ForScene(). The mesh is rebuilt at most once a frame, after every frame
// step that added quads.
//
// Hooks: OnAfterFrame (pushes the new quads to the mesh).
#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <memory>

namespace platform::render {
class Mesh;
}

namespace platform::vehicle {

class SkidMarkMesh : public core::Component {
 public:
  static void Describe(core::TypeBuilder<SkidMarkMesh>& t) { t.Name("SkidMarkMesh"); }
  static constexpr int kDefaultQuads = 2048;

  // The active scene's skid marks, made on first use.
  static SkidMarkMesh& ForScene();

  // Adds the quad from the segment (left0, right0) to (left1, right1), with
  // an opacity of 0..1.
  void AddQuad(const Vec3& left0, const Vec3& right0, const Vec3& left1, const Vec3& right1, float opacity);
  int quadCount() const { return count_; }
  int maxQuads() const { return maxQuads_; }
  const std::shared_ptr<render::Mesh>& mesh() const { return mesh_; }

  void OnCreate() override;
  void OnAfterFrame() override;

 private:
  std::shared_ptr<render::Mesh> mesh_;
  int maxQuads_ = kDefaultQuads;
  int next_ = 0;
  int count_ = 0;
  bool dirty_ = false;
};

}  // namespace platform::vehicle
