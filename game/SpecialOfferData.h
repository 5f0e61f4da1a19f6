#pragma once
// One special offer ("Settings/SpecialOffers"): what it grants; its key is also its title text key.
#include <cstdint>
#include <string>

#include "engine/meta/Describer.h"

namespace game {

struct SpecialOfferData {
  std::string Name;
  std::string CommonKey;
  float RepairKitAmount = 0.f;
  float EnergyCellAmount = 0.f;
  float ShieldAmount = 0.f;
  float SciencePointAmount = 0.f;
  float BackPackSlotAmount = 0.f;
  float DiscountAmount = 0.f;  // not read by the game
  int32_t NoAd = 0;            // 1: the offer also turns interstitials off

  static void DescribeType(eng::meta::Describer<SpecialOfferData>& d) {
    d.Name("SpecialOfferData")
        .Field("Name", &SpecialOfferData::Name)
        .Field("CommonKey", &SpecialOfferData::CommonKey)
        .Field("RepairKitAmount", &SpecialOfferData::RepairKitAmount)
        .Field("EnergyCellAmount", &SpecialOfferData::EnergyCellAmount)
        .Field("ShieldAmount", &SpecialOfferData::ShieldAmount)
        .Field("SciencePointAmount", &SpecialOfferData::SciencePointAmount)
        .Field("BackPackSlotAmount", &SpecialOfferData::BackPackSlotAmount)
        .Field("DiscountAmount", &SpecialOfferData::DiscountAmount)
        .Field("NoAd", &SpecialOfferData::NoAd);
  }
};

}  // namespace game
