// Every dialog the game draws in code: each button in it has the hit area
// that presses land on, and the canvas it is drawn on has the pointer
// dispatch that hands presses to it. Without either a button never answers,
// which locks the screen under a modal dialog.
#include <gtest/gtest.h>

#include <string>

#include "editor/workspace/ProjectScreen.h"
#include "editor/workspace/PublishProjectFinishScreen.h"
#include "front_end/browsing/StoryDialogTemplates.h"
#include "front_end/contests/ContestTemplates.h"
#include "front_end/hub/AchievementTemplates.h"
#include "front_end/hub/ShopTemplates.h"
#include "front_end/rewards/RewardTemplates.h"
#include "platform/engine/Templates.h"
#include "platform/engine/World.h"
#include "platform/ui/Canvas.h"
#include "shell/input/CanvasEventCaller.h"
#include "progression/RankUpConfirmScreen.h"
#include "shell/pages/UIHandler.h"
#include "shell/widget_bases/ButtonInterface.h"
#include "shell/widget_bases/NonDrawingGraphic.h"
#include "widgets/ContentScreenTemplates.h"
#include "widgets/DialogTemplates.h"
#include "widgets/support/DialogFixture.h"

namespace {

namespace GI = TambleEngine::GraphicalInterface;

class DialogHitAreaTest : public DialogFixture {};

TEST_F(DialogHitAreaTest, EveryButtonOfEveryDialogTemplateHasItsHitArea) {
  GI::DialogTemplates::Register();
  GI::ContentScreenTemplates::Register();
  GI::RankUpConfirmScreen::RegisterTemplate();
  GI::RewardTemplates::Register();
  GI::ShopTemplates::Register();
  GI::AchievementTemplates::Register();
  GI::StoryDialogTemplates::Register();
  GI::Events::ContestTemplates::Register();
  GI::Editor::PublishProjectFinishScreen::RegisterTemplates();
  GI::Editor::ProjectScreen::RegisterTemplates();
  const std::string prefix = GI::UIHandler::UIESSENTIALRESOURCEPATH;
  int dialogs = 0;
  for (const std::string& path : Platform::Engine::Templates::Paths()) {
    if (path.rfind(prefix, 0) != 0) continue;
    SCOPED_TRACE(path);
    Platform::Engine::SceneObject* copy = Platform::Engine::Templates::Instantiate(path);
    ASSERT_NE(copy, nullptr);
    for (auto* button : copy->GetComponentsInChildren<GI::ButtonInterface>(true)) {
      EXPECT_NE(button->GetSceneObject().GetComponent<GI::NonDrawingGraphic>(), nullptr)
          << button->GetSceneObject().Name() << " has no hit area";
      // The nearest canvas above the button dispatches the presses.
      Platform::Engine::SceneObject* canvas = &button->GetSceneObject();
      while (canvas && !canvas->GetComponent<Platform::UI::Canvas>()) canvas = canvas->Parent();
      if (canvas) {
        EXPECT_NE(canvas->GetComponent<GI::CanvasEventCaller>(), nullptr)
            << button->GetSceneObject().Name() << "'s canvas " << canvas->Name() << " hands it no presses";
      }
    }
    copy->SetActive(false);
    Platform::Engine::World::Destroy(copy);
    ++dialogs;
  }
  EXPECT_GT(dialogs, 0);
}

}  // namespace
