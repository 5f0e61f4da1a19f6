list(APPEND ENG_TEST_SOURCES
  testing/TestWorldTest.cpp
)
