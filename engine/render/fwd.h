#pragma once
// Forward declarations of the render concept.
namespace eng {
class Camera;
class Display;
class Mesh;
class Texture2D;
class Material;
class Renderer;
class LineRenderer;
class MeshRenderer;
class SkinnedMeshRenderer;
class SpriteRenderer;
class ParticleSystem;
class ParticleSystemRenderer;
class TerrainPath2D;
struct ParticleHit;
struct Sprite;
}  // namespace eng
