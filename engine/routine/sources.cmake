target_sources(eng PRIVATE
  routine/RoutineScheduler.cpp
)
