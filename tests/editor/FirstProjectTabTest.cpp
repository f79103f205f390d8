// The Create tab's first-project page: it marks the Create tab and its one
// button starts the player's first project through the Create tab.
#include <gtest/gtest.h>

#include <string>

#include "editor/tabs/FirstProjectTab.h"
#include "foundation/support/LogCapture.h"
#include "platform/ui/Palette.h"
#include "support/EditorFixture.h"
#include "widgets/DialogTemplates.h"

using namespace EditorTest;

namespace {

namespace GI = TambleEngine::GraphicalInterface;
using Editor::FirstProjectTab;

// The page's own hooks without the page moves around them.
class OpenedFirstProjectTab final : public FirstProjectTab {
public:
  void Init() { OnInit(); }
  void Enter() { OnEnter(); }
  void Clear() { OnClear(); }
};

class FirstProjectTabTest : public EditorFixture {
protected:
  void SetUp() override {
    EditorFixture::SetUp();
    page = &SceneObject::Create("FirstProjectTab")->AddComponent<OpenedFirstProjectTab>();
    button = &GI::DialogTemplates::BuildButton(page->GetSceneObject(), "createButton", "Create",
                                               Platform::UI::Palette::Success);
  }

  OpenedFirstProjectTab* page = nullptr;
  GI::ButtonInterface* button = nullptr;
};

TEST_F(FirstProjectTabTest, EnteringMarksTheCreateTabAndTheButtonStartsTheFirstProject) {
  page->createButton = button;
  page->Init();
  page->Enter();
  EXPECT_EQ(progressionLog.createTabSelected, 1);
  EXPECT_EQ(progressionLog.newProjects, 0) << "entering starts nothing";
  button->TriggerClickEvent();
  EXPECT_EQ(progressionLog.newProjects, 1);
  EXPECT_EQ(progressionLog.firstProjects, 1) << "as the player's first project";

  // Once the page is cleared its button starts nothing more.
  page->Clear();
  button->TriggerClickEvent();
  EXPECT_EQ(progressionLog.newProjects, 1);
}

TEST_F(FirstProjectTabTest, AMissingCreateButtonIsReported) {
  TestSupport::LogCapture log;
  page->Init();
  EXPECT_TRUE(log.Contains(std::string(FirstProjectTab::fullClassName) + ": Variable wasn't assigned.",
                           TambleEngine::Debug::LogType::Error));
  button->TriggerClickEvent();
  EXPECT_EQ(progressionLog.newProjects, 0);
}

}  // namespace
