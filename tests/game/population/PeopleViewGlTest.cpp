// People drawn through real GL in the city: a walker seen from a few metres
// shows on screen; shot, it falls as a ragdoll and the picture changes where
// it stood. Skips without a display. With CITYGAME_TEST_SHOTS set to a
// folder, the frames are also written there for a look.
#include "content/people/People.h"
#include "content/scenes/CityParts.h"
#include "game/population/AIManager.h"
#include "game/population/ManAI.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/ImageFile.h"
#include "tests/platform/render/GlWorld.h"

#include <glm/geometric.hpp>

#include <cstdlib>
#include <filesystem>

namespace {

using game::population::AIManager;
using game::population::ManAI;
using platform::Vec3;

class PeopleViewGlTest : public render_test::GlWorld {
 protected:
  platform::core::ImagePtr Frame(const std::string& name) {
    auto img = Shoot(name);
    if (const char* keep = std::getenv("CITYGAME_TEST_SHOTS"); keep && img)
      platform::render::ImageFile::SavePng(*img, (std::filesystem::path(keep) / name).string());
    return img;
  }

  // Pixels of the middle third of the frame that differ clearly.
  static int Changed(const platform::core::Image& a, const platform::core::Image& b) {
    int n = 0;
    for (int y = kHeight / 3; y < kHeight * 2 / 3; ++y)
      for (int x = kWidth / 3; x < kWidth * 2 / 3; ++x) {
        const auto p = render_test::At(a, x, y), q = render_test::At(b, x, y);
        if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 60) ++n;
      }
    return n;
  }
};

TEST_F(PeopleViewGlTest, AWalkerShotFallsInView) {
  engine().RegisterScene(3, "City", [] {
    const content::CityLayout& city = content::BuildCity();
    auto& managers = content::BuildWorldManagers(city);
    content::BuildPlayerRig(city);
    content::BuildPopulation(managers, city);
  });
  engine().LoadScene(3);
  Step(2);
  AIManager* ai = AIManager::Instance();
  ASSERT_NE(ai, nullptr);
  ai->aiPeopleDist = 100000;
  StepSeconds(2.0);
  ASSERT_FALSE(ai->alivePeople.empty());
  ManAI* walker = ai->alivePeople[0].get()->gameObject().GetComponent<ManAI>();

  // A camera of our own, drawn last, 4 m in front of the walker looking back.
  platform::core::GameObject& eye = platform::core::GameObject::Create("Test Eye");
  auto& camera = eye.AddComponent<platform::render::Camera>();
  camera.depth = 100.0f;
  camera.fieldOfView = 50.0f;
  auto follow = [&] {
    const auto& t = walker->transform();
    const Vec3 at = t.position() + t.forward() * 4.0f + Vec3(0, 1.4f, 0);
    eye.transform().SetPositionAndRotation(at, platform::LookRotation(t.position() + Vec3(0, 0.9f, 0) - at));
  };
  for (int i = 0; i < 10; ++i) {
    follow();
    Step();
  }
  auto before = Frame("walker.png");
  ASSERT_NE(before, nullptr);
  ASSERT_TRUE(walker->rig.get()->activeSelf());  // seen, so its rig is shown

  platform::core::Transform* head = walker->transform().Find("Rig/Hips/Spine/Head");
  ASSERT_NE(head, nullptr);
  const float feet = walker->transform().position().y;
  const float standing = head->position().y - feet;
  walker->TakeDamage(200, -walker->transform().forward() * 40.0f, true);
  ASSERT_FALSE(walker->IsAlive());
  StepSeconds(2.5);
  auto after = Frame("fallen.png");
  ASSERT_NE(after, nullptr);
  EXPECT_LT(head->position().y - feet, standing - 0.8f);
  EXPECT_GT(Changed(*before, *after), 200);
}

}  // namespace
