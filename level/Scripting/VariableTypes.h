// The five script variable types. Each holds one value and converts it to
// and from its JSON "value"; how a value becomes a Lua value is the script
// runner's business (it reads GetValue).
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "engine_objects/Creator.h"

#include "level/Scripting/ScriptVariable.h"

namespace TambleEngine::DataType::Scripting::VariableType {

// Implements the shared behaviour for a value of type T. Derived passes itself as a parameter and
// supplies static ResetTo and GetID; being static, ResetTo can be called from this constructor,
// before the Derived part exists. T has to be one of the alternatives of HostValue.
template <class Derived, class T>
class TypedVariable : public ScriptVariable {
public:
  explicit TypedVariable(std::string initialName) : ScriptVariable(std::move(initialName)), value(Derived::ResetTo()) {}

  void ResetValue() override { value = Derived::ResetTo(); }
  HostValue GetValue() const override { return value; }
  void SetValue(const HostValue& newValue) override {
    // The alternative must match exactly; nothing is converted. A NumberVariable given a
    // std::uint32_t 5 throws with a message ending in "another type than float." and keeps its old
    // value.
    const T* typed = std::get_if<T>(&newValue);
    if (typed == nullptr) {
      throw std::invalid_argument(std::string(this->FullClassName()) + ".SetValue: A value of another type than " +
                                  ValueTypeName<T>() + ".");
    }
    value = *typed;
  }
  std::unique_ptr<ScriptVariable> Copy() const override {
    // The constructor sets the reset value, which the next line replaces. For a point this assigns
    // the pointer, not the vector.
    auto copy = std::make_unique<Derived>(name);
    copy->value = value;
    return copy;
  }
  Type GetValueType() const override { return typeid(T); }
  // This is the key the table in ScriptVariable.cpp is searched by, so it names the variable class
  // and not T.
  Type GetType() const override { return typeid(Derived); }
  std::string GetIdentifier() const override { return Derived::GetID(); }

  const T& Value() const { return value; }

protected:
  // A point variable reads into the vector object it holds (a new one when
  // none) and writes (0, 0) without one.
  void ValueFromJson(const Json& token, BinaryCollection& collection) override {
    if constexpr (std::is_same_v<T, VectorValue>) {
      // SetValue accepts a null pointer, so a vector may have to be made first. Reading into an
      // existing one changes it for each variable that shares it, whereas SetValue and ResetValue
      // replace the pointer and leave the other copies alone.
      if (!value) value = Creator::Vector2(0, 0);
      value->Deserialize(token, collection);
    } else {
      // The value is narrowed to T: a number variable reading 16777217 holds 16777216, the nearest
      // float.
      value = token.template get<T>();
    }
  }
  Json ValueToJson(BinaryCollection& collection) const override {
    if constexpr (std::is_same_v<T, VectorValue>) {
      return value ? value->Serialize(collection) : Creator::Vector2(0, 0)->Serialize(collection);
    } else {
      return Json(value);
    }
  }

  T value;
};

class BoolVariable final : public TypedVariable<BoolVariable, bool> {
public:
  using TypedVariable::TypedVariable;
  // This text is stored and compared exactly when read back. Changing it would make lists skip the
  // values already saved under it.
  static std::string GetID() { return "boolvariable"; }
  static bool ResetTo() { return false; }
  std::string_view FullClassName() const override {
    return "TambleEngine.DataType.Scripting.VariableType.BoolVariable";
  }
};

class NumberVariable final : public TypedVariable<NumberVariable, float> {
public:
  using TypedVariable::TypedVariable;
  static std::string GetID() { return "numbervariable"; }
  static float ResetTo() { return 0.0f; }
  std::string_view FullClassName() const override {
    return "TambleEngine.DataType.Scripting.VariableType.NumberVariable";
  }
};

class PointVariable final : public TypedVariable<PointVariable, ScriptVariable::VectorValue> {
public:
  using TypedVariable::TypedVariable;
  static std::string GetID() { return "pointvariable"; }
  // Each call makes a new vector, so two variables that were reset separately do not move
  // together.
  static VectorValue ResetTo() { return Creator::Vector2(0, 0); }
  std::string_view FullClassName() const override {
    return "TambleEngine.DataType.Scripting.VariableType.PointVariable";
  }
  // The base would report the shared pointer type; callers are told the type it points to.
  Type GetValueType() const override { return typeid(Vector2); }
};

class ReferenceVariable final : public TypedVariable<ReferenceVariable, std::uint32_t> {
public:
  // The largest 32-bit value marks an unset reference, so 0 does not mean "none".
  static constexpr std::uint32_t noResource = 0xFFFFFFFFu;
  using TypedVariable::TypedVariable;
  static std::string GetID() { return "referencevariable"; }
  static std::uint32_t ResetTo() { return noResource; }
  std::string_view FullClassName() const override {
    return "TambleEngine.DataType.Scripting.VariableType.ReferenceVariable";
  }
};

class TextVariable final : public TypedVariable<TextVariable, std::string> {
public:
  using TypedVariable::TypedVariable;
  static std::string GetID() { return "textvariable"; }
  static std::string ResetTo() { return ""; }
  std::string_view FullClassName() const override {
    return "TambleEngine.DataType.Scripting.VariableType.TextVariable";
  }
};

}  // namespace TambleEngine::DataType::Scripting::VariableType
