target_sources(eng PRIVATE
  localisation/Localisation.cpp
)
