#pragma once
// Generates a partial class whose entries are split into the used ones (always compiled) and the
// unused ones (compiled only where "NO_STRIP" is defined, that is in editor builds).
#include <string>
#include <vector>

namespace vexa {

struct UnusedCodeHelper {
  std::string Line;       // the source line to emit
  std::string SearchKey;  // its presence in another source marks the entry used
  std::string SortKey;
  bool IsUsed = false;
};

struct UnusedCodeStripperContext {
  std::string NameSpace;  // may be empty
  std::string TypeName;
  std::string AbsolutePath;  // the file to write
  std::vector<UnusedCodeHelper> Codes;
  bool EmitEditorOnlyFields = true;
  std::string SourceFileFilter;  // may be empty
};

struct UnusedCodeStripper {
  static constexpr const char* DEFINE_NO_STRIP = "NO_STRIP";

  // Marks the entries found in the project's sources (never counting the generated file itself),
  // builds the class text and writes it atomically to AbsolutePath. False when the file already
  // held exactly that text (nothing is written). A missing folder gives the write's error.
  static bool Generate(UnusedCodeStripperContext& context);
  // The text Generate writes for an already marked context.
  [[nodiscard]] static std::string BuildText(const UnusedCodeStripperContext& context);
};

}  // namespace vexa
