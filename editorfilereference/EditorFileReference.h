#pragma once
// Points at an asset of the editor project by name, path and identifier. Nothing in the running
// game uses it; it is marked for the engine-JSON serializer.
#include <cstdint>
#include <string>

#include "engine/meta/Describer.h"

namespace vexa {

class EditorFileReference {
 public:
  std::string Name;
  std::string Path;
  std::string GUID;
  int64_t LocalIdentifier = 0;

  EditorFileReference() = default;
  EditorFileReference(const EditorFileReference& reference) = default;
  EditorFileReference& operator=(const EditorFileReference&) = default;

  // Same GUID, Path (ordinal) and LocalIdentifier; Name is not compared.
  friend bool operator==(const EditorFileReference& a, const EditorFileReference& b) {
    return a.GUID == b.GUID && a.Path == b.Path && a.LocalIdentifier == b.LocalIdentifier;
  }
  friend bool operator!=(const EditorFileReference& a, const EditorFileReference& b) { return !(a == b); }
  // False for an absent obj.
  [[nodiscard]] bool Equals(const EditorFileReference* obj) const { return obj != nullptr && *this == *obj; }
  // Over the compared fields only, so equal references hash alike; 17 for an empty one.
  [[nodiscard]] int32_t GetHashCode() const;
  // Name, GUID, Path and LocalIdentifier separated by single spaces.
  [[nodiscard]] std::string ToString() const;

  static void DescribeType(eng::meta::Describer<EditorFileReference>& d);
};

// This folder's described types, registered once before anything is read or written (see
// engine/meta/Registration.h).
void RegisterEditorFileReferenceTypes();

}  // namespace vexa
