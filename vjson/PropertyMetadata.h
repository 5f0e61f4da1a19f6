#pragma once
#include <cstdint>
#include <string>

#include "engine/meta/Member.h"
#include "engine/meta/TypeInfo.h"

namespace vexa {

// One member that the JSON mapper selected for a type.
struct PropertyMetadata {
  const eng::meta::Member* Info = nullptr;
  bool IsField = false;
  bool IsLiteral = false;                     // a compile-time constant field
  const eng::meta::TypeInfo* Type = nullptr;  // filled in the reading metadata only
  uint8_t Token = 0;                          // filled in the writing metadata only

  // "Info: name IsField: True IsLiteral: False Type: Int32 Token: 13"
  [[nodiscard]] std::string ToString() const {
    std::string s = "Info: ";
    if (Info != nullptr) s.append(Info->Name());
    s += IsField ? " IsField: True" : " IsField: False";
    s += IsLiteral ? " IsLiteral: True" : " IsLiteral: False";
    s += " Type: ";
    if (Type != nullptr) s += Type->Name();
    s += " Token: " + std::to_string(Token);
    return s;
  }
};

}  // namespace vexa
