/*
 * Manages the storage and lifetime of a boxed value through its TypeInfo. Small trivially copyable
 * values live in the Box's own buffer, others in an aligned heap block. type_ must be set before
 * Allocate, which reads the size and alignment from it.
 */
#include "engine/meta/Box.h"

#include <cstring>
#include <new>

namespace eng {

void* Box::Allocate() {
  if (FitsInline()) {
    data_ = inline_;
  } else {
    data_ = ::operator new(type_->Size(), std::align_val_t(type_->Align()));
  }
  return data_;
}

void Box::Release() noexcept {
  if (type_ == nullptr) return;
  type_->Destroy(data_);
  if (data_ != inline_) ::operator delete(data_, std::align_val_t(type_->Align()));
  type_ = nullptr;
  data_ = nullptr;
}

void Box::Abandon() noexcept {
  if (data_ != nullptr && data_ != inline_) ::operator delete(data_, std::align_val_t(type_->Align()));
  type_ = nullptr;
  data_ = nullptr;
}

Box Box::New(const meta::TypeInfo& type) {
  if (!type.CanConstruct()) throw NotSupported("Cannot create an instance of " + type.FullName());
  Box b;
  b.type_ = &type;
  void* at = b.Allocate();
  try {
    type.Construct(at);
  } catch (...) {
    // No value exists yet, so the storage is freed without Destroy; clearing type_ also stops b's
    // destructor from calling it.
    b.Abandon();
    throw;
  }
  return b;
}

Box Box::Copy(const void* value, const meta::TypeInfo& type) {
  Box b;
  b.type_ = &type;
  void* at = b.Allocate();
  try {
    type.CopyConstruct(at, value);
  } catch (...) {
    b.Abandon();
    throw;
  }
  return b;
}

Box::Box(const Box& other) {
  if (other.type_ != nullptr) *this = Copy(other.data_, *other.type_);
}

Box::Box(Box&& other) noexcept { *this = std::move(other); }

Box& Box::operator=(const Box& other) {
  if (this != &other) {
    // Copying first means a throwing copy leaves the current value intact.
    Box copy(other);
    *this = std::move(copy);
  }
  return *this;
}

Box& Box::operator=(Box&& other) noexcept {
  if (this == &other) return *this;
  Release();
  if (other.type_ == nullptr) return *this;
  type_ = other.type_;
  if (other.data_ == other.inline_) {
    // Inline values are trivially copyable.
    std::memcpy(inline_, other.inline_, kInline);
    // Must point at this Box's own buffer; a heap block simply changes owner.
    data_ = inline_;
  } else {
    data_ = other.data_;
  }
  other.type_ = nullptr;
  other.data_ = nullptr;
  return *this;
}

}  // namespace eng
