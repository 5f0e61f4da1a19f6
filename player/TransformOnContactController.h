#pragma once
// Marks a creature whose contact turns the ship into a cube, or a wasp whose sting is cured on
// contact.
#include <cstdint>

#include "core/BaseBehaviour.h"
#include "engine/meta/TypeOf.h"

namespace game {

class TransformOnContactController final : public vexa::BaseBehaviour {
 public:
  enum class TransformOnContactType : int32_t { Cube = 0, Wasp = 1 };

  TransformOnContactType transformOnContactType = TransformOnContactType::Cube;
  ENG_STORED(TransformOnContactController, vexa::BaseBehaviour, transformOnContactType)
};

ENG_ENUM(TransformOnContactController::TransformOnContactType,
         "TransformOnContactController+TransformOnContactType", Cube, Wasp)

}  // namespace game
