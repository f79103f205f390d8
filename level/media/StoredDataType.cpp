/*
 * Carries a stored media object from one binary collection to another. Reading copies out the
 * bytes of each blob reference, and writing adds them to the new collection and swaps in the new
 * references. Both directions use the same walk, so the nth blob belongs to the nth reference.
 */
#include "level/media/StoredDataType.h"

#include <functional>

#include "foundation/JUtility.h"
#include "level/LevelFormatError.h"

namespace TambleEngine::Play {
namespace {

// The size must be exactly two: an object with "index", "length" and a third key is walked as an
// ordinary object.
bool IsBlobReference(const Json& value) {
  if (!value.is_object() || value.size() != 2) return false;
  const auto index = value.find("index");
  const auto length = value.find("length");
  return index != value.end() && length != value.end() && index->is_number_integer() &&
         length->is_number_integer();
}

// Visits every blob reference in document order. The document reader caps
// nesting, so the recursion stays shallow.
void ForEachReference(Json& value, const std::function<void(Json&)>& visit) {
  if (IsBlobReference(value)) {
    visit(value);
  } else if (value.is_structured()) {
    for (Json& child : value) ForEachReference(child, visit);
  }
}

}  // namespace

Json StoredDataType::Serialize(BinaryCollection& collection) {
  // Works on a copy, so the references in stored stay as they were read.
  Json written = stored;
  std::size_t next = 0;
  ForEachReference(written, [&](Json& reference) {
    const std::vector<std::uint8_t>& bytes = blobs[next++];
    reference = Utility::JUtility::BinaryToJson(bytes, collection);
  });
  return written;
}

void StoredDataType::Deserialize(const Json& token, BinaryCollection& collection) {
  if (!token.is_object()) {
    throw LevelFormatError(std::string(className) + ".Deserialize: The stored object is not an object.");
  }
  // Object and blobs are gathered aside and moved in at the end, so a bad reference leaves the
  // previous content whole.
  Json read = token;
  std::vector<std::vector<std::uint8_t>> copied;
  ForEachReference(read, [&](Json& reference) {
    std::vector<std::uint8_t> bytes;
    if (!Utility::JUtility::JsonToBinary(reference, collection, bytes)) {
      throw LevelFormatError(std::string(className) + ".Deserialize: The blob " + reference.dump() +
                             " does not fit the binary part.");
    }
    copied.push_back(std::move(bytes));
  });
  stored = std::move(read);
  blobs = std::move(copied);
}

void StoredDataType::Clear() {
  stored = Json{{"none", ""}};
  blobs.clear();
}

}  // namespace TambleEngine::Play
