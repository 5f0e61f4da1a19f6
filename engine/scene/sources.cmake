target_sources(eng PRIVATE
  scene/Object.cpp
  scene/Component.cpp
  scene/detail/ComponentPool.cpp
  scene/SceneObject.cpp
  scene/Transform.cpp
  scene/TransformKinds.cpp
  scene/Scene.cpp
  scene/Registries.cpp
  scene/Builders.cpp
  scene/World.cpp
  scene/Time.cpp
)
