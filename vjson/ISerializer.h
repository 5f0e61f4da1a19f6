#pragma once
// The one contract by which storage and the generated-data loaders write and read objects without
// knowing the format. Implementations are plain singletons, each with its own number:
// 1 the JSON mapper, 2 the engine's JSON utility, 3 the tagged byte format.
//
// Types are run-time type identities (eng::meta::TypeInfo); `t` is the type to make when reading
// and the declared type of the stored value when writing. Objects travel boxed (eng::Box; an
// empty box is none).
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/meta/Box.h"
#include "engine/meta/TypeInfo.h"
#include "engine/meta/TypeOf.h"

namespace vexa {

class ISerializer {
 public:
  using Bytes = std::vector<std::uint8_t>;
  using TypeInfo = eng::meta::TypeInfo;

  virtual ~ISerializer() = default;

  // Reads an object of type t from a file; false, with returnType left as it was, when there is
  // nothing usable to read. The project's serializers read by eng::DataFile's rule: bytes read
  // whole that do not parse are kept aside, a file that cannot be read is left alone and no
  // write replaces it for the rest of the run.
  virtual bool TryLoad(const TypeInfo& t, eng::Box& returnType, const std::string& fileName) = 0;
  // Reads an object of type t from bytes (an empty span stands for none).
  virtual bool TryLoad(const TypeInfo& t, eng::Box& returnType, std::span<const std::uint8_t> b) = 0;
  // Writes o (which may be none) to a file, replacing it; false when the write failed.
  virtual bool Save(const TypeInfo& t, const eng::Box& o, const std::string& fileName) = 0;
  [[nodiscard]] virtual std::uint8_t VersionNumber() const = 0;
  [[nodiscard]] virtual bool IsSerializable(const TypeInfo& t) = 0;
  [[nodiscard]] virtual Bytes SerializeObject(const eng::Box& o) = 0;
  [[nodiscard]] virtual eng::Box DeserializeObject(const TypeInfo& t, std::span<const std::uint8_t> b) = 0;
  // The typed forms: defaultValue is the value the serializer falls back on (or starts from).
  [[nodiscard]] virtual eng::Box DeserializeObject(const TypeInfo& t, std::span<const std::uint8_t> b,
                                                   eng::Box defaultValue) = 0;

  template <class T>
  [[nodiscard]] T DeserializeObject(std::span<const std::uint8_t> b) {
    return Unbox<T>(DeserializeObject(eng::meta::TypeOf<T>(), b));
  }
  template <class T>
  [[nodiscard]] T DeserializeObject(std::span<const std::uint8_t> b, T defaultValue) {
    return Unbox<T>(DeserializeObject(eng::meta::TypeOf<T>(), b, eng::Box(std::move(defaultValue))));
  }

 private:
  // The unboxing cast: none gives T's none where T can hold one, a fresh default for a plain
  // record, string or list (which are never none), and is NullReference for a value type; a
  // value of another type is InvalidCast.
  template <class T>
  static T Unbox(eng::Box box) {
    if (!box) {
      const eng::meta::TypeInfo& type = eng::meta::TypeOf<T>();
      if (type.AcceptsNone() || !type.IsValueType()) return T{};
      throw eng::NullReference();
    }
    return std::move(box.As<T>());
  }
};

}  // namespace vexa
