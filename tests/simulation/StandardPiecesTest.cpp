// The standard library's pieces do what their cards promise: small levels
// built here from the shipped standard project (a grass floor, the standard
// player and one piece) played through the level runner.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine_objects/Native/GameObject.h"
#include "engine_objects/Native/Texture2D.h"
#include "foundation/BinaryCollectionArray.h"
#include "level/Behavior.h"
#include "level/Blueprint.h"
#include "level/Instance.h"
#include "level/Scene.h"
#include "level/Systems/ControllerSystem.h"
#include "level/Tamble.h"
#include "level/support/TestProject.h"
#include "simulation/Runner/LevelRunner.h"
#include "support/ShippedAssetsFixture.h"

namespace StandardPiecesTest {
namespace {

using namespace TambleEngine;
using Play::Simulation::InputScript;
using Play::Simulation::LevelRunner;
using TAG = Play::TagItem::TAG;

// One piece to place, by blueprint name and the position of its centre in the level.
struct Placement {
  std::string blueprint;
  float x;
  float y;
};

struct Position {
  float x = 0;
  float y = 0;
};

// What a level shows after its play: the report, where the player and the
// piece (the last placement) ended up, and where they started.
struct Outcome {
  LevelRunner::Report report;
  Position player;
  Position piece;
  Position pieceStart;
  Position playerStart;
};

// Each PlayLevel call builds its own project, so nothing carries over from one case to the next.
class StandardPiecesTest : public ShippedAssetsFixture {
protected:
  static std::filesystem::path StandardAssets() {
    return Platform::Engine::Application::StreamingAssetsPath() / "standardassets";
  }
  // Reads the packed file whole and decompresses it in memory, giving the bytes that TestProject
  // takes beside the JSON text.
  static std::vector<std::uint8_t> Unpacked(const std::filesystem::path& path) {
    const std::string packed = Read(path);
    TambleEngine::Utility::MemoryStream input(std::vector<std::uint8_t>(packed.begin(), packed.end()));
    TambleEngine::Utility::MemoryStream output;
    TambleEngine::Utility::IOCompression::Decompress(input, output);
    return output.Bytes();
  }

  // The position without z. A null instance, or one with no game object, reads as (0, 0), so a
  // check near the origin cannot tell it from a real place.
  static Position Where(const Play::Instance* instance) {
    Position at;
    float z = 0;
    if (instance != nullptr && instance->GetGameObject() != nullptr) {
      instance->GetGameObject()->GetPosition(at.x, at.y, z);
    }
    return at;
  }

  // A grass floor from x -12 to 12 with its top at y 0, the player standing
  // on it at x -3, then the pieces; played for the given time.
  Outcome PlayLevel(const std::vector<Placement>& pieces, float seconds) {
    LevelTest::TestProject project(Read(StandardAssets() / "standard_json.txt"),
                                   Unpacked(StandardAssets() / "standard_binary.txt"));
    project.InitializeResources();
    Play::Scene& scene = project.Create<Play::Scene>();
    // Three floor tiles spaced 8 apart cover x -12 to 12. The player's entry must agree with
    // playerStart below.
    std::vector<Placement> level = {{"Standard_Grass_Flat", -8, -2},
                                    {"Standard_Grass_Flat", 0, -2},
                                    {"Standard_Grass_Flat", 8, -2},
                                    {"Standard_PlatformPlayer", -3, 0.8f}};
    // The pieces go last, so that the final instance in the scene is the piece the case is about.
    level.insert(level.end(), pieces.begin(), pieces.end());
    Json instances = Json::array();
    for (const Placement& placement : level) {
      auto* blueprint = project.FindResourceByName<Play::Blueprint>(placement.blueprint);
      EXPECT_NE(blueprint, nullptr) << placement.blueprint;
      // The expectation above is non-fatal, so a missing blueprint ends the build here with an
      // empty outcome instead of being dereferenced below.
      if (blueprint == nullptr) return {};
      float sx = 1, sy = 1, sz = 1;
      // The stored instance states its own scale, so the blueprint's is copied over to give the
      // piece its intended size.
      blueprint->GetGameObject()->GetScale(sx, sy, sz);
      instances.push_back({{"tag", static_cast<std::int32_t>(blueprint->GetTag())},
                           {"blueprint", {{"index", project.GetIndexOfResource(*blueprint)}}},
                           {"gameObject",
                            {{"guid", scene.GenerateGameObjectID()},
                             {"position", {{"x", placement.x}, {"y", placement.y}, {"z", 0}}},
                             {"scale", {{"x", sx}, {"y", sy}, {"z", sz}}}}}});
    }
    // Read as a stored scene is, so that it counts its collectables.
    BinaryCollectionArray collection;
    scene.Deserialize({{"instances", instances}}, collection, SerializeAttribute::Flag::Edit);
    scene.Initialize();
    scene.SetActive(true);
    // Taken before the run, so that an instance added during play cannot be mistaken for the
    // piece. Null when the scene is empty.
    Play::Instance* last = scene.GetInstanceList().empty() ? nullptr : scene.GetInstanceList().back().get();
    Outcome outcome;
    // Taken from the placement and not from the object, so movement is measured from where the
    // case asked for the piece.
    outcome.pieceStart = pieces.empty() ? Position{} : Position{pieces.back().x, pieces.back().y};
    outcome.playerStart = {-3, 0.8f};
    // The input script is default-built in every case, so cases differ just in their pieces and
    // duration.
    outcome.report = LevelRunner::Play(project, seconds, InputScript());
    outcome.player = Where(project.GetControllerSystem()->GetPlayerInstance());
    outcome.piece = pieces.empty() ? Position{} : Where(last);
    // The outcome holds plain copies by now; instances must not be read after this.
    project.Destroy();
    return outcome;
  }
};

TEST_F(StandardPiecesTest, EachPieceActsOnThePlayerAsItsCardSays) {
  // The checks see just the outcome, as the level is already destroyed when they run.
  struct Case {
    const char* what;
    std::vector<Placement> pieces;
    float seconds;
    std::function<void(const Outcome&)> check;
  };
  const std::vector<Case> cases = {
      {"alone, the player just stands",
       {},
       2.0f,
       [](const Outcome& o) {
         EXPECT_EQ(o.report.outcome, "running");
         // Catches a player that drifts or is pushed without any input.
         EXPECT_NEAR(o.player.x, -3, 0.2f);
       }},
      {"the walker walks into the player and defeats it",
       {{"Standard_Creature_Walker", 2, 0.7f}},
       6.0f,
       [](const Outcome& o) {
         EXPECT_EQ(o.report.outcome, "defeat");
         EXPECT_EQ(o.report.deaths, 1);
         // It started at x 2, so passing 0 shows that it moved more than 2 to the left, and that
         // the defeat did not come from elsewhere.
         EXPECT_LT(o.piece.x, 0.0f) << "it walked towards the player";
       }},
      {"the walker turns back at the floor's edge instead of falling off",
       {{"Standard_Creature_Walker", -10, 0.7f}},
       3.0f,
       [](const Outcome& o) {
         // The run is kept to 3 s so that the walker, back from the edge at x -12, does not yet
         // reach the player at x -3.
         EXPECT_EQ(o.report.outcome, "running");
         // It was placed at y 0.7; a walker that had dropped off the floor would be lower than
         // this.
         EXPECT_GT(o.piece.y, 0.5f);
         // From x -10 it has to end beyond -9, which a walker that kept going left or stopped at
         // the edge does not.
         EXPECT_GT(o.piece.x, o.pieceStart.x + 1.0f) << "it came back past where it started";
       }},
      {"the hopper hops onto the player and defeats it",
       {{"Standard_Creature_Hopper", 0, 0.8f}},
       8.0f,
       [](const Outcome& o) { EXPECT_EQ(o.report.outcome, "defeat"); }},
      {"spikes under the player defeat it",
       {{"Standard_Trap_Spikes", -3, 0.4f}},
       2.0f,
       [](const Outcome& o) { EXPECT_EQ(o.report.outcome, "defeat"); }},
      {"a coin the player touches is collected",
       {{"Standard_Coin", -3, 0.9f}},
       1.0f,
       [](const Outcome& o) {
         EXPECT_EQ(o.report.outcome, "running");
         // The first number is what the player took, the second what the scene counted when it was
         // read; both are needed to show that the coin was counted and collected.
         EXPECT_EQ(o.report.collectables, 1);
         EXPECT_EQ(o.report.maxCollectables, 1);
       }},
      {"a spring under the player throws it up",
       {{"Standard_Trap_Spring", -3, 0.45f}},
       0.5f,
       [](const Outcome& o) { EXPECT_GT(o.player.y, o.playerStart.y + 2.0f); }},
      {"the moving platform travels to the right of where it was placed",
       {{"Standard_Trap_MovingPlatform", 4, 4}},
       1.5f,
       [](const Outcome& o) {
         EXPECT_EQ(o.report.outcome, "running");
         // Placed at x 4, it has to pass 5.5 within 1.5 s. It hangs at y 4, well away from the
         // player, so nothing blocks it.
         EXPECT_GT(o.piece.x, o.pieceStart.x + 1.5f);
         EXPECT_NEAR(o.piece.y, o.pieceStart.y, 0.05f) << "kinematic: it does not fall";
       }},
      {"a checkpoint keeps the player's place and ends nothing",
       {{"Standard_Checkpoint", -3, 1}},
       1.0f,
       [](const Outcome& o) {
         EXPECT_EQ(o.report.outcome, "running");
         // The checkpoint must not be counted among the things to collect.
         EXPECT_EQ(o.report.maxCollectables, 0);
       }},
      {"a decoration neither collides nor counts",
       {{"Standard_Decoration_Tree", -3, 1}},
       1.0f,
       [](const Outcome& o) {
         EXPECT_EQ(o.report.outcome, "running");
         // The floor's top is at y 0 and the tree is placed at y 1, so a tree subject to gravity
         // could sink from its place.
         EXPECT_NEAR(o.piece.y, 1, 0.01f);
         // The tree overlaps the player, so a solid one would push the player aside.
         EXPECT_NEAR(o.player.x, -3, 0.2f);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome outcome = PlayLevel(c.pieces, c.seconds);
    // Checked before the case's own expectations, so that a level that failed to run shows its
    // error first.
    EXPECT_TRUE(outcome.report.error.empty()) << outcome.report.error;
    // A second trace, added after the play because it quotes the results; failures in the check
    // below then carry both the case's name and these numbers.
    SCOPED_TRACE(outcome.report.ToJson() + " player at " + std::to_string(outcome.player.x) + ", " +
                 std::to_string(outcome.player.y) + "; piece at " + std::to_string(outcome.piece.x) + ", " +
                 std::to_string(outcome.piece.y));
    c.check(outcome);
  }
}

// The shelf's categories have pieces to offer: every selection type a
// category lists holds named, priced pieces with pictures of their own, and
// those that act carry a script.
TEST_F(StandardPiecesTest, EveryCategoryOffersNamedPricedPiecesWithTheirOwnPictures) {
  using Selection = Play::TagItem::SelectionType;
  LevelTest::TestProject project(Read(StandardAssets() / "standard_json.txt"),
                                 Unpacked(StandardAssets() / "standard_binary.txt"));
  project.InitializeResources();
  struct Category {
    const char* name;
    std::vector<Selection> types;
    // True demands a script on each piece; false leaves scripts unchecked and does not forbid
    // them.
    bool scripted;
  };
  const std::vector<Category> categories = {
      {"Ground", {Selection::Environment, Selection::Platform}, false},
      {"Creatures", {Selection::Creature}, true},
      {"Traps", {Selection::Trap}, true},
      {"Collectibles", {Selection::Collectibles}, true},
      {"Decorations", {Selection::Decoration_Nature, Selection::Decoration_Symbols}, false},
  };
  // Declared outside the loop, so a picture shared between two categories fails as well as one
  // shared within a category.
  std::set<std::string> pictures;
  for (const Category& category : categories) {
    SCOPED_TRACE(category.name);
    int pieces = 0;
    for (Play::Blueprint* blueprint : project.GetAllResources<Play::Blueprint>()) {
      const Selection type = blueprint->GetSelectionType();
      // Blueprints of other selection types are passed over here and are not held to the rules
      // below.
      if (std::find(category.types.begin(), category.types.end(), type) == category.types.end()) continue;
      ++pieces;
      SCOPED_TRACE(blueprint->GetName());
      EXPECT_TRUE(blueprint->HasDisplayName());
      // A display name containing the prefix would show the resource's internal name on the shelf.
      EXPECT_EQ(blueprint->GetDisplayName().find("Standard_"), std::string::npos);
      EXPECT_GT(blueprint->GetGameObject()->GetAssetValue(), 0.0f);
      const auto* sheet = blueprint->GetResource<Play::Tamble>();
      // Fatal where a pointer is used next, while plain expectations let the remaining checks on
      // the piece go on.
      ASSERT_NE(sheet, nullptr);
      const auto* texture = dynamic_cast<const DataType::Native::Texture2D*>(sheet->GetColorTexture());
      ASSERT_NE(texture, nullptr);
      ASSERT_TRUE(texture->ResourcePath().has_value());
      // This picture is not accepted as a piece's own, even if a single piece uses it.
      EXPECT_NE(*texture->ResourcePath(), "textures/level_block");
      EXPECT_GT(texture->GetWidth(), 1);
      // The insert reports false when the path is already in the set, which is how a repeated
      // picture is found.
      EXPECT_TRUE(pictures.insert(*texture->ResourcePath()).second) << "a picture of its own";
      const auto* behavior = blueprint->GetResource<Play::Behavior>();
      ASSERT_NE(behavior, nullptr) << "the new-object wizard samples colours into its layers";
      if (category.scripted) {
        EXPECT_FALSE(behavior->GetScriptDataList(-1).empty());
      }
    }
    // Also keeps a category from passing unchecked: with no matching blueprint, none of the
    // expectations above would have run.
    EXPECT_GE(pieces, 2);
  }
  // Looked up by name because the loop reaches behaviors just through the shelf's blueprints.
  EXPECT_NE(project.FindResourceByName<Play::Behavior>("Standard_AdvancedMap_Behavior"), nullptr);
  project.Destroy();
}

}  // namespace
}  // namespace StandardPiecesTest
