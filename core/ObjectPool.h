#pragma once
// A stack of free objects handed out by shared ownership, so that an object a user forgets
// to return, or one still in use when the pool is cleared, lives on safely. Last in, first
// out: the object returned most recently is reused first. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "core/VexaLogger.h"
#include "engine/core/Exceptions.h"

namespace vexa {

template <typename T>
class ObjectPool {
 public:
  using Ptr = std::shared_ptr<T>;
  using Action = std::function<void(T&)>;
  using Create = std::function<Ptr()>;

  // Creates default-constructed objects when the free stack is empty.
  ObjectPool(Action actionOnGet, Action actionOnRelease)
      : m_ActionOnGet(std::move(actionOnGet)),
        m_ActionOnCreate(&DefaultCreate),
        m_ActionOnRelease(std::move(actionOnRelease)) {}
  ObjectPool(Create actionOnCreate, Action actionOnGet, Action actionOnRelease)
      : m_ActionOnGet(std::move(actionOnGet)),
        m_ActionOnCreate(std::move(actionOnCreate)),
        m_ActionOnRelease(std::move(actionOnRelease)) {}

  ObjectPool(const ObjectPool&) = delete;
  ObjectPool& operator=(const ObjectPool&) = delete;

  [[nodiscard]] int32_t countAll() const { return countAll_; }
  [[nodiscard]] int32_t countActive() const { return countAll_ - countInactive(); }
  [[nodiscard]] int32_t countInactive() const { return static_cast<int32_t>(m_Stack.size()); }

  // The most recently returned free object, else a new one; the get callback runs on it.
  Ptr Get() {
    Ptr element;
    if (!m_Stack.empty()) {
      element = std::move(m_Stack.back());
      m_Stack.pop_back();
    } else {
      if (!m_ActionOnCreate) throw eng::NullReference();
      element = m_ActionOnCreate();
      ++countAll_;
    }
    if (m_ActionOnGet && element) m_ActionOnGet(*element);
    return element;
  }

  // Runs the release callback and pushes the object onto the free stack. Returning the object
  // that is already on top of the stack is reported and refused (no callback, no push): a
  // second push would hand one object to two users. A null object is refused too, since it
  // would later be handed out as if it were a pooled object.
  void Release(const Ptr& element) {
    if (!element) throw eng::ArgumentNull("element");
    if (!m_Stack.empty() && m_Stack.back() == element) {
      VexaLogger::LogError("Internal error. Trying to destroy object that is already released to pool.");
      return;
    }
    if (m_ActionOnRelease) m_ActionOnRelease(*element);
    m_Stack.push_back(element);
  }

  // Forgets the free objects and the count; objects in use stay with their users.
  void Clear() {
    m_Stack.clear();
    countAll_ = 0;
  }

 private:
  static Ptr DefaultCreate() { return std::make_shared<T>(); }

  std::vector<Ptr> m_Stack;  // the free objects; the top is the back
  Action m_ActionOnGet;
  Create m_ActionOnCreate;
  Action m_ActionOnRelease;
  int32_t countAll_ = 0;
};

}  // namespace vexa
