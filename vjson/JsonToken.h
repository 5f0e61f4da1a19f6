/*
 * Numbers the kinds of JSON token; None is the reader's value before its first read.
 */
#pragma once
#include <cstdint>

namespace vexa {

// What JsonReader::Read reports.
enum class JsonToken : int32_t {
  None = 0,
  ObjectStart = 1,
  PropertyName = 2,
  ObjectEnd = 3,
  ArrayStart = 4,
  ArrayEnd = 5,
  Int = 6,
  Long = 7,
  Double = 8,
  String = 9,
  Boolean = 10,
  Null = 11
};

}  // namespace vexa
