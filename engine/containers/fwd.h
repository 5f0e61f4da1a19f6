#pragma once
// Forward declarations of the ordered containers.
#include <functional>

namespace eng {
template <class K, class V, class Hash = std::hash<K>, class Eq = std::equal_to<K>>
class Dictionary;
template <class T, class Hash = std::hash<T>, class Eq = std::equal_to<T>>
class HashSet;
}  // namespace eng
