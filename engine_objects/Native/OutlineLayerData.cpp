#include "engine_objects/Native/OutlineLayerData.h"

#include <cstring>
#include <string>

#include "foundation/BUtility.h"
#include "foundation/Debug.h"
#include "foundation/JUtility.h"

namespace TambleEngine::DataType::Native {

using TambleEngine::Utility::JUtility;

namespace {

static_assert(sizeof(OutlineLayerData::Point) == 8, "a stored point is two 32-bit floats");

constexpr std::size_t pointSize = sizeof(OutlineLayerData::Point);

std::vector<OutlineLayerData::Point> ReadInline(const Json& outline) {
  std::vector<OutlineLayerData::Point> points;
  if (!outline.is_array()) return points;
  points.reserve(outline.size());
  for (const Json& point : outline) {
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
    references.push_back(JUtility::BinaryToJson(TambleEngine::Utility::BUtility::StructArrayToBinary(outline), collection));
  }
  object["binaryOutlines"] = std::move(references);
  return object;
}

void OutlineLayerData::Deserialize(const Json& token, BinaryCollection& collection) {
  LayerData::Deserialize(token, collection);
  const Json& inlineOutlines = JUtility::Member(token, "outlines");
  if (!inlineOutlines.is_null()) {
    Outlines read;
    if (inlineOutlines.is_array()) {
      read.reserve(inlineOutlines.size());
      for (const Json& outline : inlineOutlines) read.push_back(ReadInline(outline));
    }
    outlines = std::move(read);
    return;
  }
  const Json& references = JUtility::Member(token, "binaryOutlines");
  if (references.is_null()) return;
  Outlines read;
  if (!references.is_array()) {
    outlines = std::move(read);
    return;
  }
  read.reserve(references.size());
  for (const Json& reference : references) {
    const Json& length = JUtility::Member(reference, "length");
    if (length.is_number_integer() && length.get<std::int64_t>() % static_cast<std::int64_t>(pointSize) != 0) {
      Debug::LogWarning(std::string(typeName) + ".Deserialize: An outline of " + length.dump() +
                        " bytes is not a whole number of points; it is left out.");
      continue;
    }
    std::vector<std::uint8_t> bytes;
    JUtility::JsonToBinary(reference, collection, bytes);
    read.push_back(TambleEngine::Utility::BUtility::BinaryToStructArray<Point>(bytes));
  }
  outlines = std::move(read);
}

}  // namespace TambleEngine::DataType::Native
