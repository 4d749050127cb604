// Scenes by build index: a registry of builders, synchronous loads at the end
// of the frame and asynchronous loads done at the end of the next frame.
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace platform::core {

// Registering an index again replaces its earlier name and builder.
void Engine::RegisterScene(int buildIndex, std::string name, std::function<void()> builder) {
  scenes_[buildIndex] = SceneEntry{std::move(name), std::move(builder)};
}

bool Engine::HasScene(int buildIndex) const { return scenes_.count(buildIndex) > 0; }

// Returns -1 when no name matches. LoadScene by name takes any negative index as missing.
int Engine::SceneIndexByName(std::string_view name) const {
  for (auto& [index, entry] : scenes_)
    if (entry.name == name) return index;
  return -1;
}

const std::string& Engine::activeSceneName() const {
  static const std::string none;
  auto it = scenes_.find(activeScene_);
  return it == scenes_.end() ? none : it->second.name;
}

void Engine::LoadScene(int buildIndex) {
  if (!HasScene(buildIndex)) {
    Log::Line("Scene " + std::to_string(buildIndex) + " is not in the build");
    return;
  }
  // Inside a frame only the last request counts, since a later one overwrites the stored index.
  if (inFrame_)
    pendingSyncLoad_ = buildIndex;
  else
    PerformLoad(buildIndex);
}

void Engine::LoadScene(std::string_view name) {
  int index = SceneIndexByName(name);
  if (index < 0) {
    Log::Line("Scene " + std::string(name) + " is not in the build");
    return;
  }
  LoadScene(index);
}

std::shared_ptr<AsyncLoad> Engine::LoadSceneAsync(int buildIndex) {
  auto op = std::make_shared<AsyncLoad>();
  if (!HasScene(buildIndex)) {
    Log::Line("Scene " + std::to_string(buildIndex) + " is not in the build");
    op->failed_ = op->done_ = true;
    return op;
  }
  // A load asked for in frame 10 becomes ready at the end of frame 11.
  pendingLoads_.push_back({buildIndex, op, time_.frameCount + 1});
  return op;
}

// Does at most one load per frame. A synchronous request goes first and leaves the asynchronous
// ones queued; those finish in the order they were asked for.
void Engine::RunPendingLoads() {
  if (pendingSyncLoad_) {
    int index = *pendingSyncLoad_;
    pendingSyncLoad_.reset();
    PerformLoad(index);
    return;
  }
  if (pendingLoads_.empty() || pendingLoads_.front().readyFrame > time_.frameCount) return;
  // Copied out before the erase, because the scene builder may queue further loads and change the
  // vector.
  PendingLoad load = pendingLoads_.front();
  pendingLoads_.erase(pendingLoads_.begin());
  PerformLoad(load.buildIndex);
  load.op->done_ = true;
}

void Engine::PerformLoad(int buildIndex) {
  Engine* outer = current_;
  current_ = this;
  ForEachSystem([&](EngineSystem& s) { s.SceneUnloading(activeScene_); });
  // Roots are collected before any is destroyed, so destroy hooks cannot disturb the walk over
  // objects_. Objects with scene index -1 are left alone.
  std::vector<GameObject*> doomed;
  for (auto& o : objects_)
    if (!o->destroyed_ && !o->transform_.parent() && o->sceneIndex_ != -1) doomed.push_back(o.get());
  for (GameObject* o : doomed) DestroyNow(*o);
  CompactAfterDestruction();

  activeScene_ = buildIndex;
  loadingScene_ = buildIndex;
  // Creation hooks wait for EndConstruction, so they run once the builder has made the whole
  // scene.
  BeginConstruction();
  scenes_[buildIndex].builder();
  EndConstruction();
  loadingScene_ = -1;
  ++sceneLoadCount_;
  ForEachSystem([&](EngineSystem& s) { s.SceneLoaded(buildIndex); });
  current_ = outer;
}

}  // namespace platform::core
