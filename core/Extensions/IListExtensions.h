#pragma once
// One search over any indexable sequence (a std::vector, a std::array, ...).
#include <cstdint>

#include "core/Extensions/ExtensionSupport.h"

namespace vexa::IListExtensions {

// The first match at `index` or after; the default value when none. A negative index is the
// sequence's out-of-range error.
template <typename Sequence, typename Pred,
          typename T = std::decay_t<decltype(std::declval<const Sequence&>()[0])>>
[[nodiscard]] T Find(const Sequence& list, Pred&& match, int32_t index = 0) {
  const int32_t count = detail::Count32(list);
  for (int32_t i = index; i < count; ++i) {
    const T& e = detail::ListAt(list, i);
    if (match(e)) return e;
  }
  return T{};
}

}  // namespace vexa::IListExtensions
