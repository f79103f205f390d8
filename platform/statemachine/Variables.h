// A state machine's variables: named values of int, object or text that
// keep their values across its states (they are reset only when the flow is
// loaded again).
#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/engine/Object.h"

namespace Platform::StateMachine {

class Variables {
public:
  enum class Type { INT = 0, OBJECT = 1, TEXT = 2 };

  struct Value {
    Type type = Type::INT;
    int intValue = 0;
    Engine::Handle<Engine::Object> objectValue;
    std::string textValue;
  };

  void Declare(const std::string& name, Type type) { values[name].type = type; }
  std::optional<Type> TypeOf(const std::string& name) const;

  // Reads give the type's empty value for an unknown name; writes to an
  // unknown name or of the wrong type are refused (false).
  int GetInt(const std::string& name) const;
  bool SetInt(const std::string& name, int value);
  Engine::Object* GetObject(const std::string& name) const;
  bool SetObject(const std::string& name, Engine::Object* value);
  std::string GetText(const std::string& name) const;
  bool SetText(const std::string& name, std::string value);

private:
  const Value* Find(const std::string& name, Type type) const;
  std::map<std::string, Value> values;
};

}  // namespace Platform::StateMachine
