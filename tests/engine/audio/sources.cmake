list(APPEND ENG_TEST_SOURCES
  audio/AudioCatalogTest.cpp
  audio/AudioManagerTest.cpp
)
