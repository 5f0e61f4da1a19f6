target_sources(eng PRIVATE
  meta/Box.cpp
  meta/EngineTypes.cpp
  meta/TypeInfo.cpp
)
