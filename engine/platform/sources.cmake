target_sources(eng PRIVATE
  platform/PlatformServices.cpp
  platform/GC.cpp
  platform/ResourceStore.cpp
  platform/ApplicationState.cpp
  platform/MonotonicClock.cpp
  platform/PrefsStore.cpp
  platform/InputState.cpp
  platform/DebugDraw.cpp
)
# The content folder of this checkout: resources, streaming assets.
set_property(SOURCE platform/ApplicationState.cpp APPEND PROPERTY
  COMPILE_DEFINITIONS DUZE_CONTENT_DIR="${PROJECT_SOURCE_DIR}/content")
