#pragma once
// Forward declarations of the scene concept.

namespace eng {

class Object;
class Component;
class Behaviour;
class SceneObject;
class Transform;
class World;
class Scene;
class SceneBuilder;
class SceneRegistry;
class TemplateRegistry;
class DataAsset;
class DataAssetRegistry;
class ObjectBuilder;
class AsyncOperation;
class RefRemap;
template <class T>
class Ref;

// Contact, animation and particle payloads: defined by the physics, animation and render
// concepts.
struct Hit2D;
struct Overlap2D;
struct Hit3D;
struct Overlap3D;
struct AnimStateEvent;
struct ParticleHit;

}  // namespace eng
