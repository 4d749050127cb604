// record_play_journal JOURNAL [SEED] [FRAMES]
//
// Plays a stretch of the game through the end-to-end bot and records every
// frame's input to JOURNAL: the way from the boot scene into the city, the
// tutorial paged and closed, a parked car walked up to, driven, steered,
// braked and left, a bystander approached and shot, then a walk with the
// view turning and the gun firing until FRAMES frames have passed (default
// 4000). The same game is then
// replayed by citygame builds from different compilers, whose state hashes
// must agree. Exit code 0 when the journal holds at least FRAMES frames;
// the bot's steps may fail on the way (the journal is still a game).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/vehicles/MobileInputGet.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/KeyCode.h"
#include "tests/e2e/Bot.h"
#include "tests/e2e/RoadTools.h"

namespace {

using e2e::Bot;
using platform::input::KeyCode;

int64_t Frames(Bot& bot) {
  return bot.engine().time().frameCount;
}

void PlayInTheCity(Bot& bot, int64_t frames) {
  // Far cars sleep; walking up wakes them.
  auto cars = e2e::CarsNear(bot, true, 200.0f, true);
  auto* car = cars.empty() ? nullptr : cars.front();
  const bool atDoor = car && bot.WalkPathTo(car->transform().position(), 8.0f, 45.0) &&
                      bot.WaitFor([&] { return car->gameObject().activeInHierarchy(); }, 2.0) && e2e::DoorOf(*car) &&
                      bot.WalkPathTo(e2e::DoorOf(*car)->transform().position(), 2.5f, 15.0) &&
                      e2e::WalkIntoDoor(bot, *car, 10.0);
  std::printf("a car %s at frame %lld\n", atDoor ? "reached" : "not reached", static_cast<long long>(Frames(bot)));
  if (atDoor) {
    bot.Press(KeyCode::F);
    bot.Hold(KeyCode::W, 3.0);
    bot.KeyDown(KeyCode::W);
    bot.Hold(KeyCode::A, 1.0);
    bot.Hold(KeyCode::D, 0.5);
    bot.KeyUp(KeyCode::W);
    bot.Hold(KeyCode::Space, 1.5);
    bot.StepSeconds(0.5);
    bot.Press(KeyCode::F);
  }
  if (Frames(bot) >= frames) return;

  auto* man = e2e::Approach(bot, false, 20.0);
  const bool shot = man && e2e::ShootDead(bot, *man, e2e::Aim::Body, 8.0);
  std::printf("a bystander %s at frame %lld\n", shot ? "shot" : "not shot", static_cast<long long>(Frames(bot)));

  // Walks with the stick, the view swinging left and right under a dragged
  // finger (no pointer events, so no HUD button is pressed) and the gun
  // firing in bursts, now and then the next weapon.
  auto& in = bot.input();
  constexpr int kLookFinger = 7;
  const auto& device = bot.engine().device();
  const platform::Vec2 home(device.screenWidth * 0.72f, device.screenHeight * 0.5f);
  in.TouchDown(kLookFinger, home, false);
  for (int frame = 0; Frames(bot) < frames; ++frame) {
    in.SetAxis("Vertical", (frame / 90) % 3 == 2 ? -0.5f : 1.0f);
    in.SetAxis("Horizontal", (frame / 150) % 2 ? 0.4f : -0.3f);
    const int phase = frame % 240;  // a triangle: 120 frames right, 120 back
    const float swing = static_cast<float>(phase < 120 ? phase : 240 - phase) * 1.5f;
    const float nod = static_cast<float>(frame % 100 < 50 ? frame % 50 : 50 - frame % 50) * 0.4f;
    in.TouchMove(kLookFinger, home + platform::Vec2(swing, nod), false);
    if (frame % 180 == 0) bot.FireDown();
    if (frame % 180 == 45) bot.FireUp();
    if (frame % 400 == 300) in.TapKey(KeyCode::E);
    bot.Step();
  }
  bot.FireUp();
  in.TouchUp(kLookFinger, false);
  in.SetAxis("Vertical", 0.0f);
  in.SetAxis("Horizontal", 0.0f);
  bot.Step();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: record_play_journal JOURNAL [SEED] [FRAMES]\n");
    return 2;
  }
  const std::string journal = argv[1];
  const uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
  const int64_t frames = argc > 3 ? std::strtoll(argv[3], nullptr, 10) : 4000;
  const std::filesystem::path dataDir = std::filesystem::path(journal).concat(".data");
  std::filesystem::remove_all(dataDir);
  int64_t written = 0;
  {
    Bot bot({.dataDir = dataDir.string(), .seed = seed, .record = journal});
    const bool inCity = bot.EnterCity();
    std::printf("%s at frame %lld\n", inCity ? "in the city" : "not in the city", static_cast<long long>(Frames(bot)));
    if (inCity) {
      // A new player's first entry opens the tutorial (time stands still):
      // a page turned and closed, as a player would.
      bot.Tap("TutorialNext");
      bot.Tap("TutorialClose");
      PlayInTheCity(bot, frames);
    }
    while (Frames(bot) < frames) bot.Step();
    written = Frames(bot);
  }
  std::filesystem::remove_all(dataDir);
  std::printf("Recorded %lld frames with seed %llu to %s\n", static_cast<long long>(written),
              static_cast<unsigned long long>(seed), journal.c_str());
  return written >= frames ? 0 : 1;
}
