/*
 * Sets up the surroundings that creature tests share, with helpers that place the ship, creatures
 * and walls and count what a fight leaves behind: template copies, running loops and sound calls.
 * SetUp registers templates, settings and audio clips by name or number before a test spawns
 * anything that looks them up. Creature assembles its object while inactive and activates it last,
 * so the controller finds its fields and neighbouring components in place. The ship is kept in a
 * member for tests to move or alter.
 */
#pragma once
// A level-like world for the generic creature: the ship (its steps off, so only the test moves
// it), the tuning table's "bounce_force", the floating bar's template, the creatures' sounds,
// and a builder that gives a creature the parts its template would have.
#include <string>
#include <vector>

#include "creatures/EntityBullet.h"
#include "creatures/EntityController.h"
#include "creatures/FieldOfView.h"
#include "creatures/TestNewMovement.h"
#include "engine/anim/Animation.h"
#include "engine/audio/AudioManager.h"
#include "engine/math/LayerMask.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/DuzeDataController.h"
#include "player/Duze.h"
#include "tests/game/GameFixture.h"
#include "world/ElementHealth.h"
#include "world/Sounds.h"

namespace game::testing {

// Must equal the bounce_force value in the settings text that SetUp registers, since tests work
// out knockback speeds from it.
constexpr float kBounceForce = 3.f;

class CreatureFixture : public GameFixture {
 protected:
  using Type = EntityController::EntityType;
  using Behaviour = EntityController::EntityBehaviour;
  using State = EntityController::EntityState;

  void SetUp() override {
    GameFixture::SetUp();
    // The ship keeps static state that outlives a world, so it is reset both before and after each
    // test.
    Duze::ResetForTests();
    DuzeDataController::SetDuzeData(*vexa::StorageManager::Data<DuzeData>());
    Resource("Settings/Variables", R"([{"CommonKey":"bounce_force","Value":3}])");
    world.RegisterTemplate("GUI/ElementHealth", [](eng::ObjectBuilder& b) { b.Add<ElementHealth>(); });
    // The effect templates can be empty because tests only count their copies.
    world.RegisterTemplate("Effects/Death", [](eng::ObjectBuilder&) {});
    world.RegisterTemplate("Effects/Damage", [](eng::ObjectBuilder&) {});
    world.RegisterTemplate("Bullets/Entity", [](eng::ObjectBuilder& b) { b.Add<EntityBullet>(); });
    std::vector<eng::AudioClip> clips;
    for (Sounds s : {Sounds::bee_buzz_large, Sounds::bee_buzz_small, Sounds::cube_alert, Sounds::cube_damage,
                     Sounds::cube_death, Sounds::cube_idle, Sounds::cube_shot}) {
      eng::AudioClip c;
      // Loops and Plays recognise a sound by this same ToClip number. A sound outside the list
      // above has no entry in the catalogue until it is added there.
      c.key = {eng::AudioKind::Sound, ToClip(s)};
      c.name = std::string(eng::meta::EnumToString(s));
      c.length = 1.f;
      clips.push_back(c);
    }
    eng::AudioManager::Current().SetCatalog(eng::AudioCatalog(std::move(clips)));
    // A fixed seed makes random choices repeat from run to run.
    eng::Random::ResetShared(11);
  }
  void TearDown() override {
    Duze::ResetForTests();
    GameFixture::TearDown();
  }

  // The ship, with a small solid circle; its own steps stay off.
  eng::Ref<Duze> Ship(eng::Vector3 position) {
    auto b = world.Spawn("Duze", position).Tag("DUZE");
    // Without gravity the ship stays where the test put it while frames run.
    b.Add<eng::Rigidbody2D>()->SetGravityScale(0.f);
    b.Add<eng::CircleCollider2D>(eng::CircleCollider2D::Def{.radius = 0.2f});
    eng::Ref<Duze> duze = b.Add<Duze>();
    // Disabled only after it was added, so the component has already woken and tests can use what
    // it set up, such as its collision listener.
    duze->SetEnabled(false);
    ship = duze;
    return duze;
  }

  // The defaults give an idle, unfriendly cube with a mover and effects but no shield, so a test
  // sets only what it is about. The flag shield asks for protection, while shieldObject adds the
  // visible child; they are separate because the controller's shield rule looks at both.
  struct Options {
    Type type = Type::Cube;
    Behaviour behaviour = Behaviour::Unfriendly;
    eng::Vector3 position{0.f, 3.f, 0.f};
    State state = State::Idle;
    std::string name = "Creature";
    bool mover = true;
    bool effects = true;
    int mutations = 0;
    bool shield = false;
    bool shieldObject = false;
  };

  // A creature as its template makes it: body, detector (the first circle, a trigger of
  // radius 1), a solid circle, clips, effects, path mover; set up when it is activated.
  eng::Ref<EntityController> Creature(const Options& o) {
    // Stays inactive until the last step, because the controller sets itself up on activation. Any
    // part or field that it reads then has to be assigned before that point.
    auto b = world.Spawn(o.name, o.position).Active(false).Tag("Enemy");
    auto body = b.Add<eng::Rigidbody2D>();
    body->SetGravityScale(0.f);
    eng::Ref<eng::CircleCollider2D> detector =
        b.Add<eng::CircleCollider2D>(eng::CircleCollider2D::Def{.radius = 1.f, .isTrigger = true});
    b.Add<eng::CircleCollider2D>(eng::CircleCollider2D::Def{.radius = 0.25f});
    eng::Ref<eng::Animation> anim = b.Add<eng::Animation>();
    for (const char* clip :
         {"cube_alert", "cube_idle_01", "cube_idle_02", "squidlob_walk", "squidblob_idle", "fly_idle"}) {
      eng::AnimationClip c;
      c.name = clip;
      c.wrapMode = eng::WrapMode::Loop;
      anim->AddClip(c);
    }
    // Keeps activation from starting a clip, so an animation plays only when code asks for it.
    anim->playAutomatically = false;
    if (o.mover) b.Add<TestNewMovement>();
    eng::Ref<EntityController> c = b.Add<EntityController>();
    c->Detector = detector;
    c->EntityAnimaton = anim;
    c->CurrentEntityType = o.type;
    c->CurrentEntityBehaviour = o.behaviour;
    c->CurrentState = o.state;
    c->ShieldEnabled = o.shield;
    if (o.effects) {
      c->DeathEffect = world->LoadTemplate("Effects/Death");
      c->DamageEffect = world->LoadTemplate("Effects/Damage");
    }
    for (int i = 0; i < o.mutations; ++i) {
      auto part = b.Child("Mutation" + std::to_string(i));
      c->MutationList.push_back(part.ref());
    }
    if (o.shieldObject) c->Shield = b.Child("Shield").ref();
    b.ref()->SetActive(true);
    return c;
  }
  eng::Ref<EntityController> Creature(Type type, Behaviour behaviour,
                                      eng::Vector3 position = {0.f, 3.f, 0.f}) {
    Options o;
    o.type = type;
    o.behaviour = behaviour;
    o.position = position;
    return Creature(o);
  }

  // A static wall (a box) centred at `centre`.
  eng::Ref<eng::SceneObject> Wall(eng::Vector3 centre, eng::Vector2 size, std::string name = "Wall") {
    auto b = world.Spawn(std::move(name), centre);
    // No Rigidbody2D is added, which is what makes the collider static.
    b.Add<eng::BoxCollider2D>(eng::BoxCollider2D::Def{.size = size});
    return b.ref();
  }

  // Copies of a template in the scene (name "<name>(Clone)").
  int Copies(const std::string& name) {
    // Only the last part of a template's path becomes the name: copies of "Bullets/Entity" are
    // counted as "Entity". Objects spawned directly lack the suffix and are not counted.
    int n = 0;
    for (eng::SceneObject* o : world->Objects(true))
      if (o->name() == name + "(Clone)") ++n;
    return n;
  }
  // Live loops of a sound.
  int Loops(Sounds s) {
    // Looks at the current voices, so a loop that has been stopped no longer counts.
    int n = 0;
    for (const auto& v : eng::AudioManager::Current().Voices())
      if (v.loop && v.clip.number == ToClip(s)) ++n;
    return n;
  }
  // Counts requests in the call log, so a sound that has already ended still counts until
  // ClearCalls empties the log.
  int Plays(Sounds s) {
    int n = 0;
    for (const auto& call : eng::AudioManager::Current().calls())
      if (call.kind == eng::AudioCall::Kind::PlaySound && call.number == ToClip(s)) ++n;
    return n;
  }

  // Empty until a test calls Ship.
  eng::Ref<Duze> ship;
};

}  // namespace game::testing
