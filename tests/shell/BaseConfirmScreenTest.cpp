// The pop-up base: made from a named template under the utility host, the
// activation cool-down, one destruction on confirm, forced closing by taps,
// and a template whose root carries no pop-up.
#include <gtest/gtest.h>

#include <string>

#include "foundation/ErrorExceptionInterface.h"
#include "platform/engine/Templates.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "shell/pages/BaseConfirmScreen.h"
#include "shell/widget_bases/ButtonInterface.h"
#include "shell/effects/UIAnimator.h"
#include "shell/support/WidgetFixture.h"

namespace {

using namespace TambleEngine::GraphicalInterface;
using Platform::Engine::Handle;
using Platform::Engine::SceneObject;
using Platform::Engine::Templates;

// Runs the pop-up base against two templates built in code: a complete one and one without the
// pop-up component. Each test opens a pop-up, steps frames to get past the activation cool-down,
// and then presses its buttons. The results are read from a destruction counter, the animator
// speed and the log.
constexpr const char* popUpPath = "Tests/PopUp";
constexpr const char* brokenPath = "Tests/NoPopUp";

class BaseConfirmScreenTest : public WidgetFixture {
protected:
  void SetUp() override {
    WidgetFixture::SetUp();
    // Builds the least a pop-up needs here: a canvas, an animator whose speed can be read, one
    // confirm button and one background button for forced closing.
    Templates::Register(popUpPath, [](SceneObject& root) {
      Platform::UI::RectTransform::Of(root);
      root.AddComponent<Platform::UI::Canvas>();
      root.AddComponent<UIAnimator>(nullptr);
      auto& screen = root.AddComponent<BaseConfirmScreen>();
      SceneObject& confirm = Platform::UI::RectTransform::CreateObject("Confirm", &root).GetSceneObject();
      confirm.AddComponent<NonDrawingGraphic>();
      screen.confirmButtons.emplace_back(&confirm.AddComponent<ButtonInterface>());
      SceneObject& background = Platform::UI::RectTransform::CreateObject("Background", &root).GetSceneObject();
      // The list is optional and has to be created before anything is added through the arrow
      // operator.
      screen.forceCloseGraphics.emplace();
      screen.forceCloseGraphics->emplace_back(&background.AddComponent<Platform::UI::Button>());
    });
    Templates::Register(brokenPath, [](SceneObject& root) { Platform::UI::RectTransform::Of(root); });
  }
  void TearDown() override {
    Templates::Unregister(popUpPath);
    Templates::Unregister(brokenPath);
    WidgetFixture::TearDown();
  }

  // Made and brought to life as the element machinery does.
  BaseConfirmScreen& Open() {
    BaseConfirmScreen* screen = BaseConfirmScreen::Create(popUpPath, nullptr);
    EXPECT_NE(screen, nullptr);
    for (UIElement* element : screen->GetSceneObject().GetComponentsInChildren<UIElement>(true)) {
      element->StartUp();
      element->Init();
    }
    screen->AddOnDestroyCallback([this] { ++destroyed; });
    return *screen;
  }

  ButtonInterface& Confirm(BaseConfirmScreen& screen) { return *screen.confirmButtons.front(); }
  Platform::UI::Button& Background(BaseConfirmScreen& screen) { return *screen.forceCloseGraphics->front(); }

  int destroyed = 0;
};

TEST_F(BaseConfirmScreenTest, APopUpIsMadeUnderTheUtilityHostOnThePopUpCanvasOrder) {
  BaseConfirmScreen& screen = Open();
  EXPECT_EQ(screen.GetSceneObject().Parent(), Utility::UtilityObject());
  // The template adds its canvas without an order, so this value is not the template's doing.
  EXPECT_EQ(screen.GetCanvas()->SortingOrder(), 9500);
  EXPECT_EQ(BaseConfirmScreen::Create("Tests/Missing", nullptr), nullptr);
}

TEST_F(BaseConfirmScreenTest, AConfirmWithinTheCoolDownIsIgnoredAndALaterOneDestroysOnce) {
  BaseConfirmScreen& screen = Open();
  const Handle<SceneObject> object(&screen.GetSceneObject());
  // A frame lasts 0.02 s, so the first confirm comes at 0.1 s and the next at 0.14 s; the
  // cool-down has to end between the two.
  Frames(5);  // 0.1 s
  Confirm(screen).OnPointerUpEvent(false);
  EXPECT_EQ(destroyed, 0);
  EXPECT_FALSE(screen.IsDestroying());
  Frames(2);
  Confirm(screen).OnPointerUpEvent(false);
  // The second press in the same frame must not announce destruction again, hence the count of 1.
  Confirm(screen).OnPointerUpEvent(false);
  EXPECT_EQ(destroyed, 1);
  EXPECT_TRUE(screen.IsDestroying());
  EXPECT_FALSE(screen.CanDestroy());
  EXPECT_FALSE(Confirm(screen).CollisionObject()->RaycastTarget());  // off at once, before it goes
  // The object outlives the confirm until the next frame, so the checks above can still use the
  // screen, while the handle shows it gone afterwards.
  Frames(1);
  EXPECT_TRUE(object.IsDestroyed());
}

TEST_F(BaseConfirmScreenTest, WithoutANeedForceCloseTapsAreOnlyCounted) {
  BaseConfirmScreen& screen = Open();
  // 0.2 s, well past the cool-down, so it can't be the reason that the taps close nothing.
  Frames(10);
  for (int i = 0; i < 3; ++i) Background(screen).Press();
  EXPECT_EQ(screen.ForceClicksPerformed(), 3);
  EXPECT_EQ(destroyed, 0);
  EXPECT_FLOAT_EQ(screen.AllAnimators().front()->Speed(), 1.0f);
}

TEST_F(BaseConfirmScreenTest, OneNeededTapSpeedsTheAnimationsUpAndTheNextCloses) {
  BaseConfirmScreen& screen = Open();
  // With one tap needed, the first reaches the number and doubles the speed from 1 to 2; only a
  // tap beyond it closes.
  screen.forceCloseClicksNeeded = 1;
  Frames(10);
  Background(screen).Press();
  EXPECT_FLOAT_EQ(screen.AllAnimators().front()->Speed(), 2.0f);
  EXPECT_EQ(destroyed, 0);
  Background(screen).Press();
  EXPECT_EQ(destroyed, 1);
}

TEST_F(BaseConfirmScreenTest, ATemplateWithoutAPopUpIsLoggedAndDestroyedWithoutAFatalError) {
  EXPECT_EQ(BaseConfirmScreen::Create(brokenPath, nullptr), nullptr);
  EXPECT_FALSE(TambleEngine::ErrorHandler::ErrorExceptionInterface::FatalExceptionOccurred());
  EXPECT_NE(LogText().find("BaseConfirmScreen: Tried loading confirm screen basic asset, but it wasn't found in "
                           "resources."),
            std::string::npos);
  SceneObject* utility = Utility::UtilityObject();
  // Fatal, because the next line reads child 0. The rejected object is switched off at once and
  // removed a frame later, so both moments are checked.
  ASSERT_EQ(utility->ChildCount(), 1u);
  EXPECT_FALSE(utility->Child(0)->ActiveSelf());
  Frames(1);
  EXPECT_EQ(utility->ChildCount(), 0u);
}

}  // namespace
