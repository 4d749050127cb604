// Culler: the rig and animation follow the clothing mesh's visibility, dead
// bodies go only when they leave the view after their 10-second mark (and
// are replaced by a wanderer unless police), and outfits go on "_MainTex".
#include "game/world/FxManager.h"
#include "platform/core/Image.h"
#include "platform/render/Camera.h"
#include "tests/game/population/PeopleFixture.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace {

using namespace people_test;
using game::population::Culler;
using platform::core::Ref;
using platform::core::RefTo;
using platform::core::Transform;

class CullerTest : public PeopleWorld {
 protected:
  void SetUp() override {
    PeopleWorld::SetUp();
    withClothes = true;
    ai->man = man;
    AddTarget(Vec3(40, 0, 40));  // where replacements appear: behind the camera's back
    GameObject& eye = GameObject::Create("Camera");
    eye.AddComponent<platform::render::Camera>();
    eye.transform().SetPosition(Vec3(0, 1.5f, -12));
    camera = &eye.transform();
  }

  void Look(bool atPeople) { camera->SetEulerAngles(Vec3(0, atPeople ? 0.0f : 180.0f, 0)); }

  // A person at the origin, listed where its kind belongs.
  ManAI& Add(bool police = false) {
    ManAI& m = Spawn(Vec3(0, 0, 0), police);
    auto ref = RefTo(&m.transform());
    if (m.IsIdle)
      ai->idlePeople.push_back(ref);
    else if (m.IsShopkeeper)
      ai->shopPeople.push_back(ref);
    else if (!police)
      ai->alivePeople.push_back(ref);
    return m;
  }

  static platform::render::MeshRenderer* Clothes(ManAI& m) {
    return m.transform().Find("Clothes")->gameObject().GetComponent<platform::render::MeshRenderer>();
  }

  Transform* camera = nullptr;
};

TEST_F(CullerTest, RigAndAnimationFollowTheClothingsVisibility) {
  Look(true);
  ManAI& walker = Add();
  ManAI& officer = Spawn(Vec3(1.5f, 0, 0), true);
  StepSeconds(0.3);
  ASSERT_TRUE(Clothes(walker)->isVisible());
  EXPECT_TRUE(walker.rig.get()->activeSelf());
  Look(false);
  Step(2);
  EXPECT_FALSE(walker.rig.get()->activeSelf());
  EXPECT_FALSE(walker.animator()->enabled());
  EXPECT_FALSE(officer.rig.get()->activeSelf());
  EXPECT_TRUE(officer.animator()->enabled());  // police keep animating unseen
  Look(true);
  Step(2);
  EXPECT_TRUE(walker.rig.get()->activeSelf());
  EXPECT_TRUE(walker.animator()->enabled());
  EXPECT_TRUE(officer.rig.get()->activeSelf());

  // Someone who appears out of sight is never reported invisible; it counts
  // as unseen once its first visibility pass is over.
  Look(false);
  Step();
  ManAI& unseen = Spawn(Vec3(-1.5f, 0, 0));
  Step();
  EXPECT_TRUE(unseen.rig.get()->activeSelf());
  StepSeconds(0.2);
  EXPECT_FALSE(unseen.rig.get()->activeSelf());
  EXPECT_FALSE(unseen.animator()->enabled());
}

TEST_F(CullerTest, ABodyGoesOnlyWhenItLeavesTheViewAfterItsMark) {
  struct Case {
    const char* name;
    bool inViewAtMark;
  };
  for (const Case c : {Case{"seen at the mark", true}, Case{"off-screen at the mark", false}}) {
    SCOPED_TRACE(c.name);
    Look(true);
    ManAI& person = Add();
    Ref<ManAI> ref = RefTo(&person);
    StepSeconds(0.5);
    person.Die(Vec3(0), false, false);
    // Leaving the view before the mark changes nothing; the rig stays.
    StepSeconds(3.0);
    Look(false);
    Step(2);
    ASSERT_TRUE(ref);
    EXPECT_TRUE(person.rig.get()->activeSelf());
    Look(c.inViewAtMark);
    StepSeconds(8.0);
    ASSERT_TRUE(person.DestroyItself);
    ASSERT_TRUE(ref);  // however long a camera sees it
    if (!c.inViewAtMark) {
      Look(true);  // seen again first
      Step(2);
      ASSERT_TRUE(ref);
    }
    Look(false);
    Step(2);
    EXPECT_FALSE(ref);
    // A wanderer takes its place at a target point.
    ASSERT_EQ(ai->alivePeople.size(), 1u);
    ASSERT_TRUE(ai->alivePeople[0]);
    EXPECT_LT(glm::distance(ai->alivePeople[0].get()->position(), Vec3(40, 0, 40)), 0.5f);
    platform::core::Destroy(&ai->alivePeople[0].get()->gameObject());
    ai->alivePeople.clear();
    Step();
  }
}

TEST_F(CullerTest, RemovedBodiesLeaveTheirListAndAllButPoliceAreReplaced) {
  enum Kind { kWalker, kIdle, kShopkeeper, kPolice };
  const struct {
    const char* name;
    Kind kind;
    bool replaced;
    bool logged;
  } cases[] = {
      {"walker", kWalker, true, false},
      {"idle extra", kIdle, true, false},
      {"shopkeeper", kShopkeeper, true, true},
      {"officer", kPolice, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    log.Clear();
    setup = [&](ManAI& m) {
      m.IsIdle = c.kind == kIdle;
      m.IsShopkeeper = c.kind == kShopkeeper;
    };
    Look(true);
    ManAI& person = Add(c.kind == kPolice);
    setup = nullptr;  // the replacement is a plain template copy
    Ref<ManAI> ref = RefTo(&person);
    StepSeconds(0.5);
    person.Die(Vec3(0), false, false);
    StepSeconds(10.2);
    Look(false);
    Step(2);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(ai->idlePeople.empty());
    EXPECT_TRUE(ai->shopPeople.empty());
    // Replacements are wanderers, never shopkeepers or extras.
    ASSERT_EQ(ai->alivePeople.size(), c.replaced ? 1u : 0u);
    if (c.replaced) {
      ManAI* fresh = ai->alivePeople[0].get()->gameObject().GetComponent<ManAI>();
      ASSERT_NE(fresh, nullptr);
      EXPECT_FALSE(fresh->IsShopkeeper);
      EXPECT_FALSE(fresh->IsPolice);
      platform::core::Destroy(&fresh->gameObject());
    }
    EXPECT_EQ(log.Contains("Man removed"), c.logged);
    ai->alivePeople.clear();
    Step();
  }
}

TEST_F(CullerTest, OutfitsGoOnMainTexOfEveryMaterialButNeverOnPolice) {
  auto& fx = managers->AddComponent<game::world::FxManager>();
  const struct {
    const char* name;
    bool police;
    bool randomise;
    int outfits;
    bool dressed;
  } cases[] = {
      {"walker", false, true, 3, true},
      {"officer", true, true, 3, false},
      {"template clothing kept", false, false, 3, false},
      {"no outfits at all", false, true, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fx.clotheTextures.clear();
    for (int i = 0; i < c.outfits; ++i)
      fx.clotheTextures.push_back(platform::core::Image::Make("Outfit " + std::to_string(i), 4, 4));
    setup = [&](ManAI& m) {
      m.Randomise = c.randomise;
      // A second material on the clothing: it wears the same outfit.
      auto* r = m.transform().Find("Clothes")->gameObject().GetComponent<platform::render::MeshRenderer>();
      r->SetSharedMaterials({platform::render::Material::Make("Shirt"), platform::render::Material::Make("Collar")});
    };
    ManAI& person = Spawn(Vec3(0, 0, 0), c.police);
    Step();
    auto* culler = person.transform().Find("Clothes")->gameObject().GetComponent<Culler>();
    ASSERT_NE(culler, nullptr);
    ASSERT_EQ(culler->materials().size(), 2u);
    const auto first = culler->materials()[0]->mainTexture();
    EXPECT_EQ(first != nullptr, c.dressed);
    EXPECT_EQ(culler->materials()[1]->mainTexture(), first);
    if (c.dressed) {
      EXPECT_NE(std::find(fx.clotheTextures.begin(), fx.clotheTextures.end(), first), fx.clotheTextures.end());
    }
    // The renderer draws with the Culler's own instances.
    EXPECT_EQ(Clothes(person)->sharedMaterial(), culler->materials()[0]);
    platform::core::Destroy(&person.gameObject());
    setup = nullptr;
    Step();
  }
}

}  // namespace
