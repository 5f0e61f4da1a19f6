/*
 * The kinds of advertisement a placement can declare, with fixed numbers and registered names.
 */
#pragma once
#include <cstdint>

#include "engine/meta/TypeOf.h"

namespace game {

enum class AdTypeEnum : int32_t { None = 0, Banner = 1, Interstitial = 2, RewardedVideo = 3 };
ENG_ENUM(AdTypeEnum, "Vexa.Ad.AdTypeEnum", None, Banner, Interstitial, RewardedVideo)

}  // namespace game
