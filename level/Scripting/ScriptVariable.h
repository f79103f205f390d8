// A named, typed variable that a script declares and the level's author sets
// per blueprint and per placed object: a switch, a number, a point, a
// reference to another resource of the level or a text. The five concrete
// types are in VariableTypes.h; a variable type is named by its class
// (std::type_index) and stored by its identifier ("boolvariable", ...).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <variant>

#include "engine_objects/SuperDataType.h"
#include "engine_objects/Vector2.h"

namespace TambleEngine::DataType::Scripting {

class ScriptVariable : public SuperDataType {
public:
  using SuperDataType::Deserialize;
  using SuperDataType::Serialize;
  // A point variable's vector is shared between a variable and its copies.
  using VectorValue = std::shared_ptr<Vector2>;
  // The host value of each of the five types, in the order of their table.
  using HostValue = std::variant<bool, float, VectorValue, std::uint32_t, std::string>;
  using Type = std::type_index;

  explicit ScriptVariable(std::string initialName) : name(std::move(initialName)) {}

  // A new variable of that type and name; none (with a logged error) for a
  // type that is not one of the five.
  static std::unique_ptr<ScriptVariable> Create(const std::string& name, Type type);
  // Exact, case-sensitive; none for anything but the five identifiers.
  static std::optional<Type> IdentifierToType(std::string_view identifier);
  static std::string TypeToIdentifier(Type type);
  // A readable name of any type, for messages.
  static std::string TypeName(Type type);

  const std::string& GetName() const { return name; }

  // The type's reset value: false, 0, a new (0, 0), 0xFFFFFFFF, "".
  virtual void ResetValue() = 0;
  virtual HostValue GetValue() const = 0;
  // A value of another kind than the variable's is the caller's mistake:
  // std::invalid_argument.
  virtual void SetValue(const HostValue& value) = 0;
  // Same type, name and value; a point variable's copy shares the vector.
  virtual std::unique_ptr<ScriptVariable> Copy() const = 0;
  // The kind of value held: bool, float, Vector2, std::uint32_t, std::string.
  virtual Type GetValueType() const = 0;
  // The variable's own type and its identifier.
  virtual Type GetType() const = 0;
  virtual std::string GetIdentifier() const = 0;

  // {"name", "value"}.
  Json Serialize(BinaryCollection& collection) override;
  // "name" and "value"; a missing key keeps its field.
  void Deserialize(const Json& token, BinaryCollection& collection) override;
  void Destroy() override {}
  void Clear() override {}

protected:
  virtual Json ValueToJson(BinaryCollection& collection) const = 0;
  virtual void ValueFromJson(const Json& value, BinaryCollection& collection) = 0;

  std::string name;
};

// The name of a host value type T in messages ("bool", "float", ...).
template <class T>
std::string ValueTypeName() {
  return ScriptVariable::TypeName(typeid(T));
}
template <>
inline std::string ValueTypeName<ScriptVariable::VectorValue>() {
  return ScriptVariable::TypeName(typeid(Vector2));
}

}  // namespace TambleEngine::DataType::Scripting
