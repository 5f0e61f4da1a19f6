list(APPEND ENG_TEST_SOURCES json/RecordJsonTest.cpp)
