/*
 * Tells the reflection system how the engine's math value types, calendar types and their two
 * enums look, and builds those descriptions on request. Each overload fills the Describer it is
 * given; argument lookup finds it because it stands in the same namespace as the type it
 * describes. RegisterEngineTypes drives the whole by asking TypeOf for one type after another,
 * after which the types can be found by name.
 */
#include "engine/meta/EngineTypes.h"

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/math/LayerMask.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/meta/Registration.h"
#include "engine/meta/TypeOf.h"
#include "engine/time/DateTime.h"
#include "engine/time/Guid.h"
#include "engine/time/TimeSpan.h"

namespace eng {

using meta::EngineValue;

void DescribeType(meta::Describer<Vector2>& d) {
  d.Name("Engine.Vector2").AsEngineValue(EngineValue::Vector2).ENG_FIELD(x).ENG_FIELD(y);
}
void DescribeType(meta::Describer<Vector3>& d) {
  d.Name("Engine.Vector3").AsEngineValue(EngineValue::Vector3).ENG_FIELD(x).ENG_FIELD(y).ENG_FIELD(z);
}
void DescribeType(meta::Describer<Vector4>& d) {
  d.Name("Engine.Vector4")
      .AsEngineValue(EngineValue::Vector4)
      .ENG_FIELD(x)
      .ENG_FIELD(y)
      .ENG_FIELD(z)
      .ENG_FIELD(w);
}
void DescribeType(meta::Describer<Quaternion>& d) {
  d.Name("Engine.Quaternion")
      .AsEngineValue(EngineValue::Quaternion)
      .ENG_FIELD(x)
      .ENG_FIELD(y)
      .ENG_FIELD(z)
      .ENG_FIELD(w);
}
void DescribeType(meta::Describer<Rect>& d) {
  // Private only sets a flag: these fields still appear in Members() and FindMember still finds
  // them, so a walk that wants public data has to test IsPublic().
  d.Name("Engine.Rect")
      .AsEngineValue(EngineValue::Rect)
      .ENG_FIELD(x, meta::Private)
      .ENG_FIELD(y, meta::Private)
      .ENG_FIELD(width, meta::Private)
      .ENG_FIELD(height, meta::Private);
}
void DescribeType(meta::Describer<Bounds>& d) {
  d.Name("Engine.Bounds")
      .AsEngineValue(EngineValue::Bounds)
      .ENG_FIELD(center, meta::Private)
      .ENG_FIELD(extents, meta::Private);
}
void DescribeType(meta::Describer<Color>& d) {
  d.Name("Engine.Color")
      .AsEngineValue(EngineValue::Color)
      .ENG_FIELD(r)
      .ENG_FIELD(g)
      .ENG_FIELD(b)
      .ENG_FIELD(a);
}
void DescribeType(meta::Describer<Color32>& d) {
  d.Name("Engine.Color32")
      .AsEngineValue(EngineValue::Color32)
      .ENG_FIELD(r)
      .ENG_FIELD(g)
      .ENG_FIELD(b)
      .ENG_FIELD(a);
}
void DescribeType(meta::Describer<Matrix4x4>& d) {
  d.Name("Engine.Matrix4x4").AsEngineValue(EngineValue::Matrix4x4);
  // Column-major declaration order, as the fields are declared.
  d.ENG_FIELD(m00).ENG_FIELD(m10).ENG_FIELD(m20).ENG_FIELD(m30);
  // Members() keeps the order of these calls, so m10 comes second and m01 fifth; reordering the
  // lines changes what every member walk yields.
  d.ENG_FIELD(m01).ENG_FIELD(m11).ENG_FIELD(m21).ENG_FIELD(m31);
  d.ENG_FIELD(m02).ENG_FIELD(m12).ENG_FIELD(m22).ENG_FIELD(m32);
  d.ENG_FIELD(m03).ENG_FIELD(m13).ENG_FIELD(m23).ENG_FIELD(m33);
}
void DescribeType(meta::Describer<LayerMask>& d) {
  d.Name("Engine.LayerMask").AsEngineValue(EngineValue::LayerMask).ENG_FIELD(value, meta::Private);
}
void DescribeType(meta::Describer<DateTime>& d) { d.Name("System.DateTime").AsDateTime(); }
void DescribeType(meta::Describer<TimeSpan>& d) { d.Name("System.TimeSpan").AsValueType(); }
void DescribeType(meta::Describer<Guid>& d) { d.Name("System.Guid").AsValueType(); }
void DescribeType(meta::Describer<DateTimeKind>& d) {
  using enum DateTimeKind;
  // Names and values are paired by position. A differing count throws ArgumentError, but two
  // swapped entries would go unnoticed and give values the wrong names.
  d.Name("System.DateTimeKind").Enumerators("Unspecified, Utc, Local", {Unspecified, Utc, Local});
}
void DescribeType(meta::Describer<DayOfWeek>& d) {
  using enum DayOfWeek;
  d.Name("System.DayOfWeek")
      .Enumerators("Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday",
                   {Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday});
}

}  // namespace eng

namespace eng::meta {

void RegisterEngineTypes() {
  // A description takes effect only once TypeOf asks for it, so a type newly described above needs
  // an entry here too, or FindType may return null for it.
  Register<bool, char16_t, int8_t, uint8_t, int16_t, uint16_t, int32_t, uint32_t, int64_t, uint64_t, float,
           double, std::string, Box>();
  Register<Vector2, Vector3, Vector4, Quaternion, Rect, Bounds, Color, Color32, Matrix4x4, LayerMask>();
  Register<DateTime, TimeSpan, Guid, DateTimeKind, DayOfWeek>();
}

}  // namespace eng::meta
