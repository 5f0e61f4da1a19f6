list(APPEND ENG_TEST_SOURCES routine/RoutineSchedulerTest.cpp routine/ComponentRoutinesTest.cpp routine/OwnershipTest.cpp
  routine/TimedWaitTest.cpp)
