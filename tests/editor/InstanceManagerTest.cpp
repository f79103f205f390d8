// The instance manager in an open project seen through the world camera:
// tap selection and its scores, the points budget, creation listeners,
// placing instances in depth and their scale, and pulling strays inside.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "editing/Blueprint.h"
#include "editing/Scene.h"
#include "editing/SortOrderManager.h"
#include "editing/Tamble.h"
#include "editor/workspace/InstanceManager.h"
#include "engine_objects/GameObject.h"
#include "engine_objects/Texture2D.h"
#include "foundation/support/LogCapture.h"
#include "level/Instance.h"
#include "level/media/MediaFactory.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/CameraComponent.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Screen.h"
#include "support/EditorFixture.h"
#include "support/UnitQuadSheet.h"

using namespace EditorTest;

namespace {

using Editor::InstanceManager;
using Platform::Engine::SceneObject;
using TambleEngine::Play::Instance;
using TAG = TambleEngine::Play::TagItem::TAG;
using Effect = Editor::InstanceEffectManager::EffectType;
using Select = InstanceManager::InstanceSelect;
namespace DataType = TambleEngine::DataType;

// Whether an error containing the text was logged.
bool Errored(const TestSupport::LogCapture& log, const std::string& text) {
  // Only entries of type Error count, so the same words in a warning do not match. The text may
  // stand anywhere in the message, which lets a caller pass just its tail.
  for (const auto& entry : log.Entries()) {
    if (entry.type == TambleEngine::Debug::LogType::Error && entry.message.find(text) != std::string::npos) return true;
  }
  return false;
}

// Smaller z is nearer to the camera, so minus infinity as a depth asks for a place in front of
// everything instead of an exact z.
constexpr float front = -std::numeric_limits<float>::infinity();
// Tap selection needs both tags: an instance with ContentObject alone is not a candidate.
const TAG content = TAG::ContentObject | TAG::Transformable;

// Opens a stored advanced project and fixes the camera, so that world units, pixels and shares of
// the screen convert by constant factors. The instance manager is static, which is why it is reset
// on both sides of each test.
class InstanceManagerTest : public EditorFixture {
protected:
  void SetUp() override {
    EditorFixture::SetUp();
    InstanceManager::ResetForTests();
    ASSERT_TRUE(Open(StoreProject(ProjectType::ADVANCED)));
    project = EditorManager::EditingProject();
    scene = Editor::ProjectHandler::GetMainScene(project);
    ASSERT_NE(scene, nullptr);
    // 640 x 360 pixels over a view 20 units high: 18 pixels a unit.
    ASSERT_EQ(Platform::UI::Screen::Width(), 640);
    ASSERT_EQ(Platform::UI::Screen::Height(), 360);
    auto* camera = TambleEngine::GraphicalInterface::UICameraManager::WorldCamera();
    ASSERT_NE(camera, nullptr);
    TambleEngine::GraphicalInterface::UICameraManager::PlaceCamera(*camera, {0, 0, 0});
    // The orthographic size is half the height of the view: 10 gives 20 units, and 360 / 20 = 18
    // pixels a unit. The sizes, distances and tap offsets in the selection tests depend on it.
    camera->View().SetOrthographicSize(10);
  }
  void TearDown() override {
    // Runs before the base teardown, the reverse of the order in SetUp.
    InstanceManager::ResetForTests();
    EditorFixture::TearDown();
  }

  // The points and the scale are stored on the blueprint's game object, so every placement of it
  // costs the same value. The default of 0 keeps blueprints out of the budget unless a test asks
  // for points.
  TambleEngine::Edit::Blueprint& MakeBlueprint(const std::string& name, TAG tag, float value = 0, float scale = 2) {
    auto& made =
        project->Create<TambleEngine::Edit::Blueprint>(false, std::vector<TambleEngine::Play::Resource::Key>{});
    made.SetName(name);
    made.SetTag(tag);
    made.GetGameObject()->SetAssetValue(value);
    made.GetGameObject()->SetScale(scale, scale, 1);
    return made;
  }

  // The new project's grass costs points of its own: the budget tests
  // count from an empty level.
  void ClearOwnGround() {
    // The removal comes first because it changes the running total itself; setting the total
    // afterwards gives a known start whatever was subtracted.
    InstanceManager::RemoveInstancesByTag(TAG::Platform);
    InstanceManager::SetAssetValues(0);
  }

  // The point 0.5, 0.5 is the centre of the viewport, which is world x 0, y 0 with this camera.
  // Tests that need another spot move the instance afterwards.
  Instance& Place(TambleEngine::Edit::Blueprint& blueprint, float z = 20) {
    Instance* made = InstanceManager::CreateInstance(blueprint, 0.5f, 0.5f, *scene, true, z, Effect::SMALL);
    EXPECT_NE(made, nullptr);
    return *made;
  }

  // Makes a white texture of four bytes a pixel. The loop starts at byte 3 and steps by 4, so it
  // changes the alpha and leaves the colour at 255.
  static std::unique_ptr<DataType::SuperDataType> Texture(int width, int height, std::uint8_t alpha) {
    auto made = TambleEngine::Play::MediaFactory::Make(TambleEngine::Play::MediaFactory::Kind::Texture2D);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * height * 4), 255);
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = alpha;
    dynamic_cast<DataType::Texture2D&>(*made).LoadRawTextureData(
        pixels, width, height, DataType::Texture2D::Format::RGBA32, "Sheet", false, false, true);
    return made;
  }

  // A drawn sheet of one alpha: a colour texture of `size` and a display
  // texture of `displaySize` pixels square.
  void GiveSheet(TambleEngine::Edit::Blueprint& blueprint, std::uint8_t alpha, int size = 8, int displaySize = 8) {
    // The sheet comes with its own colour texture, so the pixels are loaded into that one by way
    // of a temporary. The display texture is handed over whole, and the sheet takes ownership of
    // it.
    auto& sheet = project->Create<TambleEngine::Edit::Tamble>();
    auto colour = Texture(size, size, alpha);
    auto* colourTexture = dynamic_cast<DataType::Texture2D*>(sheet.GetColorTexture());
    ASSERT_NE(colourTexture, nullptr);
    colourTexture->LoadRawTextureData(*dynamic_cast<DataType::Texture2D&>(*colour).GetRawTextureData(), size, size,
                                      DataType::Texture2D::Format::RGBA32, "Colour", false, false, true);
    // The temporary is destroyed only after its raw data has been loaded into the sheet's texture.
    colour->Destroy();
    sheet.SetDisplayTexture(Texture(displaySize, displaySize, alpha));
    blueprint.SetResource(&sheet, typeid(TambleEngine::Play::Tamble));
  }

  // The fixture keeps a share of each mesh, so it lives at least as long as the test that shows
  // it.
  void Show(Instance& instance) { meshes.push_back(ShowAsUnitQuad(instance)); }

  // A shown instance of a blueprint with a sheet, centred at (x, y).
  Instance& Drawn(const std::string& name, float x, float y, float z, float scale, std::uint8_t alpha,
                  TAG tag = content) {
    // The sheet is given to the blueprint before the instance is made from it. Place puts the
    // instance at the viewport centre, so it is moved to (x, y) afterwards, with the same z passed
    // again to keep its depth.
    auto& blueprint = MakeBlueprint(name, tag, 0, scale);
    GiveSheet(blueprint, alpha);
    Instance& made = Place(blueprint, z);
    made.GetGameObject()->SetPosition(x, y, z);
    Show(made);
    return made;
  }

  // Taps are given in world units. Score returns all candidates that the tap reaches, nearest
  // first, and Pick returns the winner or null when there is none.
  std::vector<Select> Score(float x, float y) { return InstanceManager::ScoreSelection({x, y, 0}, *scene, {content}); }
  Instance* Pick(float x, float y) { return InstanceManager::GetBestSelection({x, y, 0}, *scene, {content}); }

  // This is the total as shown, so an empty level reads 1 and not 0.
  static float Total() { return InstanceManager::AssetValues().CurrValue(); }

  TambleEngine::Edit::Project* project = nullptr;
  TambleEngine::Edit::Scene* scene = nullptr;
  std::vector<std::shared_ptr<Platform::Render::Mesh>> meshes;
};

// --- Selection ---

TEST_F(InstanceManagerTest, TheNearerOpaqueCandidateOutscoresTheLargerOneBehindIt) {
  // A: 6 units high (0.3 of the screen), its centre 1 unit (18 px, 0.05)
  // below the tap. B: 12 units (0.6), behind A, nothing drawn at the tap.
  Instance& a = Drawn("A", 0, -1, 20, 6, 255);
  Instance& b = Drawn("B", 0, 0, 30, 12, 0);
  const std::vector<Select> scored = Score(0, 0);
  ASSERT_EQ(scored.size(), 2u);
  EXPECT_EQ(scored[0].instance, &a) << "nearest first";
  EXPECT_NEAR(scored[0].screenSize, 0.3f, 1e-4f);
  EXPECT_NEAR(scored[0].distanceFromCenter, 0.05f, 1e-4f);
  EXPECT_TRUE(scored[0].isOpaquePixel);
  EXPECT_FLOAT_EQ(scored[0].zOrderValue, 1.0f);
  // The last two terms are 0.1 x the depth order value of 1 and 1.6 x (1 - 0.3), so a smaller
  // object scores higher. The first two come from the distance and the opaque pixel. The sum is
  // 5.87.
  EXPECT_NEAR(scored[0].finalValue, 2.25f + 2.4f + 0.1f + 1.12f, 1e-3f);
  EXPECT_EQ(scored[1].instance, &b);
  EXPECT_NEAR(scored[1].screenSize, 0.6f, 1e-4f);
  EXPECT_FALSE(scored[1].isOpaquePixel);
  EXPECT_FLOAT_EQ(scored[1].zOrderValue, 0.5f);
  // Only 0.1 x 0.5 and 1.6 x (1 - 0.6) are left for the one behind, 0.69 in all, although its
  // centre lies exactly under the tap.
  EXPECT_NEAR(scored[1].finalValue, 0.05f + 0.64f, 1e-3f);
  EXPECT_EQ(Pick(0, 0), &a);
}

TEST_F(InstanceManagerTest, WhenBothAreOpaqueOnlyTheNearerGetsTheOpacityBonus) {
  // The farther one is created first, so the order of the result has to come from the depth and
  // not from the creation.
  Drawn("Far", 0, 0, 30, 4, 255);
  Instance& nearer = Drawn("Near", 0, 0, 20, 4, 255);
  const std::vector<Select> scored = Score(0, 0);
  ASSERT_EQ(scored.size(), 2u);
  EXPECT_EQ(scored[0].instance, &nearer);
  EXPECT_TRUE(scored[0].isOpaquePixel);
  // Its pixel under the tap has alpha 255 too. The flag is therefore not a plain reading of the
  // pixel: once a nearer candidate is opaque, those behind it stay false.
  EXPECT_FALSE(scored[1].isOpaquePixel);
  EXPECT_EQ(Pick(0, 0), &nearer);
}

TEST_F(InstanceManagerTest, ScreenShareDecidesWhatATapCanReach) {
  // 17 units is 0.85 of the screen height: never picked, even dead centre.
  Drawn("Huge", 0, 0, 20, 17, 255);
  EXPECT_EQ(Pick(0, 0), nullptr);
  // An object that fills too much of the screen is dropped from the candidates altogether, not
  // just given a low score.
  EXPECT_TRUE(Score(0, 0).empty());

  // A tiny object still has a target of 64 px (10 % of 640) each way.
  // Away from the new level's own player, goal and ground.
  Instance& tiny = Drawn("Tiny", 12, 6, 20, 0.1f, 255);
  struct Case {
    float pixelsRight;
    bool picked;
  };
  // The 64 px target reaches 32 px to either side of the centre, so 30 and -31 hit and 33 misses.
  // The object itself is only 0.1 x 18 = 1.8 px wide. The huge one is still in the scene, but it
  // ends at x 8.5, short of these taps.
  for (const Case c : {Case{0, true}, Case{30, true}, Case{-31, true}, Case{33, false}}) {
    SCOPED_TRACE(c.pixelsRight);
    EXPECT_EQ(Pick(12 + c.pixelsRight / 18.0f, 6), c.picked ? &tiny : nullptr);
  }
}

TEST_F(InstanceManagerTest, ATapOutsideARotatedSheetReadsNoPixel) {
  // Turned by 45 degrees, the box around a 4-unit sheet reaches 2.83 units
  // from its centre; its corner lies well outside the sheet.
  Instance& turned = Drawn("Turned", 0, 0, 20, 4, 255);
  turned.GetGameObject()->SetRotation(0, 0, 45);
  // Seen along the sheet's own turned axes, the tap is 2.7 x 1.414 = 3.82 units from the centre in
  // one direction, past the half side of 2. The upright box reaches 2.83 and so still contains it.
  const std::vector<Select> corner = Score(2.7f, 2.7f);
  ASSERT_EQ(corner.size(), 1u) << "the tap is inside its tap target";
  EXPECT_FALSE(corner[0].isOpaquePixel);
  // A tap at the centre of the same turned sheet does find an opaque pixel, so the result at the
  // corner comes from the position and not from the rotation.
  const std::vector<Select> centre = Score(0, 0);
  ASSERT_EQ(centre.size(), 1u);
  EXPECT_TRUE(centre[0].isOpaquePixel);
}

TEST_F(InstanceManagerTest, ADisplayTextureSmallerThanTheColourTextureIsReadOnlyInside) {
  auto& blueprint = MakeBlueprint("Shrunk", content, 0, 4);
  // The colour texture has 8 pixels over 4 units, 2 a unit, while the display texture has only 4 x
  // 4 pixels.
  GiveSheet(blueprint, 255, 8, 4);
  Instance& shrunk = Place(blueprint, 20);
  shrunk.GetGameObject()->SetPosition(0, 0, 20);
  Show(shrunk);
  // The lower left quarter of the sheet lies inside the display texture.
  ASSERT_EQ(Score(-1, -1).size(), 1u);
  // The tap is 1 unit from the lower left corner each way, which is pixel (2, 2) and inside 4 x 4.
  EXPECT_TRUE(Score(-1, -1)[0].isOpaquePixel);
  ASSERT_EQ(Score(1.5f, 1.5f).size(), 1u);
  // Here the tap is 3.5 units from the corner, pixel (7, 7). It lies on the sheet but beyond the
  // display texture, so the instance remains a candidate without an opaque pixel.
  EXPECT_FALSE(Score(1.5f, 1.5f)[0].isOpaquePixel);
}

TEST_F(InstanceManagerTest, OnlyTransformableInstancesWithASheetAreCandidates) {
  Drawn("Fixed", 0, 0, 20, 4, 255, TAG::ContentObject);
  // The filter asks for ContentObject alone, which this instance has, so it is the absent
  // Transformable tag that keeps it out.
  EXPECT_EQ(InstanceManager::GetBestSelection({0, 0, 0}, *scene, {TAG::ContentObject}), nullptr);
  // This one has both tags but no sheet, the opposite case to the one above.
  Instance& bare = Place(MakeBlueprint("Bare", content, 0, 4));
  (void)bare;
  EXPECT_TRUE(Score(0, 0).empty()) << "no sheet object, nothing to tap";
}

TEST_F(InstanceManagerTest, ThePlayerAndBlockedTagsShiftTheScore) {
  // It has the same tags as the other drawn instances, so the name is what marks it as important.
  // With alpha 0 the opaque pixel adds nothing to the score.
  Instance& player = Drawn("Player", 0, 0, 20, 4, 0);
  Editor::InstanceHandler::AddTranslationBlock(TAG::ContentObject, "", nullptr);
  const std::vector<Select> scored = Score(0, 0);
  ASSERT_EQ(scored.size(), 1u);
  EXPECT_EQ(scored[0].instance, &player);
  EXPECT_TRUE(scored[0].isImportantInstance);
  // A blocked tag costs 0.6 points but does not remove the instance from the candidates.
  EXPECT_TRUE(scored[0].isBlockTag);
  // 0.2 of the screen at the centre: 3 + 2.5 - 0.6 + 0.1 + 1.6 x 0.8.
  EXPECT_NEAR(scored[0].finalValue, 3 + 2.5f - 0.6f + 0.1f + 1.28f, 1e-3f);
  // The block is held by InstanceHandler and not by the manager that TearDown resets, so it is
  // cleared here to keep it out of later scores.
  Editor::InstanceHandler::ClearBlockTags();
}

// --- Points budget ---

TEST_F(InstanceManagerTest, TheBudgetHoldsStrictlyBelowItsMaximum) {
  struct Case {
    float total;
    float shown;
    float normalised;
    bool valid;
  };
  // Totals of 0 and below are shown as 1. The normalised value is the shown one divided by 1000
  // and capped at 1, so 1500 still shows as 1500 but normalises to 1. A total of exactly 1000 is
  // already invalid.
  for (const Case c : {Case{0, 1, 0.001f, true}, Case{-5, 1, 0.001f, true}, Case{999, 999, 0.999f, true},
                       Case{1000, 1000, 1, false}, Case{1500, 1500, 1, false}}) {
    SCOPED_TRACE(c.total);
    InstanceManager::SetAssetValues(c.total);
    EXPECT_FLOAT_EQ(InstanceManager::AssetValues().CurrValue(), c.shown);
    EXPECT_FLOAT_EQ(InstanceManager::AssetValues().CurrNormalizedValue(), c.normalised);
    EXPECT_FLOAT_EQ(InstanceManager::AssetValues().MaxValue(), 1000);
    EXPECT_EQ(InstanceManager::AssetValues().IsValid(), c.valid);
  }
}

TEST_F(InstanceManagerTest, ANewAdvancedProjectCountsItsGrassPieces) {
  InstanceManager::ValidateProjectAssetValues();
  float grass = 0;
  // The sum is built independently of the manager, from the points on the blueprint of each
  // platform piece. The comparison at the end also requires that the new project's other pieces
  // cost nothing.
  for (const auto& instance : scene->GetInstanceList()) {
    if (TambleEngine::Play::TagItem::Contains(instance->GetTag(), TAG::Platform)) {
      grass += instance->GetBlueprint()->GetGameObject()->GetAssetValue();
    }
  }
  // A total of 0 would be shown as 1, so only a sum above 1 proves that the pieces were counted.
  EXPECT_GT(grass, 1);
  EXPECT_FLOAT_EQ(Total(), grass);
}

TEST_F(InstanceManagerTest, TheRunningTotalIsTheTrueSumAfterAnEmptyLevelShowedOne) {
  ClearOwnGround();
  int changes = 0;
  // Registered after the ground is cleared, so the changes made by the clearing are not in the
  // count.
  InstanceManager::OnAssetValuesChanged([&] { ++changes; });
  InstanceManager::ValidateProjectAssetValues();
  EXPECT_FLOAT_EQ(Total(), 1) << "an empty level shows 1";
  EXPECT_EQ(changes, 1);

  auto& ten = MakeBlueprint("Ten", TAG::ContentObject, 10);
  Instance& first = Place(ten);
  // The total goes from the shown 1 to 10, not 11: the floor is for display and is never added to.
  EXPECT_FLOAT_EQ(Total(), 10);
  EXPECT_EQ(changes, 2);
  Place(ten);
  Place(ten);
  EXPECT_FLOAT_EQ(Total(), 30);
  InstanceManager::DestroyInstance(&first);
  EXPECT_FLOAT_EQ(Total(), 20) << "removing subtracts";
  // One change for the recount, three for the placings and one for the removal.
  EXPECT_EQ(changes, 5);

  // Spoils the running total on purpose, so that the 20 below can only come from counting the
  // scene again. Setting and recounting are one change each, which takes the count from 5 to 7.
  InstanceManager::SetAssetValues(0);
  InstanceManager::ValidateProjectAssetValues();
  EXPECT_FLOAT_EQ(Total(), 20) << "a blueprint placed twice counts twice";
  EXPECT_EQ(changes, 7);
}

TEST_F(InstanceManagerTest, ALevelOfNineHundredNinetyNineIsNotRefusedAfterTheFloor) {
  ClearOwnGround();
  // Brings the total to the floor of 1 before anything is placed. Were that 1 carried along, 1 +
  // 999 would reach 1000 and the level would be refused.
  InstanceManager::ValidateProjectAssetValues();
  Place(MakeBlueprint("Big", TAG::ContentObject, 999));
  EXPECT_FLOAT_EQ(Total(), 999);
  EXPECT_TRUE(InstanceManager::AssetValues().IsValid());
}

TEST_F(InstanceManagerTest, RecountingCountsEveryPlacementOfABlueprint) {
  ClearOwnGround();
  // The fraction shows that totals are not rounded: 3 x 3.5 = 10.5.
  auto& three = MakeBlueprint("Three", TAG::ContentObject, 3.5f);
  for (int i = 0; i < 3; ++i) Place(three);
  InstanceManager::SetAssetValues(0);
  InstanceManager::ValidateProjectAssetValues();
  EXPECT_FLOAT_EQ(Total(), 10.5f);
}

TEST_F(InstanceManagerTest, RemovingByTagTakesEveryCarrierAndItsPoints) {
  ClearOwnGround();
  InstanceManager::ValidateProjectAssetValues();
  const std::size_t before = scene->GetInstanceList().size();  // the new project's own pieces
  auto& coin = MakeBlueprint("Coin", TAG::ContentObject | TAG::Collectable, 5);
  Place(coin);
  Place(coin);
  // Placed after both coins, so it must move up to the end of the list when they go. The total is
  // 5 + 5 + 7 = 17 before the removal and 7 after it.
  Instance& rock = Place(MakeBlueprint("Rock", TAG::ContentObject, 7));
  EXPECT_FLOAT_EQ(Total(), 17);
  InstanceManager::RemoveInstancesByTag(TAG::Collectable);
  EXPECT_FLOAT_EQ(Total(), 7);
  EXPECT_TRUE(scene->GetInstanceList(TAG::Collectable).empty());
  EXPECT_EQ(scene->GetInstanceList().size(), before + 1);
  // Compares the address and not just the count, so a removal that took the rock and left a coin
  // would fail here.
  EXPECT_EQ(scene->GetInstanceList().back().get(), &rock);
}

// --- Creation listeners ---

TEST_F(InstanceManagerTest, ListenersRunNewestFirstAndOneShotsWaitForTheirMatch) {
  std::vector<std::string> calls;
  // The flag after the callback decides how long a listener lasts: true keeps it, false drops it
  // after its first match. The last two arguments restrict it by name and by tag.
  auto older = InstanceManager::RegisterOnCreateInstanceCallback([&] { calls.push_back("older"); }, true, "", TAG::ALL);
  // This overload is handed the new instance. Only the first four letters of its name are
  // recorded, so the later "Goal2" also appears as "newer:Goal".
  auto newer = InstanceManager::RegisterOnCreateInstanceCallback(
      [&](Instance& made) { calls.push_back("newer:" + made.GetGameObject()->GetName().substr(0, 4)); }, true, "",
      TAG::ALL);
  auto goal =
      InstanceManager::RegisterOnCreateInstanceCallback([&] { calls.push_back("goal"); }, false, "Goal", TAG::ALL);
  auto collectable =
      InstanceManager::RegisterOnCreateInstanceCallback([&] { calls.push_back("coin"); }, false, "", TAG::Collectable);
  auto& rock = MakeBlueprint("Rock", TAG::ContentObject);
  Place(rock);
  // The two one-shots were registered last and are asked first, but the rock fits neither the name
  // of one nor the tag of the other, so they are passed over and stay in the list.
  EXPECT_EQ(calls, (std::vector<std::string>{"newer:Rock", "older"}));
  EXPECT_EQ(InstanceManager::OnCreateCallbackList().size(), 4u) << "the one-shots wait for their match";

  calls.clear();
  Place(MakeBlueprint("Goal", TAG::ContentObject));
  // The goal listener is newer than the two permanent ones and therefore runs before them.
  EXPECT_EQ(calls, (std::vector<std::string>{"goal", "newer:Goal", "older"}));
  // Only the goal listener is used up; the one for collectables is still waiting.
  EXPECT_EQ(InstanceManager::OnCreateCallbackList().size(), 3u);

  calls.clear();
  Place(MakeBlueprint("Goal2", TAG::ContentObject));
  EXPECT_EQ(calls, (std::vector<std::string>{"newer:Goal", "older"})) << "the one-shot is gone";

  // The handle from the registration identifies the listener to remove, so a caller has to keep it
  // for as long as it may want to stop listening.
  InstanceManager::UnRegisterOnCreateInstanceCallback(newer);
  calls.clear();
  Place(rock);
  EXPECT_EQ(calls, (std::vector<std::string>{"older"}));
  (void)older;
  (void)goal;
  (void)collectable;
}

TEST_F(InstanceManagerTest, ANullRegistrationIsLoggedAndGivesNoHandle) {
  TestSupport::LogCapture log;
  // Both overloads are tried, each with an empty function. Neither may add an entry, since calling
  // an empty std::function would throw at the next creation.
  EXPECT_EQ(InstanceManager::RegisterOnCreateInstanceCallback(InstanceManager::Action{}, true, "", TAG::ALL), nullptr);
  EXPECT_EQ(InstanceManager::RegisterOnCreateInstanceCallback(InstanceManager::InstanceFunction{}, true, "", TAG::ALL),
            nullptr);
  EXPECT_TRUE(Errored(log, "TambleEngine.GraphicalInterface.Editor.InstanceManager: Tried registering null callback."));
  EXPECT_TRUE(InstanceManager::OnCreateCallbackList().empty());
  // The null that a failed registration returns may be passed back, and it leaves the list
  // unchanged.
  InstanceManager::UnRegisterOnCreateInstanceCallback(nullptr);
  EXPECT_TRUE(InstanceManager::OnCreateCallbackList().empty());
}

// --- Placing ---

struct RecordedEffect : Editor::ZOrderEffect {
  // Counts the calls without playing anything, so a test can tell whether the depth effect was
  // asked for.
  void PlayChangeZOrderInstanceEffect(Instance&, ZOrderEffectType) override { ++played; }
  int played = 0;
};

float ZOf(const Instance& instance) {
  float x = 0;
  float y = 0;
  float z = 0;
  instance.GetGameObject()->GetPosition(x, y, z);
  return z;
}

TEST_F(InstanceManagerTest, ANewInstanceGoesInFrontOfItsBandOrExactlyToItsDepth) {
  auto& rock = MakeBlueprint("Rock", TAG::ContentObject);
  Instance& a = Place(rock, 40);
  Instance& b = Place(rock, 30);
  EXPECT_FLOAT_EQ(ZOf(a), 40);
  EXPECT_FLOAT_EQ(ZOf(b), 30);
  float x = 0;
  float y = 0;
  float z = 0;
  b.GetGameObject()->GetPosition(x, y, z);
  EXPECT_NEAR(x, 0, 1e-4f) << "the viewport centre is under the camera";
  EXPECT_NEAR(y, 0, 1e-4f);

  // The editor's depth order over the bands of the default start bounds.
  Editor::SortOrderManager* order = Editor::SortOrderManager::Instance();
  ASSERT_NE(order, nullptr);
  RecordedEffect effect;
  // The order manager receives the address of a local object, so the pointer is taken back at the
  // end of the test.
  order->SetZOrderEffect(&effect);
  order->Init(project, 10, 220);
  // Runs after the first two instances are placed, so the content handler knows them before more
  // are added.
  Editor::SortOrderManager::UpdateInstanceLists(true);
  ASSERT_NE(order->GetContentHandler(), nullptr);
  ASSERT_TRUE(order->GetContentHandler()->IsSet()) << "the editor camera sits at z 0";
  // Read again here because setting up the order may have moved them; the checks below compare
  // with these values and not with 40 and 30.
  const float aZ = ZOf(a);
  const float bZ = ZOf(b);

  // A depth of 35 lies between the other two, and a finite depth is taken as it is without making
  // room for it.
  Instance& exact = Place(rock, 35);
  EXPECT_FLOAT_EQ(ZOf(exact), 35);
  EXPECT_FLOAT_EQ(ZOf(a), aZ) << "nothing else moves";
  EXPECT_FLOAT_EQ(ZOf(b), bZ);

  // The placeholder depth must not end up as the z itself: the instance becomes the closest one
  // known to the handler and lies in front of the three others.
  Instance& inFront = Place(rock, front);
  EXPECT_EQ(order->GetContentHandler()->ClosestInstance(), &inFront);
  for (const Instance* other : {&a, &b, &exact}) EXPECT_LT(ZOf(inFront), ZOf(*other));
  EXPECT_EQ(effect.played, 0) << "placed in front without the depth effect";
  // Must come before `effect` goes out of scope, or the order manager would be left with a
  // dangling pointer.
  order->SetZOrderEffect(nullptr);
}

TEST_F(InstanceManagerTest, ACollectableCountsTowardsTheScenesCollectables) {
  // Compared as a difference, so the test does not depend on what a new project already contains.
  const int before = scene->GetCurrentNumberOfCollectables();
  Place(MakeBlueprint("Coin", TAG::ContentObject | TAG::Collectable));
  Place(MakeBlueprint("Rock", TAG::ContentObject));
  EXPECT_EQ(scene->GetCurrentNumberOfCollectables(), before + 1);
}

TEST_F(InstanceManagerTest, TheStartScaleFollowsTheTags) {
  struct Case {
    TAG tag;
    float scale;
  };
  // Each blueprint has a scale of 2.5. Map objects are set to 32 regardless of it, while the other
  // tags keep it. Environment keeps it as well, but only after the lookup of its tag has failed.
  for (const Case c : {Case{TAG::Objective, 2.5f}, Case{TAG::ContentObject, 2.5f}, Case{TAG::MapObject, 32},
                       Case{TAG::Environment, 2.5f}}) {
    SCOPED_TRACE(static_cast<int>(c.tag));
    TestSupport::LogCapture log;
    Instance& made = Place(MakeBlueprint("Thing", c.tag, 0, 2.5f));
    float x = 0;
    float y = 0;
    float z = 0;
    made.GetGameObject()->GetScale(x, y, z);
    EXPECT_FLOAT_EQ(x, c.scale);
    EXPECT_FLOAT_EQ(y, c.scale);
    EXPECT_FLOAT_EQ(z, 1);
    // Comparing the two truth values checks both directions: the error has to appear for
    // Environment and must not appear for the other tags.
    EXPECT_EQ(
        Errored(log, "TambleEngine.GraphicalInterface.Editor.InstanceManagerInitScaleThresholds: Can not find tag."),
        c.tag == TAG::Environment);
  }
}

// --- Scale ---

TEST_F(InstanceManagerTest, ScalingStaysInItsRangeOrWidensIt) {
  Instance& made = Place(MakeBlueprint("Rock", TAG::ContentObject, 0, 2));
  made.GetGameObject()->SetScaleMinMax(1, 3);
  // The range of 1 to 3 applies to the size without its sign: 4 is cut to 3 and the minus, which
  // mirrors the instance, is kept. The depth scale stays 1.
  InstanceManager::SetScaleInstance(-4, made, false);
  float x = 0;
  float y = 0;
  float z = 0;
  made.GetGameObject()->GetScale(x, y, z);
  EXPECT_FLOAT_EQ(x, -3);
  EXPECT_FLOAT_EQ(y, -3);
  EXPECT_FLOAT_EQ(z, 1);

  // With the last argument true the range gives way instead of the scale. The maximum goes to 5,
  // one above the size asked for, the minimum stays 1, and -4 is applied in full.
  InstanceManager::SetScaleInstance(-4, made, true);
  EXPECT_FLOAT_EQ(made.GetGameObject()->GetScaleMin(), 1);
  EXPECT_FLOAT_EQ(made.GetGameObject()->GetScaleMax(), 5);
  made.GetGameObject()->GetScale(x, y, z);
  EXPECT_FLOAT_EQ(x, -4);
  EXPECT_FLOAT_EQ(y, -4);

  // The widened range still has its lower end, so 0.2 is raised to 1, and the sign follows the new
  // value and not the mirrored scale from before.
  InstanceManager::SetScaleInstance(0.2f, made, false);
  made.GetGameObject()->GetScale(x, y, z);
  EXPECT_FLOAT_EQ(x, 1);
}

TEST_F(InstanceManagerTest, LockedAndObjectiveInstancesKeepTheirBlueprintsSize) {
  // For both kinds the lowest and highest scale are the blueprint's own 2.5, which leaves no room
  // to scale. Either tag is enough for that.
  for (const TAG tag : {TAG::ContentObject | TAG::LockScale, TAG::Objective}) {
    Instance& made = Place(MakeBlueprint("Locked", tag, 0, 2.5f));
    const auto [low, high] = InstanceManager::GetScaleRange(made);
    EXPECT_FLOAT_EQ(low, 2.5f);
    EXPECT_FLOAT_EQ(high, 2.5f);
  }
  TestSupport::LogCapture log;
  // A scale of 20 lies above the upper limit of 14. The range is returned unchanged, not stretched
  // to take the instance in, and the mismatch is logged.
  Instance& stray = Place(MakeBlueprint("Stray", TAG::ContentObject, 0, 20));
  const auto [low, high] = InstanceManager::GetScaleRange(stray);
  EXPECT_FLOAT_EQ(low, 3);
  EXPECT_FLOAT_EQ(high, 14);
  EXPECT_TRUE(Errored(log, ": Instance was outside of minimum or maximum scale values"));
}

// --- Bounds ---

TEST_F(InstanceManagerTest, StraysMoveToTheClosestBoundPointExceptFramePieces) {
  // The second triple is the reach from the centre, not the full size: x runs from -50 to 50 and y
  // from -20 to 20. Thus (80, -30) moves to (50, -20), each axis cut by itself.
  EditorManager::SetEditorBounds({{0, 0, 0}, {50, 20, 0}});
  Instance& stray = Place(MakeBlueprint("Rock", TAG::ContentObject));
  stray.GetGameObject()->SetPosition(80, -30, 33);
  Instance& inside = Place(MakeBlueprint("Tree", TAG::ContentObject));
  inside.GetGameObject()->SetPosition(10, 5, 21);
  // It has the same tag as the others, so its name is what exempts it from being moved.
  Instance& frame = Place(MakeBlueprint("Standard_Frame_Left", TAG::ContentObject));
  frame.GetGameObject()->SetPosition(-200, 0, 22);
  InstanceManager::ClampAllInstancesToInsideBounds();
  float x = 0;
  float y = 0;
  float z = 0;
  stray.GetGameObject()->GetPosition(x, y, z);
  EXPECT_FLOAT_EQ(x, 50);
  EXPECT_FLOAT_EQ(y, -20);
  // The bounds have no extent in z, so clamping that axis too would pull the instance to 0 and
  // lose its place in the depth order.
  EXPECT_FLOAT_EQ(z, 33) << "the depth stays";
  inside.GetGameObject()->GetPosition(x, y, z);
  EXPECT_FLOAT_EQ(x, 10);
  EXPECT_FLOAT_EQ(y, 5);
  frame.GetGameObject()->GetPosition(x, y, z);
  EXPECT_FLOAT_EQ(x, -200) << "frame pieces stay where they are";
}

}  // namespace
