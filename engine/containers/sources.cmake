target_sources(eng PRIVATE
  containers/KeyText.cpp
)
