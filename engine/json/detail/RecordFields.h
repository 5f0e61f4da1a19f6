#pragma once
// What the engine's JSON forms share (record JSON and scene files; engine-internal, it
// includes nlohmann-json): which members of a record are stored, and how a float is written.
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/json/StoredField.h"
#include "engine/meta/TypeInfo.h"

namespace eng::json {

// Public instance fields and those marked StoredField; every field of an engine value type
// (they keep their state in private fields).
[[nodiscard]] inline bool IsStoredMember(const meta::TypeInfo& owner, const meta::Member& m) {
  if (!m.IsField() || m.IsStatic() || m.IsConst()) return false;
  if (owner.kind() == meta::Kind::EngineValue) return true;
  return m.IsPublic() || m.HasAttribute<StoredField>();
}

// NaN and the infinities as "NaN", "Infinity", "-Infinity"; a float as the double of its
// shortest text, so 0.1f is written 0.1.
[[nodiscard]] inline nlohmann::ordered_json FloatJson(double value, bool single) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  if (!single) return value;
  char buf[32];
  const auto res = std::to_chars(buf, buf + sizeof buf, static_cast<float>(value));
  double d = 0;
  std::from_chars(buf, res.ptr, d);
  return d;
}

}  // namespace eng::json
