#pragma once
// A JsonData tree as text that shows every kind, name and double's bits, and the outcome of a
// read (that text, or the error's type and message): two readers agree when their outcomes do.
#include <cstdint>
#include <cstring>
#include <exception>
#include <string>
#include <typeinfo>

#include "vjson/JsonData.h"

namespace treetest {

using vexa::JsonData;
using vexa::JsonType;

// A tree as text that shows every kind and the doubles' bits.
inline void Describe(const JsonData::Ptr& d, std::string& out) {
  if (!d) {
    out += "~";
    return;
  }
  switch (d->GetJsonType()) {
    case JsonType::None:
      out += "N";
      break;
    case JsonType::Object: {
      out += "{";
      const auto keys = d->Keys();
      for (size_t i = 0; i < keys.size(); ++i) {
        out += "<" + keys[i] + ">";
        Describe(d->Get(static_cast<int32_t>(i)), out);
        out += ",";
      }
      out += "}";
      break;
    }
    case JsonType::Array:
      out += "[";
      for (int32_t i = 0; i < d->Count(); ++i) {
        Describe(d->Get(i), out);
        out += ",";
      }
      out += "]";
      break;
    case JsonType::String:
      out += "S<" + d->GetString().value_or("(absent)") + ">";
      break;
    case JsonType::Int:
      out += "I" + std::to_string(d->GetInt());
      break;
    case JsonType::Long:
      out += "L" + std::to_string(d->GetLong());
      break;
    case JsonType::Double: {
      const double v = d->GetDouble();
      uint64_t bits;
      std::memcpy(&bits, &v, sizeof bits);
      out += "D" + std::to_string(bits);
      break;
    }
    case JsonType::Boolean:
      out += d->GetBoolean() ? "T" : "F";
      break;
  }
}

// The outcome of a read: the tree described, or the error's type and message.
template <typename F>
std::string Outcome(F&& read) {
  try {
    std::string out;
    Describe(read(), out);
    return out;
  } catch (const std::exception& e) {
    return std::string("error ") + typeid(e).name() + ": " + e.what();
  }
}

}  // namespace treetest
