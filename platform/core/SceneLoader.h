#pragma once
// Scenes by build index: the builders `content/` registers, and loading them.
// A load requested during a frame happens at the end of that frame; an
// asynchronous load at the end of the next frame. Loading tells the systems,
// destroys every root object that is not kept across loads, builds the new
// scene in one construction scope (objects made meanwhile belong to it) and
// tells the systems again.
#include "platform/core/Time.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::core {

class ObjectRegistry;
class SystemList;

// An asynchronous scene load; done at the end of the frame after the request.
class AsyncLoad {
 public:
  bool isDone() const { return done_; }
  float progress() const { return done_ ? 1.0f : 0.0f; }
  bool failed() const { return failed_; }

 private:
  friend class SceneLoader;
  bool done_ = false;
  bool failed_ = false;
};

class SceneLoader {
 public:
  SceneLoader(SystemList& systems, ObjectRegistry& objects, const TimeState& time)
      : systems_(systems), objects_(objects), time_(time) {}

  void Register(int buildIndex, std::string name, std::function<void()> builder);
  bool Has(int buildIndex) const;
  int IndexByName(std::string_view name) const;
  // Loads at once outside a frame, at the end of the frame inside one; a log
  // line for a scene that is not in the build.
  void Load(int buildIndex, bool inFrame);
  void Load(std::string_view name, bool inFrame);
  std::shared_ptr<AsyncLoad> LoadAsync(int buildIndex);
  // End of the frame: the load requested during it, or an asynchronous load whose frame has come.
  void RunPending();

  int activeIndex() const { return active_; }
  const std::string& activeName() const;
  // The scene new root objects belong to: the one being built, else the active one.
  int sceneForNewObjects() const { return loading_ >= 0 ? loading_ : active_; }
  int loadCount() const { return loadCount_; }

 private:
  struct Entry {
    std::string name;
    std::function<void()> builder;
  };
  struct Pending {
    int buildIndex;
    std::shared_ptr<AsyncLoad> op;
    int64_t readyFrame;
  };

  void Perform(int buildIndex);

  SystemList& systems_;
  ObjectRegistry& objects_;
  const TimeState& time_;
  std::map<int, Entry> scenes_;
  int active_ = -1;
  int loading_ = -1;
  int loadCount_ = 0;
  std::optional<int> pendingSync_;
  std::vector<Pending> pendingAsync_;
};

}  // namespace platform::core
