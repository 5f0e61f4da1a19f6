list(APPEND ENG_TEST_SOURCES
  content/SceneFilesTest.cpp
  content/BadInputTest.cpp
  content/JsonTreeTest.cpp
  content/RectangleHandleTest.cpp
)
