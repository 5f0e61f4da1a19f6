/*
 * Registers recorder functions under different load types and orders, then checks which ones a run
 * calls and in what sequence.
 */
#include <gtest/gtest.h>

#include <climits>

#include "core/StartupTable.h"

namespace {
std::vector<std::string> calls;
template <int N>
void Record() {
  calls.push_back("m" + std::to_string(N));
}
}  // namespace

TEST(StartupTable, RunsOneLoadTypeSmallestOrderFirstTiesInTableOrder) {
  using A = vexa::RuntimeInitializeMethodAttribute;
  vexa::StartupTable table;
  table.Add("m1", A(A::AfterSceneLoad, 0), &Record<1>);
  table.Add("m2", A(A::BeforeSceneLoad, -10000), &Record<2>);
  table.Add("m3", A(A::AfterSceneLoad, INT_MIN), &Record<3>);
  table.Add("m4", A(A::AfterSceneLoad, 0), &Record<4>);
  A editorOnly(A::AfterSceneLoad, -5);
  editorOnly.EditorOnly = true;
  table.Add("m5", editorOnly, &Record<5>);

  calls.clear();
  table.Run(A::BeforeSceneLoad);
  EXPECT_EQ(calls, std::vector<std::string>{"m2"});
  calls.clear();
  // INT_MIN is the smallest possible order, so m3 comes first; m1 and m4 tie at 0 and keep their
  // table order, while editor-only m5 is left out.
  table.Run(A::AfterSceneLoad);
  EXPECT_EQ(calls, (std::vector<std::string>{"m3", "m1", "m4"}));
}
