list(APPEND ENG_TEST_SOURCES
  ui/RectTransformTest.cpp
  ui/CanvasTest.cpp
  ui/LayoutTest.cpp
  ui/ControlsTest.cpp
)
