#pragma once
// ByteLoader<T>: a Loader<T> whose files are the byte serializer's, named "<T>_bs".
#include "byteserializer/ByteSerializer.h"
#include "loader/Loader.h"

namespace vexa {

template <class T>
class ByteLoader : public Loader<T> {
 public:
  static void StaticConstructor() {
    Loader<T>::LOADER_IDENTIFIER = "_bs";
    Loader<T>::InitializeStaticVariables();
    Loader<T>::Serializer = &ByteSerializer::Instance();
  }

 protected:
  ByteLoader() = default;
};

}  // namespace vexa
