list(APPEND ENG_TEST_SOURCES
  render/CameraTest.cpp
  render/LineRendererTest.cpp
  render/MeshTextureTest.cpp
  render/ParticleSystemTest.cpp
  render/RendererTest.cpp
)
