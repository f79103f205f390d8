/*
 * Converts table attribute values between their typed form and plain JSON. Both directions recurse
 * through maps and lists, so nested data of any depth is converted member by member. Input that is
 * not an object with exactly one known tag throws std::invalid_argument, which refuses the whole
 * value rather than dropping a part.
 */
#include "cloud_functions/PlainValues.h"

#include <stdexcept>

namespace CloudFunctions {

using Platform::Cloud::TableService;
using Plain = nlohmann::ordered_json;

Plain ToPlain(const TableService::AttributeValue& typed) {
  if (!typed.is_object() || typed.size() != 1) throw std::invalid_argument("not a typed attribute value");
  const auto only = typed.begin();
  const std::string& tag = only.key();
  const auto& value = only.value();
  if (tag == "S" || tag == "BOOL") return value;
  if (tag == "NULL") return nullptr;
  if (tag == "N") {
    const std::string text = value.get<std::string>();
    // The text decides the JSON type: "12" becomes the integer 12, while "1.5" and "1e3" become
    // the doubles 1.5 and 1000.0.
    if (text.find_first_of(".eE") == std::string::npos) return std::stoll(text);
    return std::stod(text);
  }
  if (tag == "M") {
    Plain map = Plain::object();
    for (const auto& [name, member] : value.items()) map[name] = ToPlain(member);
    return map;
  }
  if (tag == "L") {
    Plain list = Plain::array();
    for (const auto& member : value) list.push_back(ToPlain(member));
    return list;
  }
  throw std::invalid_argument("unknown attribute type " + tag);
}

// An item carries no tag of its own, so each attribute is converted separately under its name.
Plain ToPlain(const TableService::Item& item) {
  Plain plain = Plain::object();
  for (const auto& [name, value] : item) plain[name] = ToPlain(value);
  return plain;
}

TableService::AttributeValue ToTyped(const Plain& plain) {
  using Typed = TableService::AttributeValue;
  if (plain.is_string()) return Typed{{"S", plain}};
  if (plain.is_boolean()) return Typed{{"BOOL", plain}};
  if (plain.is_null()) return Typed{{"NULL", true}};
  // The typed form holds numbers as text: 5 becomes {"N": "5"}.
  if (plain.is_number_integer() || plain.is_number_unsigned()) return Typed{{"N", plain.dump()}};
  if (plain.is_number()) return Typed{{"N", plain.dump()}};
  if (plain.is_array()) {
    Typed list = Typed::array();
    for (const auto& member : plain) list.push_back(ToTyped(member));
    return Typed{{"L", list}};
  }
  Typed map = Typed::object();
  for (const auto& [name, member] : plain.items()) map[name] = ToTyped(member);
  return Typed{{"M", map}};
}

}  // namespace CloudFunctions
