target_sources(eng PRIVATE
  testing/TestWorld.cpp
)
