target_sources(eng PRIVATE
  math/Mathf.cpp
  math/Vector.cpp
  math/Quaternion.cpp
  math/Matrix4x4.cpp
  math/Color.cpp
  math/LayerMask.cpp
  math/Random.cpp
  math/RandomShared.cpp
)
