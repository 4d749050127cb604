/*
 * Maps build indexes to builder functions and replaces the active scene with the one a builder
 * makes. Requests made in a frame wait in a single slot, asynchronous ones in a queue; RunPending
 * performs at most one load per call, the slot first. Both load paths check that the index is
 * registered, because Perform looks up the builder without checking.
 */
#include "platform/core/SceneLoader.h"

#include "platform/core/Log.h"
#include "platform/core/ObjectRegistry.h"
#include "platform/core/SystemList.h"

namespace platform::core {

void SceneLoader::Register(int buildIndex, std::string name, std::function<void()> builder) {
  scenes_[buildIndex] = Entry{std::move(name), std::move(builder)};
}

bool SceneLoader::Has(int buildIndex) const {
  return scenes_.count(buildIndex) > 0;
}

int SceneLoader::IndexByName(std::string_view name) const {
  // Visited in index order, so the lowest index wins when names repeat.
  for (auto& [index, entry] : scenes_)
    if (entry.name == name) return index;
  return -1;
}

const std::string& SceneLoader::activeName() const {
  static const std::string none;
  auto it = scenes_.find(active_);
  return it == scenes_.end() ? none : it->second.name;
}

void SceneLoader::Load(int buildIndex, bool inFrame) {
  if (!Has(buildIndex)) {
    Log::Line("Scene " + std::to_string(buildIndex) + " is not in the build");
    return;
  }
  // A second request in the same frame replaces the first.
  if (inFrame)
    pendingSync_ = buildIndex;
  else
    Perform(buildIndex);
}

void SceneLoader::Load(std::string_view name, bool inFrame) {
  int index = IndexByName(name);
  if (index < 0) {
    Log::Line("Scene " + std::string(name) + " is not in the build");
    return;
  }
  Load(index, inFrame);
}

std::shared_ptr<AsyncLoad> SceneLoader::LoadAsync(int buildIndex) {
  auto op = std::make_shared<AsyncLoad>();
  if (!Has(buildIndex)) {
    Log::Line("Scene " + std::to_string(buildIndex) + " is not in the build");
    // Also marked done, so a routine looping until isDone() ends.
    op->failed_ = op->done_ = true;
    return op;
  }
  pendingAsync_.push_back({buildIndex, op, time_.frameCount + 1});
  return op;
}

void SceneLoader::RunPending() {
  if (pendingSync_) {
    int index = *pendingSync_;
    // Emptied before loading, so a load requested by the new scene's builder is kept for the next
    // call.
    pendingSync_.reset();
    Perform(index);
    return;
  }
  if (pendingAsync_.empty() || pendingAsync_.front().readyFrame > time_.frameCount) return;
  // Copied out and erased first, since the builder may queue another load and reallocate the
  // vector.
  Pending load = pendingAsync_.front();
  pendingAsync_.erase(pendingAsync_.begin());
  Perform(load.buildIndex);
  load.op->done_ = true;
}

void SceneLoader::Perform(int buildIndex) {
  // active_ still names the old scene here.
  systems_.ForEach([&](EngineSystem& s) { s.SceneUnloading(active_); });
  objects_.DestroySceneObjects();

  active_ = buildIndex;
  loading_ = buildIndex;
  objects_.BeginConstruction();
  scenes_[buildIndex].builder();
  objects_.EndConstruction();
  loading_ = -1;
  ++loadCount_;
  // Sent last, so systems already see the new active index and load count.
  systems_.ForEach([&](EngineSystem& s) { s.SceneLoaded(buildIndex); });
}

}  // namespace platform::core
