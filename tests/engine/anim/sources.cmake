list(APPEND ENG_TEST_SOURCES
  anim/AnimatorTest.cpp
  anim/AnimationTest.cpp
)
