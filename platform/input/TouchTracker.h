#pragma once
// Turns finger down / move / up reports into per-frame touches with phases
// and deltas: Began in the first frame, then Moved or Stationary, then Ended
// or Canceled once, after which the finger is gone. A finger pressed and
// released within one frame still reports Began, then Ended the next frame.
#include "platform/input/Touch.h"

#include <vector>

namespace platform::input {

class TouchTracker {
 public:
  void Down(int id, const Vec2& position);
  void Move(int id, const Vec2& position);
  void Up(int id, const Vec2& position);
  void Cancel(int id);
  // Places a finger without reporting motion (the next delta starts here).
  void Warp(int id, const Vec2& position);
  bool Has(int id) const;  // down and not yet released
  Vec2 Position(int id) const;
  void Emit(std::vector<Touch>& out);

 private:
  struct Finger {
    int id;
    Vec2 position;
    Vec2 reported;
    bool began = true;
    bool ended = false;
    bool canceled = false;
    bool gone = false;  // its end has been reported
  };
  Finger* Find(int id);
  const Finger* Find(int id) const;
  std::vector<Finger> fingers_;
};

}  // namespace platform::input
