// The parameters of one action as a flow file gives them, read into the
// action's fields. Each read names a key; what is absent keeps the field's
// default. Events must be events of the machine, objects are found by their
// name path under the scene root and must carry the asked component, and
// variables must be declared with the asked type: anything else is a load
// problem, reported by name. Keys that no read asked for are problems too.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"
#include "platform/statemachine/Variables.h"

namespace Platform::StateMachine {

class StateMachine;

class Parameters {
public:
  // Finds an object by its name path in the flow's scene; null when there is none.
  using ObjectFinder = std::function<Engine::SceneObject*(const std::string& path)>;

  Parameters(const nlohmann::json& values, const StateMachine& machine, const ObjectFinder& findObject,
             std::vector<std::string>& problems, std::string where);

  void Bool(const char* key, bool& field);
  void Int(const char* key, int& field);
  void Float(const char* key, float& field);
  void Text(const char* key, std::string& field);
  void TextList(const char* key, std::vector<std::string>& field);
  // Two numbers, [x, y].
  void Point(const char* key, float& x, float& y);
  // An event of the machine (empty: none).
  void Event(const char* key, std::string& field);
  void Events(const char* key, std::vector<std::string>& field);
  // The name of a declared variable of that type.
  void Variable(const char* key, Variables::Type type, std::string& field);
  // An enumeration by its number or by one of its names (in value order).
  template <class E>
  void Enum(const char* key, E& field, std::initializer_list<const char*> names) {
    int value = static_cast<int>(field);
    if (ReadEnum(key, value, std::vector<std::string>(names.begin(), names.end()))) field = static_cast<E>(value);
  }
  // The component T on the object at the name path (empty: none).
  template <class T>
  void Object(const char* key, Engine::Handle<T>& field) {
    Engine::SceneObject* object = ReadObject(key);
    if (!object) return;
    T* component = object->GetComponent<T>();
    if (!component) {
      Problem(std::string("object \"") + values_[key].get<std::string>() + "\" has no component for \"" + key + "\"");
      return;
    }
    field = Engine::Handle<T>(component);
  }
  // An array of records, each read by `read` with its own parameters.
  template <class S>
  void Array(const char* key, std::vector<S>& field, const std::function<void(Parameters&, S&)>& read) {
    const nlohmann::json* list = Take(key);
    if (!list) return;
    if (!list->is_array()) return Problem(std::string("\"") + key + "\" is not an array");
    field.clear();
    for (std::size_t i = 0; i < list->size(); ++i) {
      Parameters inner((*list)[i], machine_, findObject_, problems_,
                       where_ + "." + key + "[" + std::to_string(i) + "]");
      S& record = field.emplace_back();
      read(inner, record);
      inner.ReportUnknownKeys();
    }
  }

  void ReportUnknownKeys();
  void Problem(const std::string& text);

private:
  const nlohmann::json* Take(const char* key);
  template <class V>
  bool ReadValue(const char* key, V& field, bool (nlohmann::json::*is)() const noexcept, const char* kind);
  bool ReadEnum(const char* key, int& value, const std::vector<std::string>& names);
  Engine::SceneObject* ReadObject(const char* key);
  bool CheckEvent(const std::string& name);

  const nlohmann::json& values_;
  const StateMachine& machine_;
  const ObjectFinder& findObject_;
  std::vector<std::string>& problems_;
  std::string where_;
  std::set<std::string> taken_;
};

}  // namespace Platform::StateMachine
