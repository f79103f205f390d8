/*
 * Maps between the three ways a variable type is named: its C++ type, its stored identifier and a
 * readable name for messages. One table of five entries drives creation and both identifier
 * lookups, so these cannot disagree. Reading a stored variable takes two steps: the identifier
 * gives the type and Create makes an object of it, then Deserialize fills in name and value.
 */
#include "level/Scripting/ScriptVariable.h"

#include <cxxabi.h>

#include <array>
#include <cstdlib>
#include <functional>

#include "foundation/Debug.h"
#include "foundation/JUtility.h"
#include "level/Scripting/VariableTypes.h"

namespace TambleEngine::DataType::Scripting {
namespace {

using Utility::JUtility;
using namespace VariableType;

// One row of the table. The plain function pointers let code that knows just a runtime type reach
// the static functions of the matching class.
struct TypeEntry {
  ScriptVariable::Type type;
  std::string (*identifier)();
  std::unique_ptr<ScriptVariable> (*make)(const std::string& name);
};

// T must offer a static GetID and a constructor from a name; the lambda captures nothing, so it
// converts to the function pointer in make.
template <class T>
TypeEntry Entry() {
  return {typeid(T), &T::GetID, [](const std::string& name) -> std::unique_ptr<ScriptVariable> {
            return std::make_unique<T>(name);
          }};
}

// The fixed identifier table, in the order of the types.
const std::array<TypeEntry, 5>& Types() {
  static const std::array<TypeEntry, 5> types{Entry<BoolVariable>(), Entry<NumberVariable>(),
                                              Entry<PointVariable>(), Entry<ReferenceVariable>(),
                                              Entry<TextVariable>()};
  return types;
}

// The type is the variable's class, not its value's: typeid(NumberVariable) is found,
// typeid(float) gives null.
const TypeEntry* Find(ScriptVariable::Type type) {
  for (const TypeEntry& entry : Types()) {
    if (entry.type == type) return &entry;
  }
  return nullptr;
}

}  // namespace

std::unique_ptr<ScriptVariable> ScriptVariable::Create(const std::string& name, Type type) {
  const TypeEntry* entry = Find(type);
  if (entry == nullptr) {
    Debug::LogError("TambleEngine.DataType.Scripting.ScriptVariable.Create: Unable to create instance of type: " +
                    TypeName(type));
    return nullptr;
  }
  return entry->make(name);
}

std::optional<ScriptVariable::Type> ScriptVariable::IdentifierToType(std::string_view identifier) {
  for (const TypeEntry& entry : Types()) {
    if (entry.identifier() == identifier) return entry.type;
  }
  return std::nullopt;
}

std::string ScriptVariable::TypeToIdentifier(Type type) {
  const TypeEntry* entry = Find(type);
  return entry != nullptr ? entry->identifier() : std::string();
}

std::string ScriptVariable::TypeName(Type type) {
  // These names are fixed by hand because demangling would spell some differently, std::string for
  // example as a long template name.
  if (type == typeid(bool)) return "bool";
  if (type == typeid(float)) return "float";
  if (type == typeid(double)) return "double";
  if (type == typeid(std::uint32_t)) return "uint";
  if (type == typeid(std::int32_t)) return "int";
  if (type == typeid(std::string)) return "string";
  if (type == typeid(Vector2)) return "Vector2";
  int status = 0;
  // The demangler allocates its result with malloc, so it has to be released with free, not
  // delete. On failure the raw type name is used.
  std::unique_ptr<char, decltype(&std::free)> readable(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                       &std::free);
  return status == 0 && readable ? std::string(readable.get()) : std::string(type.name());
}

Json ScriptVariable::Serialize(BinaryCollection& collection) {
  Json object = Json::object();
  object["name"] = name;
  object["value"] = ValueToJson(collection);
  return object;
}

void ScriptVariable::Deserialize(const Json& token, BinaryCollection& collection) {
  JUtility::Get(token, "name", name);
  const Json& value = JUtility::Member(token, "value");
  // A null value leaves the variable as it was, which for a newly created one is its reset value.
  if (!value.is_null()) ValueFromJson(value, collection);
}

}  // namespace TambleEngine::DataType::Scripting
