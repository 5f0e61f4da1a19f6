list(APPEND ENG_TEST_SOURCES meta/TypeInfoTest.cpp)
