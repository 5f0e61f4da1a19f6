/*
 * Hashes, prints and describes a reference to an editor asset. The hash mixes just the three
 * values that equality compares, and the describer lists all four fields under the type's
 * registered name.
 */
#include "editorfilereference/EditorFileReference.h"

#include "engine/meta/Registration.h"
#include "vjson/IEngineJsonSerializable.h"

namespace vexa {
namespace {

// A fixed string hash (FNV-1a over the UTF-8 bytes): the same in every run.
int32_t TextHash(const std::string& s) {
  uint32_t h = 2166136261u;
  for (const char c : s) {
    // The cast stops bytes above 127 from sign-extending where char is signed, which would change
    // the upper bits of the hash.
    h ^= static_cast<unsigned char>(c);
    h *= 16777619u;
  }
  return static_cast<int32_t>(h);
}

int32_t LongHash(int64_t v) {
  // Folds the high half onto the low one: 0x100000002 gives 1 ^ 2 = 3.
  return static_cast<int32_t>(static_cast<uint32_t>(v) ^
                              static_cast<uint32_t>(static_cast<uint64_t>(v) >> 32));
}

}  // namespace

int32_t EditorFileReference::GetHashCode() const {
  int32_t h = 17;
  if (!Path.empty()) h ^= TextHash(Path);
  if (!GUID.empty()) h ^= TextHash(GUID);
  if (LocalIdentifier != 0) h ^= LongHash(LocalIdentifier);
  return h;
}

std::string EditorFileReference::ToString() const {
  return Name + " " + GUID + " " + Path + " " + std::to_string(LocalIdentifier);
}

void EditorFileReference::DescribeType(eng::meta::Describer<EditorFileReference>& d) {
  d.Name("Vexa.EditorFileReference")
      .Attr(IEngineJsonSerializable{})
      .ENG_FIELD(Name)
      .ENG_FIELD(Path)
      .ENG_FIELD(GUID)
      .ENG_FIELD(LocalIdentifier);
}

void RegisterEditorFileReferenceTypes() { eng::meta::Register<EditorFileReference>(); }

}  // namespace vexa
