target_sources(eng PRIVATE
  task/Task.cpp
  task/TaskScheduler.cpp
)
