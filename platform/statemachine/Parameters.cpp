/*
 * Reads an action's JSON parameters into its fields, collecting problems as text and carrying on.
 * Each typed read goes through Take, which records the key as known; a bad value adds a line to
 * the shared problem list. ReportUnknownKeys compares the object's keys with the recorded ones, so
 * it has to run after the last read.
 */
#include "platform/statemachine/Parameters.h"

#include "platform/statemachine/StateMachine.h"

namespace Platform::StateMachine {

// The JSON, machine, finder and problem list are held by reference, so they must outlive this
// object. A null value counts as no parameters; an array or a number is reported once here, and
// later reads then find nothing.
Parameters::Parameters(const nlohmann::json& values, const StateMachine& machine, const ObjectFinder& findObject,
                       std::vector<std::string>& problems, std::string where)
    : values_(values), machine_(machine), findObject_(findObject), problems_(problems), where_(std::move(where)) {
  if (!values_.is_object() && !values_.is_null()) Problem("parameters are not an object");
}

void Parameters::Problem(const std::string& text) { problems_.push_back(where_ + ": " + text); }

// Records the key even when its value is null, so such a key is not reported as unknown later. A
// missing key and a null value both come back as null, which the readers treat as absent.
const nlohmann::json* Parameters::Take(const char* key) {
  taken_.insert(key);
  if (!values_.is_object()) return nullptr;
  const auto it = values_.find(key);
  return it == values_.end() || it->is_null() ? nullptr : &*it;
}

// The field is written only after the type check passes, so a wrong type keeps the default and
// adds a problem.
template <class V>
bool Parameters::ReadValue(const char* key, V& field, bool (nlohmann::json::*is)() const noexcept, const char* kind) {
  const nlohmann::json* value = Take(key);
  if (!value) return false;
  if (!((*value).*is)()) {
    Problem(std::string("\"") + key + "\" is not " + kind);
    return false;
  }
  field = value->get<V>();
  return true;
}

void Parameters::Bool(const char* key, bool& field) { ReadValue(key, field, &nlohmann::json::is_boolean, "a bool"); }
// A number written as 3.0 is refused here, while Float also takes a plain 3.
void Parameters::Int(const char* key, int& field) {
  ReadValue(key, field, &nlohmann::json::is_number_integer, "an integer");
}
void Parameters::Float(const char* key, float& field) { ReadValue(key, field, &nlohmann::json::is_number, "a number"); }
void Parameters::Text(const char* key, std::string& field) {
  ReadValue(key, field, &nlohmann::json::is_string, "a text");
}

void Parameters::TextList(const char* key, std::vector<std::string>& field) {
  const nlohmann::json* list = Take(key);
  if (!list) return;
  field.clear();
  if (!list->is_array()) return Problem(std::string("\"") + key + "\" is not an array of texts");
  for (const auto& entry : *list) {
    if (!entry.is_string()) return Problem(std::string("\"") + key + "\" is not an array of texts");
    field.push_back(entry.get<std::string>());
  }
}

void Parameters::Point(const char* key, float& x, float& y) {
  const nlohmann::json* point = Take(key);
  if (!point) return;
  // Both coordinates are checked before either is written, so x and y change together or not at
  // all.
  if (!point->is_array() || point->size() != 2 || !(*point)[0].is_number() || !(*point)[1].is_number()) {
    return Problem(std::string("\"") + key + "\" is not a point [x, y]");
  }
  x = (*point)[0].get<float>();
  y = (*point)[1].get<float>();
}

bool Parameters::CheckEvent(const std::string& name) {
  if (name.empty() || machine_.HasEvent(name)) return true;
  Problem("unknown event \"" + name + "\"");
  return false;
}

void Parameters::Event(const char* key, std::string& field) {
  std::string name;
  if (ReadValue(key, name, &nlohmann::json::is_string, "an event name") && CheckEvent(name)) field = name;
}

void Parameters::Events(const char* key, std::vector<std::string>& field) {
  std::vector<std::string> names;
  TextList(key, names);
  field.clear();
  // An unknown name leaves an empty entry so that later ones keep their index: ["NOPE", "NEXT"]
  // with only NEXT declared gives ["", "NEXT"].
  for (const auto& name : names) field.push_back(CheckEvent(name) ? name : std::string());
}

void Parameters::Variable(const char* key, Variables::Type type, std::string& field) {
  std::string name;
  if (!ReadValue(key, name, &nlohmann::json::is_string, "a variable name")) return;
  // TypeOf gives no value for an undeclared name, which differs from any type, so one comparison
  // catches both cases.
  if (machine_.Vars().TypeOf(name) != type) return Problem("unknown variable \"" + name + "\" (or of another type)");
  field = name;
}

bool Parameters::ReadEnum(const char* key, int& value, const std::vector<std::string>& names) {
  const nlohmann::json* entry = Take(key);
  if (!entry) return false;
  if (entry->is_number_integer()) {
    value = entry->get<int>();
    return true;
  }
  if (entry->is_string()) {
    // The position is the value: "B" in {A, B, C} gives 1.
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (names[i] == entry->get<std::string>()) {
        value = static_cast<int>(i);
        return true;
      }
    }
  }
  Problem(std::string("\"") + key + "\" names no value");
  return false;
}

Engine::SceneObject* Parameters::ReadObject(const char* key) {
  std::string path;
  if (!ReadValue(key, path, &nlohmann::json::is_string, "an object path") || path.empty()) return nullptr;
  // Without a finder, a path that gets here counts as unknown.
  Engine::SceneObject* object = findObject_ ? findObject_(path) : nullptr;
  if (!object) Problem("unknown object \"" + path + "\"");
  return object;
}

void Parameters::ReportUnknownKeys() {
  if (!values_.is_object()) return;
  for (const auto& [key, value] : values_.items()) {
    if (!taken_.contains(key)) Problem("unknown parameter \"" + key + "\"");
  }
}

}  // namespace Platform::StateMachine
