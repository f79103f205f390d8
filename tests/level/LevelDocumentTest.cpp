// The level document: tables, project-wide keys, the batch reader and the
// safe parser under it.
#include <gtest/gtest.h>

#include "foundation/support/LogCapture.h"
#include "level/AudioSource.h"
#include "level/Camera.h"
#include "level/LevelDocument.h"
#include "level/LevelFormatError.h"
#include "level/LevelLimits.h"
#include "level/media/StoredDataType.h"
#include "support/TestProject.h"

using namespace LevelTest;
using Play::LevelDocument;
using Play::LevelFormatError;
using TestSupport::LogCapture;
using LogType = Debug::LogType;

namespace {

// The factories are a member, so they exist before a test body creates its project and outlive the
// projects that are local to the body.
class LevelDocumentTest : public ::testing::Test {
protected:
  // The collection lives only for this call: the tests compare the JSON, and binary data written
  // beside it is dropped.
  Json Save(Play::Project& level, Flag flag = Flag::Edit) {
    BinaryCollectionArray collection;
    return level.Serialize(collection, flag);
  }

  TestSupport::FakeFactories factories;
};

}  // namespace

TEST_F(LevelDocumentTest, EmptyLevelAndEmptiedTablesWriteNoTables) {
  TestProject project;
  EXPECT_EQ(Save(project)["resourceDict"].dump(), "{}");
  EXPECT_EQ(Keys(Save(project)), (std::vector<std::string>{"resourceDict", "referenceName", "gameObjectIDCounter",
                                                           "resourceNrCounter", "themeType", "boundsMin", "boundsMax"}));
  // A table that has lost its last resource is left out like one that never had any, instead of
  // being written as an empty list.
  project.Create<Play::Camera>().Remove(false);
  project.Create<Play::AudioSource>();
  EXPECT_EQ(Keys(Save(project)["resourceDict"]), std::vector<std::string>{"AudioSource"});
}

TEST_F(LevelDocumentTest, ResourceNotToBeWrittenBecomesAPlaceholderOfItsTable) {
  TestProject project;
  Play::Camera& camera = project.Create<Play::Camera>();
  camera.SetSerialize(false);
  const Json document = Save(project);
  // Compares the text, so the order of the keys counts too. Number and sort index survive, and
  // reading the entry back gives a camera that reports itself as a dummy.
  EXPECT_EQ(document["resourceDict"]["Camera"][0].dump(),
            R"({"name":"TambleEngine.Play.Camera","resourceNumber":0,"sortPrioIndex":0,"dummy":""})");
  TestProject read(document.dump());
  ASSERT_EQ(read.GetNumberOfResources<Play::Camera>(), 1);
  EXPECT_TRUE(read.GetResource(0, typeid(Play::Camera))->IsDummy());
}

// Reading the three cameras moves the counter on, yet the stored 40 must be what remains. Keys
// that the document lacks keep their defaults, such as theme 0 and a lower bound of -1000.
TEST_F(LevelDocumentTest, StoredCountersReplaceThoseTheReadingAdvanced) {
  TestProject project(R"({"resourceDict": {"Camera": [{}, {}, {}]}, "resourceNrCounter": 40,
                          "referenceName": "B7"})");
  EXPECT_EQ(project.GetNumberOfResources<Play::Camera>(), 3);
  EXPECT_EQ(project.GetResourceNrCounter(), 40u);
  EXPECT_EQ(project.GetReferenceName(), "B7");
  EXPECT_EQ(project.GetThemeType(), 0);
  EXPECT_EQ(project.GetBoundsMin().X(), -1000);
  TestProject bounded(R"({"themeType": 3, "boundsMax": {"x": 5}})");
  EXPECT_EQ(bounded.GetThemeType(), 3);
  EXPECT_EQ(bounded.GetBoundsMax().X(), 5);
  EXPECT_EQ(bounded.GetBoundsMax().Y(), 0) << "a missing vector component reads as 0";
}

// A caller has to repeat the call until it returns true. The arguments don't change between calls,
// so the project itself remembers how far it got; with a limit of 1 three calls return false and
// the fourth reports the end.
TEST_F(LevelDocumentTest, BatchReadingSpreadsTheTablesOverCalls) {
  const Json document = Json::parse(R"({"resourceDict": {"Camera": [{}, {}], "AudioSource": [{}], "Sound": []}})");
  TestProject project;
  BinaryCollectionArray collection;
  std::vector<bool> results;
  for (int call = 0; call < 4; ++call) {
    results.push_back(project.DeserializeResources(document["resourceDict"], collection, 1));
  }
  EXPECT_EQ(results, (std::vector<bool>{false, false, false, true}));
  EXPECT_EQ(project.GetAllResources().size(), 3u);
}

// A table that would be left out, and lost when the level is saved again,
// refuses the level, read at once or in batches.
TEST_F(LevelDocumentTest, UnknownTableRefusesTheLevel) {
  const std::string document = R"({"resourceDict": {"Camera": [{}], "Foo": [{}]}})";
  try {
    TestProject project(document);
    ADD_FAILURE() << "read without a word";
  } catch (const LevelFormatError& refused) {
    EXPECT_NE(std::string(refused.what()).find("TambleEngine.Play.Project.FromJson: ID(Foo) do not match."),
              std::string::npos)
        << refused.what();
  }
  TestProject batched;
  BinaryCollectionArray collection;
  const Json parsed = Json::parse(document);
  EXPECT_THROW(batched.DeserializeResources(parsed["resourceDict"], collection, 1), LevelFormatError);
  // Camera stands before Foo in the document, but no camera was made: the table names are checked
  // before the first table is read, so a refused level leaves nothing half read.
  EXPECT_EQ(batched.GetNumberOfResources<Play::Camera>(), 0);
}

// The list of names decides which entries become real resources, so it must be set while the
// project is still empty. Once a camera exists, setting it is reported as an error.
TEST_F(LevelDocumentTest, ResourcesToLoadAreSetBeforeAnyTable) {
  TestProject project;
  const std::vector<std::string> names = {"a"};
  project.SetResourcesToLoad(&names);
  project.Create<Play::Camera>();
  LogCapture log;
  project.SetResourcesToLoad(&names);
  EXPECT_TRUE(log.Contains("Setting resources to load after the resources has already been loaded.", LogType::Error));

  TestProject partial;
  partial.SetResourcesToLoad(&names);
  BinaryCollectionArray collection;
  partial.Deserialize(Json::parse(R"({"resourceDict": {"Camera": [{"name": "a"}, {"name": "b"}]}})"), collection,
                      Flag::Edit);
  // "a" is on the list and is read in full. "b" is not, but still takes its place as a dummy, so
  // index 1 remains valid.
  EXPECT_FALSE(partial.GetResource(0, typeid(Play::Camera))->IsDummy());
  EXPECT_TRUE(partial.GetResource(1, typeid(Play::Camera))->IsDummy());
}

TEST(LevelDocumentParse, RefusesWhatTheLibraryWouldPassSilently) {
  struct Case {
    std::string text;
    std::string reason;
  };
  // One bracket more than allowed, properly closed, so the text is valid JSON and can be refused
  // for its depth alone.
  const std::string deep = std::string(Play::LevelLimits::maxDepth + 1, '[') + std::string(Play::LevelLimits::maxDepth + 1, ']');
  std::string wide = "{";
  // The loop includes the limit itself and so writes one member too many, 4097 for the limit of
  // 4096. The keys are the running numbers, all different, which keeps the duplicate check out of
  // it.
  for (std::size_t i = 0; i <= Play::LevelLimits::maxObjectMembers; ++i) wide += (i ? ",\"" : "\"") + std::to_string(i) + "\":0";
  wide += "}";
  const std::vector<Case> cases = {
      {R"({"a": 1, "b": {"c": 2, "c": 3}})", "Duplicate key \"c\" in one object."},
      {deep, "Nesting deeper than 64 levels."},
      {wide, "An object holds more than 4096 members."},
      {R"({"a": )", "syntax error"},
      {R"({"a": 1} x)", "syntax error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    try {
      LevelDocument::Parse(c.text);
      ADD_FAILURE() << "accepted";
    } catch (const LevelFormatError& error) {
      // Looks for the reason inside the message, which may carry more text around it.
      EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
    }
  }
  const Json kept = LevelDocument::Parse(R"({"z": 1, "a": [true, null, -2, 3.5, "t"], "m": {}})");
  EXPECT_EQ(kept.dump(), R"({"z":1,"a":[true,null,-2,3.5,"t"],"m":{}})") << "key order is kept";
}

// In the source, index 2 with length 3 is the bytes 1, 2, 3, and index 5 with length 2 is 4, 5.
// The target already holds one byte, so the blobs are appended there and the written indexes
// become 1 and 4.
TEST(StoredMediaItem, CarriesItsBlobsThroughARoundTrip) {
  BinaryCollectionArray source(Bytes{9, 9, 1, 2, 3, 4, 5});
  Play::StoredDataType item("TambleEngine.DataType.Texture2D");
  item.Deserialize(Json::parse(R"({"encode": 1, "data": {"index": 2, "length": 3},
                                   "mips": [{"index": 5, "length": 2}]})"),
                   source);
  EXPECT_EQ(item.BlobCount(), 2u);
  BinaryCollectionArray written(Bytes{7});
  const Json stored = item.Serialize(written);
  EXPECT_EQ(stored.dump(), R"({"encode":1,"data":{"index":1,"length":3},"mips":[{"index":4,"length":2}]})");
  EXPECT_EQ(written.GetBytes(), (Bytes{7, 1, 2, 3, 4, 5}));
  // Index 6 with length 5 would end at 11, but the source has 7 bytes. The range is refused before
  // the item gives up its two blobs.
  EXPECT_THROW(item.Deserialize(Json::parse(R"({"data": {"index": 6, "length": 5}})"), source), LevelFormatError);
  EXPECT_EQ(item.BlobCount(), 2u) << "a failed read keeps what the item held";
}
