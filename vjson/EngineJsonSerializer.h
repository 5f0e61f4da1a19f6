#pragma once
// Serializer number 2: records marked IEngineJsonSerializable as the engine's JSON for plain
// records. Its byte operations are inert. Files are read by eng::DataFile's rule, as every
// stored file is: a bad file is kept aside and gives false, an unreadable one is left alone.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/BasicSingleton.h"
#include "engine/json/RecordJson.h"
#include "engine/meta/TypeOf.h"
#include "vjson/ISerializer.h"

namespace vexa {

class EngineJsonSerializer : public BasicSingleton<EngineJsonSerializer>, public ISerializer {
 public:
  static constexpr uint8_t Version = 2;

  // The whole file as bytes; none when it does not exist, or (logged) when reading fails.
  [[nodiscard]] std::optional<std::vector<uint8_t>> LoadFile(const TypeInfo& t, const std::string& fileName);

  using ISerializer::DeserializeObject;
  // The file's text read as a t, and true; false (returnType none) for a missing, empty, bad
  // or unreadable file (the last two logged, see eng::DataFile).
  bool TryLoad(const TypeInfo& t, eng::Box& returnType, const std::string& fileName) override;
  // Always false.
  bool TryLoad(const TypeInfo& t, eng::Box& returnType, std::span<const std::uint8_t> b) override;
  // The compact text of o, or "{}" for none; false when the write failed.
  bool Save(const TypeInfo& t, const eng::Box& o, const std::string& fileName) override;
  [[nodiscard]] std::uint8_t VersionNumber() const override { return Version; }
  // True for types that carry IEngineJsonSerializable (on themselves or a base).
  [[nodiscard]] bool IsSerializable(const TypeInfo& t) override;
  // Always none (empty).
  [[nodiscard]] Bytes SerializeObject(const eng::Box& o) override;
  // Always none.
  [[nodiscard]] eng::Box DeserializeObject(const TypeInfo& t, std::span<const std::uint8_t> b) override;
  [[nodiscard]] eng::Box DeserializeObject(const TypeInfo& t, std::span<const std::uint8_t> b,
                                           eng::Box defaultValue) override;
  // Always T's default (defaultValue is not returned).
  template <class T>
  [[nodiscard]] T DeserializeObject(std::span<const std::uint8_t>) {
    return T{};
  }
  template <class T>
  [[nodiscard]] T DeserializeObject(std::span<const std::uint8_t>, T) {
    return T{};
  }
  // The text read as a T (not part of the serializer contract).
  template <class T>
  [[nodiscard]] T DeserializeObject(const std::string& s) {
    return eng::RecordJson::FromJson<T>(s);
  }
  // A copy made by writing o and reading the text back as o's run-time type.
  [[nodiscard]] eng::Box DeepClone(const eng::Box& o);
};

}  // namespace vexa
