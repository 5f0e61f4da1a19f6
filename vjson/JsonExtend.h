#pragma once
// The mapper's extra importers, registered in its custom table when the mapper is first used:
// double -> float, string -> int, int -> string, string -> bool ("1" is true) and
// string -> float. Numbers are read and written with the invariant culture.
#include "vjson/JsonMapper.h"

namespace vexa {

struct JsonExtend {
  // Registers them (again) in the mapper's custom table, e.g. after UnregisterImporters.
  static void AddExtends();
  static void AddExtends(ImporterTable& table);
  // Narrowing to the nearest float.
  [[nodiscard]] static float double2float(double value) noexcept { return static_cast<float>(value); }
};

}  // namespace vexa
