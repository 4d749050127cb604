/*
 * Passes the visibility changes of a clothing mesh on to ManAI::Optimize and clears away bodies
 * once they are out of sight. OnCreate caches the renderer, its materials and the parent's ManAI,
 * and the later hooks rely on these. RemoveBody also edits the lists of AIManager and asks it for
 * a replacement.
 */
#include "game/population/Culler.h"

#include "game/population/AIManager.h"
#include "game/population/ManAI.h"
#include "game/world/FxManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshRenderer.h"

#include <algorithm>

namespace game::population {

using namespace platform::core;

void Culler::Describe(TypeBuilder<Culler>& t) {
  t.Name("Culler");
  t.Method("FirstSight", &Culler::FirstSight);
}

void Culler::OnCreate() {
  auto* renderer = GetComponent<platform::render::MeshRenderer>();
  mesh = RefTo(renderer);
  if (renderer) mats = renderer->materials();
  Transform* parent = transform().parent();
  man = RefTo(parent ? parent->gameObject().GetComponent<ManAI>() : nullptr);
}

void Culler::OnFirstFrame() {
  ManAI* m = man.get();
  if (!m) return;
  if (m->Randomise) ChangeClothes();
  // After the first visibility pass, which follows this frame's scheduled calls.
  Invoke("FirstSight", kFirstSightDelay);
}

void Culler::ChangeClothes() {
  ManAI* m = man.get();
  if (!m || m->IsPolice || mats.empty()) return;
  auto* fx = world::FxManager::Instance();
  ImagePtr suit = fx ? fx->GetRandomSuit() : nullptr;
  if (!suit) return;
  // The suit is drawn once, before the loop, so all materials of the clothing get the same
  // texture.
  for (auto& material : mats)
    if (material) material->SetTexture(platform::render::kMainTex, suit);
}

void Culler::FirstSight() {
  auto* renderer = mesh.get();
  ManAI* m = man.get();
  if (renderer && m && !renderer->isVisible()) m->Optimize(false);
}

void Culler::OnBecameVisible() {
  if (ManAI* m = man.get()) m->Optimize(true);
}

void Culler::OnBecameInvisible() {
  ManAI* m = man.get();
  if (!m) return;
  m->Optimize(false);
  if (!m->DestroyItself) return;
  RemoveBody();
}

void Culler::RemoveBody() {
  // Not tested for null: the caller, OnBecameInvisible, has already done so.
  ManAI* m = man.get();
  GameObject& root = m->gameObject();
  if (m->IsPolice) {
    Destroy(&root);
    return;
  }
  AIManager* ai = AIManager::Instance();
  if (ai) {
    // IsIdle wins over IsShopkeeper, so a person with both flags is looked for in idlePeople.
    AIManager::TransformList& list = m->IsIdle ? ai->idlePeople : (m->IsShopkeeper ? ai->shopPeople : ai->alivePeople);
    Transform* rootTransform = &root.transform();
    // Done before Destroy, while the entry still resolves to this root. Entries that are already
    // empty do not match and stay in the list.
    list.erase(
        std::remove_if(list.begin(), list.end(), [&](const Ref<Transform>& e) { return e.get() == rootTransform; }),
        list.end());
    if (!m->IsIdle && m->IsShopkeeper) Log::Line(root.name() + " removed");
  }
  Destroy(&root);
  // The replacement is a wanderer whichever list lost the body, so idle extras and shopkeepers are
  // not refilled.
  if (ai) ai->SpawnAIMan();
}

}  // namespace game::population
