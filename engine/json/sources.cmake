# The engine's JSON for plain records, over nlohmann-json (only engine/ includes it).
find_package(nlohmann_json 3 REQUIRED)
target_sources(eng PRIVATE
  json/RecordJson.cpp
)
target_include_directories(eng PRIVATE
  $<TARGET_PROPERTY:nlohmann_json::nlohmann_json,INTERFACE_INCLUDE_DIRECTORIES>)
