target_sources(eng PRIVATE
  time/TimeSpan.cpp
  time/DateTime.cpp
  time/DateClock.cpp
  time/Guid.cpp
)
