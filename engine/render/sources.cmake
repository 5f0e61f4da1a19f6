target_sources(eng PRIVATE
  render/Camera.cpp
  render/Display.cpp
  render/Sprite.cpp
  render/Texture2D.cpp
)
