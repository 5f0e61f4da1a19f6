list(APPEND ENG_TEST_SOURCES
  scene/StepsTest.cpp
)
