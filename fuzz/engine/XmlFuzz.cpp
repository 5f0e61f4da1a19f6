#include <cstdint>
#include <string_view>

#include "engine/core/Exceptions.h"
#include "engine/text/Xml.h"

// The legacy text reader parses shipped XML: any bytes end in a document or a FormatError.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    const eng::xml::Node root = eng::xml::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    (void)root.InnerText();
  } catch (const eng::FormatError&) {
  }
  return 0;
}
