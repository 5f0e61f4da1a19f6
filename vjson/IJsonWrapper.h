#pragma once
// What the mapper fills from a reader and writes back: a JSON value with scalar access and the
// list and (ordered) dictionary operations. Values inside are shared; an absent entry (null) is
// a JSON null.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vjson/JsonType.h"

namespace vexa {

class JsonWriter;

class IJsonWrapper {
 public:
  virtual ~IJsonWrapper() = default;

  [[nodiscard]] virtual bool IsArray() const = 0;
  [[nodiscard]] virtual bool IsBoolean() const = 0;
  [[nodiscard]] virtual bool IsDouble() const = 0;
  [[nodiscard]] virtual bool IsInt() const = 0;
  [[nodiscard]] virtual bool IsLong() const = 0;
  [[nodiscard]] virtual bool IsObject() const = 0;
  [[nodiscard]] virtual bool IsString() const = 0;

  [[nodiscard]] virtual bool GetBoolean() const = 0;
  [[nodiscard]] virtual double GetDouble() const = 0;
  [[nodiscard]] virtual int32_t GetInt() const = 0;
  [[nodiscard]] virtual JsonType GetJsonType() const = 0;
  [[nodiscard]] virtual int64_t GetLong() const = 0;
  // Absent after SetJsonType(String) until a text is set.
  [[nodiscard]] virtual std::optional<std::string> GetString() const = 0;

  virtual void SetBoolean(bool value) = 0;
  virtual void SetDouble(double value) = 0;
  virtual void SetInt(int32_t value) = 0;
  virtual void SetJsonType(JsonType type) = 0;
  virtual void SetLong(int64_t value) = 0;
  virtual void SetString(std::string value) = 0;

  // Compact text (cached by the data tree until the next change).
  virtual std::string ToJson() = 0;
  // Writes through the caller's writer.
  virtual void ToJson(JsonWriter& writer) = 0;

  // Collection.
  [[nodiscard]] virtual int32_t Count() = 0;
  virtual void Clear() = 0;
  [[nodiscard]] virtual bool IsFixedSize() const = 0;
  [[nodiscard]] virtual bool IsReadOnly() const = 0;

  // List (elements by position).
  virtual int32_t Add(std::shared_ptr<IJsonWrapper> value) = 0;
  virtual void Insert(int32_t index, std::shared_ptr<IJsonWrapper> value) = 0;
  virtual void Remove(const std::shared_ptr<IJsonWrapper>& value) = 0;
  virtual void RemoveAt(int32_t index) = 0;
  [[nodiscard]] virtual bool Contains(const std::shared_ptr<IJsonWrapper>& value) = 0;
  [[nodiscard]] virtual int32_t IndexOf(const std::shared_ptr<IJsonWrapper>& value) = 0;
  [[nodiscard]] virtual std::shared_ptr<IJsonWrapper> GetItem(int32_t index) = 0;
  virtual void SetItem(int32_t index, std::shared_ptr<IJsonWrapper> value) = 0;

  // Dictionary (members by name, kept in insertion order).
  virtual void Add(const std::string& name, std::shared_ptr<IJsonWrapper> value) = 0;
  virtual void Remove(const std::string& name) = 0;
  [[nodiscard]] virtual bool Contains(const std::string& name) = 0;
  [[nodiscard]] virtual std::shared_ptr<IJsonWrapper> GetItem(const std::string& name) = 0;
  virtual void SetItem(const std::string& name, std::shared_ptr<IJsonWrapper> value) = 0;
  [[nodiscard]] virtual std::vector<std::string> Keys() = 0;
  [[nodiscard]] virtual std::vector<std::shared_ptr<IJsonWrapper>> Values() = 0;
  // Ordered dictionary: the member goes to the position (one entry per name).
  virtual void Insert(int32_t index, const std::string& name, std::shared_ptr<IJsonWrapper> value) = 0;
  virtual void RemoveMemberAt(int32_t index) = 0;
};

}  // namespace vexa
