#pragma once
// Grammar symbols of the reader. Single-character symbols ("{", ",", the quote, ...) are plain
// character codes below 65536, so both kinds share one int32 space.
#include <cstdint>
#include <string>

namespace vexa {

enum class ParserToken : int32_t {
  None = 65536,
  Number,
  True,
  False,
  Null,
  CharSeq,
  Char,
  Text,
  Object,
  ObjectPrime,
  Pair,
  PairRest,
  Array,
  ArrayPrime,
  Value,
  ValueRest,
  String,
  End,
  Epsilon
};

// "Number", "CharSeq", ... for the named symbols; the decimal code for a character symbol.
std::string ParserTokenName(int32_t symbol);

}  // namespace vexa
