#include "core/VexaLogger.h"

namespace vexa {

// The pluggable logger forwards through the facade, so it too is silent in builds without logging.
void EngineLogger::Log(const std::string& msg) { VexaLogger::Log(msg); }
void EngineLogger::LogWarning(const std::string& msg) { VexaLogger::LogWarning(msg); }
void EngineLogger::LogError(const std::string& msg) { VexaLogger::LogError(msg); }

}  // namespace vexa
