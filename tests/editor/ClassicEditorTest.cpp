// The classic editor over the editor scene the game builds: the map-object
// rules, the entry page, the creation page's sizes and build, and the
// classic editing page's bounds, zoom, colour sampling and toolbar.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "editing/Behavior.h"
#include "editing/Scene.h"
#include "editing/Tamble.h"
#include "editor/tabs/ClassicBaseTab.h"
#include "editor/tabs/CreateMapObjectTab.h"
#include "editor/tabs/LeaveEditorOptionTab.h"
#include "photo/pages/TemplateSelectionTab.h"
#include "platform/ui/RectTransform.h"
#include "editor/tabs/WorldEditorClassic.h"
#include "editor/workspace/EditorClassic.h"
#include "editor/workspace/InstanceEffectManager.h"
#include "engine_objects/GameObject.h"
#include "engine_objects/Native/Texture2DUtility.h"
#include "foundation/support/LogCapture.h"
#include "level/Instance.h"
#include "photo/camera/CameraManager.h"
#include "photo/support/FakeCamera.h"
#include "photo/support/ScriptedPermissions.h"
#include "photo/pages/ColorSamplingNew.h"
#include "photo/pages/CropTab.h"
#include "platform/device/CameraSource.h"
#include "platform/device/GalleryPicker.h"
#include "platform/device/PermissionProvider.h"
#include "widgets/ConfirmScreen.h"
#include "widgets/TextBubbleInterface.h"
#include "widgets/TextBubbleTemplates.h"
#include "widgets/OverlayTemplates.h"
#include "shell/scenes/ScenePersistent.h"
#include "platform/ui/Screen.h"
#include "shell/loading/LoadingScreenManager.h"
#include "support/EditorFixture.h"

namespace EditorTest {
namespace {

namespace Classic = TambleEngine::GraphicalInterface::Editor::Classic;
using Classic::CreateMapObjectTab;
using Classic::EditorClassic;
using Classic::WorldEditorClassic;
using TAG = TambleEngine::Play::TagItem::TAG;
using Keyword = TambleEngine::ProjectMetaData::KeywordFlag;
using TambleEngine::GraphicalInterface::UIHandler;

// Looks for an entry whose tag is exactly the given one. An entry that combines several tags would
// not match, and an empty list gives false.
bool Blocks(const Editor::InstanceHandler::BlockAction& blocks, TAG tag) {
  for (int i = 0; i < blocks.Count(); ++i) {
    if (blocks.Item(i).tag == tag) return true;
  }
  return false;
}

// Built from the source directory, so the picture is found whatever directory the tests run in.
// The macro has to be a string literal for the two parts to join.
constexpr const char* drawingPath = TAMBLE_SOURCE_DIR "/tests/app/ui/drawing.png";

// Builds maps through a pipeline that may be told to fail.
class FailingCreateMapObjectTab final : public CreateMapObjectTab {
public:
  // Read at the moment the picture is set, so a test can switch it on after the page has been
  // created.
  bool fail = false;

protected:
  // Fails before the base has seen the photo or the layers. With the flag off, both are moved on
  // unchanged and the normal build runs.
  bool SetMapImage(TambleEngine::Edit::Tamble& tamble, TexturePtr photo, bool transparent,
                   TambleEngine::Play::Tamble::LayerList layers) override {
    if (fail) return false;
    return CreateMapObjectTab::SetMapImage(tamble, std::move(photo), transparent, std::move(layers));
  }
};

// Opens a classic project through storage and the normal entry path, then offers short ways to the
// project, the creation page and a finished map. The accessors below dereference what they find,
// so they are meant for use after OpenClassic has returned true.
class ClassicEditorTest : public EditorFixture {
protected:
  void SetUp() override {
    EditorFixture::SetUp();
    // An empty function takes the place of the shake. The hook is static, so TearDown has to clear
    // it or it would carry over into later tests.
    Editor::InstanceEffectManager::shakeHook = [](float, float) {};
  }
  void TearDown() override {
    Editor::InstanceEffectManager::shakeHook = {};
    // The classic editor's cached state is static and may point into this test's project, so it is
    // reset before the base tears the rest down.
    EditorClassic::ResetForTests();
    EditorFixture::TearDown();
  }

  // A stored classic project, opened; with the keyword it has had a map.
  bool OpenClassic(bool hasMap = false, const std::string& name = "Sheet") {
    using UserOwned = Editor::ProjectHandler::UserOwned;
    MetaDataPtr metaData = UserOwned::NewProjectMetaData();
    metaData->name = name;
    // Sets only the keyword and makes no map blueprint. That is enough to make the project open on
    // the editing page, and several tests rely on getting that page with no map in the project.
    if (hasMap) metaData->Keyword(static_cast<std::uint32_t>(Keyword::HasClassicMapObject));
    ProjectPtr project;
    ProjectPtr made;
    // The project is delivered through the callback rather than on return, so the next line runs
    // frames until it has arrived.
    UserOwned::NewProject(project, metaData, ProjectType::CLASSIC, [&](ProjectPtr done) { made = std::move(done); });
    if (!FramesUntil([&] { return made != nullptr; }, 400)) return false;
    if (!Editor::ProjectHandler::SaveAndStoreProject(made.get())) return false;
    // This copy served only to be stored. GoToProject is given the metadata alone, and the tests
    // work on the project that the editor then holds.
    made->Destroy(false);
    CreateManager::GoToProject(metaData, CreateManager::EnterProjectType::EDIT);
    return FramesUntil(
        [] {
          // All parts have to hold together: edit mode, a loaded project and one of the two
          // classic pages. Which page it is depends on the keyword and stays for the test to
          // check, so both are accepted here.
          auto* opened = EditorManager::EditingProject();
          return EditorManager::Mode() == Mode::EDIT && opened && opened->LoadedAndPlayable() &&
                 (CurrentPage() == "CreateMapObjectTab" || CurrentPage() == "WorldEditorClassic");
        },
        600);
  }

  static TambleEngine::Edit::Project& Project() { return *EditorManager::EditingProject(); }
  static CreateMapObjectTab& CreationPage() { return *UIHandler::TryGetUIObject<CreateMapObjectTab>(nullptr, true); }
  static std::uint32_t Keywords() { return EditorManager::EditingProjectMetaData()->Keyword(); }

  // Adds a blueprint that counts as the map by its tag alone. No build is run and no instance or
  // picture is added here, which suits tests of the tag rule, the scale and the zoom.
  static TambleEngine::Edit::Blueprint& AddMapBlueprint() {
    auto& blueprint =
        Project().Create<TambleEngine::Edit::Blueprint>(false, std::vector<TambleEngine::Play::Resource::Key>{});
    blueprint.SetTag(TAG::MapObject | TAG::Transformable);
    return blueprint;
  }

  // Called anew for each map, because Build passes its picture on by move and a caller may have
  // changed the pixels of an earlier one.
  static std::shared_ptr<Platform::Render::Texture2D> Drawing() {
    return TambleEngine::DataType::Native::Texture2D::Utility::LoadImage(drawingPath, true);
  }

  // Builds a map on the creation page from the drawing (or the picture);
  // true once done.
  bool Build(CreateMapObjectTab& page, std::shared_ptr<Platform::Render::Texture2D> picture = nullptr) {
    bool done = false;
    page.CreateNewMapObject(picture ? std::move(picture) : Drawing(), [&done] { done = true; });
    // Waiting ends on success or as soon as the page stops building. A failed build stops without
    // calling back, so done stays false and the helper returns false at once instead of using up
    // all 600 frames.
    return FramesUntil([&] { return done || !page.IsBuilding(); }, 600) && done;
  }

  // The standard player's instance (its name is generated from its blueprint's).
  static TambleEngine::Play::Instance* Player() {
    // Goes through the instances of the whole project and returns the first match, or null if the
    // player has been removed. Callers ask again after a build instead of keeping the pointer.
    for (TambleEngine::Play::Instance* instance : Project().GetInstances(nullptr)) {
      const TambleEngine::Play::Blueprint* blueprint = instance->GetBlueprint();
      if (blueprint && blueprint->GetName() == "Standard_PlatformPlayer") return instance;
    }
    return nullptr;
  }
};

TEST_F(ClassicEditorTest, ANewClassicProjectOpensTheCreationPageInTheClassicType) {
  // Started before the project opens, so that messages logged on the way to the page are caught as
  // well.
  TestSupport::LogCapture log;
  ASSERT_TRUE(OpenClassic());
  EXPECT_EQ(EditorManager::GetEditorType(), Editor::EditorTypeObject::EditorType::Classic);
  EXPECT_EQ(CurrentPage(), "CreateMapObjectTab");
  EXPECT_EQ(CreationPage().CurrentMode(), CreateMapObjectTab::Mode::CAMERA);
  EXPECT_TRUE(CreationPage().FirstMapForProject());
  for (const auto& entry : log.Entries()) {
    EXPECT_EQ(entry.message.find("no classic editor type"), std::string::npos) << entry.message;
  }
  // The map cannot be scaled by gesture, an objective neither rotated nor scaled.
  EXPECT_TRUE(Blocks(Editor::InstanceHandler::ScaleBlock(), TAG::MapObject));
  EXPECT_TRUE(Blocks(Editor::InstanceHandler::ScaleBlock(), TAG::Objective));
  EXPECT_TRUE(Blocks(Editor::InstanceHandler::RotationBlock(), TAG::Objective));
  // Scaling is blocked for both tags but rotation only for the objective, so the map may still be
  // turned by gesture.
  EXPECT_FALSE(Blocks(Editor::InstanceHandler::RotationBlock(), TAG::MapObject));
}

TEST_F(ClassicEditorTest, TheMapObjectIsTheOneBlueprintTaggedMapObject) {
  ASSERT_TRUE(OpenClassic());
  TestSupport::LogCapture log;
  // None: nothing cached, the next read searches again.
  EXPECT_EQ(EditorClassic::CurrentMapObject(), nullptr);
  auto& first = AddMapBlueprint();
  // The blueprint is found although the read before it gave none and nothing was written in
  // between. An empty result is therefore not remembered.
  EXPECT_EQ(EditorClassic::CurrentMapObject(), &first);
  // One: cached, and named when written.
  EditorClassic::CurrentMapObject(&first);
  EXPECT_EQ(first.GetName(), "MyClassicMapBlueprint");
  EXPECT_EQ(first.GetDisplayName(), "MyClassicMap");
  // Two: logged on each read, and none.
  AddMapBlueprint();
  // Drops the cached first blueprint. Without this the reads below could return it from the cache
  // and would not search, so the second map blueprint would go unnoticed.
  EditorClassic::CurrentMapObject(nullptr);
  const std::string several = std::string(EditorClassic::className) + EditorClassic::severalMapObjectsText;
  EXPECT_EQ(EditorClassic::CurrentMapObject(), nullptr);
  EXPECT_EQ(EditorClassic::CurrentMapObject(), nullptr);
  // Two reads give two lines, which shows that the failed search is repeated each time and its
  // result is not kept.
  EXPECT_EQ(log.Count(several), 2u);
}

TEST_F(ClassicEditorTest, OutsideTheClassicEditorTheSingletonIsNoneAndNothingIsCached) {
  ASSERT_TRUE(OpenClassic());
  auto& map = AddMapBlueprint();
  ASSERT_EQ(EditorClassic::CurrentMapObject(), &map);
  ASSERT_NE(EditorClassic::Instance(), nullptr);

  // The advanced project is stored before the capture starts, so the log holds only what opening
  // it produces.
  const MetaDataPtr advanced = StoreProject(ProjectType::ADVANCED, "Advanced");
  TestSupport::LogCapture log;
  CreateManager::GoToProject(advanced, CreateManager::EnterProjectType::EDIT);
  ASSERT_TRUE(FramesUntil([] { return CurrentPage() == "WorldEditorAdvanced"; }, 600));
  // Opening the advanced project logged nothing of the classic editor.
  for (const auto& entry : log.Entries()) EXPECT_EQ(entry.message.find("Classic.EditorClassic"), std::string::npos);
  // The count is taken here because the write below must leave it unchanged. The later read
  // through Instance does log, so it has to come after that comparison.
  const std::size_t before = log.Entries().size();
  // The write path checks the current editor itself, silently.
  EditorClassic::CurrentMapObject(&map);
  EXPECT_EQ(log.Entries().size(), before);
  EXPECT_EQ(EditorClassic::Instance(), nullptr);
  // The one line comes from the Instance call just above: neither opening the advanced project nor
  // the write added any.
  EXPECT_EQ(log.Count(std::string(EditorClassic::className) + EditorClassic::notClassicText), 1u);
}

TEST_F(ClassicEditorTest, BackingOutOfTheFirstPhotoLeavesTheProject) {
  ASSERT_TRUE(OpenClassic());
  CreateMapObjectTab& page = CreationPage();
  // The report a page gives when the user backs out. Since this is the first map there is no
  // editing page to return to, so the whole project closes.
  page.ReportBack(State::FAILED);
  ASSERT_TRUE(FramesUntil([] { return EditorManager::EditingProject() == nullptr; }, 600));
  // "successful" false; no keyword changed.
  ASSERT_FALSE(online->events.empty());
  bool sent = false;
  for (const auto& [name, properties] : online->events) {
    // Other pages send the same event, so the page it came from is checked too. The empty default
    // covers events that lack the property.
    if (name != "menu_change" || properties.value("changed_from", "") != "CreateMapObjectTab") continue;
    sent = true;
    EXPECT_FALSE(properties["successful"].get<bool>());
    EXPECT_EQ(properties["mode_used"], "CAMERA");
    EXPECT_TRUE(properties["first_map_for_project"].get<bool>());
  }
  // Without this check the loop would pass even if no matching event had been sent.
  EXPECT_TRUE(sent);
}

TEST_F(ClassicEditorTest, AProjectWithAMapGoesStraightToTheClassicEditingPage) {
  // The keyword alone decides the entry page: the stored project has it set but contains no map
  // blueprint.
  ASSERT_TRUE(OpenClassic(true));
  EXPECT_TRUE(FramesUntil([] { return CurrentPage() == "WorldEditorClassic"; }, 200));
}

TEST_F(ClassicEditorTest, TheTutorialPhotoIsTheFakeMapUntilTheTutorialIsFinished) {
  // Set before the project opens, because the creation page has already chosen its mode by the
  // time OpenClassic returns.
  progressionLog.tutorial = Editor::EditorProgressionServices::InstructionValue::STARTED;
  ASSERT_TRUE(OpenClassic());
  CreateMapObjectTab& page = CreationPage();
  EXPECT_EQ(page.CurrentMode(), CreateMapObjectTab::Mode::FAKEMAP);
  // The tutorial picture is shown; the photo button reports SUCCESS and builds nothing.
  ASSERT_NE(page.DisplayTexture(), nullptr);
  Frames(2);
  page.OnTakePhoto();
  ASSERT_TRUE(FramesUntil([] { return CurrentPage() == "WorldEditorClassic"; }, 200));
  // Nothing was built, yet both keywords are set. The project therefore opens on the editing page
  // next time, and its picture counts as a template.
  EXPECT_EQ(EditorClassic::CurrentMapObject(), nullptr);
  EXPECT_NE(Keywords() & static_cast<std::uint32_t>(Keyword::HasTemplateImage), 0u);
  EXPECT_NE(Keywords() & static_cast<std::uint32_t>(Keyword::HasClassicMapObject), 0u);
}

// The scale runs in a straight line from 48 to 125, and the icon size is 3 divided by the scale.
// At 0.5 that is 48 + 0.5 * 77 = 86.5, which is also the page's starting scale; at 0 the icon is 3
// / 48 = 0.0625, at 1 it is 3 / 125 = 0.024.
TEST_F(ClassicEditorTest, TheSliderSetsTheMapScaleAndTheIconSize) {
  ASSERT_TRUE(OpenClassic());
  CreateMapObjectTab& page = CreationPage();
  EXPECT_FLOAT_EQ(page.CurrentScale(), 86.5f);
  const struct {
    float value, scale, icon;
  } cases[] = {{0.0f, 48.0f, 0.0625f}, {1.0f, 125.0f, 0.024f}, {0.5f, 86.5f, 3.0f / 86.5f}};
  for (const auto& c : cases) {
    page.OnSliderChanged(c.value);
    EXPECT_FLOAT_EQ(page.CurrentScale(), c.scale);
    EXPECT_NEAR(page.PlayerAnchorSize().x, c.icon, 1e-6f);
  }
}

TEST_F(ClassicEditorTest, ABuildPlacesTheMapAndStandsThePlayerAtItsCentre) {
  ASSERT_TRUE(OpenClassic());
  CreateMapObjectTab& page = CreationPage();
  ASSERT_NE(Player(), nullptr);
  Frames(3);
  // The far end of the slider gives scale 125, which differs from the starting 86.5. The checks on
  // the map's scale and the zoom below thus show that the chosen value was used.
  page.playerScaleSlider->SetValue(1.0f);
  ASSERT_TRUE(Build(page));

  TambleEngine::Edit::Blueprint* map = EditorClassic::CurrentMapObject();
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->GetName(), "MyClassicMapBlueprint");
  EXPECT_TRUE(TambleEngine::Play::TagItem::Contains(map->GetTag(), TAG::MapObject));
  EXPECT_FLOAT_EQ(map->GetGameObject()->GetScale()->X(), 125.0f);
  auto* tamble = map->GetResource<TambleEngine::Edit::Tamble>();
  ASSERT_NE(tamble, nullptr);
  EXPECT_NE(tamble->GetGeometry(), nullptr);
  TambleEngine::Play::Instance* instance = EditorClassic::CurrentMapObjectInstance();
  ASSERT_NE(instance, nullptr);
  // The map is expected at the centre of the editor's starting bounds and the player at the map's
  // own position, so both are compared with values read here and not with fixed numbers.
  const auto start = EditorManager::CurrentEditor()->StartEditorBounds();
  const auto position = instance->GetGameObject()->GetPosition();
  EXPECT_FLOAT_EQ(position->X(), start.center.x);
  EXPECT_FLOAT_EQ(position->Y(), start.center.y);
  ASSERT_NE(Player(), nullptr);
  EXPECT_NEAR(Player()->GetGameObject()->GetPosition()->X(), position->X(), 1e-3f);
  EXPECT_NEAR(Player()->GetGameObject()->GetPosition()->Y(), position->Y(), 1e-3f);
  EXPECT_NE(Keywords() & static_cast<std::uint32_t>(Keyword::HasClassicMapObject), 0u);
  // The editing page's largest zoom follows the map.
  EXPECT_FLOAT_EQ(Editor::NavigationHandler::MaxZoom(), 6.0f + 0.5f * 125.0f);

  // A camera map carries no template keyword; the camera frames the map.
  page.ReportBack(State::SUCCESS);
  EXPECT_EQ(Keywords() & static_cast<std::uint32_t>(Keyword::HasTemplateImage), 0u);
  EXPECT_FALSE(TambleEngine::GraphicalInterface::LoadingScreenManager::IsShowingLoadingScreen());
}

TEST_F(ClassicEditorTest, ANewPhotoReplacesTheMapAndStartsFromItsScale) {
  ASSERT_TRUE(OpenClassic());
  CreateMapObjectTab& page = CreationPage();
  Frames(3);
  // Scale 48 instead of the default 86.5, so that the retake can be seen to start from the
  // existing map and not from the default.
  page.playerScaleSlider->SetValue(0.0f);
  ASSERT_TRUE(Build(page));
  TambleEngine::Edit::Blueprint* first = EditorClassic::CurrentMapObject();
  ASSERT_NE(first, nullptr);
  page.ReportBack(State::SUCCESS);
  ASSERT_TRUE(FramesUntil([] { return CurrentPage() == "WorldEditorClassic"; }, 200));

  UIHandler::TryGetUIObject<WorldEditorClassic>(nullptr, true)->TakeNewPhoto();
  ASSERT_TRUE(FramesUntil([] { return CurrentPage() == "CreateMapObjectTab"; }, 200));
  EXPECT_FALSE(page.FirstMapForProject());
  // The slider was not touched since the first build. The page has come back with the scale of the
  // map in the project.
  EXPECT_FLOAT_EQ(page.CurrentScale(), 48.0f);
  ASSERT_TRUE(Build(page));
  const TAG masks[] = {TAG::MapObject};
  // The count is what shows a replacement. Comparing the new pointer with the old one would prove
  // little, since a freed address may be used again.
  EXPECT_EQ(Project().GetResourcesByTag<TambleEngine::Edit::Blueprint>(masks).size(), 1u);
  EXPECT_NE(EditorClassic::CurrentMapObject(), nullptr);
  EXPECT_EQ(Project().GetInstances(EditorClassic::CurrentMapObject()).size(), 1u);
}

TEST_F(ClassicEditorTest, APictureWithTransparencyIsStoredAsPngAnOpaqueOneAsJpg) {
  using Encode = TambleEngine::DataType::Texture2D::Encode;
  ASSERT_TRUE(OpenClassic());
  // Looks up the current map on each call, because the second build puts another map in place of
  // the first.
  const auto storedEncode = [] {
    auto* tamble = EditorClassic::CurrentMapObject()->GetResource<TambleEngine::Edit::Tamble>();
    return dynamic_cast<const TambleEngine::DataType::Texture2D*>(tamble->GetColorTexture())->GetEncode();
  };
  ASSERT_TRUE(Build(CreationPage()));
  EXPECT_EQ(storedEncode(), Encode::JPG100);
  // One pixel just below the threshold makes the picture transparent.
  auto picture = Drawing();
  // A single pixel is enough: alpha 0.98 at one place changes the stored format of the whole
  // picture to PNG, while the same drawing without the change is stored as JPG.
  picture->SetPixel(3, 3, {1.0f, 1.0f, 1.0f, 0.98f});
  picture->Apply(false, false);
  ASSERT_TRUE(Build(CreationPage(), std::move(picture)));
  EXPECT_EQ(storedEncode(), Encode::PNG);
}

TEST_F(ClassicEditorTest, ATemplatePickedShowsItsPictureWithTheIconAndMakesATemplateMap) {
  ASSERT_TRUE(OpenClassic());
  CreateMapObjectTab& page = CreationPage();
  page.templateOptionButton->TriggerClickEvent();
  ASSERT_TRUE(FramesUntil([] { return CurrentPage() == "TemplateSelectionTab"; }, 200));
  UIHandler::TryGetUIObject<Classic::TemplateSelectionTab>(nullptr, true)->ChooseTemplate("Hills");
  ASSERT_TRUE(FramesUntil([] { return CurrentPage() == "CreateMapObjectTab"; }, 200));
  Frames(3);
  EXPECT_EQ(page.CurrentMode(), CreateMapObjectTab::Mode::TEMPLATE);
  ASSERT_NE(page.DisplayTexture(), nullptr);
  EXPECT_FLOAT_EQ(page.MapAspectRatio(), 600.0f / 800.0f);
  // The icon stands centred in the picture, mirrored, after the entry's start values.
  const auto& icon = Platform::UI::RectTransform::Of(page.playerIconGraphics->GetSceneObject());
  EXPECT_FLOAT_EQ(icon.LocalScale().x, -1.0f);
  EXPECT_EQ(&icon.Parent()->GetSceneObject(), page.photoDisplayObject.Get());
  EXPECT_TRUE(page.takePhotoButton->GetSceneObject().ActiveSelf());

  // Unlike the tutorial picture, a template is really built: the same button leads to the editing
  // page, and a map object exists afterwards. Only the template keyword sets it apart from a
  // camera map.
  page.OnTakePhoto();
  ASSERT_TRUE(FramesUntil([] { return CurrentPage() == "WorldEditorClassic"; }, 400));
  EXPECT_NE(EditorClassic::CurrentMapObject(), nullptr);
  EXPECT_NE(Keywords() & static_cast<std::uint32_t>(Keyword::HasTemplateImage), 0u);
  // A map made from a template never offers colour sampling.
  EXPECT_FALSE(UIHandler::TryGetUIObject<WorldEditorClassic>(nullptr, true)->CanColorSample());
}

// The camera's permission refused in the system dialog, and no second try.
class ClassicCameraRefusedTest : public ClassicEditorTest {
protected:
  void SetUp() override {
    ClassicEditorTest::SetUp();
    // The character's bubble: its templates and the overlay managers that place it.
    namespace GI = TambleEngine::GraphicalInterface;
    // Both sets of templates are registered before the managers are added to the persistent scene,
    // so the bubble that the page opens later has what it needs.
    GI::OverlayTemplates::Register();
    GI::TextBubbleTemplates::Register();
    GI::OverlayTemplates::AddManagers(GI::ScenePersistent::Instance()->GetSceneObject());
    // Set in the fixture's own script before the provider is built from it. The test later reads
    // the number of camera requests back from the same script.
    permissions.cameraAuthorized = false;
    Platform::Device::PermissionProvider::Install(std::make_unique<PhotoTest::ScriptedPermissions>(permissions));
  }
  void TearDown() override {
    // The scripted provider goes first. The bubbles are destroyed while their templates are still
    // registered, and the templates are taken out last, after the base tear-down.
    Platform::Device::PermissionProvider::Install(nullptr);
    TambleEngine::GraphicalInterface::TextBubbleInterface::DestroyAll();
    ClassicEditorTest::TearDown();
    TambleEngine::GraphicalInterface::TextBubbleTemplates::Unregister();
    TambleEngine::GraphicalInterface::OverlayTemplates::Unregister();
  }
  static std::vector<TambleEngine::GraphicalInterface::ConfirmScreen*> OpenDialogs() {
    std::vector<TambleEngine::GraphicalInterface::ConfirmScreen*> open;
    for (auto* screen : Platform::Engine::World::FindComponents<TambleEngine::GraphicalInterface::ConfirmScreen>()) {
      // A screen that is closing can still be found in the world, so it is left out. Otherwise a
      // dismissed dialog would be counted together with a new one.
      if (!screen->IsDestroying()) open.push_back(screen);
    }
    return open;
  }
  PhotoTest::PermissionScript permissions;
};

TEST_F(ClassicCameraRefusedTest, ARefusedCameraLeavesTheProjectWithoutAReport) {
  using TambleEngine::GraphicalInterface::TextBubbleInterface;
  ASSERT_TRUE(OpenClassic());
  // The character asks first; the system is asked once the bubble closes.
  ASSERT_EQ(TextBubbleInterface::ObjectList().size(), 1u);
  // The bubble is on screen and the system has not been asked yet. The count goes to 1 only after
  // the bubble has been closed below.
  EXPECT_EQ(permissions.cameraRequests, 0);
  Frames(30);
  ASSERT_TRUE(TextBubbleInterface::ObjectList().front()->DestroyInterface());
  Frames(30);
  EXPECT_EQ(permissions.cameraRequests, 1);
  // 251 frames for 5 s, like the 505 frames used elsewhere for 10 s, fit a step of 0.02 s: 250
  // frames make the 5 s and one more takes it past the limit.
  Frames(251);  // the system dialog's 5 s
  const auto open = OpenDialogs();
  ASSERT_EQ(open.size(), 1u);
  Frames(8);
  open.front()->cancelButton->OnPointerUpEvent(false);
  ASSERT_TRUE(FramesUntil([] { return EditorManager::EditingProject() == nullptr; }, 600));
  // Leaving through the dialog sends no event for this page, whereas backing out with ReportBack
  // does. The project closes in both cases.
  for (const auto& [name, properties] : online->events) {
    EXPECT_FALSE(name == "menu_change" && properties.value("changed_from", "") == "CreateMapObjectTab");
  }
}

// A camera device whose feed never delivers a picture.
class ClassicCameraFailsTest : public ClassicEditorTest {
protected:
  void SetUp() override {
    ClassicEditorTest::SetUp();
    // The feed belongs to the fixture and the fake source works from it, so a test can still
    // change its behaviour after SetUp and can read how often the camera was opened.
    feed.neverDelivers = true;
    Platform::Device::CameraSource::Install(std::make_unique<PhotoTest::FakeCameraSource>(feed));
    // The source is installed first and the manager reset after it, so the manager starts afresh
    // with the fake device. TearDown repeats the same order once the device is removed.
    Editor::CameraManager::ResetForTests();
  }
  void TearDown() override {
    ClassicEditorTest::TearDown();
    Platform::Device::CameraSource::Install(nullptr);
    Editor::CameraManager::ResetForTests();
  }
  // Gives the dialog only if exactly one is open. Null means none or more than one, so a non-null
  // result proves there is a single dialog, while a null result alone does not prove there is
  // none.
  static TambleEngine::GraphicalInterface::ConfirmScreen* OnlyDialog() {
    TambleEngine::GraphicalInterface::ConfirmScreen* found = nullptr;
    int count = 0;
    for (auto* screen : Platform::Engine::World::FindComponents<TambleEngine::GraphicalInterface::ConfirmScreen>()) {
      if (screen->IsDestroying()) continue;
      found = screen;
      ++count;
    }
    return count == 1 ? found : nullptr;
  }
  PhotoTest::FakeFeed feed;
};

TEST_F(ClassicCameraFailsTest, ACameraThatNeverStartsOffersARetryWhoseCancelLeavesTheProject) {
  ASSERT_TRUE(OpenClassic());
  EXPECT_EQ(feed.opened, 1);
  // 500 frames would make the 10 s at 0.02 s each, and the five extra leave room for the dialog to
  // appear.
  Frames(505);  // the camera's 10 s
  auto* dialog = OnlyDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->infoText->Text(), "Failed to load camera!\nTry again?");
  EXPECT_FALSE(CreationPage().takePhotoButton->GetSceneObject().ActiveSelf());
  Frames(8);
  dialog->confirmButton->OnPointerUpEvent(false);
  Frames(2);
  // The count shows that confirming really opened the device a second time instead of only closing
  // the dialog.
  EXPECT_EQ(feed.opened, 2);  // started again
  Frames(505);
  // The first dialog was answered, so its pointer is of no more use. The second failure brings up
  // a dialog of its own, which has to be looked up again.
  dialog = OnlyDialog();
  ASSERT_NE(dialog, nullptr);
  Frames(8);
  dialog->cancelButton->OnPointerUpEvent(false);
  EXPECT_TRUE(FramesUntil([] { return EditorManager::EditingProject() == nullptr; }, 600));
}

TEST_F(ClassicCameraFailsTest, ACameraThatAnswersWhileAnotherPageIsShownShowsNothing) {
  // Both values are changed before the project opens, because opening it starts the camera. The
  // feed now does answer, only late enough for the other page to come up first.
  feed.neverDelivers = false;
  feed.firstFrameDelay = 100;
  ASSERT_TRUE(OpenClassic());
  CreateMapObjectTab& page = CreationPage();
  // The template page comes up while the camera still starts, and keeps it running.
  page.templateOptionButton->TriggerClickEvent();
  ASSERT_TRUE(FramesUntil([] { return CurrentPage() == "TemplateSelectionTab"; }, 50));
  Frames(200);
  // The picture has arrived by now, but the creation page is not the one on show. It neither
  // becomes ready nor switches its picture on, and no failure dialog appears.
  EXPECT_FALSE(page.CameraReady());
  EXPECT_FALSE(page.photoDisplayObject->ActiveSelf());
  EXPECT_EQ(OnlyDialog(), nullptr);
}

TEST_F(ClassicEditorTest, SeveralMapObjectsAreAllRemovedBeforeTheNewMap) {
  ASSERT_TRUE(OpenClassic());
  // Two tagged blueprints are the case in which CurrentMapObject gives none. The build therefore
  // cannot rely on that read to find what it has to replace, and the count of one below shows that
  // both were removed.
  AddMapBlueprint();
  AddMapBlueprint();
  TestSupport::LogCapture log;
  ASSERT_TRUE(Build(CreationPage()));
  const TAG masks[] = {TAG::MapObject};
  EXPECT_EQ(Project().GetResourcesByTag<TambleEngine::Edit::Blueprint>(masks).size(), 1u);
  EXPECT_NE(EditorClassic::CurrentMapObject(), nullptr);
  EXPECT_EQ(log.Count(std::string(CreateMapObjectTab::className) + CreateMapObjectTab::severalMapsText), 1u);
}

TEST_F(ClassicEditorTest, AFailedRebuildKeepsTheGroundThePlayerHad) {
  ASSERT_TRUE(OpenClassic());
  ASSERT_TRUE(Build(CreationPage()));
  TambleEngine::Edit::Blueprint* old = EditorClassic::CurrentMapObject();
  ASSERT_NE(old, nullptr);
  // Counted after the first good build. The same number after the failed one shows that the old
  // map's resources stay and that the failed attempt leaves none of its own.
  const std::size_t resources = Project().GetAllResources().size();

  // A second creation page inside the same project. The first map was made by the normal page, so
  // only the rebuild goes through the failing step.
  auto& failing = AddPage<FailingCreateMapObjectTab>("FailingCreateMapObjectTab", nullptr);
  failing.fail = true;
  Frames(2);
  std::vector<State> reports;
  // Collects the reports in a list, so the test can check that there was exactly one and that it
  // was FAILED.
  failing.SetReportCallback(std::make_shared<TambleEngine::GraphicalInterface::ReportCallback>(
      [&reports](State state) { reports.push_back(state); }));
  bool done = false;
  failing.CreateNewMapObject(Drawing(), [&done] { done = true; });
  // Waits for the building to stop and not for done, because the callback is not called after a
  // failure.
  ASSERT_TRUE(FramesUntil([&] { return !failing.IsBuilding(); }, 200));
  EXPECT_FALSE(done);
  EXPECT_EQ(reports, std::vector<State>{State::FAILED});
  EXPECT_EQ(EditorClassic::CurrentMapObject(), old);
  EXPECT_EQ(Project().GetAllResources().size(), resources);
  EXPECT_FALSE(TambleEngine::GraphicalInterface::LoadingScreenManager::IsShowingLoadingScreen());
}

TEST_F(ClassicEditorTest, AProjectWithoutAPlayerStillGetsItsMap) {
  ASSERT_TRUE(OpenClassic());
  while (TambleEngine::Play::Instance* player = Player()) Editor::InstanceManager::DestroyInstance(player);
  // The loop above asks for the player again after each removal and runs no frame in between, so
  // it depends on a destroyed instance leaving the project's list at once.
  Frames(2);
  TestSupport::LogCapture log;
  ASSERT_TRUE(Build(CreationPage()));
  EXPECT_NE(EditorClassic::CurrentMapObjectInstance(), nullptr);
  // The missing player is logged once and is no reason to fail: the build has finished and the map
  // instance stands in the scene.
  EXPECT_EQ(log.Count(std::string(CreateMapObjectTab::className) + CreateMapObjectTab::noPlayerText), 1u);
}

TEST_F(ClassicEditorTest, ANarrowWindowStillFramesSavesAndEndsTheLoadingScreen) {
  ASSERT_TRUE(OpenClassic());
  CreateMapObjectTab& page = CreationPage();
  ASSERT_TRUE(Build(page));
  // The override lasts only for the report, in which the framing is worked out. It is lifted again
  // before the frames run, and the wanted zoom below still follows the narrow size.
  Platform::UI::Screen::SetSizeOverride(360, 640);
  CountSaves();
  page.ReportBack(State::SUCCESS);
  Platform::UI::Screen::SetSizeOverride(std::nullopt, std::nullopt);
  Frames(3);
  EXPECT_GE(saves, 1);
  const float r = 360.0f / 640.0f;
  // The expected zoom follows the shape of window and map. With r = 0.5625 and scale 86.5, a ratio
  // above 1 gives 0.5625 * 43.25 = 24.33, and any other ratio gives 43.25 / 0.5625 = 76.89. The
  // framing then adds its factor of 1.4.
  const float z = page.MapAspectRatio() > 1 ? r * page.CurrentScale() * 0.5f : page.CurrentScale() * 0.5f / r;
  EXPECT_NEAR(Editor::NavigationHandler::WantedZoom(), z * 1.4f, 1e-3f);
  EXPECT_FALSE(TambleEngine::GraphicalInterface::LoadingScreenManager::IsShowingLoadingScreen());
}

TEST_F(ClassicEditorTest, TheEditingPageFitsItsBoundsAndZoomToTheMap) {
  ASSERT_TRUE(OpenClassic());
  auto& map = AddMapBlueprint();
  EditorClassic::CurrentMapObject(&map);
  // Each pair follows 6 + half the scale: 6 + 43.25 = 49.25 and 6 + 24 = 30. The larger map comes
  // first, so the second pass also shows that the limit can go down again.
  for (const auto& [scale, zoom] : std::vector<std::pair<float, float>>{{86.5f, 49.25f}, {48.0f, 30.0f}}) {
    WorldEditorClassic::SetMapScale(scale);
    EXPECT_FLOAT_EQ(WorldEditorClassic::GetMapScale(), scale);
    WorldEditorClassic::UpdateBoundsToMap();
    EXPECT_FLOAT_EQ(Editor::NavigationHandler::MaxZoom(), zoom);
  }
  EditorClassic::CurrentMapObject(nullptr);
  // Clearing the cache is not enough, because the next read would search and find this blueprint
  // again by its tag. With the tag changed the project has no map, and the scale reads as -1 with
  // one line in the log.
  map.SetTag(TAG::ContentObject);
  TestSupport::LogCapture log;
  EXPECT_FLOAT_EQ(WorldEditorClassic::GetMapScale(), -1.0f);
  EXPECT_EQ(log.Count(std::string(Classic::ClassicBaseTab::className) + WorldEditorClassic::noMapScaleText), 1u);
}

TEST_F(ClassicEditorTest, ColourSamplingOnlyForCameraMapsWithNothingSelected) {
  ASSERT_TRUE(OpenClassic());
  auto* editing = UIHandler::TryGetUIObject<WorldEditorClassic>(nullptr, true);
  EXPECT_FALSE(editing->CanColorSample());  // no map
  auto& map = AddMapBlueprint();
  EditorClassic::CurrentMapObject(&map);
  EXPECT_TRUE(editing->CanColorSample());
  auto metaData = EditorManager::EditingProjectMetaData();
  // The keyword is added to the bits already there, so it is the only thing that changes. That
  // alone turns the answer from true to false.
  metaData->Keyword(metaData->Keyword() | static_cast<std::uint32_t>(Keyword::HasTemplateImage));
  EXPECT_FALSE(editing->CanColorSample());
  TestSupport::LogCapture log;
  // The call checks the rule itself and does not rely on the toolbar having hidden the button: it
  // is turned down and logged.
  editing->GoToColorSamplingManager();
  EXPECT_EQ(log.Count(std::string(WorldEditorClassic::className) + ": Tried colorsampling but not allowed currently."),
            1u);
}

TEST_F(ClassicEditorTest, TheToolbarOffersCopyAndFlipForInstantiablesAndTheDrawToolWithNothingSelected) {
  ASSERT_TRUE(OpenClassic());
  ASSERT_TRUE(Build(CreationPage()));
  CreationPage().ReportBack(State::SUCCESS);
  ASSERT_TRUE(FramesUntil([] { return CurrentPage() == "WorldEditorClassic"; }, 200));
  auto* editing = UIHandler::TryGetUIObject<WorldEditorClassic>(nullptr, true);
  editing->holdFrameWork = true;
  Editor::ToolBarManager::ToolLayout& layout = Editor::ToolBarManager::Instance()->toolLayout;
  // With nothing selected the draw tool is offered and copying is not, since there is no instance
  // to copy.
  editing->DecideToolbarButtons();
  EXPECT_TRUE(layout.drawToolButton.Active());
  EXPECT_FALSE(layout.duplicateButton.Active());

  auto& blueprint =
      Project().Create<TambleEngine::Edit::Blueprint>(false, std::vector<TambleEngine::Play::Resource::Key>{});
  // The Instantiable tag is what brings up copy and flip. The MapObject tag is absent, so the crop
  // button stays off.
  blueprint.SetTag(TAG::ContentObject | TAG::Transformable | TAG::Instantiable);
  auto* placed =
      Editor::InstanceManager::CreateInstance(blueprint, 0.5f, 0.5f, *Editor::ProjectHandler::GetMainScene(&Project()),
                                              true, 20, Editor::InstanceEffectManager::EffectType::SMALL);
  ASSERT_NE(placed, nullptr);
  Editor::InstanceHandler::Attach(placed);
  editing->DecideToolbarButtons();
  EXPECT_TRUE(layout.duplicateButton.Active());
  EXPECT_TRUE(layout.flipButton.Active());
  EXPECT_FALSE(layout.cropButton.Active());
  EXPECT_FALSE(layout.drawToolButton.Active());
  EXPECT_FALSE(layout.colorSamplingButton.Active());
  // The map came from a camera build and carries no template keyword, so the selected instance is
  // what rules out sampling here.
  EXPECT_FALSE(editing->CanColorSample());
}

TEST_F(ClassicEditorTest, TheFrameBoundsAreTwiceTheProjectAroundTheEditorBoundsCentre) {
  ASSERT_TRUE(OpenClassic());
  ASSERT_TRUE(Build(CreationPage()));
  const auto project = EditorManager::GetProjectBounds();
  // Read before the update, which changes the editor bounds. Only the size may differ afterwards:
  // a project 10 wide gives bounds 20 wide around the same centre.
  const auto before = EditorManager::GetEditorBounds();
  WorldEditorClassic::UpdateBoundsToMap();
  const auto after = EditorManager::GetEditorBounds();
  // The frame holds the whole content, so it is the editor bounds as given.
  EXPECT_NEAR(after.Size().x, 2 * project.Size().x, 1e-3f);
  EXPECT_NEAR(after.Size().y, 2 * project.Size().y, 1e-3f);
  EXPECT_NEAR(after.center.x, before.center.x, 1e-3f);
  EXPECT_NEAR(after.center.y, before.center.y, 1e-3f);
}

TEST_F(ClassicEditorTest, LeavingTheEditingPageReportsItsVisit) {
  ASSERT_TRUE(OpenClassic(true));
  ASSERT_TRUE(FramesUntil([] { return CurrentPage() == "WorldEditorClassic"; }, 200));
  UIHandler::TryGetUIObject<WorldEditorClassic>(nullptr, true)->TakeNewPhoto();
  ASSERT_TRUE(FramesUntil([] { return CurrentPage() == "CreateMapObjectTab"; }, 200));
  // Points into the list of sent events and ends up at the last match. It is used up before any
  // further frame runs, so the list has not grown under it.
  const nlohmann::ordered_json* sent = nullptr;
  for (const auto& [name, properties] : online->events) {
    if (name == "menu_change" && properties.value("changed_from", "") == "WorldEditorClassic") sent = &properties;
  }
  ASSERT_NE(sent, nullptr);
  EXPECT_FALSE((*sent)["used_highlight_geometry"].get<bool>());
  EXPECT_TRUE(sent->contains("duration"));
  // Backing out of a retake returns to the editing page, the project stays open.
  CreationPage().ReportBack(State::FAILED);
  EXPECT_TRUE(FramesUntil([] { return CurrentPage() == "WorldEditorClassic"; }, 200));
  EXPECT_NE(EditorManager::EditingProject(), nullptr);
}

TEST_F(ClassicEditorTest, RetakingFromTheLeaveOrRetakePageReturnsToTheEditingPage) {
  ASSERT_TRUE(OpenClassic(true));
  ASSERT_TRUE(FramesUntil([] { return CurrentPage() == "WorldEditorClassic"; }, 200));
  auto* leave = UIHandler::TryGetUIObject<Classic::LeaveEditorOptionTab>(nullptr, true);
  leave->GoTo();
  ASSERT_TRUE(FramesUntil([] { return CurrentPage() == "LeaveEditorOptionTab"; }, 200));
  leave->retakePhotoButton->TriggerClickEvent();
  ASSERT_TRUE(FramesUntil([] { return CurrentPage() == "CreateMapObjectTab"; }, 200));
  // The retake was started from the leave page, but backing out goes to the editing page and does
  // not return to the page that opened it.
  CreationPage().ReportBack(State::FAILED);
  EXPECT_TRUE(FramesUntil([] { return CurrentPage() == "WorldEditorClassic"; }, 200));
}

TEST_F(ClassicEditorTest, WithoutAMapThePlayersStartAndTheGoalMoveButNeitherTurnNorScale) {
  // The editor tutorial's picture builds no map: the project has no extent.
  ASSERT_TRUE(OpenClassic(true));
  ASSERT_TRUE(FramesUntil([] { return CurrentPage() == "WorldEditorClassic"; }, 200));
  ASSERT_EQ(EditorClassic::CurrentMapObject(), nullptr);
  const auto bounds = EditorManager::GetEditorBounds();
  // The bounds still have a usable size although no map gives the project an extent. Without that
  // there would be no room to move the two objectives in.
  EXPECT_GT(bounds.Size().x, 10.0f);
  EXPECT_GT(bounds.Size().y, 10.0f);
  TambleEngine::Play::Instance* goal = nullptr;
  for (TambleEngine::Play::Instance* instance : Project().GetInstances(nullptr)) {
    if (instance->GetBlueprint() && instance->GetBlueprint()->GetName() == "Standard_Goal") goal = instance;
  }
  ASSERT_NE(goal, nullptr);
  ASSERT_NE(Player(), nullptr);
  for (TambleEngine::Play::Instance* objective : {Player(), goal}) {
    SCOPED_TRACE(objective->GetBlueprint()->GetName());
    const auto* object = objective->GetGameObject();
    // The present depth is passed back in with the new position, so the move changes only x and y.
    const float z = object->GetPosition()->Z();
    float rx = 0;
    float ry = 0;
    float rz = 0;
    object->GetRotation(rx, ry, rz);
    const float scale = object->GetScale()->X();
    // Past the selection's pop.
    Editor::InstanceHandler::Attach(objective);
    Frames(40);
    Editor::InstanceHandler* handler = Editor::InstanceHandler::Singleton();
    ASSERT_NE(handler, nullptr);
    handler->SetPosition({3.0f, 2.0f, z});
    // A turn of 45 degrees and twice the scale are asked for together with the move. The handler
    // takes the position and ignores the other two, as the scale and rotation blocks for
    // objectives demand.
    handler->SetRotation({0.0f, 0.0f, 45.0f});
    handler->SetScale({scale * 2, scale * 2, 1}, true);
    Frames(60);
    EXPECT_NEAR(object->GetPosition()->X(), 3.0f, 1e-3f);
    EXPECT_NEAR(object->GetPosition()->Y(), 2.0f, 1e-3f);
    float turned = 0;
    // Writes over rx and ry but puts the new angle in its own variable, so rz still holds the
    // angle from before for the comparison.
    object->GetRotation(rx, ry, turned);
    EXPECT_FLOAT_EQ(turned, rz);
    EXPECT_FLOAT_EQ(object->GetScale()->X(), scale);
    // The selection is released and a few frames run, so the next objective starts with a handler
    // that holds nothing.
    Editor::InstanceHandler::UnAttach(false);
    Frames(5);
  }
}

TEST_F(ClassicEditorTest, TheTutorialMapIsFramedWithTheLargestZoom) {
  progressionLog.tutorial = Editor::EditorProgressionServices::InstructionValue::STARTED;
  ASSERT_TRUE(OpenClassic());
  CreateMapObjectTab& page = CreationPage();
  // The tutorial's project holds its map already.
  auto& map = AddMapBlueprint();
  // The default scale, set directly because no build runs. It gives a largest zoom of 6 + 43.25 =
  // 49.25, and the framing asks for 1.4 times that, 68.95.
  map.GetGameObject()->SetScale(86.5f, 86.5f, 1);
  page.ReportBack(State::SUCCESS);
  // The editing page fitted the largest zoom to the map before the framing.
  EXPECT_FLOAT_EQ(Editor::NavigationHandler::MaxZoom(), 49.25f);
  EXPECT_FLOAT_EQ(Editor::NavigationHandler::WantedZoom(), 49.25f * 1.4f);
}

// Answers every gallery pick with one picture file.
class OnePicturePicker final : public Platform::Device::GalleryPicker {
public:
  explicit OnePicturePicker(std::string initialPath) : path(std::move(initialPath)) {}
  // Calls back before it returns and ignores the request, so the gallery gives its answer at once
  // and the test needs no picker on screen.
  void PickImage(const Request&, Callback callback) override { callback(path); }

private:
  std::string path;
};

// Sets up a device that has a gallery but no camera. The picture can therefore reach the creation
// page only by way of the gallery or the templates.
class ClassicGalleryMapTest : public ClassicEditorTest {
protected:
  void SetUp() override {
    ClassicEditorTest::SetUp();
    Platform::Device::PermissionProvider::Install(std::make_unique<PhotoTest::ScriptedPermissions>(permissions));
    Platform::Device::GalleryPicker::Install(std::make_unique<OnePicturePicker>(drawingPath));
    // A machine without a camera.
    auto source = std::make_unique<PhotoTest::FakeCameraSource>(feed);
    // The device list is emptied while the source is still owned here, because the install below
    // moves it away. The manager is reset last, so it finds no device.
    source->devices.clear();
    Platform::Device::CameraSource::Install(std::move(source));
    Editor::CameraManager::ResetForTests();
  }
  // The replacements are taken out before the base tear-down. The manager is reset right after the
  // source is gone, so it keeps nothing of the fake.
  void TearDown() override {
    Platform::Device::CameraSource::Install(nullptr);
    Editor::CameraManager::ResetForTests();
    Platform::Device::GalleryPicker::Install(nullptr);
    Platform::Device::PermissionProvider::Install(nullptr);
    ClassicEditorTest::TearDown();
  }
  // Null stands for no dialog as well as for several, so each non-null check below also says that
  // only one is open.
  static TambleEngine::GraphicalInterface::ConfirmScreen* OnlyDialog() {
    TambleEngine::GraphicalInterface::ConfirmScreen* found = nullptr;
    int count = 0;
    for (auto* screen : Platform::Engine::World::FindComponents<TambleEngine::GraphicalInterface::ConfirmScreen>()) {
      if (screen->IsDestroying()) continue;
      found = screen;
      ++count;
    }
    return count == 1 ? found : nullptr;
  }
  PhotoTest::PermissionScript permissions;
  PhotoTest::FakeFeed feed;
};

TEST_F(ClassicGalleryMapTest, WithoutACameraTakePhotoSaysSoAndItsCancelKeepsThePageWithNoPicture) {
  ASSERT_TRUE(OpenClassic());
  CreateMapObjectTab& page = CreationPage();
  // The missing camera is noticed some frames after the page opens, so the test waits for it
  // before it looks at the buttons.
  ASSERT_TRUE(FramesUntil([&page] { return page.NoCamera(); }, 200));
  Frames(2);
  // No built-in picture stands in: Take Photo is there to say why nothing shows.
  EXPECT_FALSE(page.CameraReady());
  EXPECT_FALSE(page.photoDisplayObject->ActiveSelf());
  ASSERT_TRUE(page.takePhotoButton->GetSceneObject().ActiveSelf());
  EXPECT_TRUE(page.galleryOptionButton->GetSceneObject().ActiveSelf());
  EXPECT_TRUE(page.templateOptionButton->GetSceneObject().ActiveSelf());
  // No dialog opens by itself. The explanation comes only when the photo button is pressed.
  EXPECT_EQ(OnlyDialog(), nullptr);
  page.takePhotoButton->TriggerClickEvent();
  ASSERT_NE(OnlyDialog(), nullptr);
  EXPECT_EQ(OnlyDialog()->infoText->Text(), CreateMapObjectTab::noCameraText);
  Frames(8);
  OnlyDialog()->cancelButton->OnPointerUpEvent(false);
  Frames(30);
  EXPECT_EQ(CurrentPage(), "CreateMapObjectTab");
  EXPECT_EQ(OnlyDialog(), nullptr);
  EXPECT_EQ(EditorClassic::CurrentMapObject(), nullptr);
  // Back leaves the project with nothing made.
  page.backButton->TriggerClickEvent();
  ASSERT_TRUE(FramesUntil([] { return EditorManager::EditingProject() == nullptr; }, 600));
}

TEST_F(ClassicGalleryMapTest, AMapFromTheGalleryIsCroppedAndSampledFromItsOwnToolbarIntoGeometry) {
  using TambleEngine::GraphicalInterface::Editor::ColorSamplingNew;
  using TambleEngine::GraphicalInterface::Editor::CropTab;
  ASSERT_TRUE(OpenClassic());
  CreateMapObjectTab& page = CreationPage();
  // The missing camera's dialog leads to the gallery, which hands over the drawing.
  ASSERT_TRUE(FramesUntil([&page] { return page.NoCamera(); }, 200));
  page.takePhotoButton->TriggerClickEvent();
  ASSERT_NE(OnlyDialog(), nullptr);
  Frames(8);
  OnlyDialog()->confirmButton->OnPointerUpEvent(false);
  // Waits for the page and the picture together: the page alone could be current before the
  // drawing has been handed over.
  ASSERT_TRUE(FramesUntil([&page] { return CurrentPage() == "CreateMapObjectTab" && page.DisplayTexture(); }, 300));
  Frames(3);
  EXPECT_TRUE(page.OwnPicture());
  page.OnTakePhoto();
  ASSERT_TRUE(FramesUntil([] { return CurrentPage() == "WorldEditorClassic"; }, 400));
  // The player's own drawing is no template: it may be sampled.
  EXPECT_EQ(Keywords() & static_cast<std::uint32_t>(Keyword::HasTemplateImage), 0u);

  auto* editing = UIHandler::TryGetUIObject<WorldEditorClassic>(nullptr, true);
  editing->holdFrameWork = true;
  TambleEngine::Edit::Blueprint* map = EditorClassic::CurrentMapObject();
  ASSERT_NE(map, nullptr);
  // This pointer is kept through the whole test. Crop and sampling both work on this same sheet,
  // so the later checks read their results from it without looking it up again.
  auto* sheet = map->GetResource<TambleEngine::Edit::Tamble>();
  ASSERT_NE(sheet, nullptr);
  Editor::ToolBarManager::ToolLayout& layout = Editor::ToolBarManager::Instance()->toolLayout;
  Editor::InstanceHandler::Attach(EditorClassic::CurrentMapObjectInstance());
  editing->DecideToolbarButtons();
  // The selected instance is the map itself, so crop and sampling are offered. Copy stays off, and
  // the draw tool is off because something is selected.
  EXPECT_TRUE(layout.cropButton.Active());
  EXPECT_TRUE(layout.colorSamplingButton.Active());
  EXPECT_FALSE(layout.duplicateButton.Active());
  EXPECT_FALSE(layout.drawToolButton.Active());

  // Crop: the top right corner pulled in to the middle of the sheet.
  editing->GoToCropTab();
  ASSERT_TRUE(FramesUntil([] { return CurrentPage() == "CropTab"; }, 200));
  Frames(30);
  auto* crop = dynamic_cast<CropTab*>(TambleEngine::GraphicalInterface::UIObject::CurrentUIObject());
  ASSERT_NE(crop, nullptr);
  ASSERT_EQ(crop->tamble, sheet);
  const auto corners = crop->DisplayRect()->GetWorldCorners();
  // Starts at the middle between two opposite corners and adds 0.4 of the side, so the corner
  // lands at 0.5 + 0.4 = 0.9 of the width and height. The crop point checked below is expected
  // there, within 0.02.
  const Platform::UI::Vector3 inner{(corners[0].x + corners[2].x) / 2 + (corners[2].x - corners[0].x) * 0.4f,
                                    (corners[0].y + corners[2].y) / 2 + (corners[2].y - corners[0].y) * 0.4f, 0.0f};
  crop->CornerAt(CropTab::Corner::ID::TOP_RIGHT)->rect->SetPosition(inner);
  crop->ReportBack(State::SUCCESS);
  ASSERT_TRUE(FramesUntil([] { return CurrentPage() == "WorldEditorClassic"; }, 200));
  ASSERT_NE(sheet->GetCropQuad(), nullptr);
  EXPECT_NEAR(sheet->GetCropQuad()->GetPoint(2)->X(), 0.9f, 0.02f);
  EXPECT_NEAR(sheet->GetCropQuad()->GetPoint(2)->Y(), 0.9f, 0.02f);
  // Going to the crop page and back keeps the map selected, so the toolbar can lead straight on to
  // the sampling.
  EXPECT_EQ(Editor::InstanceHandler::CurrentInstance(), EditorClassic::CurrentMapObjectInstance());

  // Colour sampling: the paper on the first layer, the green ground on the second.
  editing->GoToColorSamplingManager();
  ASSERT_TRUE(FramesUntil([] { return CurrentPage() == "ColorSamplingNew"; }, 200));
  Frames(30);
  ColorSamplingNew* sampling = ColorSamplingNew::CurrentColorSampler();
  ASSERT_NE(sampling, nullptr);
  EXPECT_EQ(sampling->CurrentBlueprint(), map);
  ASSERT_EQ(sampling->LayerContents().size(), 2u);
  // Each layer is given one sample at a place in the picture written as fractions from 0 to 1. The
  // loop below expects to find exactly that one sample in each stored layer.
  sampling->LayerContents()[0]->AddSample({{0.5f, 0.6f}, Platform::UI::Color::White(), false});
  sampling->LayerContents()[1]->AddSample({{0.28f, 0.25f}, Platform::UI::Color::White(), false});
  sampling->confirmButton->OnPointerUpEvent(false);
  // The page changes only after the map has been rebuilt from the samples, so this wait is longer
  // than the others for a page change in this test.
  ASSERT_TRUE(FramesUntil([] { return CurrentPage() == "WorldEditorClassic"; }, 600));
  EXPECT_TRUE(map->GetSampled());
  EXPECT_NE(sheet->GetGeometry(), nullptr);
  const auto& layers = sheet->GetLayerList();
  ASSERT_EQ(layers.size(), 2u);
  for (const auto& layer : layers) {
    // The stored layer has to be of the sampled kind. A layer of another kind gives null here and
    // ends the test before its samples are read.
    const auto* sampled = dynamic_cast<const TambleEngine::Play::Tamble::SampleLayer*>(layer.get());
    ASSERT_NE(sampled, nullptr);
    EXPECT_EQ(sampled->samples.size(), 1u);
  }
  // The crop survived the sampling's rebuild.
  ASSERT_NE(sheet->GetCropQuad(), nullptr);
  EXPECT_NEAR(sheet->GetCropQuad()->GetPoint(2)->X(), 0.9f, 0.02f);
}

}  // namespace
}  // namespace EditorTest
