// Reading a function's JSON payload: refusals name what is wrong with it.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "cloud_functions/FunctionRegistry.h"

namespace CloudFunctions {

// Parsing runs without exceptions, so broken JSON becomes a discarded value and is refused like an
// array or a number would be. Callers can therefore rely on getting an object, though it may be
// empty.
inline nlohmann::ordered_json ParseObject(const std::string& payload) {
  nlohmann::ordered_json request = nlohmann::ordered_json::parse(payload, nullptr, false);
  if (!request.is_object()) throw FunctionError("Invalid request: the payload is not a JSON object.");
  return request;
}

// A missing member and one of another type get the same refusal; an empty text passes, so callers
// check the content themselves.
inline std::string TextMember(const nlohmann::ordered_json& request, const char* name) {
  const auto found = request.find(name);
  if (found == request.end() || !found->is_string())
    throw FunctionError(std::string("Invalid request: \"") + name + "\" must be a text.");
  return found->get<std::string>();
}

}  // namespace CloudFunctions
