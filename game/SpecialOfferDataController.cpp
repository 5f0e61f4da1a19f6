/*
 * Serves offers from one cached list that the first look-up fills and later ones reuse. Saving
 * writes the file but leaves the cache alone, so look-ups go on returning the rows read earlier.
 */
#include "game/SpecialOfferDataController.h"

#include "core/Extensions/ListExtension.h"
#include "game/detail/Tables.h"

namespace game {

const std::vector<SpecialOfferData>& SpecialOfferDataController::Offers() {
  // When the read raises, nothing is assigned, so the next call tries the resource again.
  if (!_specialOfferDataList) _specialOfferDataList = GetSpecialOffersFromFile();
  return *_specialOfferDataList;
}

SpecialOfferData SpecialOfferDataController::GetRandomSpecialOffer() {
  return vexa::ListExtension::Random(Offers());
}

std::optional<SpecialOfferData> SpecialOfferDataController::GetSpecialOffer(std::string_view key) {
  for (const SpecialOfferData& offer : Offers()) {
    if (offer.CommonKey == key) return offer;
  }
  return std::nullopt;
}

std::vector<SpecialOfferData> SpecialOfferDataController::GetSpecialOffersFromFile() {
  return detail::ReadTable<SpecialOfferData>("Settings/SpecialOffers");
}

void SpecialOfferDataController::SaveSpecialOffers(const std::vector<SpecialOfferData>& list) {
  detail::WriteIndented(detail::UnderDataPath("/Resources/Settings/SpecialOffers.json"), list);
}

}  // namespace game
