/*
 * Keeps a record per finger between frames. Down, Move, Up, Cancel and Warp only edit the records;
 * Emit turns them into touches and moves `reported` up to the current position, from which the
 * next delta is measured. Several moves between two Emit calls therefore merge into one delta.
 */
#include "platform/input/TouchTracker.h"

#include <algorithm>

namespace platform::input {

// Released fingers are skipped, so a press that reuses an id before the next Emit starts a new
// record instead of reviving the old one.
TouchTracker::Finger* TouchTracker::Find(int id) {
  for (auto& f : fingers_)
    if (f.id == id && !f.ended) return &f;
  return nullptr;
}
const TouchTracker::Finger* TouchTracker::Find(int id) const {
  for (auto& f : fingers_)
    if (f.id == id && !f.ended) return &f;
  return nullptr;
}

void TouchTracker::Down(int id, const Vec2& position) {
  if (Finger* f = Find(id)) {
    f->position = position;  // a repeated press is a move
    return;
  }
  fingers_.push_back(Finger{id, position, position});
}

void TouchTracker::Move(int id, const Vec2& position) {
  if (Finger* f = Find(id)) f->position = position;
}

void TouchTracker::Up(int id, const Vec2& position) {
  if (Finger* f = Find(id)) {
    f->position = position;
    f->ended = true;
  }
}

void TouchTracker::Cancel(int id) {
  if (Finger* f = Find(id)) {
    f->ended = true;
    f->canceled = true;
  }
}

void TouchTracker::Warp(int id, const Vec2& position) {
  if (Finger* f = Find(id)) {
    f->position = position;
    f->reported = position;
  }
}

bool TouchTracker::Has(int id) const {
  return Find(id) != nullptr;
}

Vec2 TouchTracker::Position(int id) const {
  const Finger* f = Find(id);
  return f ? f->position : Vec2(0.0f);
}

void TouchTracker::Emit(std::vector<Touch>& out) {
  out.clear();
  for (auto& f : fingers_) {
    Touch t;
    t.fingerId = f.id;
    t.position = f.position;
    // Began wins over an end that is already noted: `ended` stays set and is handled by the next
    // Emit.
    if (f.began) {
      t.phase = TouchPhase::Began;
      f.began = false;
    } else {
      // With `reported` at (10, 10) and the finger now at (13, 10) the delta is (3, 0) and the
      // phase Moved. An ending finger carries its last motion too.
      t.deltaPosition = f.position - f.reported;
      if (f.ended) {
        t.phase = f.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
        f.gone = true;
      } else
        t.phase = t.deltaPosition != Vec2(0.0f) ? TouchPhase::Moved : TouchPhase::Stationary;
    }
    f.reported = f.position;
    out.push_back(t);
  }
  // Fingers reported as ended are gone; fingers that began and ended in the
  // same frame report their end next frame.
  std::erase_if(fingers_, [](const Finger& f) { return f.gone; });
}

}  // namespace platform::input
