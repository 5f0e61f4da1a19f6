/*
 * Turns declared parameter types into kinds, coerces default values to those kinds, and renders
 * parameters and whole events as text. A kind is picked from the type_info, and the matching
 * converter then fills the slot of that kind. Each typed setter stores its value and switches the
 * kind along with it, so GetCurrentParam, which reads the slot named by the kind, gives back what
 * was set last. ToString builds on that to describe an event in one line, while Invoke accepts an
 * event and does nothing with it.
 */
#include "core/VexaEvent.h"

#include <cmath>

#include "core/VexaBehaviour.h"
#include "core/VexaLogger.h"
#include "engine/core/Convert.h"
#include "engine/core/Exceptions.h"
#include "engine/scene/Transform.h"
#include "engine/text/NumberParse.h"
#include "engine/text/NumberText.h"
#include "engine/text/Strings.h"

namespace vexa {
namespace {

using Kind = VexaEventParam::ParamTypeEnum;

// Only exact types match, so a double or an int64_t ends as unhandledParam. A Transform is
// recognised both as a raw pointer and as a Ref, and objectParam is never the result here.
Kind KindOf(const std::type_info& t) {
  if (t == typeid(int32_t)) return Kind::intParam;
  if (t == typeid(std::string)) return Kind::stringParam;
  if (t == typeid(float)) return Kind::floatParam;
  if (t == typeid(bool)) return Kind::boolParam;
  if (t == typeid(eng::Transform*) || t == typeid(eng::Ref<eng::Transform>)) return Kind::transformParam;
  if (t == typeid(eng::Vector3)) return Kind::vector3Param;
  return Kind::unhandledParam;
}

// The runtime's general conversions (Convert.ToInt32 and friends) of a boxed value.
int32_t ToInt(const VexaEventParam::Value& v) {
  if (auto* b = std::get_if<bool>(&v)) return *b ? 1 : 0;
  if (auto* i = std::get_if<int32_t>(&v)) return *i;
  if (auto* f = std::get_if<float>(&v)) {
    // Rounding comes before the range test. In the default rounding mode halves go to the even
    // neighbour: 2.5 gives 2 and 3.5 gives 4.
    const double r = std::nearbyint(static_cast<double>(*f));
    // Written as a negated range so that NaN, which fails both comparisons, also throws.
    if (!(r >= -2147483648.0 && r <= 2147483647.0))
      throw eng::Overflow("Value was either too large or too small for an Int32.");
    return eng::DoubleToInt(r);
  }
  if (auto* s = std::get_if<std::string>(&v)) return eng::text::ParseInt32(*s);
  // None counts as zero, but a transform or a vector falls through to InvalidCast.
  if (std::holds_alternative<std::monostate>(v)) return 0;
  throw eng::InvalidCast();
}

float ToFloat(const VexaEventParam::Value& v) {
  if (auto* b = std::get_if<bool>(&v)) return *b ? 1.f : 0.f;
  if (auto* i = std::get_if<int32_t>(&v)) return static_cast<float>(*i);
  if (auto* f = std::get_if<float>(&v)) return *f;
  if (auto* s = std::get_if<std::string>(&v)) return eng::text::ParseFloat(*s);
  if (std::holds_alternative<std::monostate>(v)) return 0.f;
  throw eng::InvalidCast();
}

bool ToBool(const VexaEventParam::Value& v) {
  if (auto* b = std::get_if<bool>(&v)) return *b;
  if (auto* i = std::get_if<int32_t>(&v)) return *i != 0;
  if (auto* f = std::get_if<float>(&v)) return *f != 0.f;
  if (auto* s = std::get_if<std::string>(&v)) {
    // The trimmed copy serves the comparison only, and the error quotes the text as given. " true
    // " is accepted, while "1" throws although the integer 1 converts to true.
    const std::string t = eng::text::Trim(*s);
    if (eng::text::Equals(t, "True", eng::text::StringComparison::OrdinalIgnoreCase)) return true;
    if (eng::text::Equals(t, "False", eng::text::StringComparison::OrdinalIgnoreCase)) return false;
    throw eng::FormatError("String '" + *s + "' was not recognized as a valid Boolean.");
  }
  if (std::holds_alternative<std::monostate>(v)) return false;
  throw eng::InvalidCast();
}

std::string ToText(const VexaEventParam::Value& v) {
  if (std::holds_alternative<std::monostate>(v)) return {};
  return ParamValueText(v);
}

}  // namespace

VexaEventParam::VexaEventParam(const std::type_info& parameterType) : ParamType(KindOf(parameterType)) {}

// The kind depends on parameterType alone, and defValue is bent to fit it: a boxed true for an
// int32_t parameter is stored as 1. Slots of the other kinds keep their defaults.
VexaEventParam::VexaEventParam(const std::type_info& parameterType, const Value& defValue)
    : ParamType(KindOf(parameterType)) {
  switch (ParamType) {
    case Kind::intParam:
      intParameter = ToInt(defValue);
      break;
    case Kind::stringParam:
      stringParameter = ToText(defValue);
      break;
    case Kind::floatParam:
      floatParameter = ToFloat(defValue);
      break;
    case Kind::boolParam:
      boolParameter = ToBool(defValue);
      break;
    case Kind::transformParam:
      // Any other value is dropped without an error and leaves the reference absent, unlike the
      // vector case below.
      if (auto* t = std::get_if<eng::Ref<eng::Transform>>(&defValue)) transformParameter = *t;
      break;
    case Kind::vector3Param:
      // Nothing converts to a vector: none throws NullReference and every other kind throws
      // InvalidCast.
      if (auto* p = std::get_if<eng::Vector3>(&defValue))
        vector3Parameter = *p;
      else if (std::holds_alternative<std::monostate>(defValue))
        throw eng::NullReference();
      else
        throw eng::InvalidCast();
      break;
    default:
      break;
  }
}

// The slot of the previous kind is not cleared, so its own getter still returns the old value
// after the switch.
void VexaEventParam::BoolParameter(bool v) {
  boolParameter = v;
  ParamType = Kind::boolParam;
}
void VexaEventParam::IntParameter(int32_t v) {
  intParameter = v;
  ParamType = Kind::intParam;
}
void VexaEventParam::StringParameter(std::string v) {
  stringParameter = std::move(v);
  ParamType = Kind::stringParam;
}
void VexaEventParam::FloatParameter(float v) {
  floatParameter = v;
  ParamType = Kind::floatParam;
}
void VexaEventParam::TransformParameter(eng::Ref<eng::Transform> v) {
  transformParameter = std::move(v);
  ParamType = Kind::transformParam;
}
void VexaEventParam::Vector3Parameter(eng::Vector3 v) {
  vector3Parameter = v;
  ParamType = Kind::vector3Param;
}

VexaEventParam::Value VexaEventParam::GetCurrentParam() const {
  switch (ParamType) {
    case Kind::boolParam:
      return boolParameter;
    case Kind::intParam:
      return intParameter;
    case Kind::stringParam:
      return stringParameter;
    case Kind::floatParam:
      return floatParameter;
    case Kind::transformParam:
      return transformParameter;
    case Kind::vector3Param:
      return vector3Parameter;
    // ParamType is a public field and may hold objectParam or unhandledParam, which have no slot
    // to read.
    default:
      VexaLogger::LogError("This should not happen");
      return std::monostate{};
  }
}

const char* VexaEventParam::ParamTypeName(ParamTypeEnum type) {
  switch (type) {
    case Kind::boolParam:
      return "boolParam";
    case Kind::intParam:
      return "intParam";
    case Kind::stringParam:
      return "stringParam";
    case Kind::floatParam:
      return "floatParam";
    case Kind::objectParam:
      return "objectParam";
    case Kind::transformParam:
      return "transformParam";
    case Kind::vector3Param:
      return "vector3Param";
    case Kind::unhandledParam:
      return "unhandledParam";
  }
  // Reached only by a number outside the enumerators, which the enum's fixed underlying type
  // allows.
  return "";
}

// std::visit needs the visitor to accept every alternative of Value, so a new alternative also
// needs an overload here.
std::string ParamValueText(const VexaEventParam::Value& value) {
  struct Visitor {
    std::string operator()(std::monostate) const { return {}; }
    std::string operator()(bool b) const { return b ? "True" : "False"; }
    std::string operator()(int32_t i) const { return std::to_string(i); }
    std::string operator()(const std::string& s) const { return s; }
    std::string operator()(float f) const { return eng::text::FloatToString(f); }
    std::string operator()(const eng::Ref<eng::Transform>& t) const {
      // An absent transform has no text; a live one shows its object's name and kind.
      if (!t) return {};
      return t->name() + " (Transform)";
    }
    std::string operator()(const eng::Vector3& v) const {
      return "(" + eng::text::FloatToString(v.x) + ", " + eng::text::FloatToString(v.y) + ", " +
             eng::text::FloatToString(v.z) + ")";
    }
  };
  return std::visit(Visitor{}, value);
}

std::string VexaEvent::ToString() const {
  std::string s = "SenderMethod: " + SenderMethod + " | Sender: ";
  s += Sender ? Sender->name() : std::string(" ");
  s += " | Receiver: ";
  s += Receiver ? Receiver->name() : std::string(" ");
  s += " | ReceiverMethod: " + ReceiverMethod + " | Parameters: ";
  // An absent list and an empty one give the same text. Two parameters read like "(intParam = 5),
  // (boolParam = True)".
  if (Parameters) {
    bool first = true;
    for (const auto& p : *Parameters) {
      if (!first) s += ", ";
      first = false;
      s += "(";
      s += VexaEventParam::ParamTypeName(p.ParamType);
      s += " = ";
      // For a kind without a value this logs the error of GetCurrentParam and leaves the text
      // after the equals sign empty.
      s += ParamValueText(p.GetCurrentParam());
      s += ")";
    }
  }
  return s;
}

void VexaEventHandler::Invoke(const VexaEvent& /*e*/) {}

}  // namespace vexa
