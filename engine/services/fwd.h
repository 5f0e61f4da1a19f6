#pragma once
// Forward declarations of the platform services concept.

namespace eng {

class GameServices;
class SavedGamesClient;
struct SavedGameMetadata;
struct SavedGameMetadataUpdate;
class AssetCatalog;
struct CatalogOutcome;
template <class R>
class CatalogHandle;
class AssetBundle;
class SpriteAtlas;
class SpriteAtlasRequests;
class JavaBridge;
struct JavaClass;
struct JavaObject;
struct JavaCall;
struct AndroidDevice;
struct Handheld;
class HandheldDevice;
class AdsAgent;

}  // namespace eng
