#pragma once
// The game's layer numbers and their masks (2 to the power of the number).
#include <cstdint>

namespace game::Layers {

inline constexpr int32_t FRONT_LAYER = 8;
inline constexpr int32_t FRONT_LAYERMASK = 256;
inline constexpr int32_t MIDDLE_LAYER = 9;
inline constexpr int32_t MIDDLE_LAYERMASK = 512;
inline constexpr int32_t GROUND_LAYER = 10;
inline constexpr int32_t GROUND_LAYERMASK = 1024;
inline constexpr int32_t PLATFORM_LAYER = 11;
inline constexpr int32_t PLATFORM_LAYERMASK = 2048;
inline constexpr int32_t ENEMY_LAYER = 12;
inline constexpr int32_t ENEMY_LAYERMASK = 4096;
inline constexpr int32_t DUZE_LAYER = 13;
inline constexpr int32_t DUZE_LAYERMASK = 8192;
inline constexpr int32_t ONLYMIKE_LAYER = 14;
inline constexpr int32_t ONLYMIKE_LAYERMASK = 16384;

}  // namespace game::Layers
