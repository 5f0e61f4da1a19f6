list(APPEND ENG_TEST_SOURCES
  physics/ContactsTest.cpp
)
