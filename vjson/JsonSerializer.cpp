/*
 * Turns boxed objects into JSON text and back through JSONExtension, leaving disk access to
 * FileHelper. Both TryLoad overloads map into a fresh box and hand it to the caller only on
 * success; the file overload does this inside a callback whose result tells LoadStored whether the
 * bytes were usable. DeserializeObject lets mapping exceptions out, where the byte TryLoad turns
 * them into false.
 */
#include "vjson/JsonSerializer.h"

#include <exception>

#include "core/FileHelper.h"
#include "core/VexaLogger.h"
#include "vjson/JSONExtension.h"
#include "vjson/JsonMapper.h"

namespace vexa {

std::optional<std::string> JsonSerializer::LoadFile(const TypeInfo&, const std::string& fileName) {
  return FileHelper::ReadSavedText(fileName);
}

bool JsonSerializer::TryMap(const TypeInfo& t, eng::Box& returnType, const std::string& text) {
  try {
    eng::Box value = JSONExtension::FromJsonString(text, t);
    // Whitespace or a comment only, or a root array read into a record: nothing usable.
    if (!value) return false;
    // Assigned only after the mapping has succeeded, so on either false path the caller's box
    // keeps what it held.
    returnType = std::move(value);
    return true;
  } catch (const std::exception&) {
    // std::bad_alloc is a std::exception too, so here running out of memory also ends as false,
    // unlike in the file overload.
    return false;
  }
}

bool JsonSerializer::TryLoad(const TypeInfo& t, eng::Box& returnType, const std::string& fileName) {
  const eng::DataFile::Verdict verdict = FileHelper::LoadStored(
      fileName,
      [&](std::span<const std::uint8_t> b) {
        // Mapping errors count as bad bytes; running out of memory does not (it passes).
        eng::Box value = JSONExtension::FromJsonString(std::string(b.begin(), b.end()), t);
        if (!value) return false;
        returnType = std::move(value);
        return true;
      },
      "JsonSerializer");
  // Only the unreadable verdict is logged here; the result is false for it as for the other
  // verdicts that are not loaded.
  if (verdict.kind == eng::DataFile::Verdict::Kind::Unreadable) VexaLogger::Log(FileHelper::SavedReadError);
  return verdict.Loaded();
}

bool JsonSerializer::TryLoad(const TypeInfo& t, eng::Box& returnType, std::span<const std::uint8_t> b) {
  return TryMap(t, returnType, std::string(b.begin(), b.end()));
}

bool JsonSerializer::Save(const TypeInfo&, const eng::Box& o, const std::string& fileName) {
  const std::string text = o ? JSONExtension::ToJson(o, false) : std::string();
  return FileHelper::TryWriteAllText(fileName, text);
}

ISerializer::Bytes JsonSerializer::SerializeObject(const eng::Box& o) {
  const std::string text = JSONExtension::ToJson(o, false);
  return Bytes(text.begin(), text.end());
}

eng::Box JsonSerializer::DeserializeObject(const TypeInfo& t, std::span<const std::uint8_t> b) {
  return JSONExtension::FromJsonString(std::string(b.begin(), b.end()), t);
}

eng::Box JsonSerializer::DeserializeObject(const TypeInfo& t, std::span<const std::uint8_t> b, eng::Box) {
  return DeserializeObject(t, b);
}

std::string JSONExtension::ReadFile(const std::string& filename) { return FileHelper::ReadAllText(filename); }

}  // namespace vexa
