target_sources(eng PRIVATE
  audio/AudioCatalog.cpp
  audio/AudioSource.cpp
  audio/AudioManager.cpp
  audio/AudioListener.cpp
)
