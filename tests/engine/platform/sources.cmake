list(APPEND ENG_TEST_SOURCES
  platform/PlatformServicesTest.cpp
  platform/ResourcesTest.cpp
  platform/PlayerPrefsTest.cpp
  platform/DataFileTest.cpp
  platform/InputTest.cpp
)
