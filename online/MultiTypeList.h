// An ordered list of typed payload values.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "online/MultiTypeValue.h"

// Wraps a vector of values whose order counts in equality and hashing. The typed getters pass
// through Item, so the index is checked before the element's own type check runs.
class MultiTypeList {
public:
  MultiTypeList() = default;
  // Taken by value and moved in, so passing a temporary avoids copying the elements.
  explicit MultiTypeList(std::vector<MultiTypeValue> values) : list(std::move(values)) {}
  template <class Json>
  requires std::is_same_v<Json, nlohmann::json> || std::is_same_v<Json, nlohmann::ordered_json>
  static MultiTypeList FromJson(const Json& array);

  int Count() const { return static_cast<int>(list.size()); }
  // Asserts "Index out of bounds!" unless 0 <= index < Count().
  const MultiTypeValue& Item(int index) const;
  const MultiTypeValue& operator[](int index) const { return Item(index); }

  bool GetBool(int index) const { return Item(index).AsBool(); }
  std::int32_t GetInt(int index) const { return Item(index).AsInt(); }
  std::int64_t GetLong(int index) const { return Item(index).AsLong(); }
  float GetFloat(int index) const { return Item(index).AsFloat(); }
  double GetDouble(int index) const { return Item(index).AsDouble(); }
  std::string GetString(int index) const { return Item(index).AsString(); }
  // The reference points into a container the element shares, so it must not outlive the last
  // value holding that container.
  const MultiTypeList& GetList(int index) const { return Item(index).AsList(); }
  const MultiTypeDictionary& GetDictionary(int index) const { return Item(index).AsDictionary(); }

  bool Contains(const MultiTypeValue& value) const;

  nlohmann::ordered_json Serialise() const;
  // Each element's plain form as text: "True"/"False", decimal numbers,
  // texts as they are, containers as compact JSON.
  std::vector<std::string> ToStringList() const;

  auto begin() const { return list.begin(); }
  auto end() const { return list.end(); }

  bool Equals(const MultiTypeList& other) const;
  std::uint32_t GetHashCode() const;
  friend bool operator==(const MultiTypeList& a, const MultiTypeList& b) { return a.Equals(b); }

  // Can be changed directly; a MultiTypeValue made from this list holds its own const copy or the
  // moved contents, so later changes here do not reach it.
  std::vector<MultiTypeValue> list;
};

template <class Json>
requires std::is_same_v<Json, nlohmann::json> || std::is_same_v<Json, nlohmann::ordered_json> MultiTypeList
MultiTypeList::FromJson(const Json& array) {
  MultiTypeList result;
  result.list.reserve(array.size());
  // MultiTypeValue::FromJson calls back here for nested arrays, so the recursion goes as deep as
  // the JSON nests.
  for (const auto& element : array) result.list.push_back(MultiTypeValue::FromJson(element));
  return result;
}
