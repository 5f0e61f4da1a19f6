list(APPEND ENG_TEST_SOURCES containers/DictionaryTest.cpp)
