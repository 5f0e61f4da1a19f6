#pragma once
// The liveness cell of a world-owned object, shared with every handle, delegate and guarded
// closure that refers to it. The world clears it when the object is destroyed, long before the
// object's memory goes, so a holder can always ask whether the object still exists.
namespace eng {

class Object;

namespace detail {
struct ObjectSlot {
  Object* object = nullptr;
  // The object was swapped for another in place (a transform turned into another kind):
  // handles find the new object through `object` instead of their cached pointer.
  bool replaced = false;
};

// Objects that expose their slot (eng::Object and everything derived from it).
template <class T>
concept HasObjectSlot = requires(const T& t) {
  t.slot()->object;
};
}  // namespace detail

}  // namespace eng
