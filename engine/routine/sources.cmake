target_sources(eng PRIVATE
  routine/RoutineScheduler.cpp
  routine/InvokeScheduler.cpp
  routine/Continuations.cpp
  routine/ComponentRoutines.cpp
)
