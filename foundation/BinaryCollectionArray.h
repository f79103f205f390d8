// The in-memory byte collection: levels, metadata, checkpoint states, copies.
#pragma once

#include "foundation/BinaryCollection.h"

namespace TambleEngine {

class BinaryCollectionArray : public BinaryCollection {
public:
  BinaryCollectionArray() = default;
  // Wraps a copy of the binary half of a loaded document.
  explicit BinaryCollectionArray(std::span<const std::uint8_t> bytes) : list(bytes.begin(), bytes.end()) {}

  int Append(std::span<const std::uint8_t> bytes) override;
  bool Get(std::uint32_t start, std::uint32_t count, std::vector<std::uint8_t>& bytes) override;
  // A copy of the content; List() gives the store's own list.
  std::vector<std::uint8_t> ToList() override { return list; }

  std::vector<std::uint8_t> GetBytes() const { return list; }
  std::vector<std::uint8_t>& List() { return list; }

private:
  std::vector<std::uint8_t> list;
};

}  // namespace TambleEngine
