// A text-keyed map of typed payload values, enumerated in insertion order.
// Two dictionaries with the same members are equal and hash alike whatever
// order the members were added in.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "online/MultiTypeValue.h"

class MultiTypeDictionary {
public:
  using Member = std::pair<std::string, MultiTypeValue>;

  MultiTypeDictionary() = default;
  // A later member with a key seen before replaces the earlier one's value.
  explicit MultiTypeDictionary(std::vector<Member> members);
  template <class Json>
  requires std::is_same_v<Json, nlohmann::json> || std::is_same_v<Json, nlohmann::ordered_json>
  static MultiTypeDictionary FromJson(const Json& object);

  int Count() const { return static_cast<int>(members_.size()); }
  // Asserts "Dictionary does not contain key '<key>'." when missing.
  const MultiTypeValue& Item(const std::string& key) const;
  const MultiTypeValue& operator[](const std::string& key) const { return Item(key); }
  bool ContainsKey(const std::string& key) const { return index_.contains(key); }

  bool GetBool(const std::string& key) const { return Item(key).AsBool(); }
  std::int32_t GetInt(const std::string& key) const { return Item(key).AsInt(); }
  std::int64_t GetLong(const std::string& key) const { return Item(key).AsLong(); }
  float GetFloat(const std::string& key) const { return Item(key).AsFloat(); }
  double GetDouble(const std::string& key) const { return Item(key).AsDouble(); }
  std::string GetString(const std::string& key) const { return Item(key).AsString(); }
  const MultiTypeList& GetList(const std::string& key) const { return Item(key).AsList(); }
  const MultiTypeDictionary& GetDictionary(const std::string& key) const { return Item(key).AsDictionary(); }

  nlohmann::ordered_json Serialise() const;

  auto begin() const { return members_.begin(); }
  auto end() const { return members_.end(); }

  bool Equals(const MultiTypeDictionary& other) const;
  std::uint32_t GetHashCode() const;
  friend bool operator==(const MultiTypeDictionary& a, const MultiTypeDictionary& b) { return a.Equals(b); }

private:
  friend class MultiTypeDictionaryBuilder;
  void Put(std::string key, MultiTypeValue value);

  std::vector<Member> members_;
  std::unordered_map<std::string, std::size_t> index_;
};

template <class Json>
requires std::is_same_v<Json, nlohmann::json> || std::is_same_v<Json, nlohmann::ordered_json> MultiTypeDictionary
MultiTypeDictionary::FromJson(const Json& object) {
  MultiTypeDictionary result;
  result.members_.reserve(object.size());
  for (auto it = object.begin(); it != object.end(); ++it) result.Put(it.key(), MultiTypeValue::FromJson(it.value()));
  return result;
}
