target_sources(eng PRIVATE
  render/Camera.cpp
  render/Display.cpp
  render/Mesh.cpp
  render/RenderPipelineDebug.cpp
  render/Sprite.cpp
  render/Texture2D.cpp
)
