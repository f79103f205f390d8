// A progress page finds its stepper and back and close buttons by name
// among the direct children of its content area and locks the ones it
// does not use whenever it becomes active; a page without them is fine.
#include <gtest/gtest.h>

#include "platform/ui/RectTransform.h"
#include "shell/widget_bases/ButtonInterface.h"
#include "shell/pages/UIPage.h"
#include "shell/support/UIFixture.h"
#include "widgets/ProgressBase.h"
#include "widgets/ProgressStepper.h"

namespace {

using namespace TambleEngine::GraphicalInterface;
using Platform::UI::RectTransform;

// The test builds one page with the named children and one without, so that the same steps can be
// run on both.
class ProgressBaseTest : public UIFixture {
protected:
  // A page consists of two objects: the component under the UI objects and the canvas page under
  // the UI pages. Nothing here joins them but their common name, so both must be created with the
  // same one.
  ProgressBase& AddWizard(const std::string& name, bool withChildren) {
    SceneObject* object = SceneObject::Create(name, rootUIObjects);
    auto& page = object->AddComponent<ProgressBase>();
    UIPage& canvasPage = AddCanvasPage(name, rootUIPages);
    RectTransform& area = RectTransform::CreateObject("ContentArea", &canvasPage.GetSceneObject());
    canvasPage.SetContentAreaRoot(&area);
    if (withChildren) {
      // The title has neither a stepper nor a button, so the lookup also meets a child it has to
      // pass over.
      RectTransform::CreateObject("Title", &area.GetSceneObject());
      RectTransform::CreateObject("WizardProgress", &area.GetSceneObject())
          .GetSceneObject()
          .AddComponent<ProgressStepper>();
      RectTransform::CreateObject("BackButton", &area.GetSceneObject())
          .GetSceneObject()
          .AddComponent<ButtonInterface>();
      RectTransform::CreateObject("CloseButton", &area.GetSceneObject())
          .GetSceneObject()
          .AddComponent<ButtonInterface>();
    }
    return page;
  }
};

// Back and stepper are switched off before the UI is initialized, while close keeps its default
// and serves as the counterexample that must stay unlocked.
TEST_F(ProgressBaseTest, TheUnusedStepperAndButtonsAreLockedWhenThePageBecomesActive) {
  ProgressBase& wizard = AddWizard("Wizard", true);
  ProgressBase& bare = AddWizard("Bare", false);
  wizard.useBack = false;
  wizard.useProgressStepper = false;
  InitializeUI();
  // These stop the test on a null pointer, since the lines below dereference all three.
  ASSERT_NE(wizard.GetProgressStepper(), nullptr);
  ASSERT_NE(wizard.BackButton(), nullptr);
  ASSERT_NE(wizard.CloseButton(), nullptr);
  EXPECT_EQ(wizard.BackButton()->GetSceneObject().Name(), "BackButton");

  // The locking happens on the change to active, so the page is switched off first to make sure
  // there is such a change.
  wizard.SetActive(false);
  wizard.SetActive(true);
  EXPECT_TRUE(wizard.BackButton()->Locked());
  EXPECT_TRUE(wizard.GetProgressStepper()->Locked());
  EXPECT_FALSE(wizard.CloseButton()->Locked());

  EXPECT_EQ(bare.GetProgressStepper(), nullptr);
  EXPECT_EQ(bare.BackButton(), nullptr);
  // On the bare page all of these references are null, and becoming active must simply skip them.
  bare.SetActive(false);
  bare.SetActive(true);
  EXPECT_TRUE(bare.GetActiveState());
}

}  // namespace
