// Table attribute values in their typed form ({"S": ...}, {"N": ...},
// {"M": ...}, {"L": ...}, {"BOOL": ...}, {"NULL": true}) to and from plain
// JSON, as the functions read the user table and answer with its data.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "platform/cloud/TableService.h"

namespace CloudFunctions {

// Numbers become JSON integers when whole, else doubles.
nlohmann::ordered_json ToPlain(const Platform::Cloud::TableService::AttributeValue& typed);
nlohmann::ordered_json ToPlain(const Platform::Cloud::TableService::Item& item);
Platform::Cloud::TableService::AttributeValue ToTyped(const nlohmann::ordered_json& plain);

// The member's text; "" when it is missing or no text (stored records the
// cloud reads leniently, unlike a request's members).
template <class Json>
std::string TextOr(const Json& object, const char* name) {
  const auto found = object.find(name);
  return found != object.end() && found->is_string() ? found->template get<std::string>() : std::string();
}

}  // namespace CloudFunctions
