list(APPEND ENG_TEST_SOURCES
  localisation/LocalisationTest.cpp
)
