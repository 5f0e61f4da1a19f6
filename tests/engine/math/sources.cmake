list(APPEND ENG_TEST_SOURCES
  math/MathfTest.cpp
  math/VectorTest.cpp
  math/QuaternionTest.cpp
  math/ShapesTest.cpp
  math/RandomTest.cpp
)
