/*
 * Looks up variables by name and type; the getters and setters all go through Find, so a name
 * declared with another type is treated like an unknown one.
 */
#include "platform/statemachine/Variables.h"

namespace Platform::StateMachine {

std::optional<Variables::Type> Variables::TypeOf(const std::string& name) const {
  const auto it = values.find(name);
  if (it == values.end()) return std::nullopt;
  return it->second.type;
}

// The pointer leads into the map itself and is null for a missing name or another type.
const Variables::Value* Variables::Find(const std::string& name, Type type) const {
  const auto it = values.find(name);
  return it != values.end() && it->second.type == type ? &it->second : nullptr;
}

int Variables::GetInt(const std::string& name) const {
  // A TEXT variable read here gives 0, not a conversion of its text.
  const Value* value = Find(name, Type::INT);
  return value ? value->intValue : 0;
}

bool Variables::SetInt(const std::string& name, int value) {
  // Checked first because indexing the map with an undeclared name would add it.
  if (!Find(name, Type::INT)) return false;
  values[name].intValue = value;
  return true;
}

Engine::Object* Variables::GetObject(const std::string& name) const {
  const Value* value = Find(name, Type::OBJECT);
  return value ? value->objectValue.Get() : nullptr;
}

bool Variables::SetObject(const std::string& name, Engine::Object* value) {
  if (!Find(name, Type::OBJECT)) return false;
  values[name].objectValue = Engine::Handle<Engine::Object>(value);
  return true;
}

std::string Variables::GetText(const std::string& name) const {
  const Value* value = Find(name, Type::TEXT);
  return value ? value->textValue : std::string();
}

bool Variables::SetText(const std::string& name, std::string value) {
  if (!Find(name, Type::TEXT)) return false;
  values[name].textValue = std::move(value);
  return true;
}

}  // namespace Platform::StateMachine
