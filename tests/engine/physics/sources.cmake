list(APPEND ENG_TEST_SOURCES
  physics/ContactsTest.cpp
  physics/QueriesTest.cpp
  physics/BodiesTest.cpp
  physics/JointsTest.cpp
  physics/Physics3DTest.cpp
)
