#pragma once
// Enumerates the members of a JSON object in member order. Positioned before the first member;
// MoveNext advances. The object must outlive the enumerator and stay an object; a change to the
// member list while enumerating ends the enumeration at the new end (it never reads out of bounds).
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Exceptions.h"

namespace vexa {

class JsonData;

class OrderedDictionaryEnumerator {
 public:
  using Entry_t = std::pair<std::string, std::shared_ptr<JsonData>>;

  explicit OrderedDictionaryEnumerator(const std::vector<Entry_t>& list) : list_(&list) {}

  bool MoveNext() {
    if (next_ >= list_->size()) {
      next_ = list_->size() + 1;
      return false;
    }
    ++next_;
    return true;
  }
  void Reset() { next_ = 0; }

  [[nodiscard]] const Entry_t& Current() const { return Entry(); }
  [[nodiscard]] const Entry_t& Entry() const {
    if (next_ == 0 || next_ > list_->size())
      throw eng::InvalidOperation("Enumeration has either not started or has already finished.");
    return (*list_)[next_ - 1];
  }
  [[nodiscard]] const std::string& Key() const { return Entry().first; }
  [[nodiscard]] const std::shared_ptr<JsonData>& Value() const { return Entry().second; }

 private:
  const std::vector<Entry_t>* list_;
  size_t next_ = 0;  // one past the current entry
};

}  // namespace vexa
