/*
 * Covers event parameters, the text form of events, and the event lists and cached look-ups of a
 * behaviour. A parameter keeps one field per kind plus a ParamType that tells which is current;
 * the type given at construction or the last setter called decides it. Events gather such
 * parameters and are filed by name in a behaviour, in either the ordinary or the permanent list.
 */
#include <gtest/gtest.h>

#include "core/VexaBehaviour.h"
#include "core/VexaEvent.h"
#include "engine/testing/TestWorld.h"

using vexa::VexaEvent;
using vexa::VexaEventParam;
using Kind = VexaEventParam::ParamTypeEnum;

namespace {
VexaEvent MakeEvent(std::string senderMethod) {
  VexaEvent e;
  e.SenderMethod = std::move(senderMethod);
  return e;
}
}  // namespace

TEST(VexaEventParam, SlotsFromParameterTypesAndDefaults) {
  struct Case {
    const std::type_info& type;
    Kind kind;
  } cases[] = {{typeid(int32_t), Kind::intParam},
               {typeid(std::string), Kind::stringParam},
               {typeid(float), Kind::floatParam},
               {typeid(bool), Kind::boolParam},
               {typeid(eng::Transform*), Kind::transformParam},
               {typeid(eng::Vector3), Kind::vector3Param},
               {typeid(double), Kind::unhandledParam}};
  for (const auto& c : cases) EXPECT_EQ(VexaEventParam(c.type).ParamType, c.kind);

  VexaEventParam five(typeid(int32_t), VexaEventParam::Value{int32_t{5}});
  EXPECT_EQ(five.ParamType, Kind::intParam);
  EXPECT_EQ(std::get<int32_t>(five.GetCurrentParam()), 5);
  // The general conversions: a text to an int, a float rounding to even, an int to text.
  EXPECT_EQ(VexaEventParam(typeid(int32_t), VexaEventParam::Value{std::string("12")}).IntParameter(), 12);
  // 2.5 lies halfway and goes to the even 2; rounding halves up would give 3.
  EXPECT_EQ(VexaEventParam(typeid(int32_t), VexaEventParam::Value{2.5f}).IntParameter(), 2);
  EXPECT_EQ(VexaEventParam(typeid(std::string), VexaEventParam::Value{int32_t{7}}).StringParameter(), "7");

  // Setting a value also switches the current kind, so GetCurrentParam would now give the float.
  // The int field keeps its 5.
  five.FloatParameter(1.5f);
  EXPECT_EQ(five.ParamType, Kind::floatParam);
  EXPECT_EQ(five.IntParameter(), 5);  // every kind's field is still readable
}

TEST(VexaEventParam, UnhandledKindLogsAndGivesNone) {
  // Must exist before the call whose message it has to catch.
  eng::LogCapture log;
  VexaEventParam slot(typeid(double));
  EXPECT_TRUE(std::holds_alternative<std::monostate>(slot.GetCurrentParam()));
#if VEXA_LOGGING_ENABLED
  // The message is checked just in builds with logging enabled; the empty result above holds in
  // both.
  EXPECT_TRUE(log.Contains(eng::LogType::Error, "This should not happen"));
#endif
}

TEST(VexaEvent, TextListsSenderReceiverAndParameters) {
  eng::testing::TestWorld world;
  auto sender = world.Spawn("Button").Add<vexa::VexaBehaviour>().component();
  VexaEvent e;
  e.SenderMethod = "OnClick";
  e.Sender = sender;
  e.ReceiverMethod = "Open";
  // An unset receiver prints as a blank, and the Parameters label stays even with nothing after
  // it.
  EXPECT_EQ(e.ToString(),
            "SenderMethod: OnClick | Sender: Button | Receiver:   | ReceiverMethod: Open | Parameters: ");
  VexaEventParam three, letter, where;
  three.IntParameter(3);
  letter.StringParameter("a");
  where.Vector3Parameter({1.f, 2.5f, -0.1f});
  // Parameters print in list order, each with its kind's name, and numbers come without trailing
  // zeros: 1, not 1.0.
  e.Parameters = std::vector<VexaEventParam>{three, letter, where};
  EXPECT_EQ(e.ToString(),
            "SenderMethod: OnClick | Sender: Button | Receiver:   | ReceiverMethod: Open | Parameters: "
            "(intParam = 3), (stringParam = a), (vector3Param = (1, 2.5, -0.1))");
}

TEST(VexaBehaviour, EventListsAndCachedLookUps) {
  eng::testing::TestWorld world;
  auto obj = world.Spawn("Obj").Layer(4).Add<vexa::VexaBehaviour>().component();
  // The lists do not exist until the first subscription, so code reading them must allow for an
  // empty reference.
  EXPECT_FALSE(obj->EventPool);
  obj->SubscribeEvent("hit", MakeEvent("a"));
  obj->SubscribeEvent("hit", MakeEvent("b"));
  // The third argument, true, files the event in PermanentEvents, so "hit" has two ordinary
  // entries and one permanent.
  obj->SubscribeEvent("hit", MakeEvent("c"), true);
  ASSERT_TRUE(obj->EventPool && obj->PermanentEvents);
  EXPECT_EQ(obj->EventPool->Find("hit")->size(), 2u);
  obj->InvokeIfExists("hit");
  // A name nobody subscribed to is passed over without an error.
  obj->InvokeIfExists("missing");
  // Invoking does not use up the permanent entry.
  EXPECT_EQ(obj->PermanentEvents->Find("hit")->size(), 1u);

  EXPECT_EQ(obj->cachedLayer(), 4);
  obj->sceneObject()->SetLayer(9);
  // The layer read first is kept, so the later change to 9 is not seen through the cache.
  EXPECT_EQ(obj->cachedLayer(), 4);
  EXPECT_EQ(obj->cachedTransform().get(), obj->transform());
  EXPECT_EQ(obj->cachedSceneObject().get(), obj->sceneObject());
}
