// The main editing page and its toolbar in the editor scene as the game
// builds it, on the manual clock: placing from "Your Shelf", the Points
// display and its dialogs, the ways to a play test and to publishing, the
// frame bounds, the scale slider's quiet time, the sub-pages' return to the
// selection, and the toolbar's forced and locked states.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "editing/Blueprint.h"
#include "editing/Scene.h"
#include "editing/Tamble.h"
#include "engine_objects/Creator.h"
#include "engine_objects/Quad.h"
#include "engine_objects/Vector2.h"
#include "editor/workspace/ChecklistTab.h"
#include "editor/workspace/BlueprintShelfView.h"
#include "editor/workspace/EditorSceneTemplate.h"
#include "editor/workspace/InstanceHandler.h"
#include "editor/workspace/InstanceManager.h"
#include "editor/workspace/NavigationHandler.h"
#include "editor/workspace/ProjectScreen.h"
#include "editor/workspace/ThemeSelectionTab.h"
#include "editor/workspace/ToolBarManager.h"
#include "play_screen/ThemeManager.h"
#include "widgets/FrontEndShelfItems.h"
#include "editor/workspace/WorldEditorAdvanced.h"
#include "engine_objects/GameObject.h"
#include "foundation/support/LogCapture.h"
#include "level/Instance.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraComponent.h"
#include "platform/render/Mesh.h"
#include "platform/ui/Input.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScriptedInput.h"
#include "play_screen/UICameraManager.h"
#include "shell/input/InputHandler.h"
#include "shell/services/OnlineFrontDoor.h"
#include "shell/widget_bases/ButtonInterface.h"
#include "widgets/ConfirmScreen.h"
#include "editor/workspace/GroupShelf.h"
#include "support/EditorFixture.h"
#include "support/UnitQuadSheet.h"
#include "support/SignedInFrontDoor.h"

using namespace EditorTest;

namespace {

using Editor::InstanceHandler;
using Editor::InstanceManager;
using Editor::ToolBarManager;
using Editor::WorldEditorAdvanced;
using Editor::WorldEditorBase;
using TambleEngine::GraphicalInterface::ConfirmScreen;
using TambleEngine::GraphicalInterface::OnlineFrontDoor;
using TambleEngine::Play::Instance;
using TAG = TambleEngine::Play::TagItem::TAG;
using Selection = TambleEngine::Play::TagItem::SelectionType;

// The player's published levels as the page asks about them, and the items
// the theme page equips.
class TestFrontDoor final : public SignedInFrontDoor {
public:
  // A level counts as online once a test puts its reference name into published. Other names give
  // an empty key, which the page takes as not yet published.
  std::string GetLevelUUID(const std::string& referenceName) const override {
    return referenceName == published ? "key-1" : "";
  }
  bool IsOwnCreation(const std::string& levelKey) const override { return levelKey == "key-1"; }
  // Recorded as key, space, tag, for example "THEME_NIGHT Theme", so that a test can compare the
  // whole list of calls at once.
  void EquipItem(const std::string& itemKey, const std::string& tag) override {
    equipped.push_back(itemKey + " " + tag);
  }
  std::string published;
  std::vector<std::string> equipped;
};

// Opens a stored advanced project on its main editing page and keeps pointers to the page, scene
// and camera. The pointers own nothing and are valid while that project stays open.
class WorldEditorTest : public EditorFixture {
protected:
  void SetUp() override {
    EditorFixture::SetUp();
    // InstanceManager keeps its state in statics, so it is cleared before the project loads and
    // again in TearDown. Otherwise the Points of one test would count in the next.
    InstanceManager::ResetForTests();
    RegisterEditorScene(false, true);
    ASSERT_TRUE(Open(StoreProject(ProjectType::ADVANCED)));
    project = EditorManager::EditingProject();
    scene = Editor::ProjectHandler::GetMainScene(project);
    page = dynamic_cast<WorldEditorAdvanced*>(TambleEngine::GraphicalInterface::UIObject::CurrentUIObject());
    ASSERT_NE(page, nullptr);
    ASSERT_NE(scene, nullptr);
    // Replaces the shake with nothing, so that placing an object cannot disturb the camera
    // positions that tests compare.
    Editor::InstanceEffectManager::shakeHook = [](float, float) {};
    camera = TambleEngine::GraphicalInterface::UICameraManager::WorldCamera();
    ASSERT_NE(camera, nullptr);
    // A simple page from the test support, which one test puts in the place of a real sub-page.
    subPage = Platform::Engine::World::FindComponent<TestSupport::TestPage>(true);
    ASSERT_NE(subPage, nullptr);
  }
  // The hook, the front door and the instance manager outlive a single test, so they are put back
  // before the base fixture takes the scene down.
  void TearDown() override {
    Editor::InstanceEffectManager::shakeHook = {};
    OnlineFrontDoor::Install(nullptr);
    InstanceManager::ResetForTests();
    EditorFixture::TearDown();
  }

  // The tag decides which tools and actions fit the object, and the selection type whether the
  // shelf offers it. Selection::None keeps a blueprint off the shelf.
  TambleEngine::Edit::Blueprint& MakeBlueprint(const std::string& name, TAG tag, Selection selection) {
    auto& blueprint =
        project->Create<TambleEngine::Edit::Blueprint>(false, std::vector<TambleEngine::Play::Resource::Key>{});
    blueprint.SetName(name);
    blueprint.SetTag(tag);
    blueprint.SetSelectionType(selection);
    // A wide range of scales, so that sizes such as 2 or 40 set by the tests are not limited by
    // the blueprint.
    blueprint.GetGameObject()->SetScaleMinMax(0.1f, 200);
    return blueprint;
  }

  // The shelf card of the blueprint, after the shelf is filled again.
  std::shared_ptr<TambleEngine::GraphicalInterface::Shelf::BaseContent> Card(const std::string& name) {
    // The shelf is filled again first, because a blueprint made since the last fill has no card
    // yet. The card comes back as a shared pointer, or null when the shelf does not offer the
    // blueprint.
    page->UpdateShelf();
    auto* shelf = page->groupShelfWorld.Get();
    if (!shelf) return nullptr;
    for (const auto& item : shelf->GetAllBaseContents()) {
      // Of gives null for a shelf item that is not a blueprint, and such items are passed over.
      const auto* blueprint = Editor::BlueprintShelfView::Of(item.get());
      if (blueprint && blueprint->GetName() == name) return item;
    }
    return nullptr;
  }

  static Platform::Engine::Vec3 PositionOf(const Instance& instance) {
    float x = 0, y = 0, z = 0;
    instance.GetGameObject()->GetPosition(x, y, z);
    return {x, y, z};
  }

  // Gathers the texts of the confirm dialogs open at the moment. An empty list therefore means no
  // dialog with a text is open, and two equal texts mean two dialogs.
  static std::vector<std::string> DialogTexts() {
    std::vector<std::string> texts;
    for (ConfirmScreen* dialog : Platform::Engine::World::FindComponents<ConfirmScreen>()) {
      if (dialog->infoText) texts.push_back(dialog->infoText->Text());
    }
    return texts;
  }

  TestSupport::TestPage* subPage = nullptr;
  WorldEditorAdvanced* page = nullptr;
  TambleEngine::Edit::Project* project = nullptr;
  TambleEngine::Edit::Scene* scene = nullptr;
  Platform::Render::CameraComponent* camera = nullptr;
};

TEST_F(WorldEditorTest, ATappedShelfCardPlacesItsBlueprintInTheMiddleOfTheViewInFrontAndSelected) {
  constexpr TAG grass = TAG::ContentObject | TAG::Transformable | TAG::Instantiable | TAG::Destructable;
  MakeBlueprint("Grass", grass, Selection::Platform);
  // Same tags as "Grass", so the missing selection type is the one difference that can keep it off
  // the shelf.
  MakeBlueprint("Hidden", grass, Selection::None);
  auto* shelf = page->groupShelfWorld.Get();
  ASSERT_NE(shelf, nullptr);
  EXPECT_EQ(shelf->ShelfName(), WorldEditorBase::shelfName);
  ASSERT_EQ(Card("Hidden"), nullptr) << "a blueprint without a selection type is not offered";
  const auto card = Card("Grass");
  ASSERT_NE(card, nullptr);

  Frames(2);
  // Viewport coordinates run from 0 to 1, so 0.5 and 0.5 are the middle of what the camera shows,
  // wherever the camera stands.
  const auto centre = camera->View().ViewportToWorldPoint({0.5f, 0.5f, 0});
  // Cleared so that the count below covers the sounds of this one placing.
  sounds.clear();
  page->PlaceNewContent(card);
  Instance* placed = InstanceHandler::CurrentInstance();
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->GetBlueprint()->GetName(), "Grass");
  EXPECT_NEAR(PositionOf(*placed).x, centre.x, 1e-3f);
  EXPECT_NEAR(PositionOf(*placed).y, centre.y, 1e-3f);
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), WorldEditorBase::placeSound), 1);

  // With the middle of the view outside the editor bounds: the closest point of the bounds.
  const auto bounds = EditorManager::GetEditorBounds();
  // Forty units to the right of the bounds, at their middle height. The closest point inside then
  // has the x of the right edge and an unchanged y, which is what the checks below expect.
  const float outsideX = bounds.Max().x + 40;
  TambleEngine::GraphicalInterface::UICameraManager::PlaceCamera(*camera, {outsideX, bounds.center.y, 0});
  page->PlaceNewContent(Card("Grass"));
  Instance* clamped = InstanceHandler::CurrentInstance();
  ASSERT_NE(clamped, nullptr);
  // Without this check the earlier object, still selected, could be taken for the new one.
  ASSERT_NE(clamped, placed);
  EXPECT_NEAR(PositionOf(*clamped).x, bounds.Max().x, 1e-2f);
  EXPECT_NEAR(PositionOf(*clamped).y, bounds.center.y, 1e-2f);
}

TEST_F(WorldEditorTest, AShelfItemThatIsNoBlueprintIsLoggedAndPlacesNothing) {
  TestSupport::LogCapture log;
  const auto before = scene->GetInstanceList().size();
  // Null is the simplest shelf item that has no blueprint behind it. It must be logged and
  // ignored, not dereferenced.
  page->PlaceNewContent(nullptr);
  EXPECT_EQ(log.Count("WorldEditorAdvanced" + std::string(WorldEditorBase::notBlueprintText)), 1u);
  EXPECT_EQ(scene->GetInstanceList().size(), before);
}

TEST_F(WorldEditorTest, AtExactlyTheMaximumPlayAndPublishShowAnOverflowOfZeroWithTheGlowOff) {
  // The Points are set directly, so the limit is reached exactly without placing a scene full of
  // objects.
  InstanceManager::SetAssetValues(InstanceManager::maxProjectAssetValue);
  page->UpdateAssetValueUI();
  EXPECT_EQ(page->AssetValueText(), "1000 / 1000");
  // The glow starts above the limit, but play and publish are already refused at it. At 1000 of
  // 1000 the overflow shown is therefore 1000 - 1000 = 0.
  EXPECT_FALSE(page->GlowOn());
  const std::string overflow =
      "Too many objects in your scene, remove some to reduce your Points.\nOverflow: <b><color=#ffa500ff>0</color></b>";
  // Remembered so that the later check sees a play test started by this tap and not one from
  // before.
  const int plays = static_cast<int>(playTest.reports.size());
  page->OnPlayButtonClick();
  Frames(1);
  EXPECT_EQ(DialogTexts(), std::vector<std::string>{overflow});
  page->OnPublishButtonClick();
  Frames(1);
  // The first dialog is still open, so the refused publish adds a second one with the same text.
  EXPECT_EQ(DialogTexts(), (std::vector<std::string>{overflow, overflow}));
  // A play test or a page change would begin some frames after the tap, so a few pass before their
  // absence is checked.
  Frames(10);
  EXPECT_EQ(static_cast<int>(playTest.reports.size()), plays) << "no play test";
  EXPECT_EQ(CurrentPage(), Editor::EditorSceneTemplate::entryPageName) << "no checklist";

  // One above the maximum is the smallest value that turns the glow on; going back to 11 must turn
  // it off again.
  InstanceManager::SetAssetValues(1001);
  page->UpdateAssetValueUI();
  EXPECT_TRUE(page->GlowOn());
  InstanceManager::SetAssetValues(11);
  page->UpdateAssetValueUI();
  EXPECT_EQ(page->AssetValueText(), "11 / 1000");
  EXPECT_FALSE(page->GlowOn());
  page->OnAssetValuesClick();
  Frames(1);
  // The two overflow dialogs are still open, so the newest text is taken from the end of the list.
  EXPECT_EQ(DialogTexts().back(),
            "You are currently using\n <b>11 out of 1000 Points</b>.\n Keep the Points below the limit.");
}

TEST_F(WorldEditorTest, WithinTheBudgetPlayStartsThePlayTest) {
  // Well below the limit, so play is not stopped by the overflow dialog. The change of mode takes
  // several frames, hence the wait below.
  InstanceManager::SetAssetValues(10);
  page->OnPlayButtonClick();
  EXPECT_TRUE(FramesUntil([] { return EditorManager::Mode() == Mode::PLAY; }, 200));
}

TEST_F(WorldEditorTest, ANewProjectGoesStraightToTheChecklistAndAnOnlineOneAsksFirst) {
  auto installed = std::make_unique<TestFrontDoor>();
  // The reference is taken before the pointer is moved into Install. It stays good until TearDown
  // installs null.
  TestFrontDoor& levels = *installed;
  OnlineFrontDoor::Install(std::move(installed));
  // Keeps the Points below the limit, as the overflow dialog would otherwise come before either
  // way to the checklist.
  InstanceManager::SetAssetValues(10);
  page->OnPublishButtonClick();
  ASSERT_TRUE(FramesUntil([] { return CurrentPage() == "ChecklistTab"; }, 60));
  EXPECT_TRUE(DialogTexts().empty());

  page->GoTo(false, nullptr);
  ASSERT_TRUE(FramesUntil([] { return CurrentPage() == Editor::EditorSceneTemplate::entryPageName; }, 60));
  // From here on the front door reports the open project as published, so the same button must ask
  // before it goes on.
  levels.published = EditorManager::EditingProjectMetaData()->referenceName;
  page->OnPublishButtonClick();
  Frames(2);
  // The page must not change while the question is open; only confirming the dialog leads to the
  // checklist.
  EXPECT_EQ(CurrentPage(), Editor::EditorSceneTemplate::entryPageName);
  auto* dialog = Platform::Engine::World::FindComponent<Editor::ProjectScreen>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->infoText->Text(), WorldEditorBase::republishTerm);
  Frames(30);
  dialog->Confirm();
  EXPECT_TRUE(FramesUntil([] { return CurrentPage() == "ChecklistTab"; }, 60));
}

// First an object inside the frame leaves the frame as it is, then one past its right side
// replaces the frame by the content's own box plus a margin. The frame for the second half is
// built from the reported content bounds, so the result does not depend on the object's size.
TEST_F(WorldEditorTest, ContentBeyondTheFrameGivesItsWholeBoxGrownByTenOnEverySide) {
  const Editor::EditorBounds start = EditorManager::GetStartEditorBounds();
  constexpr TAG content = TAG::ContentObject | TAG::Transformable;
  auto& blueprint = MakeBlueprint("Rock", content, Selection::Platform);
  Instance* inside = InstanceManager::CreateInstance(blueprint, 0.5f, 0.5f, *scene, true, 20,
                                                     Editor::InstanceEffectManager::EffectType::SMALL);
  ASSERT_NE(inside, nullptr);
  // In the middle of the frame the object cannot pass any side.
  inside->GetGameObject()->SetPosition(start.center.x, start.center.y, 20);
  WorldEditorBase::UpdateFrameBounds(start);
  EXPECT_NEAR(EditorManager::GetEditorBounds().extents.x, start.extents.x, 1e-3f) << "the frame itself";

  Instance* beyond = InstanceManager::CreateInstance(blueprint, 0.5f, 0.5f, *scene, true, 20,
                                                     Editor::InstanceEffectManager::EffectType::SMALL);
  ASSERT_NE(beyond, nullptr);
  beyond->GetGameObject()->SetPosition(start.Max().x - 20, start.center.y, 20);
  const Editor::EditorBounds reported = EditorManager::GetProjectBounds();
  // The reported extents are half sizes, and the frame is set from their double. With a reported
  // extent of 30, wholeX is 60 and the resulting bounds must have an extent of 60 + 10 = 70.
  const float wholeX = reported.extents.x * 2;
  const float wholeY = reported.extents.y * 2;
  // A frame whose right side the content passes by 5 units.
  Editor::EditorBounds frame = start;
  // The content's right side counts as its centre plus wholeX. Taking 5 off puts the frame's side
  // just inside it, enough to make the bounds grow.
  const float right = reported.center.x + wholeX - 5;
  // Keeps the left side of the starting frame and moves the right one. With a left side at -50 and
  // right at 30, the extent is 40 and the centre -10.
  frame.extents.x = (right - start.Min().x) / 2;
  frame.center.x = start.Min().x + frame.extents.x;
  WorldEditorBase::UpdateFrameBounds(frame);
  const Editor::EditorBounds bounds = EditorManager::GetEditorBounds();
  // The new bounds are centred on the content, not on the frame that was passed in.
  EXPECT_NEAR(bounds.center.x, reported.center.x, 1e-3f);
  EXPECT_NEAR(bounds.center.y, reported.center.y, 1e-3f);
  EXPECT_NEAR(bounds.extents.x, wholeX + 10, 1e-3f);
  EXPECT_NEAR(bounds.extents.y, wholeY + 10, 1e-3f);
}

TEST_F(WorldEditorTest, TheSliderRestsForAFractionOfASecondAfterTheCameraMoved) {
  Frames(10);
  EXPECT_TRUE(page->SliderEnabled());
  // Marks the camera as moving for the next 0.1 s without an actual gesture.
  Editor::NavigationHandler::SetPerformingActionUntil(static_cast<float>(Now()) + 0.1f);
  Frames(1);
  EXPECT_FALSE(page->SliderEnabled()) << "while the camera moves";
  // The move has just ended here, but the slider stays off until 0.15 s more have passed. The next
  // wait of 0.2 s goes beyond that.
  Wait(0.1);
  EXPECT_FALSE(page->SliderEnabled()) << "within 0.15 s of the move";
  Wait(0.2);
  EXPECT_TRUE(page->SliderEnabled());

  // The same quiet time holds after an action on the selection: still off 0.1 s after it ends, on
  // again after another 0.1 s.
  SetSelectionAction(InstanceHandler::ActionType::Moving);
  Frames(1);
  EXPECT_FALSE(page->SliderEnabled()) << "while the selection moves";
  SetSelectionAction(InstanceHandler::ActionType::None);
  Wait(0.1);
  EXPECT_FALSE(page->SliderEnabled());
  Wait(0.1);
  EXPECT_TRUE(page->SliderEnabled());
}

TEST_F(WorldEditorTest, AfterASubPageTheSameInstanceIsSelectedAgainAlsoWhenCancelled) {
  // The page opened by GoToNewResource is swapped for the test page, so that the test decides when
  // it reports back and with which result.
  page->subPages.newResource = subPage;
  auto& blueprint = MakeBlueprint("Tree", TAG::ContentObject | TAG::Transformable, Selection::Platform);
  Instance* tree = InstanceManager::CreateInstance(blueprint, 0.5f, 0.5f, *scene, true, 20,
                                                   Editor::InstanceEffectManager::EffectType::SMALL);
  InstanceHandler::Attach(tree);
  // FAILED stands for a cancelled sub-page. Both results run on the same instance, so the second
  // round also shows that the first restored the selection properly.
  for (const State state : {State::FAILED, State::SUCCESS}) {
    page->GoToNewResource();
    ASSERT_TRUE(FramesUntil([] { return CurrentPage() == "OtherPage"; }, 60));
    EXPECT_EQ(InstanceHandler::CurrentInstance(), nullptr) << "leaving drops the selection";
    subPage->ReportBack(state);
    ASSERT_TRUE(FramesUntil([] { return CurrentPage() == Editor::EditorSceneTemplate::entryPageName; }, 60));
    // The selection is taken up again after the page has been entered, so a little time passes
    // before it is checked.
    Frames(2);
    EXPECT_EQ(InstanceHandler::CurrentInstance(), tree);
  }
}

TEST_F(WorldEditorTest, TheToolbarOffersOnlyTheToolsOfTheLayoutThatFitTheSelection) {
  ToolBarManager* toolbar = ToolBarManager::Instance();
  ASSERT_NE(toolbar, nullptr);
  // A reference to the layout in use, so the changes made below act on the toolbar being shown.
  auto& layout = toolbar->toolLayout;
  // A tool counts as shown when the layout has a button for it and that button's own object is
  // active.
  const auto shown = [](const ToolBarManager::ToolButton& tool) {
    return tool.button.Get() && tool.button->GetSceneObject().ActiveSelf();
  };
  auto& blueprint =
      MakeBlueprint("Grass", TAG::ContentObject | TAG::Transformable | TAG::Instantiable, Selection::Platform);
  Instance* grass = InstanceManager::CreateInstance(blueprint, 0.5f, 0.5f, *scene, true, 20,
                                                    Editor::InstanceEffectManager::EffectType::SMALL);
  // Attaching is what brings the toolbar up, and the tools are chosen from the tags of this
  // instance. Without the Editable tag there is no crop tool.
  InstanceHandler::Attach(grass);
  Frames(2);
  EXPECT_TRUE(ToolBarManager::IsShow());
  EXPECT_TRUE(shown(layout.duplicateButton));
  EXPECT_TRUE(shown(layout.flipButton));
  EXPECT_FALSE(shown(layout.cropButton)) << "not editable";
  EXPECT_EQ(page->LastToolbarInstance(), grass);

  // Decided active but not offered by the layout: hidden, until forced.
  layout.drawToolButton.shouldBeUsed = false;
  // Active and shouldBeUsed are separate conditions and both must hold. UpdateButtons applies
  // them, so it has to be called after each change made by hand.
  layout.drawToolButton.Active(true);
  layout.UpdateButtons();
  EXPECT_FALSE(shown(layout.drawToolButton));
  // A forced state goes before both conditions, so the button appears although the layout does not
  // offer it.
  layout.drawToolButton.forceState = ToolBarManager::ForceState::FORCESHOW;
  layout.UpdateButtons();
  EXPECT_TRUE(shown(layout.drawToolButton));

  // The tool to keep is named by a pointer to a member of the layout. Even the draw tool, forced
  // to show just before, has to give way.
  ToolBarManager::ForceHideAllBut(&ToolBarManager::ToolLayout::duplicateButton);
  Frames(2);
  EXPECT_TRUE(shown(layout.duplicateButton));
  EXPECT_FALSE(shown(layout.flipButton));
  EXPECT_FALSE(shown(layout.drawToolButton));
  ToolBarManager::ClearAllInstances();
  Frames(2);
  EXPECT_TRUE(shown(layout.flipButton)) << "clearing the toolbar brings the others back";

  // Locked, showing hides every toolbar.
  ToolBarManager::ToolbarsLocked(true);
  // While the lock is on, Show(true) leaves the toolbar hidden.
  ToolBarManager::Show(true);
  EXPECT_FALSE(toolbar->GetActive());
  // The lock is shared by the toolbars, so it is released again. Show is then called once more,
  // since the earlier call had no lasting effect.
  ToolBarManager::ToolbarsLocked(false);
  ToolBarManager::Show(true);
  EXPECT_TRUE(toolbar->GetActive());
}

TEST_F(WorldEditorTest, WithoutAnEngagedToolbarInstanceLogsAndGivesNone) {
  ToolBarManager* toolbar = ToolBarManager::Instance();
  ASSERT_NE(toolbar, nullptr);
  // Instance gives the engaged toolbar, so disengaging this one leaves none to give. The pointer
  // fetched above is still needed to engage it again at the end.
  toolbar->SetEngaged(false, false);
  TestSupport::LogCapture log;
  EXPECT_EQ(ToolBarManager::Instance(), nullptr);
  EXPECT_EQ(log.Count(std::string(ToolBarManager::className) + ToolBarManager::noEngagedText), 1u);
  toolbar->SetEngaged(true, false);
}

TEST_F(WorldEditorTest, ACropWhoseRebuildFailsKeepsTheSheetsOldQuad) {
  using TambleEngine::DataType::Creator;
  auto& sheet = project->Create<TambleEngine::Edit::Tamble>();
  // The old crop covers the whole image, corners 0,0 to 1,1. Numbers that simple are compared
  // exactly further down.
  sheet.SetCropQuad(std::make_unique<TambleEngine::DataType::Quad>(Creator::Vector2(0, 0), Creator::Vector2(1, 0),
                                                                   Creator::Vector2(1, 1), Creator::Vector2(0, 1)));
  // Without a colour texture the rebuild cannot run.
  auto smaller =
      std::make_unique<TambleEngine::DataType::Quad>(Creator::Vector2(0.2f, 0.2f), Creator::Vector2(0.8f, 0.2f),
                                                     Creator::Vector2(0.8f, 0.8f), Creator::Vector2(0.2f, 0.8f));
  // Capturing starts after the setup, so the error counted below comes from ApplyCrop.
  TestSupport::LogCapture log;
  // The new quad is moved in and belongs to ApplyCrop even when it fails, so the test can only
  // look at the quad the sheet still holds.
  EXPECT_FALSE(WorldEditorBase::ApplyCrop(sheet, std::move(smaller), true));
  ASSERT_NE(sheet.GetCropQuad(), nullptr);
  // The outline is eight numbers, x and y for each of the four corners in the order they were
  // given.
  const auto kept = sheet.GetCropQuad()->GetRawPolyline();
  EXPECT_EQ(kept, (std::array<float, 8>{0, 0, 1, 0, 1, 1, 0, 1})) << "the old quad stays with the old image";
  EXPECT_GE(log.Count(TambleEngine::Debug::LogType::Error), 1u);
}

// The UI's frame reads the input service, as the game's does.
class InputReadingUIServices final : public TestSupport::RecordingUIServices {
public:
  using RecordingUIServices::RecordingUIServices;
  // Called once for each frame of the UI, so scripted mouse and touch events reach the input
  // handler when a test lets frames pass.
  void UpdateInput() override { TambleEngine::GraphicalInterface::InputHandler::UpdateCall(); }
};

// With the input service and the mouse, as on a desktop.
class WorldEditorInputTest : public WorldEditorTest {
protected:
  void SetUp() override {
    WorldEditorTest::SetUp();
    if (HasFatalFailure()) return;
    // Installed after the base SetUp, so the project opens with the fixture's own services and
    // input is read from here on.
    TambleEngine::GraphicalInterface::UIServices::Install(
        std::make_unique<InputReadingUIServices>(std::make_shared<TestSupport::EventLog>()));
    // The flag is global, so its old value is kept for TearDown to restore.
    mouseWasPresent = Platform::UI::Input::MousePresent();
    TambleEngine::GraphicalInterface::InputHandler::Initialize();
    Platform::UI::Input::SetMousePresent(true);
    // A fixed camera place and size make a point on the screen fall on the same spot of the world
    // in each test.
    TambleEngine::GraphicalInterface::UICameraManager::PlaceCamera(*camera, {0, 0, 0});
    camera->View().SetOrthographicSize(10);
    Frames(5);
  }
  void TearDown() override {
    // A test that stops at a failed assertion can leave the button down, which would carry over
    // into the next test.
    if (pressed) Platform::UI::ScriptedInput::ReleaseMouse();
    TambleEngine::GraphicalInterface::InputHandler::UnInitialize();
    Platform::UI::Input::SetMousePresent(mouseWasPresent);
    WorldEditorTest::TearDown();
  }
  bool mouseWasPresent = false;
  // Set by a test while it holds the mouse button, and cleared once it has released it.
  bool pressed = false;
};

TEST_F(WorldEditorInputTest, AnInstanceGrownOverMostOfTheScreenIsDroppedAtTheNextQuietFrame) {
  auto& blueprint = MakeBlueprint("Rock", TAG::ContentObject | TAG::Transformable, Selection::Platform);
  Instance* rock = InstanceManager::CreateInstance(blueprint, 0.5f, 0.5f, *scene, true, 20,
                                                   Editor::InstanceEffectManager::EffectType::SMALL);
  ASSERT_NE(rock, nullptr);
  // The quad is one unit wide and high, so the scale is also the size in world units. The mesh is
  // held in this variable until the test ends.
  const auto mesh = ShowAsUnitQuad(*rock);
  rock->GetGameObject()->SetPosition(0, 0, 20);
  rock->GetGameObject()->SetScale(2, 2, 1);
  InstanceHandler::Attach(rock);
  // Ends the selection's own animation at once, so that the size judged in the next frames is the
  // one set here.
  InstanceHandler::FinishAnimation();
  Frames(3);
  ASSERT_EQ(InstanceHandler::CurrentInstance(), rock) << "a small instance stays selected";
  // As a pinch would grow it.
  InstanceHandler::Singleton()->SetScale({40, 40, 1}, true);
  // No finger or button is down during these frames, so the size alone can end the selection.
  // Growing from 2 to 40 units makes the rock cover most of the view.
  Frames(2);
  EXPECT_EQ(InstanceHandler::CurrentInstance(), nullptr) << "nothing else dropped it";
}

// A theme of the catalog.
class TestTheme final : public Editor::ThemeItemView {
public:
  // The key also serves as the item's name. The tests look entries up by it and expect it in the
  // purchase prompt.
  TestTheme(std::string initialKey, TambleEngine::GraphicalInterface::ThemeManager::ThemeType initialType, int index)
      : key(std::move(initialKey)), type(initialType), sortingIndex(index) {}
  const std::string& ItemName() const override { return key; }
  const std::string& Key() const override { return key; }
  int SortingIndex() const override { return sortingIndex; }
  TambleEngine::GraphicalInterface::ThemeManager::ThemeType ThemeType() const override { return type; }

private:
  std::string key;
  TambleEngine::GraphicalInterface::ThemeManager::ThemeType type;
  int sortingIndex;
};

TEST_F(WorldEditorTest, AnOwnedThemeAppliesAtOnceALockedOneOnlyAfterAPurchase) {
  using ThemeType = TambleEngine::GraphicalInterface::ThemeManager::ThemeType;
  using Tab = Editor::ThemeSelectionTab;
  auto installed = std::make_unique<TestFrontDoor>();
  TestFrontDoor& door = *installed;
  OnlineFrontDoor::Install(std::move(installed));
  const auto night = std::make_shared<TestTheme>("THEME_NIGHT", ThemeType::NIGHT, 1);
  const auto rain = std::make_shared<TestTheme>("THEME_RAIN", ThemeType::RAIN, 2);
  const auto normal = std::make_shared<TestTheme>("THEME_NORMAL", ThemeType::NORMAL, 0);
  // The shelf lists the catalog, and what is missing from the owned themes is locked. Rain is in
  // the catalog alone, so it is the one locked entry.
  progressionLog.ownedThemes = {normal, night};
  progressionLog.catalogThemes = {normal, night, rain};

  page->GoToThemeSelection();
  ASSERT_TRUE(FramesUntil([] { return CurrentPage() == Editor::EditorSceneTemplate::themePageName; }, 60));
  auto* tab = Platform::Engine::World::FindComponent<Tab>(true);
  ASSERT_NE(tab, nullptr);
  auto* shelf = tab->themeShelf.Get();
  ASSERT_NE(shelf, nullptr);
  EXPECT_EQ(shelf->ShelfName(), Tab::shelfName);
  const auto& entries = shelf->GetBaseContents();
  ASSERT_EQ(entries.size(), 3u);
  // Searches the shelf's present list on each call, as the entries may be built anew. An unknown
  // key gives an empty pointer.
  const auto entryOf = [&](const std::string& key) {
    for (const auto& entry : shelf->GetBaseContents()) {
      auto* item = dynamic_cast<TambleEngine::GraphicalInterface::Shelf::PurchasableItemContent*>(entry.get());
      if (item && item->GetItemKey() == key) return entry;
    }
    return std::shared_ptr<TambleEngine::GraphicalInterface::Shelf::BaseContent>();
  };
  // Dereferences the entry found, so the key must be one of those on the shelf.
  const auto lockedOf = [&](const std::string& key) {
    return dynamic_cast<TambleEngine::GraphicalInterface::Shelf::PurchasableItemContent&>(*entryOf(key)).IsLocked();
  };
  EXPECT_EQ(tab->EquippedKey(), "THEME_NORMAL") << "entering a new project sets the normal theme";
  EXPECT_FALSE(lockedOf("THEME_NIGHT"));
  EXPECT_TRUE(lockedOf("THEME_RAIN"));

  tab->EquipItem(entryOf("THEME_NIGHT"));
  // The project stores its theme as a plain number, hence the cast of the enum.
  EXPECT_EQ(project->GetThemeType(), static_cast<int>(ThemeType::NIGHT));
  EXPECT_EQ(tab->EquippedKey(), "THEME_NIGHT");
  EXPECT_EQ(door.equipped, std::vector<std::string>{"THEME_NIGHT Theme"});

  // A locked theme opens a purchase prompt and stops there. The progression log keeps the prompt's
  // texts and the callback for a purchase that goes through.
  tab->EquipItem(entryOf("THEME_RAIN"));
  ASSERT_EQ(progressionLog.purchasePrompts.size(), 1u);
  EXPECT_EQ(progressionLog.purchasePrompts[0],
            (std::vector<std::string>{Tab::purchaseTemplate, "THEME_RAIN", Tab::purchaseText}));
  EXPECT_EQ(project->GetThemeType(), static_cast<int>(ThemeType::NIGHT)) << "nothing changes without a purchase";
  EXPECT_TRUE(lockedOf("THEME_RAIN"));
  // Runs that callback as a finished purchase would. It must unlock the entry and equip the theme
  // in one go, without another tap.
  progressionLog.purchased();
  EXPECT_EQ(project->GetThemeType(), static_cast<int>(ThemeType::RAIN));
  EXPECT_FALSE(lockedOf("THEME_RAIN")) << "unlocked for the rest of the visit";
  EXPECT_EQ(tab->EquippedKey(), "THEME_RAIN");
  // The inventory list still lacks rain here, so skipping the second prompt rests on what the page
  // remembers of this visit.
  tab->EquipItem(entryOf("THEME_RAIN"));
  EXPECT_EQ(progressionLog.purchasePrompts.size(), 1u) << "no second purchase";

  // Back on the editing page the same selection; entering again reads the inventory anew.
  const int reads = progressionLog.themeReads;
  // OnClick gives the button's handler, and the second pair of brackets calls it.
  tab->confirmButton->OnClick()();
  ASSERT_TRUE(FramesUntil([] { return CurrentPage() == Editor::EditorSceneTemplate::entryPageName; }, 60));
  // The owned themes change while the page is closed, so an unlocked rain on return comes from
  // reading them again.
  progressionLog.ownedThemes = {normal, night, rain};
  page->GoToThemeSelection();
  ASSERT_TRUE(FramesUntil([] { return CurrentPage() == Editor::EditorSceneTemplate::themePageName; }, 60));
  EXPECT_EQ(progressionLog.themeReads, reads + 1);
  EXPECT_FALSE(lockedOf("THEME_RAIN"));
}

}  // namespace

namespace {

// Returns a copy, so a position taken at the start of a test does not follow the camera
// afterwards.
Platform::Engine::Vec3 CameraPosition(Platform::Render::CameraComponent& camera) {
  return Platform::Engine::Transform::Of(camera.GetSceneObject())->Position();
}

// A drag on empty ground with the mouse moves the camera only once the
// pointer has travelled more than 0.015 of the screen.
TEST_F(WorldEditorInputTest, ADragOnEmptyGroundPansOnlyPastTheThreshold) {
  const float width = static_cast<float>(Platform::UI::Screen::Width());
  const float height = static_cast<float>(Platform::UI::Screen::Height());
  // On the middle line and a little off the centre height, where no object has been placed, so
  // that the drag belongs to the camera.
  const Platform::UI::Vector2 from{width * 0.5f, height * 0.6f};
  const auto start = CameraPosition(*camera);
  Platform::UI::ScriptedInput::PressMouse(from);
  pressed = true;
  Frames(2);
  // 0.01 of the screen's width, over two frames.
  Platform::UI::ScriptedInput::MoveMouse({from.x + width * 0.005f, from.y});
  // Two steps of 0.005 make 0.01 of the width, still below the threshold of 0.015.
  Frames(1);
  Platform::UI::ScriptedInput::MoveMouse({from.x + width * 0.01f, from.y});
  Frames(3);
  EXPECT_NEAR(CameraPosition(*camera).x, start.x, 1e-4f) << "below the threshold the camera stays";
  // Goes on from 0.02 to 0.08 of the width, a step a frame. The first of these steps already
  // passes the threshold.
  for (int i = 2; i <= 8; ++i) {
    Platform::UI::ScriptedInput::MoveMouse({from.x + width * 0.01f * static_cast<float>(i), from.y});
    Frames(1);
  }
  Frames(10);
  // The ground follows the pointer, so a drag to the right lowers the camera's x.
  EXPECT_LT(CameraPosition(*camera).x, start.x - 0.1f) << "dragging right pans the view to the left";
  Platform::UI::ScriptedInput::ReleaseMouse(from);
  // Cleared after the release, so TearDown does not release the button a second time.
  pressed = false;
  Frames(2);
}

}  // namespace

namespace {

// With the input service on a touch screen.
class WorldEditorTouchTest : public WorldEditorTest {
protected:
  void SetUp() override {
    WorldEditorTest::SetUp();
    if (HasFatalFailure()) return;
    TambleEngine::GraphicalInterface::UIServices::Install(
        std::make_unique<InputReadingUIServices>(std::make_shared<TestSupport::EventLog>()));
    mouseWasPresent = Platform::UI::Input::MousePresent();
    // Without a mouse the input service works from touches. The flag is set before Initialize
    // here, and TearDown puts the old value back.
    Platform::UI::Input::SetMousePresent(false);
    TambleEngine::GraphicalInterface::InputHandler::Initialize();
    TambleEngine::GraphicalInterface::UICameraManager::PlaceCamera(*camera, {0, 0, 0});
    camera->View().SetOrthographicSize(10);
    Frames(5);
  }
  void TearDown() override {
    // Lifts fingers left down by a test that stopped early. End would erase from the list while
    // this loop walks over it, so the input is called directly.
    for (const int finger : touching) Platform::UI::ScriptedInput::EndTouch(finger);
    TambleEngine::GraphicalInterface::InputHandler::UnInitialize();
    Platform::UI::Input::SetMousePresent(mouseWasPresent);
    WorldEditorTest::TearDown();
  }
  // Turns fractions of the screen into pixels, which keeps the gestures independent of its size:
  // 0.2 of a width of 1000 is 200.
  static Platform::UI::Vector2 At(float x, float y) {
    return {x * static_cast<float>(Platform::UI::Screen::Width()), y * static_cast<float>(Platform::UI::Screen::Height())};
  }
  // Remembers the finger so that TearDown can lift it. Each finger begun here should be ended
  // through End, which takes it off the list.
  void Begin(int finger, Platform::UI::Vector2 at) {
    Platform::UI::ScriptedInput::BeginTouch(finger, at);
    touching.push_back(finger);
  }
  void End(int finger) {
    Platform::UI::ScriptedInput::EndTouch(finger);
    std::erase(touching, finger);
  }
  // A rock at the middle of the view, selected.
  Instance& SelectedRock() {
    auto& blueprint = MakeBlueprint("Rock", TAG::ContentObject | TAG::Transformable, Selection::Platform);
    Instance* rock = InstanceManager::CreateInstance(blueprint, 0.5f, 0.5f, *scene, true, 20,
                                                     Editor::InstanceEffectManager::EffectType::SMALL);
    EXPECT_NE(rock, nullptr);
    // The mesh must outlast this function, so the fixture keeps it until the test is over.
    meshes.push_back(ShowAsUnitQuad(*rock));
    rock->GetGameObject()->SetPosition(0, 0, 20);
    rock->GetGameObject()->SetScale(2, 2, 1);
    InstanceHandler::Attach(rock);
    InstanceHandler::FinishAnimation();
    // Gives the selection time to settle, so that a touch right after the call meets a quiet
    // editor.
    Frames(10);
    return *rock;
  }

  bool mouseWasPresent = false;
  std::vector<int> touching;
  std::vector<std::shared_ptr<Platform::Render::Mesh>> meshes;
};

TEST_F(WorldEditorTouchTest, TheSliderCannotBeUsedWithTwoFingersDown) {
  SelectedRock();
  // Longer than the quiet time that follows an action, so the slider is known to be on before the
  // fingers come down.
  Wait(0.3);
  EXPECT_TRUE(page->SliderEnabled());
  // Both fingers land well away from the rock in the middle, so neither starts a drag of the
  // selection.
  Begin(0, At(0.2f, 0.8f));
  Begin(1, At(0.3f, 0.8f));
  Frames(2);
  EXPECT_FALSE(page->SliderEnabled()) << "two fingers are a pinch, not the slider";
  End(0);
  End(1);
  Wait(0.3);
  EXPECT_TRUE(page->SliderEnabled());
}

// A second finger that joins a drag of the selection stays with the
// selection: the camera does not take the frame.
TEST_F(WorldEditorTouchTest, ASecondFingerDuringADragOfTheSelectionKeepsTheFrameForIt) {
  SelectedRock();
  const auto start = CameraPosition(*camera);
  // The rock lies in the middle of the view, so this finger lands on it and the drag moves the
  // rock and not the camera.
  Begin(0, At(0.5f, 0.5f));
  Frames(2);
  // Five steps of 0.01 take the finger from 0.50 to 0.55 of the width, far enough to count as a
  // drag.
  for (int i = 1; i <= 5; ++i) {
    Platform::UI::ScriptedInput::MoveTouch(0, At(0.5f + 0.01f * static_cast<float>(i), 0.5f));
    Frames(1);
  }
  // The rest of the test says something only if the drag is under way, so it stops here otherwise.
  ASSERT_TRUE(InstanceHandler::IsPerformingAction()) << "the finger drags the rock";
  Begin(1, At(0.65f, 0.6f));
  Frames(1);
  // The second finger moves from 0.65 to 0.70 while the first rests, a movement that could pan or
  // zoom if the camera took it.
  for (int i = 1; i <= 5; ++i) {
    Platform::UI::ScriptedInput::MoveTouch(1, At(0.65f + 0.01f * static_cast<float>(i), 0.6f));
    Frames(1);
  }
  EXPECT_TRUE(InstanceHandler::IsPerformingAction()) << "the selection keeps the gesture";
  // The camera is compared on both axes with the place it had before the first touch, so the
  // one-finger part of the drag is covered too.
  EXPECT_NEAR(CameraPosition(*camera).x, start.x, 1e-4f) << "the camera did not take the frame";
  EXPECT_NEAR(CameraPosition(*camera).y, start.y, 1e-4f);
}

}  // namespace
