target_sources(eng PRIVATE
  scene/Object.cpp
  scene/Component.cpp
  scene/SceneObject.cpp
  scene/Transform.cpp
  scene/TransformKinds.cpp
  scene/Scene.cpp
  scene/Registries.cpp
  scene/Builders.cpp
  scene/World.cpp
  scene/WorldActivation.cpp
  scene/WorldCopies.cpp
  scene/WorldFrame.cpp
  scene/WorldObjects.cpp
  scene/WorldScenes.cpp
  scene/Time.cpp
)
