/*
 * Checks how a project measures its level and builds a frame around the result. Stub game objects
 * record the transform and tiling they are given and a stub texture supplies a picture size, so
 * the tests can compare exact numbers without an engine. The fixture registers the stubs first;
 * the tests then place instances from stored JSON, activate the scene and read back the bounds,
 * the frame pieces found by name, or the limits passed to the camera and the player. The order
 * matters, since without an active scene the bounds are zero.
 */
#include <gtest/gtest.h>

#include <array>

#include "engine_objects/Texture2D.h"
#include "engine_objects/Vector4.h"
#include "level/Tamble.h"
#include "support/DeclaredVariables.h"
#include "support/PlayFixture.h"

namespace LevelTest {
namespace {

using Play::Instance;
using Play::ProjectType;
using TAG = Play::TagItem::TAG;

// Keeps the transform and the texture tiling the frame gives it.
class FrameObject : public PlayObject {
public:
  using PlayObject::GetScale;
  using PlayObject::PlayObject;
  using PlayObject::SetPosition;
  using PlayObject::SetRotation;
  using PlayObject::SetScale;
  // Scale is read and written per axis here, so negative values, which mirror a corner piece, come
  // back exactly as they were set.
  void GetScale(float& sx, float& sy, float& sz) const override { sx = scale[0], sy = scale[1], sz = scale[2]; }
  void SetScale(float sx, float sy, float sz) override { scale = {sx, sy, sz}; }
  void SetRotation(float rx, float ry, float rz) override { rotation = {rx, ry, rz}; }
  // The base version still runs, as it keeps x and y; z is added here to check which layer a frame
  // piece lies on.
  void SetPosition(float px, float py, float pz) override {
    PlayObject::SetPosition(px, py, pz);
    z = pz;
  }
  void SetTextureScaleOffset(const DataType::Vector4& v) override { tiling = {v.X(), v.Y(), v.Z(), v.W()}; }

  // Hides the single-number scale of PlayObject, as rotation below hides its angle. Code that
  // reads these fields through a PlayObject reference sees the base ones, so tests need a
  // FrameObject reference.
  std::array<float, 3> scale = {1, 1, 1};
  std::array<float, 3> rotation = {0, 0, 0};
  std::array<float, 4> tiling = {0, 0, 0, 0};
  float z = 0;
};

// Stands in for a picture of which the size alone matters. The remaining methods give fixed or
// empty answers, so pixel data can't be checked with it.
class SizedTexture : public DataType::Texture2D {
public:
  SizedTexture(int initialWidth, int initialHeight) : width(initialWidth), height(initialHeight) {}
  Encode GetEncode() const override { return Encode::NONE; }
  Format GetFormat() const override { return Format::RGBA32; }
  FilterMode GetFilterMode() const override { return FilterMode::BILINEAR; }
  void LoadRawTextureData(const std::vector<std::uint8_t>&, int, int, Format, const std::string&, bool, bool, bool) override {}
  std::optional<std::vector<std::uint8_t>> GetRawTextureData() const override { return std::nullopt; }
  int GetWidth() const override { return width; }
  int GetHeight() const override { return height; }
  std::optional<std::string> GetName() const override { return std::nullopt; }
  int GetMipCount() const override { return 1; }
  void GetPixel(int, int, float& r, float& g, float& b, float& a) const override { r = g = b = a = 0; }
  bool HasAlphaChannel() const override { return true; }
  void LoadImage(const std::vector<std::uint8_t>&, const std::string&, bool, bool, bool) override {}
  void LoadDefault(const std::string&) override {}
  using TambleEngine::DataType::SuperDataType::Deserialize;
  using TambleEngine::DataType::SuperDataType::Serialize;
  Json Serialize(BinaryCollection&) override { return Json::object(); }
  void Deserialize(const Json&, BinaryCollection&) override {}
  void Destroy() override {}
  void Clear() override {}
  std::string_view FullClassName() const override { return "SizedTexture"; }

  int width;
  int height;
};

class Sheet : public Play::Tamble {
public:
  explicit Sheet(Play::Project& initialProject) : Tamble(initialProject) {}
  // Replaces the earlier texture, so one sheet can take several picture sizes in turn.
  void SetPicture(int width, int height) { colorTexture = std::make_unique<SizedTexture>(width, height); }
};

class ProjectBoundsTest : public ::testing::Test, public PlayFixture {
protected:
  // The project of PlayFixture already exists when this runs. Game objects made from here on are
  // FrameObjects, which the casts in Piece() and in the tests depend on.
  ProjectBoundsTest() {
    Play::ResourceTypes::RegisterEditType<Sheet, Play::Tamble>();
    DataType::Creator::RegisterGameObjects({
        [](std::uint32_t guid, std::span<const std::type_index>) {
          return std::unique_ptr<DataType::GameObject>(std::make_unique<FrameObject>(guid));
        },
        [](std::uint32_t guid) { return std::unique_ptr<DataType::GameObject>(std::make_unique<FrameObject>(guid)); },
    });
  }

  // An instance of a blueprint of the tag (instances take their blueprint's tag).
  Instance& Put(TAG tag, float x, float y, Json extra = Json::object(), Play::Blueprint* of = nullptr) {
    // Without a blueprint each call creates its own with the given tag. When one is passed in,
    // `tag` has no effect, so the caller must have tagged that blueprint already.
    if (of == nullptr) {
      of = &project->Create<TestBlueprint>();
      of->SetTag(tag);
    }
    Instance* instance = scene->AddToInstanceList(std::make_unique<Instance>(*scene));
    Json stored = {{"blueprint", {{"index", project->GetIndexOfResource(*of)}}},
                   {"gameObject", {{"guid", scene->GenerateGameObjectID()}, {"fakePosition", {x, y}}}}};
    // Replaces whole top-level entries: an `extra` with a "gameObject" key would have to bring its
    // own guid and position.
    stored.update(extra);
    instance->Deserialize(stored, collection, Flag::Edit);
    instance->Initialize();
    return *instance;
  }

  // Flattens the result to center x, center y, half width, half height, so one array comparison
  // covers it.
  std::array<float, 4> Bounds(ProjectType type) {
    const auto [center, extents] = project->GetProjectBounds(type);
    return {center->X(), center->Y(), extents->X(), extents->Y()};
  }

  void Frame(const std::string& name) {
    TestBlueprint& frame = project->Create<TestBlueprint>();
    frame.SetName(name);
    // The tag keeps the placed pieces out of the content; otherwise a built frame would widen the
    // bounds the next time they are measured.
    frame.SetTag(TAG::Decoration);
  }

  // The standard frame blueprints and border sheet of the kind.
  void AddFrameAssets(const std::string& kind, int width, int height) {
    // For the kind "Advanced" this gives Standard_Frame_Corner_Advanced,
    // Standard_Frame_Border_Advanced_0 and Standard_Frame_Border_Advanced_1: one corner blueprint,
    // but two for the borders.
    for (const std::string name : {"Standard_Frame_Corner_", "Standard_Frame_Border_"}) {
      if (name.find("Corner") != std::string::npos) {
        Frame(name + kind);
      } else {
        Frame(name + kind + "_0");
        Frame(name + kind + "_1");
      }
    }
    Sheet& border = project->Create<Sheet>();
    border.SetName("Standard_Frame_Border_" + kind + "_0_Tamble");
    // The picture size sets the aspect from which the length of the border pieces is worked out.
    border.SetPicture(width, height);
  }

  FrameObject& Piece(const std::string& name) {
    Instance* found = project->FindInstance(name);
    EXPECT_NE(found, nullptr) << name;
    return static_cast<FrameObject&>(*found->GetGameObject());
  }

  std::size_t FrameCount() const {
    std::size_t count = 0;
    for (const auto& instance : scene->GetInstanceList()) {
      // Compares with 0 because the prefix must stand at the start of the name.
      if (instance->GetGameObject()->GetName().find("Standard_Frame_") == 0) ++count;
    }
    return count;
  }
};

// Scale 40 gives a half size of 20 for the longer side of the picture, and the shorter one shrinks
// with the aspect: 2000 x 1000 gives 20 by 20 / 2 = 10. The center stays at the origin although
// the map object lies at (3, 4).
TEST_F(ProjectBoundsTest, ClassicSheetGivesHalfItsScaleCorrectedByThePictureAspect) {
  Sheet& sheet = project->Create<Sheet>();
  blueprint->AddResource(&sheet);
  blueprint->SetTag(TAG::MapObject);
  Instance& map = Put(TAG::MapObject, 3, 4, Json::object(), blueprint);
  static_cast<FrameObject&>(*map.GetGameObject()).SetScale(40, 40, 1);
  scene->SetActive(true);
  const std::vector<std::pair<std::array<int, 2>, std::array<float, 4>>> cases = {
      {{2000, 1000}, {0, 0, 20, 10}}, {{1000, 2000}, {0, 0, 10, 20}}, {{500, 500}, {0, 0, 20, 20}}};
  for (const auto& [size, expected] : cases) {
    // The picture changes between calls without a rebuild, so the bounds have to be worked out
    // anew on each call.
    sheet.SetPicture(size[0], size[1]);
    EXPECT_EQ(Bounds(ProjectType::CLASSIC), expected) << size[0] << " x " << size[1];
  }
}

// In x the content runs from 0 to 100, widened to -50 and 150: center 50, half width 100. In y, 0
// to 40 becomes -50 to 90: center 20, half height 70. The decoration at 900 has no effect.
TEST_F(ProjectBoundsTest, AdvancedLevelSpansItsContentWidenedBy50WithinTheAllowedArea) {
  Put(TAG::ContentObject, 0, 0);
  Put(TAG::ContentObject, 100, 40);
  Put(TAG::Decoration, 900, 900);
  scene->SetActive(true);
  EXPECT_EQ(Bounds(ProjectType::ADVANCED), (std::array<float, 4>{50, 20, 100, 70}));
  // The upper limit cuts the x range to -50 up to 60, which moves the center to 5 and leaves a
  // half width of 55. In y, 90 is below 1000 and nothing changes.
  project->SetBoundsMax(60, 1000);
  EXPECT_EQ(Bounds(ProjectType::ADVANCED), (std::array<float, 4>{5, 20, 55, 70}));
}

TEST_F(ProjectBoundsTest, NoSceneNoContentAndNoSheetGiveZeroBoundsAtTheOrigin) {
  EXPECT_EQ(Bounds(ProjectType::ADVANCED), (std::array<float, 4>{0, 0, 0, 0})) << "no active scene";
  Put(TAG::Decoration, 7, 7);
  scene->SetActive(true);
  EXPECT_EQ(Bounds(ProjectType::ADVANCED), (std::array<float, 4>{0, 0, 0, 0})) << "no content object";
  EXPECT_EQ(Bounds(ProjectType::CLASSIC), (std::array<float, 4>{0, 0, 0, 0})) << "no sheet object";
}

TEST_F(ProjectBoundsTest, FrameIsBuiltOncePlacedAroundTheBoundsAndSetsTheLimits) {
  AddFrameAssets("Advanced", 200, 100);
  // The player's script declares the limits; its blueprint lists them from there.
  TestBlueprint& playerBlueprint = project->Create<TestBlueprint>();
  playerBlueprint.SetTag(TAG::Player);
  const Json declared = {
      {"numbervariable", Json::array({{{"name", "xLimit"}, {"value", 0}}, {{"name", "yLimit"}, {"value", 0}}})}};
  ASSERT_TRUE(playerBlueprint.AddResource(&BehaviorDeclaring(*project, declared, collection)));
  Instance& player = Put(TAG::Player, 0, 0, Json::object(), &playerBlueprint);
  player.GetGameObject()->SetName("Standard_PlatformPlayer_Instance_1");
  scene->SetActive(true);
  const auto center = DataType::Creator::Vector2(0, 0);
  const auto extents = DataType::Creator::Vector2(20, 10);
  project->UpdateFrameBounds(*center, *extents, ProjectType::ADVANCED);
  // Repeated on purpose: the second call must find the four corners and four borders of the first
  // instead of adding eight more.
  project->UpdateFrameBounds(*center, *extents, ProjectType::ADVANCED);
  EXPECT_EQ(FrameCount(), 8u);

  // The corner lies 2.5 outside the bounds on both axes: -(20 + 2.5) and -(10 + 2.5). The negative
  // scale mirrors the picture; corner 2 has the same size unmirrored.
  const FrameObject& corner0 = Piece("Standard_Frame_Corner_0");
  EXPECT_EQ((std::array<float, 3>{corner0.x, corner0.y, corner0.z}), (std::array<float, 3>{-22.5f, -12.5f, 1}));
  EXPECT_EQ(corner0.scale, (std::array<float, 3>{-6, -6, 1}));
  EXPECT_EQ(Piece("Standard_Frame_Corner_2").scale, (std::array<float, 3>{6, 6, 1}));
  // Aspect 2: the left border is 2 * 10 / 2 = 10 long, the top one 20.
  const FrameObject& left = Piece("Standard_Frame_Border_0_0");
  EXPECT_EQ((std::array<float, 3>{left.x, left.y, left.z}), (std::array<float, 3>{-22.5f, 0, 2}));
  EXPECT_EQ(left.scale, (std::array<float, 3>{10, 5, 1}));
  EXPECT_EQ(left.rotation, (std::array<float, 3>{0, 0, 90}));
  // The tiling grows with the side it covers: 2 for the left side, 2 * 10 = 20 high, and 4 for the
  // bottom, 2 * 20 = 40 wide.
  EXPECT_EQ(left.tiling, (std::array<float, 4>{2, 1, 0, 0}));
  const FrameObject& bottom = Piece("Standard_Frame_Border_1_3");
  EXPECT_EQ((std::array<float, 3>{bottom.x, bottom.y, bottom.z}), (std::array<float, 3>{0, -12.5f, 2}));
  EXPECT_EQ(bottom.rotation, (std::array<float, 3>{0, 0, 180}));
  EXPECT_EQ(bottom.tiling, (std::array<float, 4>{4, 1, 0, 0}));
  EXPECT_EQ(Piece("Standard_Frame_Border_0_2").rotation, (std::array<float, 3>{0, 0, -90}));

  const Play::Systems::CameraSystem& camera = *project->GetCameraSystem();
  // The limits lie 5 beyond the bounds, where the frame ends: 20 + 5 = 25 and 10 + 5 = 15. The
  // player's variables get the same two numbers.
  EXPECT_EQ((std::array<float, 4>{camera.GetMapXMin(), camera.GetMapXMax(), camera.GetMapYMin(), camera.GetMapYMax()}),
            (std::array<float, 4>{-25, 25, -15, 15}));
  EXPECT_EQ(player.GetVariableList()->GetVariable<float>("xLimit").second, 25);
  EXPECT_EQ(player.GetVariableList()->GetVariable<float>("yLimit").second, 15);

  // The frame itself is no content: the bounds stay those of the player alone.
  EXPECT_EQ(Bounds(ProjectType::ADVANCED), (std::array<float, 4>{0, 0, 0, 0}));
}

// The camera limits must not depend on the frame pieces. With the center at 10 they are 10 - 25 =
// -15 and 10 + 25 = 35, which also shows that the center is taken into account.
TEST_F(ProjectBoundsTest, LevelWithoutFrameAssetsStillGetsItsCameraLimits) {
  scene->SetActive(true);
  const auto center = DataType::Creator::Vector2(10, 0);
  const auto extents = DataType::Creator::Vector2(20, 10);
  project->UpdateFrameBounds(*center, *extents, ProjectType::CLASSIC);
  EXPECT_EQ(FrameCount(), 0u);
  EXPECT_EQ(project->GetCameraSystem()->GetMapXMin(), -15);
  EXPECT_EQ(project->GetCameraSystem()->GetMapXMax(), 35);
}

}  // namespace
}  // namespace LevelTest
