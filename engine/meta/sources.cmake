target_sources(eng PRIVATE
  meta/Box.cpp
  meta/TypeInfo.cpp
)
