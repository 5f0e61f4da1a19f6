#pragma once
// Inspector-configured event records: a sender and receiver component with their method names
// and a list of typed parameter values. Raising one does nothing in this system; the records
// are data that scene objects carry.
#include <cstdint>
#include <optional>
#include <string>
#include <typeinfo>
#include <variant>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"

namespace eng {
class Transform;
}

namespace vexa {

class VexaBehaviour;

class VexaEventParam {
 public:
  enum class ParamTypeEnum : int32_t {
    boolParam = 0,
    intParam = 1,
    stringParam = 2,
    floatParam = 3,
    objectParam = 4,
    transformParam = 5,
    vector3Param = 6,
    unhandledParam = 7,
  };
  // The current value, boxed: none, or the value of the current kind.
  using Value =
      std::variant<std::monostate, bool, int32_t, std::string, float, eng::Ref<eng::Transform>, eng::Vector3>;

  ParamTypeEnum ParamType = ParamTypeEnum::boolParam;

  VexaEventParam() = default;
  // A slot for a method parameter of the given declared type, at the kind's default value.
  explicit VexaEventParam(const std::type_info& parameterType);
  // The same, holding defValue converted to the kind (unhandled kinds store nothing).
  VexaEventParam(const std::type_info& parameterType, const Value& defValue);

  [[nodiscard]] bool BoolParameter() const { return boolParameter; }
  void BoolParameter(bool v);
  [[nodiscard]] int32_t IntParameter() const { return intParameter; }
  void IntParameter(int32_t v);
  [[nodiscard]] const std::string& StringParameter() const { return stringParameter; }
  void StringParameter(std::string v);
  [[nodiscard]] float FloatParameter() const { return floatParameter; }
  void FloatParameter(float v);
  [[nodiscard]] const eng::Ref<eng::Transform>& TransformParameter() const { return transformParameter; }
  void TransformParameter(eng::Ref<eng::Transform> v);
  [[nodiscard]] eng::Vector3 Vector3Parameter() const { return vector3Parameter; }
  void Vector3Parameter(eng::Vector3 v);

  // The value of the current kind; logs "This should not happen" and gives none for the kinds
  // that hold no value.
  [[nodiscard]] Value GetCurrentParam() const;

  [[nodiscard]] static const char* ParamTypeName(ParamTypeEnum type);

 private:
  bool boolParameter = false;
  int32_t intParameter = 0;
  std::string stringParameter;
  float floatParameter = 0.f;
  eng::Ref<eng::Transform> transformParameter;
  eng::Vector3 vector3Parameter;
};

class VexaEvent {
 public:
  std::string SenderMethod;
  eng::Ref<VexaBehaviour> Sender;
  eng::Ref<VexaBehaviour> Receiver;
  std::string ReceiverMethod;
  std::optional<std::vector<VexaEventParam>> Parameters;

  [[nodiscard]] std::string ToString() const;
};

struct VexaEventHandler {
  // Raising an event does nothing in this system.
  static void Invoke(const VexaEvent& e);
};

// The text of a parameter value as event texts show it ("" for none).
std::string ParamValueText(const VexaEventParam::Value& value);

}  // namespace vexa
