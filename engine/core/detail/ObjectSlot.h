#pragma once
// The liveness cell of a world-owned object, shared with every handle, delegate and guarded
// closure that refers to it. The world clears it when the object is destroyed, long before the
// object's memory goes, so a holder can always ask whether the object still exists.
namespace eng {

class Object;

namespace detail {
struct ObjectSlot {
  Object* object = nullptr;
};

// Objects that expose their slot (eng::Object and everything derived from it).
template <class T>
concept HasObjectSlot = requires(const T& t) {
  t.slot()->object;
};
}  // namespace detail

}  // namespace eng
