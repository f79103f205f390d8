// Reading the members of the services' JSON answers.
#pragma once

#include <nlohmann/json.hpp>

namespace Platform::Cloud::Aws {

// The member, or null (which iterates as empty) when it is missing.
inline const nlohmann::json& Member(const nlohmann::json& object, const char* name) {
  static const nlohmann::json none;
  if (!object.is_object()) return none;
  const auto found = object.find(name);
  return found == object.end() ? none : *found;
}

}  // namespace Platform::Cloud::Aws
