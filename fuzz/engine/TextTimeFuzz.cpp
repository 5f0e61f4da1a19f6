/*
 * Runs one of eight groups of text and time conversions on each input and throws the results away.
 * The first byte is the selector: its lowest bit picks the culture and the next three bits pick
 * the group. The remaining bytes are the text, used whole or split at the first bar into two
 * arguments, such as a value and its format. An eng::Exception counts as a normal end, while any
 * other exception leaves the function and stops the fuzzer.
 */
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Convert.h"
#include "engine/core/Exceptions.h"
#include "engine/text/CaseMap.h"
#include "engine/text/Format.h"
#include "engine/text/NumberParse.h"
#include "engine/text/Strings.h"
#include "engine/time/DateClock.h"
#include "engine/time/DateTime.h"
#include "engine/time/Guid.h"
#include "engine/time/TimeSpan.h"

// Parsers and formatters of text and time must end every input in a value or an eng error.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static eng::ManualDateClock clock(eng::DateTime(2024, 1, 1, eng::DateTimeKind::Utc),
                                    eng::TimeSpan(1, 0, 0));
  if (size < 1) return 0;
  std::string_view s(reinterpret_cast<const char*>(data) + 1, size - 1);
  const eng::Culture& c = (data[0] & 1) ? eng::Culture::Get("hu-HU") : eng::Culture::Invariant();
  // "ab|c|d" gives a = "ab" and b = "c|d". Without a bar, a is the whole text and b is empty; the
  // npos test is needed because npos + 1 wraps to 0 and would make b the whole text too.
  size_t cut = s.find('|');
  std::string_view a = s.substr(0, cut),
                   b = cut == std::string_view::npos ? std::string_view() : s.substr(cut + 1);
  try {
    // A first byte of 11 has its lowest bit set, which picks hu-HU, and 11 >> 1 = 5 picks case 5.
    switch ((data[0] >> 1) % 8) {
      case 0: {
        eng::DateTime d;
        if (eng::DateTime::TryParse(s, d, c)) {
          (void)d.ToString("o", c);
        }
        break;
      }
      case 1: {
        eng::DateTime d;
        (void)eng::DateTime::TryParseExact(a, b, d, c);
        break;
      }
      // The whole text is parsed but only the part before the bar is the format, and t is
      // formatted whether or not parsing succeeded.
      case 2: {
        eng::TimeSpan t;
        (void)eng::TimeSpan::TryParse(s, t);
        (void)t.ToString(a, c);
        break;
      }
      case 3: {
        double v = 0;
        (void)eng::text::TryParseDouble(a, v, eng::text::NumberStyles::FloatAndThousands, c);
        (void)eng::text::ToString(v, b, c);
        (void)eng::text::ToString(eng::DoubleToLong(v), b, c);
        break;
      }
      // The input is the format string here, set against six fixed arguments of different types.
      case 4: {
        (void)eng::text::Format(c, s, 1.25, -7, "x", true, eng::DateTime(2024, 3, 5), eng::TimeSpan(5));
        break;
      }
      case 5: {
        int32_t i = 0;
        (void)eng::text::TryParseInt32(s, i, eng::text::NumberStyles::Number, c);
        eng::Guid g;
        (void)eng::Guid::TryParse(s, g);
        break;
      }
      // An empty b is swapped for "x" so that Replace gets a non-empty search text, while Trim and
      // Split also meet the empty one.
      case 6: {
        (void)eng::text::Replace(a, b.empty() ? "x" : b, "yy",
                                 eng::text::StringComparison::OrdinalIgnoreCase);
        (void)eng::text::Trim(a, b);
        (void)eng::text::Split(a, b);
        (void)eng::text::ToUpperInvariant(s);
        break;
      }
      case 7: {
        // The product is at most 255 * 12345678901234, about 3.1e15, so it fits int64_t before the
        // remainder is taken.
        eng::DateTime d(int64_t(data[0]) * 12345678901234LL % eng::DateTime::MaxTicks,
                        eng::DateTimeKind::Local);
        (void)d.ToString(s, c);
        break;
      }
    }
  } catch (const eng::Exception&) {
  }
  return 0;
}
