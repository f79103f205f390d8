// The UI handler in the scene flow: the main-menu section initialises its
// scene's pages through it, its frame call drives the page moves, elements
// made while the scene runs start themselves up, and leaving the scene
// leaves no move behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "shell/scenes/GraphicalInterfaceManager.h"
#include "shell/pages/PageHandler.h"
#include "shell/scenes/SceneHandler.h"
#include "shell/scenes/Scenes.h"
#include "shell/pages/UIHandler.h"
#include "shell/pages/UIPage.h"
#include "shell/services/UIServices.h"
#include "shell/utility/Utility.h"
#include "shell/support/JournalQueries.h"
#include "shell/support/RecordingUIServices.h"
#include "shell/support/ShellFixture.h"
#include "shell/support/TestPages.h"

namespace {

using namespace TambleEngine::GraphicalInterface;
using Platform::Engine::SceneObject;

// Each test runs against real start-up: SetUp only registers scene builders, and StartUpToMainMenu
// later runs them to make the manager, the section and its pages. Two records tell the tests what
// happened: the journal takes the section's and manager's entries, while the shared log takes page
// hooks and input. Tests then request moves with GoTo, hold them back with Pause and step frames
// to see when they are carried out. The handler and its services outlive a scene, so TearDown has
// to reset both.
class LateElement : public UIElement {};

class SceneUITest : public ShellTest::ShellFixture {
protected:
  void SetUp() override {
    ShellFixture::SetUp();
    PageHandler::Install(nullptr);  // the UI handler
    // The log must exist before the services and the main-menu builder are set up, because each
    // takes its own copy of the pointer. Made any later, the builder would have captured a null
    // one.
    log = std::make_shared<TestSupport::EventLog>();
    UIServices::Install(std::make_unique<TestSupport::RecordingUIServices>(log));
    Scenes::RegisterPersistentHost([this](SceneObject& host) {
      SceneObject::Create("manager", &host)->AddComponent<ShellTest::RecordingManager>(journal, "m1").invokeOrder = 1;
    });
    Scenes::RegisterStartupScenes();
    // The authored pages sit beside the section; start-up moves them under the roots.
    Scenes::RegisterSectionScene(
        SceneIndex::MAINMENU, "MAINMENU", GraphicalInterfaceManager::SectionType::MAINMENU,
        std::type_index(typeid(ShellTest::RecordingSection)), [log = log](SceneObject& object) {
          object.AddComponent<ShellTest::RecordingSection>();
          // A page and its canvas are separate objects that share a name. The loop below makes a
          // canvas called "Home" and one called "Shop", and the first test relies on MyUIPage
          // finding the matching one, so rename them together.
          SceneObject::Create("Home", &object)->AddComponent<TestSupport::HomePage>().log = log;
          SceneObject::Create("Shop", &object)->AddComponent<TestSupport::ShopPage>().log = log;
          for (const char* name : {"Home", "Shop"}) {
            SceneObject& canvas = Platform::UI::RectTransform::CreateObject(name, &object).GetSceneObject();
            canvas.AddComponent<Platform::UI::Canvas>();
            canvas.AddComponent<UIPage>();
          }
        });
    // Gives the last test a second scene to leave for; its section has no pages of its own here.
    Scenes::RegisterSectionScene<ShellTest::RecordingEditorSection>(SceneIndex::EDIT, "EDIT",
                                                                   GraphicalInterfaceManager::SectionType::EDITOR);
  }

  void TearDown() override {
    // The handler is reset while the recording services are still installed, and they are taken
    // out before the base fixture closes down.
    UIHandler::ResetForTests();
    UIServices::Install(nullptr);
    ShellFixture::TearDown();
  }

  std::shared_ptr<TestSupport::EventLog> log;
};

TEST_F(SceneUITest, TheMainMenusPagesAreReadyWhenItsSectionInitialisesAndItsFrameCallMovesThem) {
  ASSERT_TRUE(StartUpToMainMenu());
  ASSERT_TRUE(UIHandler::IsInit());
  // Order matters here: the manager hears that the UI is loaded only after the section has been
  // initialised.
  EXPECT_TRUE(ShellTest::InOrder(journal, {"section Initialize", "m1 OnUILoaded"}));
  auto* home = UIHandler::TryGetUIObject<TestSupport::HomePage>();
  auto* shop = UIHandler::TryGetUIObject<TestSupport::ShopPage>();
  ASSERT_NE(home, nullptr);
  ASSERT_NE(shop, nullptr);
  const GraphicalInterfaceManager* manager = GraphicalInterfaceManager::Instance();
  EXPECT_EQ(home->GetSceneObject().Parent(), manager->rootUIObjects.Get());
  EXPECT_EQ(home->MyUIPage()->GetSceneObject().Parent(), manager->rootUIPages.Get());
  EXPECT_TRUE(home->IsInit());

  home->GoTo();
  // Home was entered at once because nothing was locked. With the lock on, the request for Shop
  // has to queue, so the next frame must still end with Home as the current page.
  UIHandler::Pause();
  shop->GoTo();
  Frames(1);
  EXPECT_EQ(UIObject::CurrentUIObject(), home);
  UIHandler::UnPause();
  log->clear();
  Frames(1);  // the section's frame call carries out the move before taking input
  // Keep this check beside the order check below: IndexOf gives -1 for an entry that is absent, so
  // the comparison alone doesn't show that Shop was entered.
  EXPECT_EQ(UIObject::CurrentUIObject(), shop);
  EXPECT_LT(ShellTest::IndexOf(*log, "Shop.OnEnter"), ShellTest::IndexOf(*log, "input"));
  EXPECT_TRUE(shop->MyUIPage()->GetSceneObject().ActiveSelf());
  EXPECT_FALSE(home->MyUIPage()->GetSceneObject().ActiveSelf());
}

TEST_F(SceneUITest, ElementsMadeWhileTheSceneRunsStartThemselvesUpButPagesDoNot) {
  ASSERT_TRUE(StartUpToMainMenu());
  SceneObject* later = SceneObject::Create("Later");
  auto& element = UIElement::AddUIElement<LateElement>(*later);
  // No frame has run since the element was added, so both start-up and initialisation happened
  // inside the AddUIElement call.
  EXPECT_TRUE(element.IsStartUp());
  EXPECT_TRUE(element.IsInit());
  auto& throughUtility = Utility::AddUIElement<LateElement>(*SceneObject::Create("Later too"));
  EXPECT_TRUE(throughUtility.IsInit());
  auto& page = later->AddComponent<TestSupport::SettingsPage>();
  EXPECT_FALSE(page.IsStartUp());
  EXPECT_FALSE(page.IsInit());
}

TEST_F(SceneUITest, LeavingTheSceneLeavesNoMoveForTheNextOne) {
  ASSERT_TRUE(StartUpToMainMenu());
  UIHandler::TryGetUIObject<TestSupport::HomePage>()->GoTo();
  UIHandler::Pause();
  UIHandler::TryGetUIObject<TestSupport::ShopPage>()->GoTo();
  // The test rests on this: Home is current and exactly one move, to Shop, is still waiting when
  // the scene is left.
  ASSERT_EQ(UIHandler::NrQueuedMoveTo(), 1);
  log->clear();
  SceneHandler::GoToScene(SceneIndex::EDIT, {}, {}, LoadingScreenManager::LoadingType::FULLSCREEN, false);
  // The new index alone isn't enough, since the section may still be missing or not yet
  // initialised at that point; hence the null check and IsInit.
  ASSERT_TRUE(FramesUntil([] {
    const Section* section = GraphicalInterfaceManager::CurrentSection();
    return SceneHandler::CurrentSceneIndex() == SceneIndex::EDIT && section && section->IsInit();
  }));
  EXPECT_EQ(UIHandler::NrQueuedMoveTo(), 0);
  // The test never calls UnPause, so the lock must have been released by the change of scene
  // itself.
  EXPECT_FALSE(UIHandler::IsUILocked());
  EXPECT_EQ(UIObject::CurrentUIObject(), nullptr);
  EXPECT_EQ(ShellTest::IndexOf(*log, "Shop.OnEnter"), -1);
}

}  // namespace
