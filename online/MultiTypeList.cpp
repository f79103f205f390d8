/*
 * Compares, hashes and flattens the list by handing each element to its own MultiTypeValue method,
 * so nested containers recurse through Serialise, Equals and GetHashCode.
 */
#include "online/MultiTypeList.h"

#include "foundation/ReleaseAssert.h"

const MultiTypeValue& MultiTypeList::Item(int index) const {
  // Checked before the cast, since a negative index would turn into a huge unsigned one.
  ReleaseAssert::IsTrue(index >= 0 && index < Count(), "Index out of bounds!");
  return list[static_cast<std::size_t>(index)];
}

bool MultiTypeList::Contains(const MultiTypeValue& value) const {
  for (const auto& element : list)
    if (element.Equals(value)) return true;
  return false;
}

nlohmann::ordered_json MultiTypeList::Serialise() const {
  nlohmann::ordered_json array = nlohmann::ordered_json::array();
  for (const auto& element : list) array.push_back(element.Serialise());
  return array;
}

std::vector<std::string> MultiTypeList::ToStringList() const {
  std::vector<std::string> texts;
  texts.reserve(list.size());
  for (const auto& element : list) {
    // Works on the plain form, so a date-time takes the text branch, and both Null and an absent
    // text give an empty string.
    const auto plain = element.Serialise();
    if (plain.is_boolean())
      texts.push_back(plain.get<bool>() ? "True" : "False");
    else if (plain.is_string())
      texts.push_back(plain.get<std::string>());
    else if (plain.is_null())
      texts.emplace_back();
    else
      texts.push_back(plain.dump());
  }
  return texts;
}

bool MultiTypeList::Equals(const MultiTypeList& other) const {
  if (this == &other) return true;
  if (list.size() != other.list.size()) return false;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (!list[i].Equals(other.list[i])) return false;
  return true;
}

std::uint32_t MultiTypeList::GetHashCode() const {
  std::uint32_t hash = 17u;
  // Multiplying before each addition makes position count: element hashes 1 then 2 give 9018, 2
  // then 1 give 9040.
  for (const auto& element : list) hash = hash * 23u + element.GetHashCode();
  return hash;
}
