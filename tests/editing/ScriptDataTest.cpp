// The edit-time script data and its metadata: the scan of a shipped script
// file for exposure comments and collision use, the names the scan accepts,
// adopting metadata (code, variables, values kept by name and type), and the
// metadata's stored form, older documents included.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "editing/Project.h"
#include "editing/ScriptData.h"
#include "engine_objects/support/Fakes.h"
#include "foundation/BinaryCollectionArray.h"
#include "foundation/support/LogCapture.h"
#include "foundation/support/TempFolder.h"
#include "level/Scripting/VariableTypes.h"
#include "platform/engine/Application.h"

namespace {

using namespace TambleEngine;
using Edit::ScriptMetaData;
using Edit::VariableMetaData;
using TestSupport::LogCapture;
using Flag = SerializeAttribute::Flag;
using LogType = Debug::LogType;
using Application = Platform::Engine::Application;
using Exposed = std::map<std::string, std::string>;

// The shipped files are those of a fresh folder while a test runs.
class ScriptFileTest : public ::testing::Test {
protected:
  // The assets path is shared by the whole process, so the old value is kept here and put back in
  // TearDown. Otherwise later tests would look for files in a folder that is gone.
  void SetUp() override {
    shipped = Application::StreamingAssetsPath();
    Application::SetStreamingAssetsPath(folder.Path("assets"));
  }
  void TearDown() override { Application::SetStreamingAssetsPath(shipped); }

  // Shipped files are read by lower-case names.
  void WriteScript(std::string name, const std::string& text) const {
    // The cast to unsigned char is needed because std::tolower is undefined for negative values
    // other than EOF, which a plain char can hold.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // For "Walker" this writes assets/lua scripts/walker.lua, while the tests go on asking for the
    // name with its capital letter.
    TestSupport::TempFolder::WriteAll(folder.Path("assets/lua scripts/" + name + ".lua"), text);
  }
  // The result is sorted by name, so comparing it says nothing about the order in which the script
  // declares its variables.
  static Exposed ExposedOf(const ScriptMetaData& metadata) {
    Exposed exposed;
    for (const auto& [name, variable] : metadata.GetVariables()) exposed[name] = variable->GetVariableIdentifier();
    return exposed;
  }

  // The folder is a member, so it is still there when TearDown runs and is removed only after the
  // path has been restored.
  TestSupport::TempFolder folder;
  std::filesystem::path shipped;
};

// The code that comes out lacks the exposure lines, the carriage returns and the final line break,
// but keeps the indentation of what is left. "  \t--EXPOSE.As=boolvariable\r\n\tarmed = true\r\n"
// thus becomes "\tarmed = true".
TEST_F(ScriptFileTest, ExposureCommentsExposeTheNextDeclaration) {
  struct Case {
    std::string text;
    Exposed exposed;
    std::string code;
  };
  // The identifier may follow "As" with or without spaces around the equals sign, or stand
  // directly after the dot. With a bare "As" the variable is still exposed, with an empty
  // identifier. The word "local" is not taken for the variable's name.
  const std::vector<Case> cases = {
      {"--EXPOSE.As=numbervariable\nspeed = 5\n", {{"speed", "numbervariable"}}, "speed = 5"},
      {"--EXPOSE.As = textvariable\ngreeting = \"hi\"", {{"greeting", "textvariable"}}, "greeting = \"hi\""},
      {"  \t--EXPOSE.As=boolvariable\r\n\tarmed = true\r\n", {{"armed", "boolvariable"}}, "\tarmed = true"},
      {"--EXPOSE.pointvariable\nlocal target = nil", {{"target", "pointvariable"}}, "local target = nil"},
      // Several lines before one declaration: once, with the last line's identifier.
      {"--EXPOSE.As=boolvariable\n--EXPOSE.As=numbervariable\njump = 2\nx = 1",
       {{"jump", "numbervariable"}},
       "jump = 2\nx = 1"},
      {"--EXPOSE.As\nnamed = 1", {{"named", ""}}, "named = 1"},
      {"a = 1\nb = 2", {}, "a = 1\nb = 2"},
  };
  for (const Case& c : cases) {
    // Each case overwrites the same file, and a new metadata object reads it, so nothing carries
    // over from the case before.
    WriteScript("Walker", c.text);
    ScriptMetaData metadata;
    ASSERT_TRUE(metadata.LoadFromFile("Walker")) << c.text;
    // The name is kept as it was asked for, although the file on disk has a lower-case name.
    EXPECT_EQ(metadata.GetScriptName(), "Walker");
    EXPECT_EQ(ExposedOf(metadata), c.exposed) << c.text;
    EXPECT_EQ(metadata.GetCode(), c.code) << c.text;
  }
}

// The first block is complete and exposes speed. The last two comment lines form one open block
// with no declaration after them, so they give no variable, are missing from the code, and cause a
// single warning for the block, not one per line. The load itself still succeeds.
TEST_F(ScriptFileTest, AFileEndingInsideAnExposureBlockDropsTheBlock) {
  WriteScript("Open", "--EXPOSE.As=numbervariable\nspeed = 5\n--EXPOSE.As=boolvariable\n--EXPOSE.As=textvariable\n");
  LogCapture log;
  ScriptMetaData metadata;
  ASSERT_TRUE(metadata.LoadFromFile("Open"));
  EXPECT_EQ(ExposedOf(metadata), (Exposed{{"speed", "numbervariable"}}));
  EXPECT_EQ(metadata.GetCode(), "speed = 5");
  EXPECT_EQ(log.Count(LogType::Warning), 1u);
}

TEST_F(ScriptFileTest, CollisionDataCountsOnlyAfterTheCollisionFunction) {
  struct Case {
    std::string text;
    bool function;
    bool data;
  };
  // Spaces inside "OnCollision ( )" are accepted, but a parameter between the brackets keeps the
  // function from being recognised. In the second case the contact data is read above the function
  // and so does not count. In the last two there is no recognised function, so data use stays
  // false whatever the body reads.
  const std::vector<Case> cases = {
      {"function OnCollision ( )\n  x = contact.xNormal\nend", true, true},
      {"y = contact.xNormal\nfunction OnCollision()\nend", true, false},
      {"function OnCollision(contact)\n  x = contact.impulse\nend", false, false},
      {"function Update()\n  x = c.yPoint\nend", false, false},
  };
  for (const Case& c : cases) {
    WriteScript("Bumper", c.text);
    ScriptMetaData metadata;
    ASSERT_TRUE(metadata.LoadFromFile("Bumper"));
    EXPECT_EQ(metadata.UsesCollisionFunction(), c.function) << c.text;
    EXPECT_EQ(metadata.UsesCollisionData(), c.data) << c.text;
  }
}

TEST_F(ScriptFileTest, OnlyPlainNamesOfTheShippedFolderAreRead) {
  // A file beside the folder that a name could reach.
  TestSupport::TempFolder::WriteAll(folder.Path("assets/secret.lua"), "--EXPOSE.As=textvariable\nkey = 1");
  // This name has exactly the greatest length allowed. It must load at the end of the test, while
  // the same name with one more letter is refused in the loop.
  const std::string longest(ScriptMetaData::scriptNameLengthMax, 'a');
  WriteScript(longest, "--EXPOSE.As=numbervariable\nspeed = 5");
  // The metadata starts out filled, so a refused load that cleared or partly replaced it would be
  // noticed.
  const Json stored =
      Json::parse(R"({"scriptName": "Kept", "variableMetaData": {"kept": {"variableIdentifier": "boolvariable"}}})");

  // Names with separators, dots or spaces are refused as names, while "missing" is a well-formed
  // name that has no file. Both kinds end the same way: false, one error in the log, and metadata
  // as before.
  for (const std::string& name :
       {std::string("../secret"), std::string("Lua Scripts/../../secret"), std::string("a.b"), std::string("spa ce"),
        std::string("/etc/passwd"), longest + "a", std::string("missing")}) {
    ScriptMetaData metadata(stored);
    // The capture is made anew for each name, so the count of one error applies to that name
    // alone.
    LogCapture log;
    EXPECT_FALSE(metadata.LoadFromFile(name)) << name;
    EXPECT_EQ(log.Count(LogType::Error), 1u) << name;
    EXPECT_EQ(metadata.GetScriptName(), "Kept") << "nothing changes for " << name;
    EXPECT_EQ(ExposedOf(metadata), (Exposed{{"kept", "boolvariable"}}));
  }
  LogCapture log;
  EXPECT_FALSE(ScriptMetaData().LoadFromFile(""));
  EXPECT_TRUE(log.Contains("Tried to load script info without a name.", LogType::Error));

  // The metadata's own name, read from a level document, passes the same check.
  ScriptMetaData fromDocument(Json::parse(R"({"scriptName": "../secret"})"));
  EXPECT_FALSE(fromDocument.LoadFromFile());
  // Had the file beside the folder been read, its variable "key" would be listed here.
  EXPECT_TRUE(ExposedOf(fromDocument).empty());

  ScriptMetaData metadata;
  EXPECT_TRUE(metadata.LoadFromFile(longest));
  EXPECT_EQ(ExposedOf(metadata), (Exposed{{"speed", "numbervariable"}}));
}

TEST_F(ScriptFileTest, SetCodeFromAFileAdoptsTheScanAndAFailedScanChangesNothing) {
  TestSupport::FakeFactories factories;
  Edit::Project project(false);
  auto& script = project.Create<Edit::ScriptData>();
  int changes = 0;
  // The counter shows how often subscribers hear of a change: once for an adopted script, however
  // many of its parts changed, and not at all for a failed load.
  script.AddSubscriber(Play::Resource::OnChangeDelegate(&script, &changes, [&](Play::Resource::Key) { ++changes; }));
  WriteScript("Walker", "--EXPOSE.As=numbervariable\nspeed = 5\nfunction OnCollision()\n  x = c.yNormal\nend");

  // The explicit std::string picks the form of SetCode that takes a script name and scans its
  // file. Other tests pass metadata that is already filled.
  ASSERT_TRUE(script.SetCode(std::string("Walker")));
  EXPECT_EQ(script.GetCode()->code, "speed = 5\nfunction OnCollision()\n  x = c.yNormal\nend");
  EXPECT_EQ(script.GetVariableNames(), (std::vector<std::string>{"speed"}));
  EXPECT_TRUE(script.HasCollisionFunction());
  EXPECT_TRUE(script.UsesCollisionData());
  EXPECT_EQ(changes, 1);

  LogCapture log;
  // No file was written under this name. The scan has to succeed before anything is adopted, so
  // the code, the script name and the change count stay those of "Walker".
  EXPECT_FALSE(script.SetCode(std::string("Missing")));
  EXPECT_EQ(script.GetCode()->code, "speed = 5\nfunction OnCollision()\n  x = c.yNormal\nend");
  EXPECT_EQ(script.GetScriptMetaData().GetScriptName(), "Walker");
  EXPECT_EQ(changes, 1);
  project.Destroy();
}

class ScriptDataTest : public ::testing::Test {
protected:
  // The project is destroyed while the factories member still exists, since members go only after
  // TearDown.
  void TearDown() override { project.Destroy(); }

  // Every call makes new VariableMetaData objects, so two results share nothing. The variables
  // come in alphabetical order, because the argument is a sorted map, and both collision flags are
  // off.
  static ScriptMetaData Metadata(const Exposed& exposed) {
    ScriptMetaData::Variables variables;
    for (const auto& [name, identifier] : exposed)
      variables.emplace_back(name, std::make_shared<VariableMetaData>(identifier));
    return ScriptMetaData("Walker", false, false, variables);
  }

  // Declared before the project so that it is constructed first and destroyed last.
  TestSupport::FakeFactories factories;
  Edit::Project project{false};
};

// A value survives only if both name and type match. speed keeps 4, jump turns from a number into
// a switch and falls back to false, title starts out empty, and label disappears with its value.
TEST_F(ScriptDataTest, RebuildingKeepsAValueForTheSameNameAndType) {
  auto& script = project.Create<Edit::ScriptData>();
  script.SetCode(Metadata({{"speed", "numbervariable"}, {"jump", "numbervariable"}, {"label", "textvariable"}}));
  script.SetVariableValue("speed", 4.0f);
  script.SetVariableValue("jump", 2.0f);
  script.SetVariableValue<std::string>("label", "hi");

  // jump becomes a switch, label is renamed, a type that does not exist is left out.
  script.SetCode(Metadata(
      {{"speed", "numbervariable"}, {"jump", "boolvariable"}, {"title", "textvariable"}, {"odd", "novariable"}}));
  EXPECT_EQ(script.GetVariableValue<float>("speed"), 4.0f);
  EXPECT_EQ(script.GetVariableValue<bool>("jump"), false);
  EXPECT_EQ(script.GetVariableValue<std::string>("title"), "");
  EXPECT_EQ(script.GetVariable("label"), nullptr);
  EXPECT_EQ(script.GetVariable("odd"), nullptr);
  // Four variables are described but only three exist: speed, jump and title. The unknown
  // identifier of odd yields no variable and does not stop the others from being built.
  EXPECT_EQ(script.GetVariableCount(), 3);
  EXPECT_NE(script.GetScriptMetaData().FindVariable("odd"), nullptr) << "the metadata keeps the name";
}

TEST_F(ScriptDataTest, TheMetadataIsStoredWithTheEditFlagOnly) {
  auto& script = project.Create<Edit::ScriptData>();
  // The two collision flags are given different values, so mixing them up when writing or reading
  // would show.
  script.SetCode(
      ScriptMetaData("Walker", true, false, {{"speed", std::make_shared<VariableMetaData>("numbervariable")}}));
  BinaryCollectionArray collection;
  EXPECT_FALSE(script.Serialize(collection, Flag::Play).contains("scriptMetaData"));
  const Json stored = script.Serialize(collection, Flag::Edit);
  EXPECT_EQ(stored["scriptMetaData"], Json::parse(R"({"scriptName": "Walker", "usesCollisionFunction": true,
      "usesCollisionData": false, "variableMetaData": {"speed": {"variableIdentifier": "numbervariable"}}})"));

  auto& read = project.Create<Edit::ScriptData>();
  read.Deserialize(stored, collection, Flag::Edit);
  EXPECT_EQ(read.GetScriptMetaData().Serialize(), stored["scriptMetaData"]);
  auto& playRead = project.Create<Edit::ScriptData>();
  // The stored document does contain the metadata, so this shows that reading with the play flag
  // ignores it even when it is there.
  playRead.Deserialize(stored, collection, Flag::Play);
  EXPECT_EQ(playRead.GetScriptMetaData().GetScriptName(), "");
  EXPECT_TRUE(playRead.GetScriptMetaData().GetVariables().empty());
}

// The older form maps a name straight to its identifier, the newer one wraps the identifier in an
// object under another key. Both give the same metadata, and writing produces only the newer form,
// so an old document is converted by its next save. With neither key there are simply no
// variables.
TEST_F(ScriptDataTest, AnOlderDocumentsVariablesReadLikeVariableMetaData) {
  const ScriptMetaData older(Json::parse(R"({"scriptName": "Walker", "variables": {"speed": "numbervariable"}})"));
  const ScriptMetaData newer(Json::parse(
      R"({"scriptName": "Walker", "variableMetaData": {"speed": {"variableIdentifier": "numbervariable"}}})"));
  EXPECT_EQ(older.Serialize(), newer.Serialize());
  EXPECT_FALSE(older.Serialize().contains("variables"));
  EXPECT_TRUE(ScriptMetaData(Json::parse(R"({"scriptName": "Walker"})")).GetVariables().empty());
}

TEST_F(ScriptDataTest, ACopyOfMetadataSharesItsVariableObjects) {
  const ScriptMetaData original = Metadata({{"speed", "numbervariable"}});
  const ScriptMetaData copy(original);
  // Equal pointers mean the same object, so the copy is shallow: a change made to a variable's
  // metadata through one copy is seen through the other.
  EXPECT_EQ(copy.FindVariable("speed"), original.FindVariable("speed"));
  EXPECT_EQ(copy.GetScriptName(), "Walker");
}

}  // namespace

// A source typed in the editor: kept as typed, its exposed variables found
// with the defaults their declarations assign.
TEST_F(ScriptDataTest, ATypedSourceKeepsItsTextAndItsDeclaredDefaults) {
  auto& script = project.Create<Edit::ScriptData>();
  script.SetCode(Metadata({{"speed", "numbervariable"}, {"label", "textvariable"}}));
  script.SetVariableValue("speed", 4.0f);
  script.SetVariableValue<std::string>("label", "kept");
  // Each declaration tests one rule. The number is negative and has a comment after it, a function
  // call offers no literal to take, "local" is skipped, and the two dashes inside the quoted title
  // belong to the text and do not start a comment.
  const std::string source =
      "--EXPOSE.As=numbervariable\nspeed = -2.5 -- per second\n"
      "--EXPOSE.As=textvariable\nlabel = makeLabel()\n"
      "--EXPOSE.As=boolvariable\nlocal armed = true\n"
      "--EXPOSE.As=textvariable\ntitle = 'Hi -- there'\n"
      "function OnCollision()\n  x = contact.xNormal\nend";
  // The scan fills a metadata object first, and the script adopts it with SetCode. Starting from
  // the script's own metadata keeps its name.
  ScriptMetaData typed = script.GetScriptMetaData();
  typed.LoadFromSource(source);
  script.SetCode(typed);
  // Unlike a scan from a file, which strips the exposure lines, a typed source is stored
  // unchanged, so the author finds those lines again in the editor.
  EXPECT_EQ(script.GetCode()->code, source);
  EXPECT_EQ(script.GetVariableValue<float>("speed"), -2.5f) << "the declaration's literal is the default";
  EXPECT_EQ(script.GetVariableValue<std::string>("label"), "kept") << "no literal: the value stays";
  EXPECT_EQ(script.GetVariableValue<bool>("armed"), true);
  EXPECT_EQ(script.GetVariableValue<std::string>("title"), "Hi -- there");
  EXPECT_TRUE(script.HasCollisionFunction());
  EXPECT_TRUE(script.UsesCollisionData());

  // A name that only looks like a number is no default.
  typed.LoadFromSource("--EXPOSE.As=numbervariable\nspeed = inf");
  // The variable already holds -2.5 from the first source and keeps it, because "inf" yields no
  // default to replace it.
  script.SetCode(typed);
  EXPECT_EQ(script.GetVariableValue<float>("speed"), -2.5f);

  // Taking the collision function out clears the flags again.
  typed.LoadFromSource("--EXPOSE.As=numbervariable\nspeed = 1");
  script.SetCode(typed);
  EXPECT_FALSE(script.HasCollisionFunction());
  EXPECT_FALSE(script.UsesCollisionData());
  EXPECT_EQ(script.GetVariableNames(), (std::vector<std::string>{"speed"}));
}
