#pragma once

namespace vexa {

// Base of the makers' marker attributes: declarations that code tooling reads and that a build
// may strip. It has no fields and no behaviour; a marker is a plain struct deriving from it.
struct StrippableAttribute {
  StrippableAttribute() = default;
  StrippableAttribute(const StrippableAttribute&) = default;
  StrippableAttribute& operator=(const StrippableAttribute&) = default;
  virtual ~StrippableAttribute() = default;
};

}  // namespace vexa
