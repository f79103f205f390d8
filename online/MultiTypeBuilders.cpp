/*
 * Adds one value to the builder's own dictionary, asserting first that its key is new.
 */
#include "online/MultiTypeBuilders.h"

#include "foundation/ReleaseAssert.h"

MultiTypeDictionaryBuilder& MultiTypeDictionaryBuilder::Add(const std::string& key, MultiTypeValue value) {
  ReleaseAssert::IsFalse(dictionary.ContainsKey(key), "Dictionary already contains the key '" + key + "'");
  dictionary.Put(key, std::move(value));
  return *this;
}
