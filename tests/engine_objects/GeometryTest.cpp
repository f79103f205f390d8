/*
 * Checks how collision geometry is stored and read, and what is refused on the way. Layers come in
 * two kinds, outlines and primitives; the JSON describes them, while the points of an outline lie
 * as bytes in a separate binary collection and are found by index and length. Text and collection
 * therefore belong together, and reading needs the collection that was filled when writing. The
 * refusal tests also check that a failed read leaves the geometry unchanged. A last test covers
 * the conversion between layer masks and indices.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "engine_objects/Creator.h"
#include "engine_objects/LayerHandle.h"
#include "engine_objects/Native/Geometry.h"
#include "engine_objects/Native/OutlineLayerData.h"
#include "engine_objects/Native/PrimitiveLayerData.h"
#include "foundation/BinaryCollectionArray.h"
#include "foundation/support/LogCapture.h"

using namespace TambleEngine;
using namespace TambleEngine::DataType;
using Native::OutlineLayerData;
using Point = OutlineLayerData::Point;

namespace {

// Returns the keys in the order in which the Json object gives them, so that a test can check the
// order of the stored form.
std::vector<std::string> Keys(const Json& object) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : object.items()) keys.push_back(key);
  return keys;
}

// Reads into a new geometry. Exceptions from parsing or from Deserialize pass through to the test.
std::unique_ptr<Native::Geometry> Read(const std::string& text, BinaryCollection& collection) {
  auto geometry = std::make_unique<Native::Geometry>();
  geometry->Deserialize(Json::parse(text), collection);
  return geometry;
}

// Throws when there is no such layer or when it is not an outline layer, so a wrong kind fails the
// test at once and is not read as something else.
const OutlineLayerData& OutlineAt(const Geometry& geometry, std::size_t i) {
  return dynamic_cast<const OutlineLayerData&>(*geometry.GetLayerDataList().at(i));
}

}  // namespace

TEST(Geometry, OutlinesAreBlobsOfEightBytesPerPointThatReadBackBitIdentical) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Values that a careless path would change: negative zero, the smallest float above zero, the
  // largest finite one and NaN. The second outline below is empty, to show that it keeps its place
  // as a blob of length 0.
  const std::vector<Point> outline = {{0.1f, -0.0f}, {1e-45f, 3.4028235e38f}, {nan, -2.5f}, {7, 8}, {-1, 0.3f}};
  Geometry::LayerDataList layers;
  layers.push_back(std::make_unique<OutlineLayerData>(true, LayerData::Mode::Circle, OutlineLayerData::Outlines{outline, {}},
                                                      Creator::Vector2(1, 2), nullptr));
  layers.push_back(std::make_unique<Native::PrimitiveLayerData>(false, LayerData::Mode::Box, nullptr, Creator::Vector2(3, 4)));
  Native::Geometry geometry(std::move(layers));
  geometry.SetCenterOffset(Creator::Vector2(0.5f, 0));
  geometry.SetOneway(true);

  BinaryCollectionArray collection;
  const Json json = geometry.Serialize(collection);
  EXPECT_EQ(Keys(json), (std::vector<std::string>{"geometry", "centerOffset", "lineRenderer", "oneway"}));
  EXPECT_EQ(Keys(json["geometry"][0]),
            (std::vector<std::string>{"type", "trigger", "mode", "offset", "binaryOutlines"}));
  EXPECT_EQ(json["geometry"][0]["type"], "TambleEngine.DataType.Native.OutlineLayerData");
  // The primitive has no offset, so that key is left out, not written as null. Box is stored as 1.
  EXPECT_EQ(json["geometry"][1].dump(),
            R"({"type":"TambleEngine.DataType.Native.PrimitiveLayerData","trigger":false,"mode":1,"scale":{"x":3.0,"y":4.0}})");
  const Json& blobs = json["geometry"][0]["binaryOutlines"];
  // A point is two floats of four bytes, so the five points take 40 bytes.
  EXPECT_EQ(blobs[0]["length"], 8 * outline.size());
  EXPECT_EQ(blobs[1]["length"], 0);

  std::vector<std::uint8_t> bytes;
  // Fetches only the first 8 of the 40 bytes, which is point 0.
  ASSERT_TRUE(collection.Get(blobs[0]["index"], 8, bytes));
  float first = 0;
  std::memcpy(&first, bytes.data(), 4);
  EXPECT_EQ(std::bit_cast<std::uint32_t>(first), std::bit_cast<std::uint32_t>(0.1f)) << "x of point 0 leads, little-endian";

  const auto read = Read(json.dump(), collection);
  ASSERT_EQ(read->GetLayerCount(), 2u);
  const auto& outlines = OutlineAt(*read, 0).GetOutlines();
  ASSERT_EQ(outlines.size(), 2u);
  ASSERT_EQ(outlines[0].size(), outline.size());
  for (std::size_t i = 0; i < outline.size(); ++i) {
    // Compares each point as 64 raw bits, since NaN is not equal to itself and negative zero would
    // pass for zero.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(outlines[0][i]), std::bit_cast<std::uint64_t>(outline[i])) << i;
  }
  EXPECT_TRUE(outlines[1].empty());
  EXPECT_TRUE(dynamic_cast<const Native::PrimitiveLayerData*>(read->GetLayerDataList()[1].get()));
  BinaryCollectionArray again;
  EXPECT_EQ(read->Serialize(again).dump(), json.dump()) << "what is read writes the same text";
  // Writing again into an empty collection must give the same bytes in the same order, or the
  // indices in the text would no longer fit.
  EXPECT_EQ(again.ToList(), collection.ToList());
}

TEST(Geometry, ReadingRulesOfTheStoredForm) {
  BinaryCollectionArray collection;
  EXPECT_FALSE(Native::Geometry().GetLineRenderer()) << "a new geometry draws no lines";
  // The first layer names blob 999 of an empty collection. Reading it would fail, so success shows
  // that blobs are not touched when inline outlines are present. The first and third entries have
  // no type and are read as outline layers.
  const auto stored = Read(R"({"geometry": [
      {"trigger": true, "outlines": [[{"x": 1, "y": 2}, {"x": 3}]], "binaryOutlines": [{"index": 999, "length": 8}]},
      {"type": "TambleEngine.DataType.Native.PrimitiveLayerData", "mode": 2, "scale": {"x": 2, "y": 2}},
      {"mode": 3, "offset": {"x": 1, "y": 1}}]})",
                           collection);
  EXPECT_TRUE(stored->GetLineRenderer()) << "older documents without the key draw lines";
  EXPECT_FALSE(stored->GetOneway());
  ASSERT_EQ(stored->GetLayerCount(), 3u);
  const auto& inlined = OutlineAt(*stored, 0);
  EXPECT_TRUE(inlined.GetTrigger());
  ASSERT_EQ(inlined.GetOutlines().size(), 1u) << "inline outlines win over blobs";
  EXPECT_EQ(inlined.GetOutlines()[0][1].x, 3);
  // The second point was stored without y, which reads as 0.
  EXPECT_EQ(inlined.GetOutlines()[0][1].y, 0);
  const LayerData& primitive = *stored->GetLayerDataList()[1];
  EXPECT_EQ(primitive.GetMode(), LayerData::Mode::Circle);
  EXPECT_EQ(primitive.GetOffset(), nullptr);
  ASSERT_NE(primitive.GetScale(), nullptr);
  EXPECT_EQ(OutlineAt(*stored, 2).GetScale(), nullptr) << "an offset alone gives no scale";

  stored->Deserialize(Json::parse(R"({"geometry": [{}], "oneway": true, "lineRenderer": false})"), collection);
  // Three layers from the first read and one from the second. A caller who wants only the new
  // layers has to start with a new geometry.
  EXPECT_EQ(stored->GetLayerCount(), 4u) << "reading appends";
  EXPECT_TRUE(stored->GetOneway());
  EXPECT_FALSE(stored->GetLineRenderer());
}

// Levels come from other players: an entry whose class is not one of the
// two stored kinds, or that cannot make a collider, fails the read with a
// clear message (the level's load reports it) and leaves the geometry as it was.
TEST(Geometry, RefusesEntriesOutsideTheTableOfStoredKinds) {
  struct Case {
    const char* entry;
    const char* message;
  };
  const Case cases[] = {
      {R"({"type": "TambleEngine.DataType.Native.GameObject"})", "Unsupported type!"},
      {R"({"type": "System.Diagnostics.Process"})", "Unsupported type!"},
      {R"({"type": 7})", "member \"type\": type must be string, but is number"},
      {R"({"type": null})", "member \"type\": type must be string, but is null"},
      {R"("not an object")", "Layer data is not an object."},
      {R"({"mode": 4})", "Unsupported mode 4."},
      {R"({"mode": -1})", "Unsupported mode -1."},
      {R"({"type": "TambleEngine.DataType.Native.PrimitiveLayerData", "mode": 0})",
       "A primitive layer can not be a polygon."},
  };
  BinaryCollectionArray collection;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    Native::Geometry geometry;
    // A valid entry comes before the refused one. If layers were added while reading, it would be
    // left behind and the count would be 1 instead of 0.
    const std::string text = std::string(R"({"geometry": [{}, )") + c.entry + "]}";
    try {
      geometry.Deserialize(Json::parse(text), collection);
      ADD_FAILURE() << "read without complaint";
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(error.what(), std::string("TambleEngine.DataType.LayerData.DeserializeLayerData: ") + c.message);
    }
    EXPECT_EQ(geometry.GetLayerCount(), 0u) << "nothing of a refused geometry is kept";
  }
  // The "geometry" key is required, even when other keys are there.
  EXPECT_THROW(Native::Geometry().Deserialize(Json::parse(R"({"oneway": true})"), collection), std::runtime_error);
}

// What cannot be read as stored is refused, and the geometry keeps what it had.
TEST(Geometry, RefusesMoreThanTenLayersAndBrokenBlobsBeforeReadingThem) {
  BinaryCollectionArray collection;
  // Twelve bytes hold one point and a half. Asking for all 12 is refused, while asking for the
  // first 8 works, as the end of the test shows.
  const int start = collection.Append(std::vector<std::uint8_t>(12, 0));
  const auto outline = [&](int index, int length) {
    return Json{{"binaryOutlines", Json::array({Json{{"index", index}, {"length", length}}})}};
  };
  const struct {
    // The reason is looked for as a part of the message, so the text around it may differ.
    std::string name;
    Json stored;
    std::string reason;
  } cases[] = {
      {"eleven layers", Json{{"geometry", Json(std::vector<Json>(11, Json::object()))}},
       "Geometry holds 12 layers, more than the 10 a sheet may have."},
      {"twelve bytes", Json{{"geometry", Json::array({outline(start, 12)})}},
       "An outline of 12 bytes is not a whole number of points."},
      {"past the binary part", Json{{"geometry", Json::array({outline(100000, 80)})}}, "does not fit the binary part"},
      {"outlines not an array", Json{{"geometry", Json::array({Json{{"binaryOutlines", 3}}})}},
       "member \"binaryOutlines\": type must be array, but is number"},
      {"scale not a vector", Json{{"geometry", Json::array()}, {"scaleMultiplier", "x"}},
       "member \"scaleMultiplier\": type must be object, but is string"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Native::Geometry geometry;
    // Starts with one layer. This shows that a refused read keeps it, and it counts towards the
    // limit: eleven more make the 12 in the message.
    geometry.Deserialize(Json{{"geometry", Json::array({Json::object()})}}, collection);
    try {
      geometry.Deserialize(c.stored, collection);
      ADD_FAILURE() << "read without a word";
    } catch (const std::exception& refused) {
      EXPECT_NE(std::string(refused.what()).find(c.reason), std::string::npos) << refused.what();
    }
    EXPECT_EQ(geometry.GetLayerCount(), 1u);
  }
  Native::Geometry geometry;
  geometry.Deserialize(Json{{"geometry", Json::array({outline(start, 8)})}}, collection);
  EXPECT_EQ(OutlineAt(geometry, 0).GetOutlines().at(0).size(), 1u);
}

// GetIndex gives the position of a mask's bit: 512 is 2 to the power of 9, so 9. Zero and negative
// masks have no usable position and give 0, the same answer as mask 1, so 0 alone does not prove
// that a layer was set.
TEST(LayerHandle, MaskAndIndexConversions) {
  EXPECT_EQ(LayerHandle::GetIndex(LayerHandle::Layer::NONE), 30);
  EXPECT_EQ(LayerHandle::GetIndex(1), 0);
  EXPECT_EQ(LayerHandle::GetIndex(0), 0);
  EXPECT_EQ(LayerHandle::GetIndex(-8), 0);
  EXPECT_EQ(LayerHandle::GetIndex(LayerHandle::Layer::TAMBLEENGINE), 9);
  EXPECT_EQ(LayerHandle::GetIndex(LayerHandle::Layer::GOAL), 12);
  EXPECT_EQ(LayerHandle::GetIndex(LayerHandle::Layer::DEV), 15);
  EXPECT_EQ(LayerHandle::GetLayer(9), 512);
  // The index wraps at 32: 33 counts as 1, and 1 shifted by 1 is 2. Index 31 lands on the sign bit
  // and gives the smallest int.
  EXPECT_EQ(LayerHandle::GetLayer(33), 2);
  EXPECT_EQ(LayerHandle::GetLayer(31), std::numeric_limits<std::int32_t>::min());
  BinaryCollectionArray collection;
  EXPECT_EQ(LayerHandle().Serialize(collection, SerializeAttribute::Flag::Play).dump(), "{}");
}
