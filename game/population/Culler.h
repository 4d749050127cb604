#pragma once
// Sits on a person's clothing mesh (a child of the person's root) and turns
// the mesh's visibility into savings and clean-up: seen by a camera, the
// person shows its rig and animates; unseen by every camera, the rig is
// hidden and (except for police) the animation stops. A dead person marked
// for removal (ManAI.DestroyItself) is destroyed the moment it leaves the
// view, so bodies never vanish in sight; a removed non-police body is struck
// from the population manager's list that held it and replaced by a new
// wanderer. On the first frame it dresses the person in a random outfit
// texture ("_MainTex" of every material of the clothing; never police).
// A person that no camera has seen 0.1 s after its first frame counts as out
// of view for the rig switch (the renderer reports only changes).
// Hooks: OnCreate (the clothing renderer and its own materials, the parent's
// ManAI), OnFirstFrame, OnBecameVisible, OnBecameInvisible; the scheduled
// call "FirstSight". Expects a MeshRenderer on its object and a ManAI on the
// parent; without either it does nothing.
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Ref.h"
#include "platform/render/Material.h"

#include <vector>

namespace platform::render {
class MeshRenderer;
}

namespace game::population {

class ManAI;

class Culler : public platform::core::Component {
 public:
  static constexpr float kFirstSightDelay = 0.1f;

  static void Describe(platform::core::TypeBuilder<Culler>& t);

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnBecameVisible() override;
  void OnBecameInvisible() override;

  // A random outfit from FxManager.GetRandomSuit on every material; police
  // keep their uniform, and without outfits nothing changes.
  void ChangeClothes();
  // "FirstSight": hides the rig of a person no camera has seen yet.
  void FirstSight();

  ManAI* person() const { return man.get(); }
  const std::vector<platform::render::MaterialPtr>& materials() const { return mats; }

 private:
  // Strikes the dead person from its list, destroys it and, unless police,
  // sends a replacement.
  void RemoveBody();

  platform::core::Ref<ManAI> man;
  platform::core::Ref<platform::render::MeshRenderer> mesh;
  std::vector<platform::render::MaterialPtr> mats;
};

}  // namespace game::population
