target_sources(eng PRIVATE
  testing/TempFolder.cpp
  testing/TestWorld.cpp
)
