/*
 * Finds character descriptions by exact, case-sensitive name in a linear scan, where HasCharacter
 * counts an empty description as missing but GetDescription still returns it, keeping nullopt for
 * an unknown name.
 */
#include "game/GPTi18n.h"

namespace game::GPTi18n {

const CharacterSheet::Sheet* CharacterSheet::Find(std::string_view characterName) const {
  for (const Sheet& sheet : m_sheets) {
    if (sheet.m_name == characterName) return &sheet;
  }
  return nullptr;
}

bool CharacterSheet::HasCharacter(std::string_view characterName) const {
  const Sheet* sheet = Find(characterName);
  return sheet && !sheet->m_description.empty();
}

std::optional<std::string> CharacterSheet::GetDescription(std::string_view characterName) const {
  const Sheet* sheet = Find(characterName);
  if (!sheet) return std::nullopt;
  return sheet->m_description;
}

}  // namespace game::GPTi18n
