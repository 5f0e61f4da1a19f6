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
#include "engine/meta/TypeOf.h"
#include "engine/time/DateTime.h"
#include "engine/time/Guid.h"
#include "engine/time/TimeSpan.h"

namespace eng {

using meta::EngineValue;

void DescribeType(meta::Describer<Vector2>& d) {
  d.Name("Engine.Vector2")
      .AsEngineValue(EngineValue::Vector2)
      .Field("x", &Vector2::x)
      .Field("y", &Vector2::y);
}
void DescribeType(meta::Describer<Vector3>& d) {
  d.Name("Engine.Vector3")
      .AsEngineValue(EngineValue::Vector3)
      .Field("x", &Vector3::x)
      .Field("y", &Vector3::y)
      .Field("z", &Vector3::z);
}
void DescribeType(meta::Describer<Vector4>& d) {
  d.Name("Engine.Vector4")
      .AsEngineValue(EngineValue::Vector4)
      .Field("x", &Vector4::x)
      .Field("y", &Vector4::y)
      .Field("z", &Vector4::z)
      .Field("w", &Vector4::w);
}
void DescribeType(meta::Describer<Quaternion>& d) {
  d.Name("Engine.Quaternion")
      .AsEngineValue(EngineValue::Quaternion)
      .Field("x", &Quaternion::x)
      .Field("y", &Quaternion::y)
      .Field("z", &Quaternion::z)
      .Field("w", &Quaternion::w);
}
void DescribeType(meta::Describer<Rect>& d) {
  d.Name("Engine.Rect")
      .AsEngineValue(EngineValue::Rect)
      .Field("x", &Rect::x, meta::Private)
      .Field("y", &Rect::y, meta::Private)
      .Field("width", &Rect::width, meta::Private)
      .Field("height", &Rect::height, meta::Private);
}
void DescribeType(meta::Describer<Bounds>& d) {
  d.Name("Engine.Bounds")
      .AsEngineValue(EngineValue::Bounds)
      .Field("center", &Bounds::center, meta::Private)
      .Field("extents", &Bounds::extents, meta::Private);
}
void DescribeType(meta::Describer<Color>& d) {
  d.Name("Engine.Color")
      .AsEngineValue(EngineValue::Color)
      .Field("r", &Color::r)
      .Field("g", &Color::g)
      .Field("b", &Color::b)
      .Field("a", &Color::a);
}
void DescribeType(meta::Describer<Color32>& d) {
  d.Name("Engine.Color32")
      .AsEngineValue(EngineValue::Color32)
      .Field("r", &Color32::r)
      .Field("g", &Color32::g)
      .Field("b", &Color32::b)
      .Field("a", &Color32::a);
}
void DescribeType(meta::Describer<Matrix4x4>& d) {
  d.Name("Engine.Matrix4x4").AsEngineValue(EngineValue::Matrix4x4);
  // Column-major declaration order, as the fields are declared.
  d.Field("m00", &Matrix4x4::m00)
      .Field("m10", &Matrix4x4::m10)
      .Field("m20", &Matrix4x4::m20)
      .Field("m30", &Matrix4x4::m30);
  d.Field("m01", &Matrix4x4::m01)
      .Field("m11", &Matrix4x4::m11)
      .Field("m21", &Matrix4x4::m21)
      .Field("m31", &Matrix4x4::m31);
  d.Field("m02", &Matrix4x4::m02)
      .Field("m12", &Matrix4x4::m12)
      .Field("m22", &Matrix4x4::m22)
      .Field("m32", &Matrix4x4::m32);
  d.Field("m03", &Matrix4x4::m03)
      .Field("m13", &Matrix4x4::m13)
      .Field("m23", &Matrix4x4::m23)
      .Field("m33", &Matrix4x4::m33);
}
void DescribeType(meta::Describer<LayerMask>& d) {
  d.Name("Engine.LayerMask")
      .AsEngineValue(EngineValue::LayerMask)
      .Field("value", &LayerMask::value, meta::Private);
}
void DescribeType(meta::Describer<DateTime>& d) { d.Name("System.DateTime").AsDateTime(); }
void DescribeType(meta::Describer<TimeSpan>& d) { d.Name("System.TimeSpan").AsValueType(); }
void DescribeType(meta::Describer<Guid>& d) { d.Name("System.Guid").AsValueType(); }
void DescribeType(meta::Describer<DateTimeKind>& d) {
  using enum DateTimeKind;
  d.Name("System.DateTimeKind").Enumerators("Unspecified, Utc, Local", {Unspecified, Utc, Local});
}
void DescribeType(meta::Describer<DayOfWeek>& d) {
  using enum DayOfWeek;
  d.Name("System.DayOfWeek")
      .Enumerators("Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday",
                   {Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday});
}

}  // namespace eng
