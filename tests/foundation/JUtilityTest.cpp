/*
 * Checks how values, arrays, binary blobs and resource entries pass between JSON and typed fields.
 * Blobs live in a BinaryCollectionArray and the JSON holds just an index and a length, so a
 * reference has meaning only together with its collection. Resource tests load entries into a
 * FakeProject, which records what it was given, and the batch reader tests spread the same loading
 * over several calls. A recurring rule is that absent input leaves the target as it was, while
 * input of the wrong kind is refused.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "foundation/BinaryCollectionArray.h"
#include "foundation/JUtility.h"
#include "foundation/ResourceBatchReader.h"
#include "support/FakeProject.h"
#include "support/LogCapture.h"

using namespace TambleEngine;
using Utility::JUtility;
using SerializeAttribute::Flag;
using Bytes = std::vector<std::uint8_t>;
using TestSupport::FakeProject;

TEST(JUtilityBlobs, ReferenceNamesTheAppendedBytes) {
  // Ten bytes are already present, so the new blob of four starts at index 10.
  BinaryCollectionArray collection(Bytes(10, 0));
  const Json reference = JUtility::BinaryToJson(Bytes{1, 2, 3, 4}, collection);
  EXPECT_EQ(reference.dump(), R"({"index":10,"length":4})");
  Bytes back;
  ASSERT_TRUE(JUtility::JsonToBinary(reference, collection, back));
  EXPECT_EQ(back, (Bytes{1, 2, 3, 4}));
}

TEST(JUtilityBlobs, BadReferencesFailWithoutTouchingTheBytes) {
  BinaryCollectionArray collection(Bytes(4, 7));
  // The collection holds 4 bytes. The cases are a negative index, a range ending at 2 + 3 = 5, an
  // index of 2^32 that would become 0 if cut to 32 bits, and a reference with no index at all.
  const std::vector<Json> references = {
      Json::parse(R"({"index": -1, "length": 1})"),
      Json::parse(R"({"index": 2, "length": 3})"),
      Json::parse(R"({"index": 4294967296, "length": 0})"),  // must not wrap to 0
      Json::parse(R"({"length": 1})"),
  };
  for (const Json& reference : references) {
    SCOPED_TRACE(reference.dump());
    TestSupport::LogCapture log;
    // The 5 is a marker: a failed read must neither clear nor resize the output.
    Bytes out{5};
    EXPECT_FALSE(JUtility::JsonToBinary(reference, collection, out));
    EXPECT_EQ(out, Bytes{5});
    EXPECT_EQ(log.Count(Debug::LogType::Error), 1u);
  }
}

TEST(JUtilityBlobs, EmptyBlobAtTheEndReadsBack) {
  BinaryCollectionArray collection;
  // The reference is index 0 with length 0 in an empty collection. A start equal to the
  // collection's size is therefore valid as long as nothing is read from there.
  const Json reference = JUtility::BinaryToJson(Bytes{}, collection);
  Bytes out{1};
  EXPECT_TRUE(JUtility::JsonToBinary(reference, collection, out));
  EXPECT_TRUE(out.empty());
}

TEST(JUtilityGet, MissingMemberLeavesTheValue) {
  const Json token = Json::parse(R"({"count": 3, "name": "x", "ratio": 0.5, "on": true})");
  // Both start at 7, so a member that was read (3) can be told from one that was absent (still 7).
  int count = 7;
  int missing = 7;
  std::string name;
  double ratio = 0;
  bool on = false;
  EXPECT_TRUE(JUtility::Get(token, "count", count));
  EXPECT_FALSE(JUtility::Get(token, "absent", missing));
  EXPECT_TRUE(JUtility::Get(token, "name", name));
  EXPECT_TRUE(JUtility::Get(token, "ratio", ratio));
  EXPECT_TRUE(JUtility::Get(token, "on", on));
  EXPECT_EQ(count, 3);
  EXPECT_EQ(missing, 7);
  EXPECT_EQ(name, "x");
  EXPECT_EQ(ratio, 0.5);
  EXPECT_TRUE(on);
  EXPECT_FALSE(JUtility::Get(Json(), "count", missing)) << "a null token has no members";
  // Absence is reported by the return value, but a member that exists with the wrong kind throws.
  EXPECT_THROW(JUtility::Get(token, "name", count), Json::type_error);
}

TEST(JUtilityGet, EdgeValuesSurviveAWrittenDocument) {
  enum class Material : std::int32_t { Friction = 0, None = 2 };
  Json out = Json::object();
  out["f"] = 0.1f;
  // Negative zero compares equal to zero, so the check further down looks at the sign bit instead.
  out["negativeZero"] = -0.0f;
  out["nan"] = std::numeric_limits<float>::quiet_NaN();
  out["max"] = std::uint32_t{4294967295u};
  // Spelled as a subtraction because 2147483648 does not fit an int, so its negation would not be
  // an int either.
  out["ground"] = std::int32_t{-2147483647 - 1};
  out["material"] = Material::None;
  const Json in = Json::parse(out.dump());

  // Starting values differ from the expected ones, so a read that did nothing would show.
  float f = 0, negativeZero = 1, nan = 0;
  std::uint32_t max = 0;
  std::int32_t ground = 0;
  Material material = Material::Friction;
  ASSERT_TRUE(JUtility::Get(in, "f", f));
  ASSERT_TRUE(JUtility::Get(in, "negativeZero", negativeZero));
  ASSERT_TRUE(JUtility::Get(in, "nan", nan));
  ASSERT_TRUE(JUtility::Get(in, "max", max));
  ASSERT_TRUE(JUtility::Get(in, "ground", ground));
  ASSERT_TRUE(JUtility::Get(in, "material", material));
  // The float is widened to double for the JSON and narrowed again on reading. Comparing the bits
  // demands that this loses nothing.
  EXPECT_EQ(std::bit_cast<std::uint32_t>(f), std::bit_cast<std::uint32_t>(0.1f));
  EXPECT_TRUE(std::signbit(negativeZero));
  EXPECT_TRUE(std::isnan(nan)) << "NaN is written as null and read back as NaN";
  EXPECT_EQ(max, 4294967295u);
  EXPECT_EQ(ground, -2147483647 - 1);
  EXPECT_EQ(material, Material::None);
}

TEST(JUtilityGet, NumbersTheFieldCannotHoldAreRefusedByName) {
  enum class Mode : std::int32_t { Polygon = 0 };
  // Each number is chosen against a limit: 4294967296 is one above the largest uint32, 1e300
  // exceeds both int32 and float, -2147483648 is the smallest int32, and 3e9 is above the int32
  // maximum of 2147483647 but fits a uint32.
  const Json token = Json::parse(R"({"negative": -1, "wide": 4294967296, "huge": 1e300, "fraction": 2.75,
                                     "edge": -2147483648, "big": 3e9})");
  std::uint32_t unsignedValue = 5;
  std::int32_t signedValue = 5;
  float single = 5;
  Mode mode = Mode::Polygon;
  EXPECT_THROW(JUtility::Get(token, "negative", unsignedValue), Json::out_of_range);
  EXPECT_THROW(JUtility::Get(token, "wide", unsignedValue), Json::out_of_range);
  EXPECT_THROW(JUtility::Get(token, "huge", signedValue), Json::out_of_range);
  EXPECT_THROW(JUtility::Get(token, "huge", single), Json::out_of_range);
  // An enum is held to the range of its underlying int32, so 3e9 is refused here and accepted
  // below for the unsigned field.
  EXPECT_THROW(JUtility::Get(token, "big", mode), Json::out_of_range);
  EXPECT_EQ(unsignedValue, 5u) << "a refused value leaves the field";
  ASSERT_TRUE(JUtility::Get(token, "fraction", signedValue));
  EXPECT_EQ(signedValue, 2) << "an in-range number is truncated as before";
  ASSERT_TRUE(JUtility::Get(token, "edge", signedValue));
  EXPECT_EQ(signedValue, -2147483647 - 1);
  // The exponent makes the parser store 3e9 as a floating-point number. An integer field still
  // takes it because the value is in range.
  ASSERT_TRUE(JUtility::Get(token, "big", unsignedValue));
  EXPECT_EQ(unsignedValue, 3000000000u);
  // The throw itself is checked above; this second call is caught to look at the message, which
  // must name the member.
  try {
    JUtility::Get(token, "negative", unsignedValue);
  } catch (const Json::out_of_range& error) {
    EXPECT_NE(std::string(error.what()).find("member \"negative\""), std::string::npos) << error.what();
  }
}

// A member of another kind is refused with its name and the kind found, never
// read as a default: a boolean as a number, anything but an object or an
// array where one is stored, and blob references that are none or that the
// collection cannot serve.
TEST(JUtilityGet, MembersOfAnotherKindAreRefusedByName) {
  const Json token = Json::parse(R"({"flag": true, "list": {}, "object": [1], "nothing": null, "blob": {"index": 0}})");
  std::uint32_t guid = 5;
  float number = 5;
  // Turns a type error into its message so each case can search the text. A read that succeeds
  // gives "accepted", which contains none of the searched phrases, and an exception of another
  // type escapes and fails the test.
  const auto refusal = [](const auto& read) {
    try {
      read();
    } catch (const Json::type_error& error) {
      return std::string(error.what());
    }
    return std::string("accepted");
  };
  EXPECT_NE(
      refusal([&] { JUtility::Get(token, "flag", guid); }).find("member \"flag\": type must be number, but is boolean"),
      std::string::npos);
  EXPECT_NE(refusal([&] { JUtility::Get(token, "flag", number); }).find("type must be number, but is boolean"),
            std::string::npos);
  EXPECT_EQ(guid, 5u);
  EXPECT_NE(refusal([&] {
              JUtility::OptionalArray(token, "list");
            }).find("member \"list\": type must be array, but is object"),
            std::string::npos);
  EXPECT_NE(refusal([&] {
              JUtility::OptionalObject(token, "object");
            }).find("member \"object\": type must be object, but is array"),
            std::string::npos);
  // An explicit null counts as a member of the wrong kind, whereas an absent member gives a null
  // pointer.
  EXPECT_NE(refusal([&] { JUtility::OptionalObject(token, "nothing"); }).find("but is null"), std::string::npos);
  EXPECT_EQ(JUtility::OptionalObject(token, "absent"), nullptr);
  // The result points into the token itself and is not a copy, so it is valid only while the token
  // lives unchanged.
  EXPECT_EQ(JUtility::OptionalArray(token, "object"), &token["object"]);

  BinaryCollectionArray collection(Bytes(4, 7));
  Bytes bytes;
  // The blob has an index but no length. The next reference ends at 2 + 3 = 5, past the 4 bytes,
  // and the last ends at 1 + 3 = 4, exactly at the end, so it is read.
  EXPECT_THROW(JUtility::RequireBinary(token["blob"], collection, bytes), std::invalid_argument);
  EXPECT_THROW(JUtility::RequireBinary(Json{{"index", 2}, {"length", 3}}, collection, bytes), std::invalid_argument);
  JUtility::RequireBinary(Json{{"index", 1}, {"length", 3}}, collection, bytes);
  EXPECT_EQ(bytes, Bytes(3, 7));
}

namespace {

// Smallest serialisable item: it writes its value with the flag it was given, so the dumped text
// shows which flag reached it. Reading goes through JUtility::Get, so a token without "value"
// leaves the old one, and the flag is kept for the test to inspect.
class Counter : public ISerializable {
public:
  explicit Counter(int initialValue) : value(initialValue) {}
  Json Serialize(BinaryCollection&, Flag flag) override { return {{"value", value}, {"flag", static_cast<int>(flag)}}; }
  void Deserialize(const Json& token, BinaryCollection&, Flag flag) override {
    JUtility::Get(token, "value", value);
    readFlag = flag;
  }
  int value;
  // Starts as Play so that a read with Edit is visible as a change.
  Flag readFlag = Flag::Play;
};

}  // namespace

TEST(JUtilityArrays, SerialisableItemsWriteThemselvesPlainValuesAsValues) {
  BinaryCollectionArray collection;
  std::vector<Counter> direct{Counter(1), Counter(2)};
  // The dumped numbers show Edit as 3 and, in the owned list below, Play as 1.
  EXPECT_EQ(JUtility::ArrayToToken(direct, collection, Flag::Edit).dump(),
            R"([{"value":1,"flag":3},{"value":2,"flag":3}])");

  std::vector<std::unique_ptr<Counter>> owned;
  owned.push_back(std::make_unique<Counter>(5));
  EXPECT_EQ(JUtility::ListToToken(owned, collection, Flag::Play).dump(), R"([{"value":5,"flag":1}])");
  // A null item is refused instead of being written as null, which would leave an entry without
  // the item's members.
  owned.push_back(nullptr);
  EXPECT_THROW(JUtility::ListToToken(owned, collection, Flag::Play), std::invalid_argument);

  const std::vector<double> numbers{1.5, -2};
  // The numbers stay floating point, so -2 is written as -2.0. Passing a collection and a flag, as
  // in the next call, makes no difference to plain values.
  EXPECT_EQ(JUtility::ArrayToToken(numbers).dump(), "[1.5,-2.0]");
  EXPECT_EQ(JUtility::ArrayToToken(numbers, collection, Flag::Edit).dump(), "[1.5,-2.0]");
}

TEST(JUtilityArrays, TokenToArrayWritesOnlyWhatFits) {
  // The nines mark untouched slots: three items fill the first three places and the last two keep
  // their value.
  std::array<double, 5> five{9, 9, 9, 9, 9};
  JUtility::TokenToArray(Json::parse("[1, 2, 3]"), five);
  EXPECT_EQ(five, (std::array<double, 5>{1, 2, 3, 9, 9}));

  JUtility::TokenToArray(JUtility::Member(Json::object(), "absent"), five);
  EXPECT_EQ(five[0], 1) << "an absent token changes nothing";

  TestSupport::LogCapture log;
  std::array<double, 2> two{0, 0};
  // A second array with its own values. The four-item token must fill `two` with 1 and 2 and leave
  // this one alone.
  const std::array<double, 4> guard{7, 7, 7, 7};
  JUtility::TokenToArray(Json::parse("[1, 2, 3, 4]"), two);
  EXPECT_EQ(two, (std::array<double, 2>{1, 2}));
  EXPECT_EQ(guard, (std::array<double, 4>{7, 7, 7, 7}));
  // Dropping the surplus items is reported once for the whole array, not once per item, and as a
  // warning.
  EXPECT_EQ(log.Count(Debug::LogType::Warning), 1u);

  // An object is not treated as a short or empty array; it throws, unlike an absent token.
  EXPECT_THROW(JUtility::TokenToArray(Json::parse(R"({"a": 1})"), two), Json::type_error);
}

TEST(JUtilityArrays, TokenToListAppends) {
  std::vector<std::string> names{"a"};
  // Items are added behind the existing "a", and the null token in the next call adds nothing.
  JUtility::TokenToList(Json::parse(R"(["b", "c"])"), names);
  JUtility::TokenToList(Json(), names);
  EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c"}));
}

TEST(JUtilityGet, SerialisableMemberReadsWithEdit) {
  BinaryCollectionArray collection;
  Counter counter(1);
  // This form of Get takes no flag and hands Edit to the item's Deserialize.
  JUtility::Get(Json::parse(R"({"c": {"value": 4}})"), "c", counter, collection);
  EXPECT_EQ(counter.value, 4);
  EXPECT_EQ(counter.readFlag, Flag::Edit);
  counter.value = 8;
  // Without the member, the counter keeps the 8 set just before.
  JUtility::Get(Json::object(), "c", counter, collection);
  EXPECT_EQ(counter.value, 8);
}

namespace {

// Shared by the resource tests below. The middle entry carries a "dummy" key, which makes it a
// placeholder whatever the caller asks for.
const Json threeBlueprints = Json::parse(R"([{"name": "a"}, {"name": "b", "dummy": ""}, {"name": "c"}])");

}  // namespace

TEST(JUtilityResources, EntriesBecomeResourcesOrPlaceholders) {
  FakeProject project(false);
  BinaryCollectionArray collection;
  ASSERT_TRUE(JUtility::JsonToResource(threeBlueprints, project, collection, "Blueprint", Flag::Play));
  EXPECT_EQ(project.lastEditLookup, false) << "a play project looks up play-time classes";
  ASSERT_EQ(project.resources.size(), 3u);
  EXPECT_FALSE(project.resources[0]->dummy);
  EXPECT_EQ(project.resources[0]->flag, Flag::Play);
  EXPECT_TRUE(project.resources[1]->dummy) << "an entry with \"dummy\" is always a placeholder";
  // The load asked for Play, yet the placeholder is created with Edit. It still gets the type that
  // belongs to the identifier.
  EXPECT_EQ(project.resources[1]->flag, Flag::Edit);
  EXPECT_EQ(project.resources[1]->type, std::type_index(typeid(TestSupport::FakeBlueprint)));
  EXPECT_EQ(project.resources[2]->entry["name"], "c");
}

TEST(JUtilityResources, LoadListKeepsOnlyNamedEntries) {
  FakeProject project;
  BinaryCollectionArray collection;
  // Entry a is not listed and becomes a placeholder, b is listed but marked as a dummy, and c is
  // loaded. The results follow the order of the table, not of the list, and keep one resource per
  // entry.
  ASSERT_TRUE(JUtility::JsonToResource(threeBlueprints, project, collection, "Blueprint",
                                       std::vector<std::string>{"c", "b"}, Flag::Edit));
  EXPECT_EQ(project.lastEditLookup, true);
  ASSERT_EQ(project.resources.size(), 3u);
  EXPECT_TRUE(project.resources[0]->dummy);
  EXPECT_TRUE(project.resources[1]->dummy);
  EXPECT_FALSE(project.resources[2]->dummy);
}

TEST(JUtilityResources, UnknownIdentifierIsLoggedAndSkipped) {
  FakeProject project;
  BinaryCollectionArray collection;
  TestSupport::LogCapture log;
  // An unknown identifier gives false from the whole-table call and a count of 0 from the slice
  // call, and adds no resource, not even placeholders.
  EXPECT_FALSE(JUtility::JsonToResource(threeBlueprints, project, collection, "Wand", Flag::Edit));
  EXPECT_EQ(JUtility::JsonToResources(threeBlueprints, project, collection, "Wand", 0, 5, Flag::Edit), 0);
  EXPECT_TRUE(project.resources.empty());
  EXPECT_TRUE(log.Contains("TambleEngine.Utility.JUtility.JsonToResource: Could not get resource type from Wand",
                           Debug::LogType::Log));
}

TEST(JUtilityResources, JsonToResourcesLoadsASlice) {
  FakeProject project;
  BinaryCollectionArray collection;
  // The two numbers are a start and a count, and the return value is how many entries were read.
  // Start 1 with count 5 is cut to the 2 entries left, and start 3, the table's end, gives 0.
  EXPECT_EQ(JUtility::JsonToResources(threeBlueprints, project, collection, "Blueprint", 0, 1, Flag::Edit), 1);
  EXPECT_EQ(JUtility::JsonToResources(threeBlueprints, project, collection, "Blueprint", 1, 5, Flag::Edit), 2);
  EXPECT_EQ(JUtility::JsonToResources(threeBlueprints, project, collection, "Blueprint", 3, 1, Flag::Edit), 0);
  ASSERT_EQ(project.resources.size(), 3u);
  EXPECT_EQ(project.resources[2]->entry["name"], "c");
}

TEST(ResourceBatchReader, OneResourcePerCallOverTablesOfTwoOneAndZero) {
  FakeProject project;
  BinaryCollectionArray collection;
  const Json resources = Json::parse(R"({
    "Blueprint": [{"name": "a"}, {"name": "b"}],
    "Tamble": [{"name": "t"}],
    "Sound": []
  })");
  // The reader remembers its place between calls, so one instance must be used for the whole pass
  // over the same tables.
  Utility::ResourceBatchReader reader;
  std::vector<bool> results;
  std::vector<std::size_t> loaded;
  // With a budget of 1, the calls load a, then b, then t. The third call still returns false
  // although nothing is left to load; the fourth passes the empty table, adds nothing and reports
  // the end.
  for (int call = 0; call < 4; ++call) {
    results.push_back(reader.Read(resources, project, collection, 1, Flag::Edit));
    loaded.push_back(project.resources.size());
  }
  EXPECT_EQ(results, (std::vector<bool>{false, false, false, true}));
  EXPECT_EQ(loaded, (std::vector<std::size_t>{1, 2, 3, 3}));
  EXPECT_EQ(project.resources[2]->type, std::type_index(typeid(TestSupport::FakeTamble)));
}

TEST(ResourceBatchReader, ALargeBudgetReadsEverythingAtOnce) {
  FakeProject project;
  BinaryCollectionArray collection;
  const Json resources = Json::parse(R"({"Blueprint": [{}, {}], "Tamble": [{}]})");
  Utility::ResourceBatchReader reader;
  EXPECT_TRUE(reader.Read(resources, project, collection, 100, Flag::Edit));
  EXPECT_EQ(project.resources.size(), 3u);
  // A fresh reader over no tables is finished on its first call.
  EXPECT_TRUE(Utility::ResourceBatchReader().Read(Json::object(), project, collection, 1, Flag::Edit));
}
