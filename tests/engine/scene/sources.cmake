list(APPEND ENG_TEST_SOURCES
  scene/StepsTest.cpp
  scene/DestroyTest.cpp
  scene/HierarchyTest.cpp
  scene/InstantiateTest.cpp
  scene/FindTest.cpp
  scene/ScenesTest.cpp
  scene/SceneChangesTest.cpp
  scene/ClocksTest.cpp
  scene/SubscriptionsTest.cpp
  scene/ComponentPoolTest.cpp
)
