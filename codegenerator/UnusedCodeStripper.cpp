/*
 * Writes a C# partial class whose lines are split by whether other sources mention them. Generate
 * picks the sources to search, marks the entries in the context, lets BuildText compose the text
 * from those marks, and writes the file only when the text differs. The marks stay in the context,
 * so a later run on it can add used entries but does not clear old ones.
 */
#include "codegenerator/UnusedCodeStripper.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "codegenerator/SourceFileAnalyzer.h"
#include "core/Extensions/StringBuilderExtension.h"
#include "core/Extensions/StringExtension.h"
#include "core/FileHelper.h"
#include "engine/platform/ApplicationState.h"

namespace vexa {

namespace {
using StringBuilderExtension::AppendLineUnix;

void Line(std::string& sb, int32_t level, const std::string& text) {
  AppendLineUnix(sb, StringExtension::GetIndent(level) + text);
}

// Returns pointers into context.Codes, valid only while that vector is unchanged. The stable sort
// keeps entries with equal keys in their given order, so the same input gives the same text and
// Generate can skip the write.
std::vector<const UnusedCodeHelper*> Sorted(const UnusedCodeStripperContext& context, bool used) {
  std::vector<const UnusedCodeHelper*> entries;
  for (const UnusedCodeHelper& code : context.Codes) {
    if (code.IsUsed == used) entries.push_back(&code);
  }
  std::stable_sort(entries.begin(), entries.end(), [](const UnusedCodeHelper* a, const UnusedCodeHelper* b) {
    return a->SortKey < b->SortKey;
  });
  return entries;
}
}  // namespace

std::string UnusedCodeStripper::BuildText(const UnusedCodeStripperContext& context) {
  const std::vector<const UnusedCodeHelper*> used = Sorted(context, true);
  const std::vector<const UnusedCodeHelper*> unused = Sorted(context, false);
  const bool editor = context.EmitEditorOnlyFields;
  const bool hasNamespace = !context.NameSpace.empty();
  const int32_t classLevel = hasNamespace ? 1 : 0;
  const std::string ifNoStrip = std::string("#if ") + DEFINE_NO_STRIP;

  std::string sb;
  // C# accepts #define only before the first other token, so this block has to lead the text.
  if (editor) {
    AppendLineUnix(sb, std::string("#if ") + eng::kEditorDefine);
    AppendLineUnix(sb, std::string("#define ") + DEFINE_NO_STRIP);
    AppendLineUnix(sb, "#endif");
    AppendLineUnix(sb);
  }
  // With no used entries the condition wraps the whole class and closes after its last brace. With
  // at least one, it opens below the used lines and closes before the class's brace, so the class
  // itself is always compiled.
  if (editor && used.empty()) AppendLineUnix(sb, ifNoStrip);
  if (hasNamespace) {
    AppendLineUnix(sb, "namespace " + context.NameSpace);
    AppendLineUnix(sb, "{");
    AppendLineUnix(sb);
  }
  Line(sb, classLevel, "public partial class " + context.TypeName);
  Line(sb, classLevel, "{");
  AppendLineUnix(sb);
  for (const UnusedCodeHelper* code : used) Line(sb, classLevel + 1, code->Line);
  if (editor && !used.empty()) {
    AppendLineUnix(sb);
    AppendLineUnix(sb, ifNoStrip);
  }
  // Without editor fields the unused entries are left out of the text entirely.
  if (editor) {
    for (const UnusedCodeHelper* code : unused) Line(sb, classLevel + 1, code->Line);
  }
  if (editor && !used.empty()) AppendLineUnix(sb, "#endif");
  AppendLineUnix(sb);
  Line(sb, classLevel, "}");
  if (hasNamespace) AppendLineUnix(sb, "}");
  if (editor && used.empty()) sb += "#endif";
  return sb;
}

bool UnusedCodeStripper::Generate(UnusedCodeStripperContext& context) {
  std::vector<SourceFileAnalyzer::FileDescriptor*> files;
  for (SourceFileAnalyzer::FileDescriptor& file : SourceFileAnalyzer::SourceFiles()) {
    // An empty filter accepts the file without reading it; otherwise this test loads its text.
    if (context.SourceFileFilter.empty() ||
        file.FileContent().find(context.SourceFileFilter) != std::string::npos) {
      files.push_back(&file);
    }
  }
  for (UnusedCodeHelper& code : context.Codes) {
    // An entry the caller has already marked skips the search.
    if (!code.IsUsed)
      code.IsUsed = SourceFileAnalyzer::IsStringUsedInFile(files, code.SearchKey, context.AbsolutePath);
  }
  const std::string text = BuildText(context);
  std::error_code error;
  if (std::filesystem::is_regular_file(context.AbsolutePath, error) &&
      FileHelper::ReadAllText(context.AbsolutePath) == text) {
    return false;
  }
  FileHelper::WriteAllText(context.AbsolutePath, text);
  return true;
}

}  // namespace vexa
