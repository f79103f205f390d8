// A toast card under the real input snapshot and event system: a tap on
// the card starts its close, a tap beside it does not.
#include <gtest/gtest.h>

#include "platform/ui/Controls.h"
#include "platform/ui/RectTransform.h"
#include "shell/support/DispatchFixture.h"
#include "widgets/NotificationGraphic.h"
#include "widgets/NotificationTemplates.h"

namespace {

using namespace TambleEngine::GraphicalInterface;
using DispatchTest::Vector2;

class ToastDispatchTest : public DispatchTest::WidgetDispatchFixture {
protected:
  void SetUp() override {
    WidgetDispatchFixture::SetUp();
    SceneObject& root = Platform::UI::RectTransform::CreateObject("Toasts").GetSceneObject();
    Platform::UI::Controls::AddCanvas(root);
    toast = &NotificationTemplates::BuildToast(root, "Toast", Platform::UI::Palette::Accent);
    StartDispatch();
    toast->PlayAnimation({}, {{0.3f, 0.1f}, {0.7f, 0.3f}}, {{0.3f, -0.3f}, {0.7f, -0.1f}});
    for (int i = 0; i < 30; ++i) Frame(0.02);  // in place
  }

  static Vector2 CentreOf(const SceneObject& object) {
    const auto& rect = Platform::UI::RectTransform::Of(const_cast<SceneObject&>(object));
    return rect.LocalPointToScreen(rect.GetRect().Center());
  }

  NotificationGraphic* toast = nullptr;
};

TEST_F(ToastDispatchTest, ATapOnTheCardStartsItsCloseAndOneBesideItDoesNot) {
  Tap({20.0f, 20.0f});
  EXPECT_FALSE(toast->IsPlayingClose());
  Tap(CentreOf(toast->GetSceneObject()));
  EXPECT_TRUE(toast->IsPlayingClose());
  EXPECT_TRUE(toast->IsBusy());
}

}  // namespace
