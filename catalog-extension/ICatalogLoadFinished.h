/*
 * Declares a one-callback interface whose virtual destructor allows deletion through it.
 */
#pragma once

namespace vexa {

class ICatalogLoadFinished {
 public:
  virtual ~ICatalogLoadFinished() = default;
  virtual void OnLoadFinished() = 0;
};

}  // namespace vexa
