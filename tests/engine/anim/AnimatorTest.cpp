/*
 * Exercises the animator's state machine on a three-layer controller: direct plays, transitions,
 * triggers, animation events, state behaviours, rebinding and copying. Each test gets a fresh ship
 * whose animator and Listener sit on one object, so events and state steps can be read back from
 * the Listener. Queries see a Play at once, but transitions, events and begin or end steps come
 * only when a frame advances the animator. Timings assume the default frame of 0.02 s.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/routine/Invokable.h"
#include "engine/scene/Time.h"
#include "engine/testing/TestWorld.h"

namespace {

using eng::AnimatorConditionMode;
using eng::AnimatorParameterType;

// A ship-like controller: a base layer, the moving layer (idle -> fly after its length, fly
// -> death by the "Dead" bool, idle -> hit by the "Hit" trigger) and the shooting layer.
std::shared_ptr<eng::AnimatorController> ShipController() {
  auto c = std::make_shared<eng::AnimatorController>();
  // The defaults 2.5 and 4 are not zero, so a Rebind that merely cleared the parameters would be
  // noticed.
  c->parameters = {{"Dead", AnimatorParameterType::Bool},
                   {"Hit", AnimatorParameterType::Trigger},
                   {"Vertical", AnimatorParameterType::Float, 2.5f},
                   {"RandomIdleVal", AnimatorParameterType::Int, 0.f, 4}};
  eng::AnimatorLayer base{"Base Layer", 1.f, "", {{"empty", "", 1.f, 1.f, false, {}, {}}}};
  // Layers are addressed by their place in the list built below: base 0, moving 1, shooting 2.
  eng::AnimatorLayer moving{"Moving Layer", 1.f, "idle_main_generic", {}};
  // The move to fly waits for the full 0.5 s and needs no parameter; the move to hit has no exit
  // time, so the trigger can fire it on any advance.
  moving.states.push_back(
      {"idle_main_generic",
       "idleState",
       0.5f,
       1.f,
       false,
       {},
       {{"fly", true, 1.f, {}}, {"hit", false, 0.f, {{AnimatorConditionMode::If, "Hit"}}}}});
  // Flap comes 0.25 s into each 1 s loop. The only way out is the Dead bool, so without it the
  // state runs on forever.
  moving.states.push_back({"fly",
                           "",
                           1.f,
                           1.f,
                           true,
                           {{0.25f, "Flap"}},
                           {{"death_generic", false, 0.f, {{AnimatorConditionMode::If, "Dead"}}}}});
  moving.states.push_back({"hit", "", 0.2f, 1.f, false, {}, {{"idle_main_generic", true, 1.f, {}}}});
  // With no transitions this state is final; only a Play or a Rebind leaves it.
  moving.states.push_back({"death_generic", "death", 2.f, 1.f, false, {{1.f, "Died"}}, {}});
  // This layer starts at weight 0, which keeps its Shoot events silent until a test raises the
  // weight.
  eng::AnimatorLayer shooting{"Shooting Layer", 0.f, "idle", {}};
  shooting.states.push_back({"idle", "idleState", 1.f, 1.f, true, {{0.5f, "Shoot"}}, {}});
  shooting.states.push_back({"weapon_take_on_generic", "", 0.4f, 1.f, false, {}, {{"idle", true, 1.f, {}}}});
  c->layers = {base, moving, shooting};
  return c;
}

// Counts the animation events it lists and writes down the state steps it gets.
class Listener final : public eng::Behaviour {
 public:
  int flaps = 0;
  int shots = 0;
  int deaths = 0;
  std::vector<std::string> steps;
  // Animation events find these methods by their text name, so the names must match the event
  // strings in ShipController.
  ENG_INVOKABLE(Listener, eng::Behaviour, Flap, Shoot, Died)
  void Flap() { ++flaps; }
  void Shoot() { ++shots; }
  void Died() { ++deaths; }

 protected:
  void OnAnimStateBegin(const eng::AnimStateEvent& e) override {
    // The state name is copied into the step's own string, so the record does not depend on the
    // event after the call returns.
    steps.push_back("begin " + std::string(e.state) + " " + std::to_string(e.layer));
  }
  void OnAnimStateEnd(const eng::AnimStateEvent& e) override {
    steps.push_back("end " + std::string(e.state) + " " + std::to_string(e.layer));
  }
};

struct AnimatorFixture : ::testing::Test {
  eng::testing::TestWorld world;
  eng::Ref<eng::Animator> animator;
  eng::Ref<Listener> listener;

  void SetUp() override {
    auto ship = world.Spawn("Ship");
    // The Listener must be on the animator's own object to receive its events; the test with
    // "Other" shows the warning when no such component is there.
    listener = ship.Add<Listener>();
    animator = ship.Add<eng::Animator>();
    animator->SetController(ShipController());
  }
  [[nodiscard]] std::string State(int layer) const {
    return std::string(animator->GetCurrentAnimatorStateInfo(layer).fullPath);
  }
};

TEST_F(AnimatorFixture, PlayTakesEffectAtOnceForQueries) {
  // One frame lets the default state begin, so the Play below replaces a running state.
  world.Frame();
  animator->Play("Moving Layer.death_generic", 1);
  const auto info = animator->GetCurrentAnimatorStateInfo(1);
  EXPECT_EQ(info.fullPath, "Moving Layer.death_generic");
  EXPECT_TRUE(info.IsTag("death"));
  EXPECT_FLOAT_EQ(info.length, 2.f);
  EXPECT_FLOAT_EQ(info.normalizedTime, 0.f);
  // Layer -1 finds the layer the full path names; a short name works on its own layer.
  animator->Play("Shooting Layer.weapon_take_on_generic");
  EXPECT_EQ(State(2), "Shooting Layer.weapon_take_on_generic");
  // The third argument is the starting point as a fraction of the state's length: 0.5 puts fly, 1
  // s long, at its middle.
  animator->Play("fly", 1, 0.5f);
  EXPECT_EQ(State(1), "Moving Layer.fly");
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(1).normalizedTime, 0.5f);
}

TEST_F(AnimatorFixture, RebindRestoresStatesAndParametersButKeepsWeights) {
  // Everything is moved away from its starting value first: the weights swap from 1 and 0 to 0 and
  // 1, 2.5 becomes 10 and 4 becomes 7.
  animator->SetLayerWeight(1, 0.f);
  animator->SetLayerWeight(2, 1.f);
  animator->SetBool("Dead", true);
  animator->SetFloat("Vertical", 10.f);
  animator->SetInteger("RandomIdleVal", 7);
  animator->SetTrigger("Hit");
  animator->speed = 2.f;
  // death_generic has no transition on Hit, so the trigger stays set through the frames and only
  // the Rebind can clear it.
  animator->Play("death_generic", 1);
  animator->Play("weapon_take_on_generic", 2);
  // Three frames at speed 2 advance 0.12 s, short of the 0.4 s after which weapon_take_on_generic
  // would return to idle by itself. Finding idle below is thus the work of Rebind.
  world.Frames(3);

  animator->Rebind();
  EXPECT_EQ(State(1), "Moving Layer.idle_main_generic");
  EXPECT_EQ(State(2), "Shooting Layer.idle");
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(1).normalizedTime, 0.f);
  EXPECT_FALSE(animator->GetBool("Dead"));
  EXPECT_FLOAT_EQ(animator->GetFloat("Vertical"), 2.5f);
  EXPECT_EQ(animator->GetInteger("RandomIdleVal"), 4);
  EXPECT_FALSE(animator->GetTrigger("Hit"));
  EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 0.f);
  EXPECT_FLOAT_EQ(animator->GetLayerWeight(2), 1.f);
  EXPECT_FLOAT_EQ(animator->speed, 2.f);
}

TEST_F(AnimatorFixture, TransitionsAfterTheLengthAndByABool) {
  // idle lasts 0.5 s.
  world.Frames(23);
  EXPECT_EQ(State(1), "Moving Layer.idle_main_generic");
  // 23 frames were 0.46 s, still inside idle; 26 make 0.52 s and cross its end.
  world.Frames(3);
  EXPECT_EQ(State(1), "Moving Layer.fly");
  world.Frames(100);  // fly loops and has no exit time
  EXPECT_EQ(State(1), "Moving Layer.fly");
  animator->SetBool("Dead", true);
  EXPECT_EQ(State(1), "Moving Layer.fly");  // transitions are taken when the animator advances
  world.Frame();
  EXPECT_EQ(State(1), "Moving Layer.death_generic");
}

TEST_F(AnimatorFixture, ATriggerIsConsumedByTheTransitionItFires) {
  world.Frame();
  animator->SetTrigger("Hit");
  EXPECT_TRUE(animator->GetTrigger("Hit"));
  // The frame that takes the transition also clears the trigger, so both are checked after one
  // advance.
  world.Frame();
  EXPECT_EQ(State(1), "Moving Layer.hit");
  EXPECT_FALSE(animator->GetTrigger("Hit"));
  world.Frames(12);  // hit (0.2 s) goes back to idle, and the spent trigger does not fire again
  EXPECT_EQ(State(1), "Moving Layer.idle_main_generic");
  // By now idle has run only about 0.14 s since hit ended, far from its 0.5 s exit, so the timed
  // move to fly cannot disturb the check.
  world.Frames(5);
  EXPECT_EQ(State(1), "Moving Layer.idle_main_generic");
}

TEST_F(AnimatorFixture, StateBehavioursGetBeginAndEndInOrder) {
  animator->AddStateBehaviour("Moving Layer.idle_main_generic", listener);
  // A behaviour can be registered by short name or full path; the recorded steps carry the full
  // path either way.
  animator->AddStateBehaviour("fly", listener);
  animator->AddStateBehaviour("Moving Layer.death_generic", listener);
  world.Frame();  // the default state begins at the first advance
  animator->Play("Moving Layer.fly", 1);
  EXPECT_EQ(listener->steps.size(), 1u);  // the rest is delivered when the animator advances
  world.Frame();
  animator->SetBool("Dead", true);
  world.Frame();
  // Each state's end comes before the next one's begin, whether the change came from Play or from
  // a transition.
  EXPECT_EQ(listener->steps, (std::vector<std::string>{
                                 "begin Moving Layer.idle_main_generic 1",
                                 "end Moving Layer.idle_main_generic 1",
                                 "begin Moving Layer.fly 1",
                                 "end Moving Layer.fly 1",
                                 "begin Moving Layer.death_generic 1",
                             }));
}

TEST_F(AnimatorFixture, AnimationEventsCallListedMethodsAtTheirTime) {
  animator->Play("fly", 1);
  world.Frames(12);  // 0.24 s
  // The event sits at 0.25 s, between the twelfth and the thirteenth frame.
  EXPECT_EQ(listener->flaps, 0);
  world.Frame();  // 0.26 s
  EXPECT_EQ(listener->flaps, 1);
  // 63 frames in all make 1.26 s, just past the event of the second loop.
  world.Frames(50);  // one more loop of 1 s passes 1.25 s
  EXPECT_EQ(listener->flaps, 2);

  // A frame that jumps past an event still calls it, once per passed cycle.
  animator->Play("death_generic", 1);
  // A single step from 0 to 1.5 s jumps over the event at 1 s of this 2 s state.
  world.Frame(1.5f);
  EXPECT_EQ(listener->deaths, 1);
  world.Frame(1.5f);
  // The second step goes past the end. The state does not loop, so no new cycle begins and Died is
  // not called again.
  EXPECT_EQ(listener->deaths, 1);
}

TEST_F(AnimatorFixture, LayersOfWeightZeroSendNoEvents) {
  // These 0.6 s pass the event at 0.5 s in silence. It is not made up for once the weight is
  // raised, so the final count is 1 and not 2.
  world.Frames(30);  // shooting layer: weight 0
  EXPECT_EQ(listener->shots, 0);
  animator->SetLayerWeight(2, 1.f);
  world.Frames(50);  // 1.6 s: passes the event at 1.5 s
  EXPECT_EQ(listener->shots, 1);
}

TEST_F(AnimatorFixture, AnEventThatNoComponentListsLogsTheTablesWarning) {
  // This object has an animator but no Listener, so nothing can receive Flap when 15 frames, 0.3
  // s, carry fly past 0.25 s.
  auto other = world.Spawn("Other").Add<eng::Animator>();
  other->SetController(ShipController());
  other->Play("fly", 1);
  world.Frames(15);
  EXPECT_TRUE(
      world.log().Contains(eng::LogType::Warning, "SendMessage \"Flap\" has no receiver on \"Other\""));
}

TEST_F(AnimatorFixture, SpeedZeroAndTimeScaleZeroHoldTheState) {
  struct Case {
    const char* name;
    float speed;
    float timeScale;
  };
  for (const Case& c : {Case{"speed 0", 0.f, 1.f}, Case{"time scale 0", 1.f, 0.f}}) {
    SCOPED_TRACE(c.name);
    // The first case ends in fly, so each case has to go back to the start of idle.
    animator->Rebind();
    animator->speed = c.speed;
    world->SetTimeScale(c.timeScale);
    // 2 s would be ample to leave the 0.5 s idle if either factor let time through.
    world.Frames(100);
    EXPECT_EQ(State(1), "Moving Layer.idle_main_generic");
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(1).normalizedTime, 0.f);
    // Both factors go back to 1 before the 26 frames; 0.52 s then reach fly, which shows that the
    // state was held and not broken.
    animator->speed = 1.f;
    world->SetTimeScale(1.f);
    world.Frames(26);
    EXPECT_EQ(State(1), "Moving Layer.fly");
  }
}

TEST_F(AnimatorFixture, UnknownNamesWarnAndChangeNothing) {
  world.Frame();
  animator->Play("Moving Layer.nowhere", 1);
  animator->SetBool("Missing", true);
  // The name exists but the type differs, so the write is refused and Dead stays false.
  animator->SetFloat("Dead", 1.f);  // a bool, not a float
  EXPECT_FALSE(animator->GetBool("Missing"));
  // Reading a layer that is not there gives 0 and a warning instead of failing.
  EXPECT_FLOAT_EQ(animator->GetLayerWeight(9), 0.f);
  EXPECT_EQ(State(1), "Moving Layer.idle_main_generic");
  EXPECT_FALSE(animator->GetBool("Dead"));
  EXPECT_TRUE(
      world.log().Contains(eng::LogType::Warning, "state \"Moving Layer.nowhere\" could not be found"));
  EXPECT_TRUE(world.log().Contains(eng::LogType::Warning, "parameter \"Missing\" does not exist"));
  EXPECT_TRUE(world.log().Contains(eng::LogType::Warning, "layer index 9 is out of range"));
}

TEST_F(AnimatorFixture, ACopyRunsItsOwnStatesAndCallsItsOwnBehaviours) {
  animator->AddStateBehaviour("fly", listener);
  // Instantiating from the component copies the whole object, so the copy brings its own Listener,
  // and the behaviour registered for fly points to that one.
  auto copy = world->Instantiate(animator);
  auto copyListener = copy->GetComponent<Listener>();
  copy->Play("fly", 1);
  // This one frame advances both animators. The original stays in idle, where no behaviour is
  // registered, so its step list must remain empty.
  world.Frame();
  EXPECT_EQ(State(1), "Moving Layer.idle_main_generic");
  EXPECT_EQ(copy->GetCurrentAnimatorStateInfo(1).fullPath, "Moving Layer.fly");
  EXPECT_TRUE(listener->steps.empty());
  EXPECT_EQ(copyListener->steps, (std::vector<std::string>{"begin Moving Layer.fly 1"}));
}

}  // namespace
