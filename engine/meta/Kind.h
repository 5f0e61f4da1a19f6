#pragma once
#include <cstdint>

namespace eng::meta {

// What a type is, as the serializers and the JSON mapper tell types apart.
enum class Kind : uint8_t {
  Bool,         // bool                                         System.Boolean
  Char,         // char16_t (one UTF-16 code unit)              System.Char
  Byte,         // uint8_t                                      System.Byte
  SByte,        // int8_t                                       System.SByte
  Int16,        // int16_t                                      System.Int16
  UInt16,       // uint16_t                                     System.UInt16
  Int32,        // int32_t                                      System.Int32
  UInt32,       // uint32_t                                     System.UInt32
  Int64,        // int64_t (long, long long)                    System.Int64
  UInt64,       // uint64_t                                     System.UInt64
  Single,       // float                                        System.Single
  Double,       // double                                       System.Double
  String,       // std::string (UTF-8)                          System.String
  DateTime,     // eng::DateTime                                System.DateTime
  Enum,         // an enum described with ENG_ENUM
  EngineValue,  // an engine value type (vectors, colours, ...): see EngineValue
  List,         // std::vector<T>                               List`1
  Array,        // std::vector<T> declared as an array          T[]
  Dictionary,   // eng::Dictionary<K, V>                        Dictionary`2
  HashSet,      // eng::HashSet<T>                              HashSet`1
  Nullable,     // std::optional<T>                             Nullable`1 (or T for a reference T)
  Record,       // a class or struct with DescribeType
  Reference,    // std::shared_ptr<T>: a nullable reference to a T (or a derived record)
  Object,       // eng::Box: any value, or none                 System.Object
};

// Which engine value type a Kind::EngineValue type is.
enum class EngineValue : uint8_t {
  None,
  Vector2,
  Vector3,
  Vector4,
  Quaternion,
  Rect,
  Bounds,
  Color,
  Color32,
  Matrix4x4,
  LayerMask,
};

[[nodiscard]] constexpr bool IsIntegerKind(Kind k) noexcept { return k >= Kind::Byte && k <= Kind::UInt64; }
// Bool, Char, the integers, Single and Double (the runtime's primitive types).
[[nodiscard]] constexpr bool IsPrimitiveKind(Kind k) noexcept { return k <= Kind::Double; }

}  // namespace eng::meta
