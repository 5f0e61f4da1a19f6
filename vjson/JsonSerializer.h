#pragma once
// Serializer number 1: objects as the JSON mapper's compact text. It takes every type and is
// first in the storage manager's list, so every stored file is its text.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "core/BasicSingleton.h"
#include "vjson/ISerializer.h"

namespace vexa {

class JsonSerializer : public BasicSingleton<JsonSerializer>, public ISerializer {
 public:
  static constexpr uint8_t Version = 1;

  // The whole file as text; none when it does not exist, or (logged) when reading fails.
  [[nodiscard]] std::optional<std::string> LoadFile(const TypeInfo& t, const std::string& fileName);

  using ISerializer::DeserializeObject;
  // False for a missing or empty file, for text the mapper rejects or reads as none (kept
  // aside, with a warning) and for a file that cannot be read (left alone and not saved over
  // in this run, with an error); see eng::DataFile.
  bool TryLoad(const TypeInfo& t, eng::Box& returnType, const std::string& fileName) override;
  // The bytes as UTF-8 text, as for a file.
  bool TryLoad(const TypeInfo& t, eng::Box& returnType, std::span<const std::uint8_t> b) override;
  // The object's compact text (from its own run-time type; t is not used), or an empty file for
  // none; false when the write failed.
  bool Save(const TypeInfo& t, const eng::Box& o, const std::string& fileName) override;
  [[nodiscard]] std::uint8_t VersionNumber() const override { return Version; }
  [[nodiscard]] bool IsSerializable(const TypeInfo&) override { return true; }
  [[nodiscard]] Bytes SerializeObject(const eng::Box& o) override;
  // Mapping errors pass to the caller.
  [[nodiscard]] eng::Box DeserializeObject(const TypeInfo& t, std::span<const std::uint8_t> b) override;
  // defaultValue has no effect on the result.
  [[nodiscard]] eng::Box DeserializeObject(const TypeInfo& t, std::span<const std::uint8_t> b,
                                           eng::Box defaultValue) override;

 private:
  bool TryMap(const TypeInfo& t, eng::Box& returnType, const std::string& text);
};

}  // namespace vexa
