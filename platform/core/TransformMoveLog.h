#pragma once
// The keys of tracked transforms whose world pose went stale since the
// follower last took them (one log per engine, one follower: the renderer's
// visibility pass). A transform given a key (`Transform::TrackMoves`) adds
// it when a change of its own or of a parent finds its cached pose current;
// while the pose stays stale, further changes add nothing. So the follower
// reads the pose of every transform it takes from the log (which makes it
// current again); one it leaves stale drops out of the log until someone
// else reads its pose. Keys are the follower's own; 0 means untracked.
#include <cstdint>
#include <vector>

namespace platform::core {

class TransformMoveLog {
 public:
  void Add(uint32_t key) { keys_.push_back(key); }
  const std::vector<uint32_t>& keys() const { return keys_; }
  // Empties the log, keeping its storage.
  void Clear() { keys_.clear(); }

 private:
  std::vector<uint32_t> keys_;
};

}  // namespace platform::core
