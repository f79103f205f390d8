/*
 * Holds a layer's shape as a list of outlines and moves it to and from JSON. Saving writes each
 * outline as a binary of raw points in the collection and keeps only references in the JSON, while
 * loading also accepts points written inline. The base class handles its own fields first in both
 * directions.
 */
#include "engine_objects/Native/OutlineLayerData.h"

#include <cstring>
#include <stdexcept>
#include <string>

#include "foundation/BUtility.h"
#include "foundation/JUtility.h"

namespace TambleEngine::DataType::Native {

using TambleEngine::Utility::JUtility;

namespace {

// Outlines are stored as the bytes of their points, so a change in the size of Point would make
// stored data unreadable.
static_assert(sizeof(OutlineLayerData::Point) == 8, "a stored point is two 32-bit floats");

constexpr std::size_t pointSize = sizeof(OutlineLayerData::Point);

[[noreturn]] void Refuse(const std::string& reason) {
  throw std::invalid_argument(std::string(OutlineLayerData::typeName) + ".Deserialize: " + reason);
}

std::vector<OutlineLayerData::Point> ReadInline(const Json& outline) {
  std::vector<OutlineLayerData::Point> points;
  if (!outline.is_array()) Refuse("An outline is not an array of points.");
  points.reserve(outline.size());
  for (const Json& point : outline) {
    if (!point.is_object()) Refuse("A point of an outline is not an object.");
    OutlineLayerData::Point p;
    JUtility::Get(point, "x", p.x);
    JUtility::Get(point, "y", p.y);
    points.push_back(p);
  }
  return points;
}

}  // namespace

OutlineLayerData::OutlineLayerData(bool initialTrigger, Mode initialMode, Outlines initialOutlines,
                                   std::unique_ptr<Vector2> initialOffset, std::unique_ptr<Vector2> initialScale)
    : LayerData(initialTrigger, initialMode, std::move(initialOffset), std::move(initialScale)),
      outlines(std::move(initialOutlines)) {}

bool OutlineLayerData::HasPoints() const {
  for (const auto& outline : outlines) {
    if (!outline.empty()) return true;
  }
  return false;
}

Json OutlineLayerData::Serialize(BinaryCollection& collection) {
  Json object = LayerData::Serialize(collection);
  Json references = Json::array();
  for (const auto& outline : outlines) {
    // One binary per outline keeps the boundaries between outlines, empty ones included.
    references.push_back(JUtility::BinaryToJson(TambleEngine::Utility::BUtility::StructArrayToBinary(outline), collection));
  }
  object["binaryOutlines"] = std::move(references);
  return object;
}

void OutlineLayerData::Deserialize(const Json& token, BinaryCollection& collection) {
  LayerData::Deserialize(token, collection);
  // Inline outlines take precedence: when they are present the binary references are not looked
  // at. With neither array the held outlines stay as they are.
  if (const Json* inlineOutlines = JUtility::OptionalArray(token, "outlines")) {
    Outlines read;
    read.reserve(inlineOutlines->size());
    for (const Json& outline : *inlineOutlines) read.push_back(ReadInline(outline));
    outlines = std::move(read);
    return;
  }
  const Json* references = JUtility::OptionalArray(token, "binaryOutlines");
  if (references == nullptr) return;
  // Filled aside and moved in at the end, so a reference that is refused halfway leaves the held
  // outlines whole.
  Outlines read;
  read.reserve(references->size());
  for (const Json& reference : *references) {
    // Checked before the bytes are copied out.
    const Json& length = JUtility::Member(reference, "length");
    // With 8 bytes to a point, a length of 24 is three points, while 20 leaves a remainder of 4
    // and is refused.
    if (length.is_number_integer() && length.get<std::int64_t>() % static_cast<std::int64_t>(pointSize) != 0) {
      Refuse("An outline of " + length.dump() + " bytes is not a whole number of points.");
    }
    std::vector<std::uint8_t> bytes;
    JUtility::RequireBinary(reference, collection, bytes);
    read.push_back(TambleEngine::Utility::BUtility::BinaryToStructArray<Point>(bytes));
  }
  outlines = std::move(read);
}

}  // namespace TambleEngine::DataType::Native
