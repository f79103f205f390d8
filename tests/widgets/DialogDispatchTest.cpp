// A shipped dialog template under the real input snapshot and canvas
// dispatch: a tap on its confirm button answers once the cool-down has
// passed, and a tap on its backdrop answers nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/RectTransform.h"
#include "shell/pages/UIElement.h"
#include "shell/pages/UIHandler.h"
#include "shell/utility/Utility.h"
#include "shell/support/DispatchFixture.h"
#include "widgets/ConfirmScreen.h"
#include "widgets/DialogTemplates.h"

namespace {

using namespace TambleEngine::GraphicalInterface;
using DispatchTest::Vector2;

class DialogDispatchTest : public DispatchTest::WidgetDispatchFixture {
protected:
  void SetUp() override {
    WidgetDispatchFixture::SetUp();
    DialogTemplates::Register();
    screen = ConfirmScreen::CreateStandardConfirmScreen(DialogTemplates::basicConfirmScreen);
    ASSERT_NE(screen, nullptr);
    // No scene UI runs here to start the dialog as it is made.
    for (UIElement* element : screen->GetSceneObject().GetComponentsInChildren<UIElement>(true)) {
      element->StartUp();
      element->Init();
    }
    screen->Set("Tap yes", Utility::ActionDelegate([this] { answers.push_back("confirm"); }),
                Utility::ActionDelegate([this] { answers.push_back("cancel"); }));
    StartDispatch();
  }
  void TearDown() override {
    UIHandler::UnPause();
    DialogTemplates::Unregister();
    WidgetDispatchFixture::TearDown();
  }

  static Vector2 CentreOf(const Platform::Engine::SceneObject& object) {
    const auto& rect = Platform::UI::RectTransform::Of(const_cast<Platform::Engine::SceneObject&>(object));
    return rect.LocalPointToScreen(rect.GetRect().Center());
  }

  ConfirmScreen* screen = nullptr;
  std::vector<std::string> answers;
};

TEST_F(DialogDispatchTest, ATapOnConfirmAnswersAfterTheCoolDownAndOneOnTheBackdropDoesNot) {
  Tap({20.0f, 20.0f});  // the backdrop, far from the panel
  Frames(10);
  // The answered dialog may already be gone by the end of the tap's frames.
  const Platform::Engine::Handle<ConfirmScreen> held(screen);
  Tap(CentreOf(screen->confirmButton->GetSceneObject()));
  EXPECT_EQ(answers, std::vector<std::string>{"confirm"});
  EXPECT_TRUE(!held || held->IsDestroying());
}

}  // namespace
