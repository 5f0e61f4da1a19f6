/*
 * Every query answers with a constant and every mutator drops its arguments, so the object has no
 * state and no call affects a later one. The answers agree with each other: no kind, no elements,
 * nothing found.
 */
#pragma once
// A wrapper that keeps nothing: the mapper reads a value into it to consume the value's tokens
// without building anything.
#include "vjson/IJsonWrapper.h"

namespace vexa {

class JsonMockWrapper final : public IJsonWrapper {
 public:
  [[nodiscard]] bool IsArray() const override { return false; }
  [[nodiscard]] bool IsBoolean() const override { return false; }
  [[nodiscard]] bool IsDouble() const override { return false; }
  [[nodiscard]] bool IsInt() const override { return false; }
  [[nodiscard]] bool IsLong() const override { return false; }
  [[nodiscard]] bool IsObject() const override { return false; }
  [[nodiscard]] bool IsString() const override { return false; }

  // The getters don't check the kind: they return a zero value even though every Is test above is
  // false.
  [[nodiscard]] bool GetBoolean() const override { return false; }
  [[nodiscard]] double GetDouble() const override { return 0; }
  [[nodiscard]] int32_t GetInt() const override { return 0; }
  [[nodiscard]] JsonType GetJsonType() const override { return JsonType::None; }
  [[nodiscard]] int64_t GetLong() const override { return 0; }
  // An engaged optional holding an empty text, not nullopt, so a caller that tests for a value
  // finds one.
  [[nodiscard]] std::optional<std::string> GetString() const override { return std::string(); }

  void SetBoolean(bool) override {}
  void SetDouble(double) override {}
  void SetInt(int32_t) override {}
  // The kind is dropped too: after SetJsonType(JsonType::Array), GetJsonType still gives None and
  // IsArray false.
  void SetJsonType(JsonType) override {}
  void SetLong(int64_t) override {}
  void SetString(std::string) override {}

  // The result is empty text, which is not a JSON value, and the overload below leaves the writer
  // untouched.
  std::string ToJson() override { return std::string(); }
  void ToJson(JsonWriter&) override {}

  [[nodiscard]] int32_t Count() override { return 0; }
  void Clear() override {}
  // Both flags are true, yet the mutators ignore a change rather than throw.
  [[nodiscard]] bool IsFixedSize() const override { return true; }
  [[nodiscard]] bool IsReadOnly() const override { return true; }

  // The result is not a usable index: two adds both return 0, while Count stays 0 and IndexOf
  // gives -1. The by-value pointer is released with the call, so an element that nobody else holds
  // is destroyed.
  int32_t Add(std::shared_ptr<IJsonWrapper>) override { return 0; }
  void Insert(int32_t, std::shared_ptr<IJsonWrapper>) override {}
  void Remove(const std::shared_ptr<IJsonWrapper>&) override {}
  void RemoveAt(int32_t) override {}
  [[nodiscard]] bool Contains(const std::shared_ptr<IJsonWrapper>&) override { return false; }
  [[nodiscard]] int32_t IndexOf(const std::shared_ptr<IJsonWrapper>&) override { return -1; }
  // Null for any index, with no range check, so test the result before using it.
  [[nodiscard]] std::shared_ptr<IJsonWrapper> GetItem(int32_t) override { return nullptr; }
  void SetItem(int32_t, std::shared_ptr<IJsonWrapper>) override {}

  void Add(const std::string&, std::shared_ptr<IJsonWrapper>) override {}
  void Remove(const std::string&) override {}
  [[nodiscard]] bool Contains(const std::string&) override { return false; }
  [[nodiscard]] std::shared_ptr<IJsonWrapper> GetItem(const std::string&) override { return nullptr; }
  void SetItem(const std::string&, std::shared_ptr<IJsonWrapper>) override {}
  // Absent in the model; empty here.
  [[nodiscard]] std::vector<std::string> Keys() override { return {}; }
  [[nodiscard]] std::vector<std::shared_ptr<IJsonWrapper>> Values() override { return {}; }
  void Insert(int32_t, const std::string&, std::shared_ptr<IJsonWrapper>) override {}
  void RemoveMemberAt(int32_t) override {}
};

}  // namespace vexa
