list(APPEND ENG_TEST_SOURCES
  render/MeshTextureTest.cpp
)
