target_sources(eng PRIVATE
  render/Camera.cpp
  render/Display.cpp
  render/LineRenderer.cpp
  render/Material.cpp
  render/Mesh.cpp
  render/ParticleHits.cpp
  render/ParticleSystem.cpp
  render/Renderer.cpp
  render/RenderPipelineDebug.cpp
  render/Sprite.cpp
  render/SpriteRenderer.cpp
  render/Texture2D.cpp
)
