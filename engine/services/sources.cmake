target_sources(eng PRIVATE
  services/SavedGamesClient.cpp
  services/GameServices.cpp
  services/AssetCatalog.cpp
  services/SpriteAtlasRequests.cpp
  services/JavaBridge.cpp
  services/Handheld.cpp
  services/EngineServices.cpp
  services/AdsAgent.cpp
)
