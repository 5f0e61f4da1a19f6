#pragma once
// Forward declarations of the engine's value types.
namespace eng {
struct Vector2;
struct Vector3;
struct Vector4;
struct Quaternion;
struct Matrix4x4;
struct Rect;
struct Bounds;
struct Color;
struct Color32;
struct LayerMask;
class Random;
}  // namespace eng
