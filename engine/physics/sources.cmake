# 2D physics over Box2D (only the 2D sources include its headers) and the small 3D physics of our own.
find_package(box2d REQUIRED)
target_link_libraries(eng PUBLIC box2d::box2d)
target_sources(eng PRIVATE
  physics/Shapes2D.cpp
  physics/Contacts2D.cpp
  physics/PhysicsScene2D.cpp
  physics/Rigidbody2D.cpp
  physics/Collider2D.cpp
  physics/Joint2D.cpp
  physics/Physics2D.cpp
  physics/Physics.cpp
  physics/Shapes3D.cpp
  physics/Contacts3D.cpp
  physics/Collider.cpp
  physics/Rigidbody.cpp
  physics/PhysicsScene3D.cpp
)
