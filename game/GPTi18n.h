#pragma once
// Translation metadata describing table entries for translators; the game reads none of it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/meta/Describer.h"
#include "engine/scene/DataAsset.h"

namespace game::GPTi18n {

class CharacterSheet : public eng::DataAsset {
 public:
  struct Sheet {
    std::string m_name;
    std::string m_description;
    static void DescribeType(eng::meta::Describer<Sheet>& d) {
      d.Name("GPTi18n.CharacterSheet+Sheet")
          .Field("m_name", &Sheet::m_name)
          .Field("m_description", &Sheet::m_description);
    }
  };

  std::vector<Sheet> m_sheets;

  // The first sheet of that name, or none.
  [[nodiscard]] const Sheet* Find(std::string_view characterName) const;
  // The sheet exists and has a description.
  [[nodiscard]] bool HasCharacter(std::string_view characterName) const;
  [[nodiscard]] std::optional<std::string> GetDescription(std::string_view characterName) const;

  static void DescribeType(eng::meta::Describer<CharacterSheet>& d) {
    d.Name("GPTi18n.CharacterSheet").Field("m_sheets", &CharacterSheet::m_sheets);
  }
};

struct Character {
  std::string name;
};

struct Feeling {
  std::string feeling;
  [[nodiscard]] const std::string& ToString() const { return feeling; }
};

struct TranslatedComment {
  std::string value;
};

}  // namespace game::GPTi18n
