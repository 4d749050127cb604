/*
 * Builds ready-wired game objects for tests and returns a reference to the piece a test goes on to
 * drive. MakeManagers registers the templates, so it has to run before AddFx, which looks one of
 * them up and dereferences the result at once. The builders for a person, a car and the managers
 * hold a Construction, so no creation hook sees them half assembled; the builders for the player,
 * the eye and the effects open no such scope of their own.
 */
#pragma once
// Small city pieces built straight in a test engine: the player, people,
// the managers and their templates, a test car. Everything runs through
// the real engine, physics and audio (silent back end).
#include "game/player/Look.h"
#include "game/player/PlayerController.h"
#include "game/population/AIManager.h"
#include "game/population/ManAI.h"
#include "game/ui/UIManager.h"
#include "game/vehicles/MobileInputGet.h"
#include "game/world/AudioManager.h"
#include "game/world/FxManager.h"
#include "game/world/GameManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/Synth.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/TestWorld.h"

namespace world_test {

using namespace platform;
using namespace platform::core;

// Goes on the Hips body in MakePerson, not on the root, which gets no Rigidbody there.
inline constexpr float kPersonMass = 50.0f;

// Objects made while one lives get their creation hooks when the outermost
// scope closes, as in a scene builder.
class Construction {
 public:
  // Keeps a bare reference, so the engine has to outlive the scope.
  explicit Construction(Engine& e) : e_(e) { e_.BeginConstruction(); }
  ~Construction() { e_.EndConstruction(); }
  // A copy would call EndConstruction a second time for one BeginConstruction.
  Construction(const Construction&) = delete;
  Construction& operator=(const Construction&) = delete;

 private:
  Engine& e_;
};

// The helpers are protected because TEST_F bodies are subclasses of their fixture and reach them
// that way.
class WorldFixture : public testing_support::TestWorld {
 protected:
  // The body tagged "Player" with its collision capsule.
  game::player::PlayerController& MakePlayer(const Vec3& at) {
    auto& body = GameObject::Create("Player");
    body.SetTag("Player");
    body.transform().SetPosition(at);
    auto& capsule = body.AddComponent<physics::CapsuleCollider>();
    capsule.SetRadius(0.3f);
    capsule.SetHeight(1.8f);
    // Added last: without an enclosing Construction its hooks need not wait, and by now the tag,
    // position and capsule are in place.
    return body.AddComponent<game::player::PlayerController>();
  }

  // A first-person camera tagged "MainCamera" with its Look.
  game::player::Look& MakeEye(float sensitivity) {
    auto& eye = GameObject::Create("MainCamera");
    eye.SetTag("MainCamera");
    eye.AddComponent<render::Camera>();
    auto& look = eye.AddComponent<game::player::Look>();
    look.sensitivity = sensitivity;
    return look;
  }

  // A person: the capsule tagged "PPL" with ManAI on the root, and a
  // carried ragdoll body (kinematic, not colliding) below it.
  game::population::ManAI& MakePerson(const Vec3& at, bool police = false, bool withVoice = false) {
    // Held until the return, so that hooks of ManAI find the hips, the optional voice and the
    // final IsPolice value.
    Construction scope(engine());
    auto& root = GameObject::Create(police ? "Police" : "Person");
    root.SetTag("PPL");
    root.transform().SetPosition(at);
    auto& capsule = root.AddComponent<physics::CapsuleCollider>();
    capsule.SetRadius(0.3f);
    capsule.SetHeight(1.8f);
    auto& hips = GameObject::Create("Hips", &root.transform());
    auto& rb = hips.AddComponent<physics::Rigidbody>();
    rb.SetMass(kPersonMass);
    rb.SetIsKinematic(true);
    // Keeps the hips sphere from meeting the person's own capsule on the root.
    rb.SetDetectCollisions(false);
    hips.AddComponent<physics::SphereCollider>().SetRadius(0.2f);
    // Without withVoice the root has no AudioSource, so code that looks for one there must cope
    // with finding none.
    if (withVoice) root.AddComponent<audio::AudioSource>();
    auto& man = root.AddComponent<game::population::ManAI>();
    man.IsPolice = police;
    return man;
  }

  // The sound is synthesised, so no asset has to be loaded; the clips made here differ only in
  // name and length.
  static audio::AudioClipPtr Clip(const char* name, float seconds) {
    return audio::Synth(seconds).Tone(440, 0.5f).Build(name);
  }

  // The managers object. Templates are registered on first use.
  GameObject& MakeManagers() {
    // The components below get their references, clips and targets after AddComponent, so their
    // hooks must wait for the end of this function.
    Construction scope(engine());
    // Has to precede the FindTemplate calls below, which would find nothing in a fresh engine.
    RegisterTemplates();
    auto& managers = GameObject::Create("GameManager");
    auto& ui = managers.AddComponent<game::ui::UIManager>();
    auto& wanted = GameObject::Create("WantedText");
    wanted.AddComponent<ui::RectTransform>();
    ui.wantedText = RefTo(&wanted.AddComponent<ui::Label>());
    auto& button = GameObject::Create("SlowMoBTN");
    button.AddComponent<ui::RectTransform>();
    ui.SlowMoBTN = RefTo(&button.AddComponent<ui::Image>());
    auto& caption = GameObject::Create("SlowMoTxt");
    // Starts inactive, unlike the button, so that switching it on is a visible change.
    caption.SetActive(false);
    ui.slowMoTxt = RefTo(&caption);

    managers.AddComponent<audio::AudioSource>();
    auto& audio = managers.AddComponent<game::world::AudioManager>();
    audio.runMusic = Clip("runMusic", 10.0f);
    audio.grenadeSound = Clip("grenadeSound", 1.0f);
    // A list with one entry, so a pick from it can have only one result.
    audio.manScream = {Clip("scream", 2.0f)};

    auto& ai = managers.AddComponent<game::population::AIManager>();
    ai.popo = engine().FindTemplate("TestPolice");
    // Targets at x = 100, 110 and 120, all with z = 100.
    for (int i = 0; i < 3; ++i) {
      auto& point = GameObject::Create("ManTarget");
      point.transform().SetPosition(Vec3(100.0f + 10.0f * i, 0, 100));
      ai.manTargets.push_back(RefTo(&point.transform()));
    }

    auto& gm = managers.AddComponent<game::world::GameManager>();
    // TestGhostGrenade is registered as well but not assigned here; a test can put it into this
    // field instead.
    gm.grenade = engine().FindTemplate("TestGrenade");
    gm.cash = engine().FindTemplate("TestMoney");
    return managers;
  }

  // Needs MakeManagers first, because TestExplosion is registered there. Kept apart from it, so a
  // test can also have managers without an FxManager.
  game::world::FxManager& AddFx(GameObject& managers, float scale) {
    auto& fx = managers.AddComponent<game::world::FxManager>();
    fx.scale = scale;
    // This is the mixer of the engine itself, so a parameter changed through myMixer also affects
    // the sources played by that engine.
    fx.myMixer = engine().System<audio::AudioSystem>().mixerPtr();
    // Makes a live explosion at the origin with the identity rotation (w comes first) and links to
    // its particle system, not to the template. If no object comes back, explosionPs stays unset.
    if (GameObject* boom = engine().Instantiate(*engine().FindTemplate("TestExplosion"), Vec3(0), Quat(1, 0, 0, 0)))
      fx.explosionPs = RefTo(boom->GetComponent<render::ParticleSystem>());
    return fx;
  }

  // Dereferences the instance without a check, so call it only while a GameManager exists, as
  // after MakeManagers.
  game::world::GameManager& gm() { return *game::world::GameManager::Instance(); }

  // A car: the root body and a child collider tagged "Car".
  physics::Rigidbody& MakeCar(const Vec3& at) {
    Construction scope(engine());
    auto& root = GameObject::Create("Car");
    root.transform().SetPosition(at);
    auto& rb = root.AddComponent<physics::Rigidbody>();
    rb.SetMass(1200.0f);
    // No ground is built here; without gravity the car keeps its height until something pushes it.
    rb.SetUseGravity(false);
    root.AddComponent<game::vehicles::MobileInputGet>();
    auto& shell = GameObject::Create("Shell", &root.transform());
    // The tag is on the collider's object and the Rigidbody on its parent, so code that starts
    // from the tagged object has to go up one level to reach the body.
    shell.SetTag("Car");
    shell.AddComponent<physics::BoxCollider>().SetSize(Vec3(1.8f, 1.2f, 4.0f));
    return rb;
  }

 private:
  void RegisterTemplates() {
    // One template answers for the whole set, which makes a second MakeManagers harmless. A new
    // template belongs below this check.
    if (engine().FindTemplate("TestGrenade")) return;
    // A floating grenade; the ghost one touches nothing (so that it stays
    // exactly where it was thrown, even inside a person).
    engine().AddTemplate("TestGrenade", []() -> GameObject& {
      auto& g = GameObject::Create("Grenade");
      g.AddComponent<physics::SphereCollider>().SetRadius(0.07f);
      g.AddComponent<physics::Rigidbody>().SetUseGravity(false);
      return g;
    });
    engine().AddTemplate("TestGhostGrenade", []() -> GameObject& {
      auto& g = GameObject::Create("Grenade");
      g.AddComponent<physics::SphereCollider>().SetRadius(0.07f);
      auto& rb = g.AddComponent<physics::Rigidbody>();
      rb.SetUseGravity(false);
      rb.SetDetectCollisions(false);
      return g;
    });
    engine().AddTemplate("TestMoney", []() -> GameObject& {
      auto& m = GameObject::Create("Money");
      m.SetTag("Money");
      m.AddComponent<physics::BoxCollider>().SetSize(Vec3(0.3f, 0.08f, 0.15f));
      // Gravity is left at its default here, while both grenades switch it off.
      m.AddComponent<physics::Rigidbody>().SetMass(0.3f);
      return m;
    });
    // Leaner than MakePerson with police set: no hips, no voice, and a capsule of default size.
    engine().AddTemplate("TestPolice", []() -> GameObject& {
      auto& p = GameObject::Create("Police");
      p.SetTag("PPL");
      p.AddComponent<physics::CapsuleCollider>();
      p.AddComponent<game::population::ManAI>().IsPolice = true;
      return p;
    });
    engine().AddTemplate("TestExplosion", []() -> GameObject& {
      auto& e = GameObject::Create("Explosion");
      auto& ps = e.AddComponent<render::ParticleSystem>();
      // The particles live 1.5 s, so the effect outlasts the 0.2 s duration of the system that
      // emits them.
      ps.duration = 0.2f;
      ps.startLifetime = 1.5f;
      ps.bursts = {{0.0f, 20}};
      return e;
    });
  }
};

}  // namespace world_test
