// Levels come from other players: each broken document below is refused
// with a message saying what is wrong, nothing is left behind, and nothing
// becomes a fatal error.
#include <gtest/gtest.h>

#include "foundation/support/LogCapture.h"
#include "level/LevelLimits.h"
#include "support/LevelBuilder.h"

using namespace EditingTest;
using TestSupport::LogCapture;
using LogType = Debug::LogType;

namespace {

// One broken document and a piece of text that the error has to contain. The binary part is empty
// by default, so only the blob cases give one.
struct Case {
  std::string name;
  std::string json;
  std::string reason;
  Bytes bytes = {};
};

// Joins with commas and adds none at the end: Repeat("{}", 3) gives {},{},{} and a count of 0
// gives an empty string.
std::string Repeat(const std::string& item, std::size_t count) {
  std::string list;
  for (std::size_t i = 0; i < count; ++i) list += (i ? "," : "") + item;
  return list;
}

// The oversized cases are built from LevelLimits plus one, but their expected texts spell out 4096
// and 65536, so a changed limit needs both places updated. The oversized document consists of
// blanks, which is not JSON either; its expected reason therefore shows that the size is reported
// rather than a parse error.
std::vector<Case> Cases() {
  // Leaves one list and two objects open, so each use must close them with ]}}. For example, table
  // + "5]}}" is a complete document whose only camera is the number 5.
  const std::string table = R"({"resourceDict": {"Camera": [)";
  // Blob ranges are judged against the bytes given with the case: index 4 plus length 9 ends at
  // 13, past the 10 bytes there. In the repeated case each blob of 1024 bytes fits by itself, but
  // 200 of them ask for 204800 bytes from a part of 1024, so the sum has to be limited too.
  return {
      {"not JSON", R"({"resourceDict": )", "is not valid JSON"},
      {"trailing text", R"({} {})", "is not valid JSON"},
      {"document not an object", "[1, 2]", "The level document is not an object."},
      {"tables not an object", R"({"resourceDict": [{"Camera": []}]})", ".LoadResource: Token is not a property."},
      {"table not an array", R"({"resourceDict": {"Camera": {"name": "a"}}})", "\"Camera\" is not an array."},
      {"entry not an object", table + "5]}}", "The stored resource is not an object."},
      {"member of the wrong type", table + R"({"name": 5}]}})", "member \"name\": type must be string"},
      {"number out of range", R"({"resourceNrCounter": -1})", "out of range"},
      {"huge float for an integer", R"({"themeType": 1e300})", "out of range"},
      {"huge float for a float", table + R"({"size": 1e300}]}})", "out of range"},
      {"nested object not an object", R"({"resourceDict": {"Blueprint": [{"gameObject": "x"}]}})",
       "\"gameObject\" is not an object."},
      {"instance not an object", R"({"resourceDict": {"Scene": [{"instances": [7]}]}})",
       "The stored instance is not an object."},
      {"handle not an object", R"({"resourceDict": {"Behavior": [{"layers": [{"layerData": {"scripts": [0]}}]}]}})",
       "A script handle is not an object."},
      {"unknown layer type", R"({"resourceDict": {"Tamble": [{"layers": [{"type": "System.IO.File"}]}]}})",
       "TambleEngine.Play.Tamble+Layer.DeserializeLayer: Unsupported type!"},
      {"blob past the binary part", R"({"resourceDict": {"Tamble": [{"colorTexture": {"index": 4, "length": 9}}]}})",
       "does not fit the binary part", Bytes(10, 1)},
      {"blob with a negative index",
       R"({"resourceDict": {"Sound": [{"audioClip": {"samples": {"index": -1, "length": 1}}}]}})",
       "does not fit the binary part", Bytes(10, 1)},
      {"blobs read over and over",
       R"({"resourceDict": {"Tamble": [{"geometry": {"outlines": [)" + Repeat(R"({"index": 0, "length": 1024})", 200) +
           "]}}]}}",
       "reads more bytes from the binary part than it holds", Bytes(1024, 1)},
      {"duplicate key", R"({"referenceName": "B1", "referenceName": "B2"})", "Duplicate key \"referenceName\""},
      {"duplicate key deep down", table + R"({"size": 1, "size": 2}]}})", "Duplicate key \"size\""},
      {"two layers under one key", R"({"resourceDict": {"Behavior": [{"layers": [{"key": "0"}, {"key": "0"}]}]}})",
       "Two layers under the key 0."},
      {"two held resources of one type",
       R"({"resourceDict": {"Blueprint": [{"resources": [{"index": 0, "id": "Tamble"}, {"index": 1, "id": "Tamble"}]}]}})",
       "Two held resources of the type Tamble."},
      {"nesting too deep", R"({"referenceName": )" + std::string(200, '[') + std::string(200, ']') + "}",
       "Nesting deeper than"},
      {"too many instances",
       R"({"resourceDict": {"Scene": [{"instances": [)" +
           Repeat("{}", Play::LevelLimits::Current().instancesPerLevel + 1) + "]}]}}",
       "The level holds more than 4096 instances, the most a level may hold."},
      {"too many resources", table + Repeat(R"({"dummy": ""})", Play::LevelLimits::maxResources + 1) + "]}}",
       "The level holds more than 65536 resources."},
      {"document too large", std::string(Play::LevelLimits::maxDocumentBytes + 1, ' '), "bytes, more than the"},
  };
}

}  // namespace

TEST(MalformedLevel, IsRefusedWithAClearMessage) {
  TestSupport::FakeFactories factories;
  const std::uint32_t alive = Play::Project::ProjectCounter();
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    // A new capture for each case keeps the messages of earlier refusals out of the checks.
    LogCapture log;
    std::string error;
    std::unique_ptr<Edit::Project> project = Edit::Project::TryLoad(c.json, c.bytes, Flag::Edit, true, error);
    EXPECT_EQ(project, nullptr);
    EXPECT_NE(error.find("TambleEngine.Edit.Project.Load: The level could not be read: "), std::string::npos) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_TRUE(log.Contains(error, LogType::Error)) << "the refusal is logged once, as an error";
    EXPECT_EQ(log.Count(LogType::Exception), 0u);
    for (const auto& entry : log.Entries()) {
      EXPECT_EQ(entry.message.find("~Finalizer"), std::string::npos) << entry.message;
    }
    // A project left alive by a refusal would add up from case to case and soon reach the limit on
    // live projects.
    EXPECT_EQ(Play::Project::ProjectCounter(), alive);
  }
}

// In declaration order this runs in the same process after the refused documents, so state they
// left behind would show here.
TEST(MalformedLevel, AGoodLevelStillLoadsAfterwards) {
  TestSupport::FakeFactories factories;
  std::string error;
  auto project = Edit::Project::TryLoad(R"({"resourceDict": {"Camera": [{"size": 3}]}, "themeType": 1})", {},
                                        Flag::Edit, true, error);
  // Fatal when it fails, since the pointer is used below; the error text tells why the load was
  // refused.
  ASSERT_NE(project, nullptr) << error;
  EXPECT_EQ(project->GetThemeType(), 1);
  EXPECT_TRUE(project->LoadedAndPlayable());
  project->Destroy();
}
