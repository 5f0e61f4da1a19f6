#include "core/VexaLogger.h"

#include "core/Extensions/DictionaryExtension.h"
#include "engine/meta/Box.h"
#include "engine/text/Culture.h"

namespace vexa {

namespace {
std::string ObjectText(const eng::Box& msg) {
  if (!msg) return "Null";
  return DictionaryExtension::BoxText(msg, eng::Culture::Current());
}
}  // namespace

// The pluggable logger forwards through the facade, so it too is silent in builds without logging.
void EngineLogger::Log(const std::string& msg) { VexaLogger::Log(msg); }
void EngineLogger::Log(const eng::Box& msg) { VexaLogger::Log(ObjectText(msg)); }
void EngineLogger::LogWarning(const std::string& msg) { VexaLogger::LogWarning(msg); }
void EngineLogger::LogWarning(const eng::Box& msg) { VexaLogger::LogWarning(ObjectText(msg)); }
void EngineLogger::LogError(const std::string& msg) { VexaLogger::LogError(msg); }
void EngineLogger::LogError(const eng::Box& msg) { VexaLogger::LogError(ObjectText(msg)); }

}  // namespace vexa
