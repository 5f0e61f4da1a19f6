list(APPEND ENG_TEST_SOURCES
  services/SavedGamesClientTest.cpp
  services/AssetCatalogTest.cpp
  services/JavaBridgeTest.cpp
  services/AdsAgentTest.cpp
  services/GameServicesSignInTest.cpp
)
