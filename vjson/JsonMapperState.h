#pragma once
// The JSON mapper's shared state (used only by the mapper's sources).
#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/meta/Kind.h"
#include "engine/meta/TypeInfo.h"
#include "engine/text/Culture.h"
#include "vjson/ArrayMetadata.h"
#include "vjson/JsonMapper.h"
#include "vjson/JsonWriter.h"
#include "vjson/ObjectMetadata.h"
#include "vjson/PropertyMetadata.h"

namespace vexa::detail {

struct JsonMapperState {
  JsonMapperState();

  std::mutex array_metadata_lock;
  std::mutex conv_ops_lock;
  std::mutex static_writer_lock;

  std::vector<const eng::meta::TypeInfo*> SerializedTypes;

  std::unordered_map<const eng::meta::TypeInfo*, ArrayMetadata> array_metadata;
  // Target type -> reader value type -> conversion (nullptr cached too).
  std::unordered_map<const eng::meta::TypeInfo*,
                     std::unordered_map<const eng::meta::TypeInfo*, const eng::meta::Conversion*>>
      conv_ops;
  std::unordered_map<const eng::meta::TypeInfo*, ObjectMetadata> object_metadata;
  std::unordered_map<const eng::meta::TypeInfo*, std::vector<PropertyMetadata>> type_properties;

  JsonWriter static_writer;
  const eng::Culture& datetime_format;

  ImporterTable base_importers_table;
  ImporterTable custom_importers_table;
};

// Created on first use of the mapper.
JsonMapperState& MapperState();

// The round-trip text of date-time values and keys, which the string importer reads back.
inline constexpr const char* kDateTimePattern = "yyyy-MM-ddTHH:mm:ss.fffffff";

// Key kinds whose member-name text the reader turns back into the key: string, bool, char,
// every integer kind, float, double, date-time and enums.
[[nodiscard]] bool IsReadableKeyKind(eng::meta::Kind kind) noexcept;

// Unsigned 64-bit values from 2^63 on do not fit the reader's numbers: they are written as the
// decimal text in a string, which this reads back (digits only; Overflow past the range,
// FormatError for anything else).
[[nodiscard]] uint64_t ParseUInt64Text(std::string_view text);

}  // namespace vexa::detail
