list(APPEND ENG_TEST_SOURCES
  pathfinding/GridGraphTest.cpp
)
