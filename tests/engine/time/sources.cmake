list(APPEND ENG_TEST_SOURCES time/TimeSpanTest.cpp time/DateTimeTest.cpp time/GuidTest.cpp)
