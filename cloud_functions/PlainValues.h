// Table attribute values in their typed form ({"S": ...}, {"N": ...},
// {"M": ...}, {"L": ...}, {"BOOL": ...}, {"NULL": true}) to and from plain
// JSON, as the functions read the user table and answer with its data.
#pragma once

#include <nlohmann/json.hpp>

#include "platform/cloud/TableService.h"

namespace CloudFunctions {

// Numbers become JSON integers when whole, else doubles.
nlohmann::ordered_json ToPlain(const Platform::Cloud::TableService::AttributeValue& typed);
nlohmann::ordered_json ToPlain(const Platform::Cloud::TableService::Item& item);
Platform::Cloud::TableService::AttributeValue ToTyped(const nlohmann::ordered_json& plain);

}  // namespace CloudFunctions
