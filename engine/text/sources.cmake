target_sources(eng PRIVATE
  text/Utf.cpp
  text/NumberText.cpp
)
