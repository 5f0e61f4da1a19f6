/*
 * Stores records as JSON text, with RecordJson doing the conversion and FileHelper the file
 * access. The type passed in decides what is built on loading, while saving and cloning work from
 * the boxed value itself.
 */
#include "vjson/EngineJsonSerializer.h"

#include <exception>

#include "core/FileHelper.h"
#include "vjson/IEngineJsonSerializable.h"

namespace vexa {

std::optional<std::vector<uint8_t>> EngineJsonSerializer::LoadFile(const TypeInfo&,
                                                                   const std::string& fileName) {
  return FileHelper::ReadSavedBytes(fileName);
}

bool EngineJsonSerializer::TryLoad(const TypeInfo& t, eng::Box& returnType, const std::string& fileName) {
  // The parsed value is held here and handed over only once the load has succeeded; otherwise
  // returnType is emptied.
  eng::Box value;
  const bool loaded = FileHelper::LoadStored(
                          fileName,
                          [&](std::span<const std::uint8_t> b) {
                            // The bytes are viewed as text without a copy, so the view must not
                            // outlive this callback.
                            value = eng::RecordJson::FromJson(
                                std::string_view(reinterpret_cast<const char*>(b.data()), b.size()), t);
                            return true;
                          },
                          "EngineJsonSerializer")
                          .Loaded();
  returnType = loaded ? std::move(value) : eng::Box();
  return loaded;
}

bool EngineJsonSerializer::TryLoad(const TypeInfo&, eng::Box&, std::span<const std::uint8_t>) {
  return false;
}

bool EngineJsonSerializer::Save(const TypeInfo&, const eng::Box& o, const std::string& fileName) {
  std::string text = "{}";
  if (o) {
    try {
      text = eng::RecordJson::ToJson(o);
    } catch (const std::exception&) {
      // Conversion comes before the write, so a record that cannot be converted leaves the
      // existing file untouched.
      return false;
    }
  }
  return FileHelper::TryWriteAllText(fileName, text);
}

bool EngineJsonSerializer::IsSerializable(const TypeInfo& t) {
  return t.HasAttribute<IEngineJsonSerializable>();
}

ISerializer::Bytes EngineJsonSerializer::SerializeObject(const eng::Box&) { return {}; }

eng::Box EngineJsonSerializer::DeserializeObject(const TypeInfo&, std::span<const std::uint8_t>) {
  return {};
}

eng::Box EngineJsonSerializer::DeserializeObject(const TypeInfo&, std::span<const std::uint8_t>, eng::Box) {
  return {};
}

eng::Box EngineJsonSerializer::DeepClone(const eng::Box& o) {
  if (!o) return {};
  // Looks up the type of the boxed content, since FromJson must be told what to build. Unlike in
  // Save, conversion errors here pass to the caller.
  const eng::meta::ObjectRef r = eng::meta::TypeOf<eng::Box>().Dynamic(const_cast<eng::Box*>(&o));
  return eng::RecordJson::FromJson(eng::RecordJson::ToJson(o), *r.type);
}

}  // namespace vexa
