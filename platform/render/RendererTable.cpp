/*
 * Keeps one cached entry per renderer slot and works out in each visibility pass which entries are
 * stale. Add and Remove maintain the entries and a use count per transform, and Compact closes the
 * gaps. BeginPass has to run before the pass's Current calls, because it stamps moved transforms
 * with the pass number that Current compares.
 */
#include "platform/render/RendererTable.h"

#include "platform/core/Engine.h"
#include "platform/core/FreeSlots.h"
#include "platform/render/MeshRenderer.h"

#include <algorithm>

namespace platform::render {

// Renderers on one transform share a record, counted in users. The stored pointer is compared as
// well as the key, since a freed record may meanwhile belong to another transform.
uint32_t RendererTable::RecordFor(core::Transform& t) {
  uint32_t key = t.moveKey();
  if (key != 0 && key < records_.size() && records_[key].transform == &t && records_[key].users > 0) {
    ++records_[key].users;
    return key;
  }
  key = core::TakeSlot(records_, freeRecords_);
  records_[key] = {&t, 1, 0};
  t.TrackMoves(key);
  return key;
}

void RendererTable::Add(MeshRenderer& r) {
  Entry e;
  e.transform = RecordFor(r.transform());
  entries_.push_back(e);
}

void RendererTable::Remove(size_t slot) {
  Entry& e = entries_[slot];
  // Record 0 marks an entry already removed, so a second Remove cannot lower the count twice.
  if (e.transform == 0) return;
  // The transform keeps its key; a move it reports later finds the record
  // unused (or used by another transform, which is then only read again).
  TransformRecord& record = records_[e.transform];
  if (--record.users == 0) {
    record.transform = nullptr;
    freeRecords_.push_back(e.transform);
  }
  e.transform = 0;
}

void RendererTable::Compact(std::vector<MeshRenderer*>& renderers) {
  order_.clear();
  for (size_t i = 0; i < renderers.size(); ++i)
    if (renderers[i]) order_.push_back(static_cast<uint32_t>(i));
  // Creation numbers are unique, so this order is the stable one.
  std::sort(order_.begin(), order_.end(),
            [&](uint32_t a, uint32_t b) { return renderers[a]->sequence() < renderers[b]->sequence(); });
  entryScratch_.clear();
  rendererScratch_.clear();
  // With creation numbers 7, null, 4 in slots 0 to 2, order_ is {2, 0}; both lists are rebuilt
  // from it and stay parallel.
  for (uint32_t i : order_) {
    entryScratch_.push_back(entries_[i]);
    rendererScratch_.push_back(renderers[i]);
  }
  entries_.swap(entryScratch_);
  renderers.swap(rendererScratch_);
}

void RendererTable::BeginPass(core::Engine& engine) {
  ++pass_;
  core::TransformMoveLog& moves = engine.transformMoves();
  // The stamp matches only until the next BeginPass, so Current must visit a slot within this pass
  // to notice its move.
  for (uint32_t key : moves.keys())
    if (key < records_.size() && records_[key].users > 0) records_[key].movedPass = pass_;
  moves.Clear();
  uint64_t layers = core::GameObject::LayerChanges();
  layersChanged_ = layers != layerChanges_;
  layerChanges_ = layers;
}

RendererTable::Entry& RendererTable::Current(size_t slot, MeshRenderer& r) {
  Entry& e = entries_[slot];
  const Mesh* mesh = r.mesh.get();
  if (e.current && mesh == e.mesh && (!mesh || mesh->version() == e.meshVersion) && !layersChanged_ &&
      records_[e.transform].movedPass != pass_)
    return e;
  // Reading the pose keeps the transform's moves coming to the log.
  r.transform().localToWorldMatrix();
  e.bounds = r.bounds();
  e.mesh = mesh;
  e.meshVersion = mesh ? mesh->version() : 0;
  if (!e.current || layersChanged_) e.layer = r.gameObject().layer();
  e.current = true;
  return e;
}

}  // namespace platform::render
