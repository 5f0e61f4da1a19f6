# Scenes and templates as data files, read through the stored-field descriptions.
target_sources(eng PRIVATE
  content/ComponentTypes.cpp
  content/JsonTree.cpp
  content/ValueCodec.cpp
  content/SceneFiles.cpp
  content/SceneWriter.cpp
)
