#pragma once

namespace game {

// The generated audio list; it holds nothing.
class AudioManagerGenerated {};

}  // namespace game
