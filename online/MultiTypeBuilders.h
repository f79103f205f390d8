// Step-by-step makers of typed payload containers; Add returns the builder
// so that calls chain, Build makes a new container with a copy.
#pragma once

#include <string>

#include "online/MultiTypeDictionary.h"
#include "online/MultiTypeList.h"

class MultiTypeListBuilder {
public:
  MultiTypeListBuilder& Add(MultiTypeValue value) {
    list.push_back(std::move(value));
    return *this;
  }
  MultiTypeList Build() const { return MultiTypeList(list); }

  std::vector<MultiTypeValue> list;
};

class MultiTypeDictionaryBuilder {
public:
  // Asserts "Dictionary already contains the key '<key>'" for a repeated key.
  MultiTypeDictionaryBuilder& Add(const std::string& key, MultiTypeValue value);
  MultiTypeDictionary Build() const { return dictionary; }

  MultiTypeDictionary dictionary;
};
