#pragma once
// Draws a mesh with a material at its object's pose and reports visibility.
// `sharedMaterials` may be shared by many renderers; `material()` and
// `materials()` turn them into this renderer's own instances on first use,
// so changing them (a clothing texture on "_MainTex") affects this object
// only. The first material draws the mesh. Visibility: while the renderer is
// enabled on an active object its world bounds are tested against every
// enabled camera once per frame (UpdateVisibility phase, headless too); a
// change calls OnBecameVisible / OnBecameInvisible on the enabled components
// of its object. A renderer starts invisible; switching it off drops it to
// invisible without a report. A `shadowsOnly` renderer casts its shadow
// (when `castShadows`) and is never drawn itself. Hooks: OnEnable / OnDisable.
#include "platform/core/Component.h"
#include "platform/render/Bounds.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

#include <vector>

namespace platform::render {

class RenderSystem;

class MeshRenderer : public core::Component {
 public:
  static void Describe(core::TypeBuilder<MeshRenderer>& t) { t.Name("MeshRenderer"); }
  MeshRenderer() = default;
  MeshRenderer(MeshPtr mesh, MaterialPtr material);
  ~MeshRenderer() override;

  MeshPtr mesh;
  bool castShadows = true;
  bool receiveShadows = true;
  // Drawn into the sun's shadow map only, never into a camera's picture (a
  // stand-in that casts for scenery drawn in several pieces).
  bool shadowsOnly = false;

  MaterialPtr sharedMaterial() const { return sharedMaterials_.empty() ? nullptr : sharedMaterials_[0]; }
  void SetSharedMaterial(MaterialPtr material);
  const std::vector<MaterialPtr>& sharedMaterials() const { return sharedMaterials_; }
  void SetSharedMaterials(std::vector<MaterialPtr> materials);
  // This renderer's own copy of the first material (made on first use; a
  // default white material when there is none).
  Material& material();
  // This renderer's own copies of all its materials.
  const std::vector<MaterialPtr>& materials();

  // World-space box around the mesh at the object's current pose.
  Bounds bounds() const;
  bool isVisible() const { return visible_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderSystem;
  std::vector<MaterialPtr> sharedMaterials_;
  bool instanced_ = false;  // sharedMaterials_ are this renderer's own copies
  bool visible_ = false;
  uint32_t cameraMask_ = 0;  // bit i: seen by the system's i-th camera this frame
  RenderSystem* system_ = nullptr;
  size_t slot_ = ~size_t{0};  // index in the system's list while registered
  // Cached world bounds.
  mutable uint64_t boundsStamp_ = ~0ull;
  mutable uint64_t boundsMeshVersion_ = 0;
  mutable const Mesh* boundsMesh_ = nullptr;
  mutable Bounds worldBounds_;
};

}  // namespace platform::render
