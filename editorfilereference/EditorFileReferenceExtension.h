#pragma once
// The byte serializer's hooks for EditorFileReference: it keeps nothing in the byte format.
#include "byteserializer/ByteSerializer.h"
#include "editorfilereference/EditorFileReference.h"

namespace vexa::EditorFileReferenceExtension {

inline void ToBSArray(const EditorFileReference& /*value*/) {}

[[nodiscard]] inline EditorFileReference FromBSArray(EditorFileReference value,
                                                     ByteSerializer::Data /*data*/) {
  return value;
}

}  // namespace vexa::EditorFileReferenceExtension
