// A map from a key to the list of values added under it, whose lists come
// from a pool, with every value also kept in one flat list in the order
// added. The script system keeps its per-object scripts and state records
// in these and empties them every step.
#pragma once

#include "foundation/DataPool.h"

#include <algorithm>
#include <span>
#include <unordered_map>
#include <vector>

namespace TambleEngine::Utility {

template <class K, class V, class Hash = std::hash<K>>
class KeyListContainer {
public:
  using Dictionary = std::unordered_map<K, std::vector<V>*, Hash>;

  explicit KeyListContainer(int capacity) : listPool(capacity) {
    const auto reserve = static_cast<std::size_t>(capacity > 0 ? capacity : 0);
    dictionary.reserve(reserve);
    valueList.reserve(reserve);
    keyList.reserve(reserve);
  }

  // The key's list, made from the pool when the key has none yet.
  std::vector<V>& Allocate(const K& key) {
    const auto it = dictionary.find(key);
    if (it != dictionary.end()) return *it->second;
    std::vector<V>& list = listPool.GetItem();
    dictionary.emplace(key, &list);
    keyList.push_back(key);
    return list;
  }

  void Add(const K& key, const V& value) {
    Allocate(key).push_back(value);
    valueList.push_back(value);
  }

  void AddRange(const K& key, std::span<const V> values) {
    std::vector<V>& list = Allocate(key);
    list.insert(list.end(), values.begin(), values.end());
    valueList.insert(valueList.end(), values.begin(), values.end());
  }

  // Removes the first occurrence of value under key; a key whose list
  // becomes empty is forgotten. False when the key has no list.
  bool Remove(const K& key, const V& value) {
    const auto it = dictionary.find(key);
    if (it == dictionary.end()) return false;
    std::vector<V>& list = *it->second;
    EraseFirst(list, value);
    EraseFirst(valueList, value);
    if (list.empty()) {
      dictionary.erase(it);
      EraseFirst(keyList, key);
    }
    return true;
  }

  // The key's list, or none.
  const std::vector<V>* GetValueList(const K& key) const {
    const auto it = dictionary.find(key);
    return it == dictionary.end() ? nullptr : it->second;
  }
  const std::vector<V>& GetValueList() const { return valueList; }
  const std::vector<K>& GetKeyList() const { return keyList; }

  bool ContainsKey(const K& key) const { return dictionary.contains(key); }
  bool ContainsValue(const V& value) const {
    return std::find(valueList.begin(), valueList.end(), value) != valueList.end();
  }
  bool ContainsValue(const K& key, const V& value) const {
    const std::vector<V>* list = GetValueList(key);
    return list && std::find(list->begin(), list->end(), value) != list->end();
  }
  int Count(const K& key) const {
    const std::vector<V>* list = GetValueList(key);
    return list ? static_cast<int>(list->size()) : 0;
  }

  // The pairs of key and value list, in the map's order.
  typename Dictionary::const_iterator begin() const { return dictionary.begin(); }
  typename Dictionary::const_iterator end() const { return dictionary.end(); }

  // Empties everything; every list goes back to the pool, keeping its storage.
  void Clear() {
    for (auto& [key, list] : dictionary) list->clear();
    dictionary.clear();
    keyList.clear();
    valueList.clear();
    listPool.Reset();
  }

private:
  template <class List, class Item>
  static void EraseFirst(List& list, const Item& item) {
    const auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
  }

  Dictionary dictionary;
  std::vector<V> valueList;
  std::vector<K> keyList;
  DataPool<std::vector<V>> listPool;
};

}  // namespace TambleEngine::Utility
