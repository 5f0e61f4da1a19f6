target_sources(eng PRIVATE
  render/Mesh.cpp
  render/Texture2D.cpp
)
