list(APPEND ENG_TEST_SOURCES core/ExceptionsTest.cpp core/LogTest.cpp core/DelegateTest.cpp core/EventTest.cpp)
