#pragma once
// The special offers, read on first use and kept.
#include <optional>
#include <string_view>
#include <vector>

#include "game/SpecialOfferData.h"

namespace game {

struct SpecialOfferDataController {
  static inline std::optional<std::vector<SpecialOfferData>> _specialOfferDataList;

  // One row drawn uniformly from the shared random source (a default record for an empty table).
  [[nodiscard]] static SpecialOfferData GetRandomSpecialOffer();
  // The first row whose CommonKey equals key exactly; none when none.
  [[nodiscard]] static std::optional<SpecialOfferData> GetSpecialOffer(std::string_view key);
  [[nodiscard]] static std::vector<SpecialOfferData> GetSpecialOffersFromFile();
  // Editor side: indented JSON to "/Resources/Settings/SpecialOffers.json" under the data path.
  static void SaveSpecialOffers(const std::vector<SpecialOfferData>& list);

  static void ResetForTests() { _specialOfferDataList.reset(); }

 private:
  static const std::vector<SpecialOfferData>& Offers();
};

}  // namespace game
