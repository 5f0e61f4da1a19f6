target_sources(eng PRIVATE
  core/Exceptions.cpp
  core/Log.cpp
)
