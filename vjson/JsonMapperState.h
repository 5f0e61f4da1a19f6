#pragma once
// The JSON mapper's shared state (used only by the mapper's sources).
#include <memory>
#include <mutex>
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

}  // namespace vexa::detail
