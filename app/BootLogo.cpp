/*
 * Logs one message when the component is created and another, with the frame number, when it
 * starts.
 */
#include "app/BootLogo.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Time.h"

namespace duze {

void BootLogo::OnCreated() { eng::Log::Message("Boot: logo created", this); }

void BootLogo::OnStarted() {
  eng::Log::Message("Boot: logo started in frame " + std::to_string(eng::Time::frameCount()), this);
}

}  // namespace duze
