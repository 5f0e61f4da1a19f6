#pragma once
// Descriptions of the engine's value types, calendar types and their enums (defined in
// EngineTypes.cpp, found by argument lookup from TypeOf). Field flags follow the original
// runtime's types, so member walks see what it saw: the vectors, quaternion, colours and the
// matrix have public fields; Rect, Bounds and LayerMask keep theirs private.
#include <cstdint>

#include "engine/math/fwd.h"

namespace eng {

class DateTime;
class TimeSpan;
class Guid;
enum class DateTimeKind : int32_t;
enum class DayOfWeek : int32_t;

namespace meta {
template <class T>
class Describer;
}

void DescribeType(meta::Describer<Vector2>& d);
void DescribeType(meta::Describer<Vector3>& d);
void DescribeType(meta::Describer<Vector4>& d);
void DescribeType(meta::Describer<Quaternion>& d);
void DescribeType(meta::Describer<Rect>& d);
void DescribeType(meta::Describer<Bounds>& d);
void DescribeType(meta::Describer<Color>& d);
void DescribeType(meta::Describer<Color32>& d);
void DescribeType(meta::Describer<Matrix4x4>& d);
void DescribeType(meta::Describer<LayerMask>& d);
// Kind::DateTime, "System.DateTime"; no visible members (the runtime keeps its state private).
void DescribeType(meta::Describer<DateTime>& d);
// Value-type records without visible members.
void DescribeType(meta::Describer<TimeSpan>& d);
void DescribeType(meta::Describer<Guid>& d);
void DescribeType(meta::Describer<DateTimeKind>& d);
void DescribeType(meta::Describer<DayOfWeek>& d);

}  // namespace eng
