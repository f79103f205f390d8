// Helpers for dictionaries from a type to a list of items, as the level
// model keeps its resources and handles by resource type. Items are
// pointers (or pointer-like); an item's key is its own run-time type unless
// a key type is given.
#pragma once

#include <algorithm>
#include <optional>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace TambleEngine::Utility {

class DUtility {
public:
  using KeyType = std::optional<std::type_index>;

  template <class Dictionary, class Item>
  static bool Add(Dictionary& dictionary, const Item& item, KeyType keyType = std::nullopt) {
    dictionary[KeyOf(item, keyType)].push_back(item);
    return true;
  }

  // The item's position in its list, or −1.
  template <class Dictionary, class Item>
  static int IndexOf(const Dictionary& dictionary, const Item& item, KeyType keyType = std::nullopt) {
    const auto it = dictionary.find(KeyOf(item, keyType));
    if (it == dictionary.end()) return -1;
    const auto at = std::find(it->second.begin(), it->second.end(), item);
    return at == it->second.end() ? -1 : static_cast<int>(at - it->second.begin());
  }

  // Removes the item's first occurrence; its former position, or −1 when
  // it was not there.
  template <class Dictionary, class Item>
  static int Remove(Dictionary& dictionary, const Item& item, KeyType keyType = std::nullopt) {
    const auto it = dictionary.find(KeyOf(item, keyType));
    if (it == dictionary.end()) return -1;
    const auto at = std::find(it->second.begin(), it->second.end(), item);
    if (at == it->second.end()) return -1;
    const int index = static_cast<int>(at - it->second.begin());
    it->second.erase(at);
    return index;
  }

  template <class Dictionary>
  static bool RemoveAt(Dictionary& dictionary, std::type_index keyType, int index) {
    const auto it = dictionary.find(keyType);
    if (it == dictionary.end() || index < 0 || index >= static_cast<int>(it->second.size())) return false;
    it->second.erase(it->second.begin() + index);
    return true;
  }

  // The stored list, or an empty one when the key has none.
  template <class Dictionary>
  static const typename Dictionary::mapped_type& GetList(const Dictionary& dictionary, std::type_index keyType) {
    static const typename Dictionary::mapped_type none;
    const auto it = dictionary.find(keyType);
    return it == dictionary.end() ? none : it->second;
  }

  // A new list of the stored items whose run-time type is not Dummy (the
  // placeholders of resources that are not loaded).
  template <class Dummy, class Dictionary>
  static typename Dictionary::mapped_type GetListWithDummyCheck(const Dictionary& dictionary,
                                                               std::type_index keyType) {
    typename Dictionary::mapped_type list;
    for (const auto& item : GetList(dictionary, keyType)) {
      if (typeid(*item) != typeid(Dummy)) list.push_back(item);
    }
    return list;
  }

  template <class Dictionary>
  static bool Empty(const Dictionary& dictionary) {
    return std::all_of(dictionary.begin(), dictionary.end(), [](const auto& entry) { return entry.second.empty(); });
  }

  template <class Dictionary>
  static void Clear(Dictionary& dictionary) {
    for (auto& entry : dictionary) entry.second.clear();
    dictionary.clear();
  }

private:
  template <class Item>
  static std::type_index KeyOf(const Item& item, KeyType keyType) {
    return keyType ? *keyType : std::type_index(typeid(*item));
  }
};

}  // namespace TambleEngine::Utility
