#pragma once
// A scene marker the editor's sorting tools read; no behaviour.
#include "engine/scene/Component.h"
#include "engine/scene/Stored.h"

namespace vexa {

class SortEdit : public eng::Component {
 public:
  bool Overriden = false;

  ENG_STORED(SortEdit, Overriden)
};

}  // namespace vexa
