#pragma once
// Forward declarations of the render concept.
namespace eng {
class Camera;
class Display;
class Mesh;
class Texture2D;
struct Sprite;
}  // namespace eng
