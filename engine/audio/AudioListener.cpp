/*
 * Forwards each static call to the AudioManager of the current world, so the values are shared and
 * no listener component is needed to use them.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioManager.h"

namespace eng {

float AudioListener::volume() { return AudioManager::Current().listenerVolume(); }
void AudioListener::SetVolume(float volume) { AudioManager::Current().SetListenerVolume(volume); }
bool AudioListener::pause() { return AudioManager::Current().listenerPaused(); }
void AudioListener::SetPause(bool paused) { AudioManager::Current().SetListenerPause(paused); }

}  // namespace eng
