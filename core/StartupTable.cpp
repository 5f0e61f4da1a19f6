/*
 * Filters, sorts and calls the start-up methods of one load type.
 */
#include "core/StartupTable.h"

#include <algorithm>

namespace vexa {

void StartupTable::Add(std::string name, RuntimeInitializeMethodAttribute attribute, Method method) {
  entries_.push_back(Entry{std::move(name), attribute, method});
}

std::vector<const StartupTable::Entry*> StartupTable::Ordered(int32_t loadType) const {
  // These point into entries_, so they hold only until the next Add.
  std::vector<const Entry*> out;
  for (const auto& e : entries_)
    if (e.attribute.LoadType == loadType && !e.attribute.EditorOnly) out.push_back(&e);
  // Stability matters for ties: A, B, C with orders 5, 0, 0 run as B, C, A.
  std::stable_sort(out.begin(), out.end(),
                   [](const Entry* a, const Entry* b) { return a->attribute.Order < b->attribute.Order; });
  return out;
}

void StartupTable::Run(int32_t loadType) const {
  for (const Entry* e : Ordered(loadType))
    if (e->method) e->method();
}

}  // namespace vexa
