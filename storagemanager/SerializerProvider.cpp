/*
 * List order is preference order: storage takes the first serializer that accepts a type, and
 * falls to the last for unknown versions.
 */
#include "storagemanager/SerializerProvider.h"

#include "byteserializer/ByteSerializer.h"
#include "vjson/EngineJsonSerializer.h"
#include "vjson/JsonSerializer.h"

namespace vexa {

std::array<ISerializer*, 3>& SerializerProvider::Serializers() {
  static std::array<ISerializer*, 3> serializers = {
      &JsonSerializer::Instance(),
      &EngineJsonSerializer::Instance(),
      &ByteSerializer::Instance(),
  };
  return serializers;
}

}  // namespace vexa
