list(APPEND ENG_TEST_SOURCES core/ExceptionsTest.cpp core/LogTest.cpp)
