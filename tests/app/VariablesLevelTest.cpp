// The fixture level of the headless variable-editing and blueprint-removal
// runs (tests/app/ui/variables): FirstSteps with a player-made lantern, a
// content blueprint of its own drawing and behaviour whose one script
// declares a colour channel, a speed and an on/off value, placed once. The
// stored pair is exactly what the game's writer makes of it;
// TAMBLE_UPDATE_LEVELS=1 writes it again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "editing/Behavior.h"
#include "editing/Blueprint.h"
#include "editing/Project.h"
#include "editing/ProjectHandler.h"
#include "editing/Scene.h"
#include "editing/ScriptData.h"
#include "editing/ScriptMetaData.h"
#include "editing/Tamble.h"
#include "editing/VariableMetaData.h"
#include "foundation/BinaryCollectionArray.h"
#include "foundation/IOCompression.h"
#include "foundation/MemoryStream.h"
#include "editing/Instance.h"
#include "level/Instance.h"
#include "level/Scripting/VariableInstance.h"
#include "simulation/support/ShippedAssetsFixture.h"

namespace AppTest {
namespace {

using namespace TambleEngine;
using Flag = SerializeAttribute::Flag;
using TAG = Play::TagItem::TAG;

// The result is a stem, not a file: callers append "_json.txt" and "_binary.txt" to reach the two
// halves of the level. It starts at TAMBLE_SOURCE_DIR, so an update run rewrites the stored pair
// in the source tree itself.
const std::filesystem::path& FixtureBase() {
  static const std::filesystem::path base = std::filesystem::path(TAMBLE_SOURCE_DIR) / "tests/app/ui/variables";
  return base;
}

// Binary mode keeps line ends and packed bytes as they are, which the exact comparisons below
// need. A file that cannot be opened gives an empty string, so a missing fixture shows up as a
// mismatch.
std::string ReadText(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Empty input skips the decompression, so a missing or empty file yields no bytes and the
// comparison with the written level fails.
std::vector<std::uint8_t> Unpacked(const std::filesystem::path& path) {
  const std::string packed = ReadText(path);
  Utility::MemoryStream input(std::vector<std::uint8_t>(packed.begin(), packed.end()));
  Utility::MemoryStream output;
  if (input.Length() > 0) Utility::IOCompression::Decompress(input, output);
  return output.Bytes();
}

// Replaces the whole file. The folder has to exist already, since std::ofstream creates none.
void Write(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// One row describes one script variable. Make() goes through the rows twice: first for name and
// identifier, to declare the variables, then for the remaining settings, once the script can find
// each variable by name. The kind of value in start has to suit the identifier: a float for
// "numbervariable", a bool for "boolvariable".
struct Declared {
  const char* name;
  const char* identifier;
  std::vector<std::string> tags;
  float low;
  float high;
  DataType::Scripting::ScriptVariable::HostValue start;
  const char* description;
};

class VariablesLevelTest : public ShippedAssetsFixture {
protected:
  // FirstSteps with the lantern, saved as the game saves a level.
  void Make(std::string& json, std::vector<std::uint8_t>& bytes) {
    std::string error;
    auto project = Edit::Project::TryLoad(Read(Levels() / "FirstSteps_json.txt"), ReadBinary("FirstSteps"), Flag::Edit,
                                          true, error);
    ASSERT_NE(project, nullptr) << error;
    auto* goal = project->FindResourceByName<Edit::Blueprint>("Goal");
    ASSERT_NE(goal, nullptr);
    auto* goalSheet = goal->GetResource<Edit::Tamble>();
    ASSERT_NE(goalSheet, nullptr);
    // The lantern gets a copy, so renaming it and handing it to the new blueprint leaves Goal with
    // its own sheet.
    auto* sheet = dynamic_cast<Edit::Tamble*>(goalSheet->Copy());
    ASSERT_NE(sheet, nullptr);
    sheet->SetName("Lantern_Tamble");

    auto& behavior = project->Create<Edit::Behavior>();
    behavior.SetName("Lantern_Behavior");
    BinaryCollectionArray none;
    // The behaviour starts with a single empty layer whose key is "-1"; the script is added to
    // that same number further down.
    behavior.Deserialize(Json::parse(R"({"layers": [{"key": "-1", "layerData": {}}]})"), none, Flag::Edit);
    auto& script = project->Create<Edit::ScriptData>();
    script.SetName("Lantern");
    const std::vector<Declared> declared = {
        {"colour", "numbervariable", {"ChannelABC"}, 0, 9, 2.0f, "The colour channel the lantern lights."},
        {"speed", "numbervariable", {}, 0, 10, 3.0f, "How fast the lantern sways."},
        {"lit", "boolvariable", {}, 0, 1, true, "Whether the lantern starts lit."},
    };
    Edit::ScriptMetaData::Variables exposed;
    for (const Declared& d : declared)
      exposed.push_back({d.name, std::make_shared<Edit::VariableMetaData>(d.identifier)});
    // The metadata must hold the exposed variables before the loop below runs, because that loop
    // looks each one up by name and stops the test when one is not found.
    script.SetCode(Edit::ScriptMetaData("Lantern", false, false, exposed));
    script.GetCode()->code =
        "-- A lantern that glows in its colour channel while it is lit and sways at its speed.\n"
        "function Update()\n"
        "  if lit then\n"
        "    Debug.Log(\"lantern \" .. colour .. \" \" .. speed)\n"
        "  end\n"
        "end\n";
    for (const Declared& d : declared) {
      auto* data = script.GetVariable(d.name);
      ASSERT_NE(data, nullptr) << d.name;
      if (!d.tags.empty()) data->AddTag(d.tags);
      // Level 1 is what the loading test expects back as the behaviour's highest expose level.
      data->ExposeLevel(1);
      data->SetBounds(d.low, d.high);
      data->SetDescription(d.description);
      data->GetVariable().SetValue(d.start);
    }
    behavior.AddScriptData(script, -1);

    auto& lantern = Edit::Blueprint::CreateBlueprint(*project, true, {});
    lantern.SetName("Lantern");
    lantern.SetTag(TAG::ContentObject | TAG::Transformable | TAG::Instantiable | TAG::Editable | TAG::Destructable);
    lantern.SetSelectionType(Play::TagItem::SelectionType::Trap);
    ASSERT_TRUE(lantern.SetResource(sheet));
    // The behaviour is set under Play::Behavior, although the object is an Edit::Behavior. The
    // loading test asks for it by that same base type and then casts down.
    ASSERT_TRUE(lantern.SetResource(&behavior, typeid(Play::Behavior)));

    Edit::Scene* scene = GraphicalInterface::Editor::ProjectHandler::GetMainScene(project.get());
    ASSERT_NE(scene, nullptr);
    // The unique_ptr hands the new instance over to Place, and the test keeps a plain pointer,
    // used only until the project is destroyed.
    Play::Instance* placed = Play::Instance::Place(*scene, std::make_unique<Edit::Instance>(*scene, lantern));
    ASSERT_NE(placed, nullptr);
    ASSERT_NE(placed->GetGameObject(), nullptr);
    placed->GetGameObject()->SetPosition(4.0f, 2.0f, 0.0f);
    placed->GetGameObject()->SetScale(3.0f, 3.0f, 1.0f);
    // Saving comes last, once the lantern is placed, moved and scaled, and before Destroy ends the
    // project.
    project->Save(json, bytes, Flag::Edit);
    project->Destroy();
  }
};

TEST_F(VariablesLevelTest, TheStoredFixtureIsWhatTheGameWrites) {
  std::string json;
  std::vector<std::uint8_t> bytes;
  Make(json, bytes);
  // A failed ASSERT inside Make() leaves only Make(). Without this check an update run would go on
  // and overwrite the stored pair with empty data.
  if (HasFatalFailure()) return;
  const std::filesystem::path base = FixtureBase();
  // Setting the variable to any value, even an empty one, turns the update on. The comparisons
  // below still run afterwards, so the new files are read back, unpacked and checked at once.
  if (std::getenv("TAMBLE_UPDATE_LEVELS") != nullptr) {
    Write(base.string() + "_json.txt", {json.begin(), json.end()});
    Utility::MemoryStream raw(bytes);
    Utility::MemoryStream packed;
    Utility::IOCompression::Compress(raw, packed);
    Write(base.string() + "_binary.txt", packed.Bytes());
  }
  EXPECT_EQ(ReadText(base.string() + "_json.txt"), json);
  // The binary half is compared unpacked, so the test depends on the level's bytes and not on how
  // the compressor happened to pack them.
  EXPECT_EQ(Unpacked(base.string() + "_binary.txt"), bytes);
}

// The runs read the lantern's three values back: they must load as
// declared, exposed and on the one placed lantern.
TEST_F(VariablesLevelTest, TheLanternLoadsWithItsThreeExposedValues) {
  const std::filesystem::path base = FixtureBase();
  std::string error;
  auto project = Edit::Project::TryLoad(ReadText(base.string() + "_json.txt"), Unpacked(base.string() + "_binary.txt"),
                                        Flag::Edit, true, error);
  ASSERT_NE(project, nullptr) << error;
  auto* lantern = project->FindResourceByName<Edit::Blueprint>("Lantern");
  ASSERT_NE(lantern, nullptr);
  EXPECT_NE(lantern->GetResource<Edit::Tamble>(), nullptr);
  const auto* behavior = dynamic_cast<const Edit::Behavior*>(lantern->GetResource<Play::Behavior>());
  ASSERT_NE(behavior, nullptr);
  EXPECT_EQ(behavior->GetHighestExposeLevel(), 1);
  std::vector<Play::Instance*> placed;
  for (const auto& instance :
       GraphicalInterface::Editor::ProjectHandler::GetMainScene(project.get())->GetInstanceList()) {
    // Instances are matched by the blueprint's address, so the other objects of FirstSteps drop
    // out and exactly one must remain.
    if (instance->GetBlueprint() == lantern) placed.push_back(&*instance);
  }
  ASSERT_EQ(placed.size(), 1u);
  std::map<std::string, DataType::Scripting::ScriptVariable::HostValue> values;
  // Keying by name makes the comparison independent of the order in which the instance lists its
  // variables.
  for (const auto* value : placed.front()->GetVariableList()->GetList()) values[value->GetName()] = value->GetValue();
  const std::map<std::string, DataType::Scripting::ScriptVariable::HostValue> expected = {
      {"colour", 2.0f}, {"speed", 3.0f}, {"lit", true}};
  EXPECT_EQ(values, expected);
  project->Destroy();
}

}  // namespace
}  // namespace AppTest
