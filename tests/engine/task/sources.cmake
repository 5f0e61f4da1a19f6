list(APPEND ENG_TEST_SOURCES task/TaskTest.cpp task/TaskHostTest.cpp)
