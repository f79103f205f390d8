// The element base: the two visibility gates, locking, engagement, clearing,
// the life from start-up to unloading, and self-start of elements made while
// the UI runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "shell/utility/UtilityApplication.h"
#include "shell/support/UIFixture.h"

namespace {

using namespace TambleEngine::GraphicalInterface;
using TestSupport::CountingElement;

// Elements are tested here one at a time, without the handler's initialisation: MakeElement does
// by hand what a scene's start-up would do, calling StartUp and then Init. CountingElement counts
// its hooks, so the tests compare those counts with GetActive, which is the element's own wish to
// be shown, and with ActiveSelf, which is whether its object is really on. Counts run over the
// element's whole life and are never reset between steps.
class UIElementTest : public UIFixture {
protected:
  // An element on its own object, started up and initialised by hand.
  CountingElement& MakeElement(bool objectActive) {
    SceneObject* object = SceneObject::Create("Element", rootUIPages);
    // Set before the element is started, because its wish to be shown begins as the state of its
    // object: GetActive is false after MakeElement(false) and true after MakeElement(true).
    object->SetActive(objectActive);
    auto& element = object->AddComponent<CountingElement>();
    element.StartUp();
    element.Init();
    return element;
  }
};

TEST_F(UIElementTest, TheObjectShowsOnlyWhileBothGatesAreOpen) {
  auto& element = MakeElement(false);
  EXPECT_FALSE(element.GetActive());
  element.SetFlowActive(false);
  // The wish is recorded although the flow gate is closed, so GetActive turns true while the
  // object stays off and the shown hook waits until the flow gate opens.
  element.SetActive(true);
  EXPECT_TRUE(element.GetActive());
  EXPECT_FALSE(element.GetSceneObject().ActiveSelf());
  EXPECT_EQ(element.shown, 0);
  element.SetFlowActive(true);
  EXPECT_TRUE(element.GetSceneObject().ActiveSelf());
  EXPECT_EQ(element.shown, 1);
  element.SetActive(true);  // no change: no hook
  EXPECT_EQ(element.shown, 1);
  element.SetActive(false);
  EXPECT_EQ(element.hidden, 1);
  EXPECT_FALSE(element.GetSceneObject().ActiveSelf());
}

TEST_F(UIElementTest, LockingHidesAndClearsAndUnlockingShows) {
  auto& element = MakeElement(false);
  element.SetLocked(true);
  // Locking clears even an element that was never shown.
  EXPECT_EQ(element.clears, 1);
  element.SetActive(true);  // refused while locked
  EXPECT_FALSE(element.GetActive());
  EXPECT_EQ(element.shown, 0);
  element.SetLocked(false);  // shows it, though it was inactive before the lock
  EXPECT_TRUE(element.GetActive());
  EXPECT_TRUE(element.GetSceneObject().ActiveSelf());
  EXPECT_EQ(element.shown, 1);
}

TEST_F(UIElementTest, DisengagingClearsTheWishToBeShown) {
  auto& element = MakeElement(true);
  EXPECT_TRUE(element.GetActive());
  element.SetEngaged(false, true);
  // Engaging again doesn't bring the wish back; the element stays inactive until someone calls
  // SetActive(true).
  element.SetEngaged(true, true);
  EXPECT_FALSE(element.GetActive());
  element.Clear();  // engaged again, initialised: clears
  EXPECT_EQ(element.clears, 1);
  element.SetEngaged(false, false);
  // Ignored while disengaged, so the count stays at 1.
  element.Clear();
  EXPECT_EQ(element.clears, 1);
}

TEST_F(UIElementTest, ALifeRunsEachHookOnceInOrder) {
  SceneObject* object = SceneObject::Create("Element", rootUIPages);
  auto& element = object->AddComponent<CountingElement>();
  // Clearing and unloading both need an initialised element, and this one hasn't even been
  // started.
  element.Clear();
  element.Unload();  // never initialised: nothing
  EXPECT_EQ(element.clears + element.unloads, 0);
  element.StartUp();
  element.StartUp();
  element.Init();
  element.Init();
  EXPECT_EQ(element.startUps, 1);
  EXPECT_EQ(element.inits, 1);
  object->SetActive(false);
  object->SetActive(true);
  EXPECT_EQ(element.softResets, 2);
  element.Unload();
  // The early Clear did nothing, so this single clear comes from Unload, which clears as well as
  // running its own hook.
  EXPECT_EQ(element.clears, 1);
  EXPECT_EQ(element.unloads, 1);
  // Unloading undoes initialisation but not start-up, which is what lets the element be
  // initialised again below.
  EXPECT_FALSE(element.IsInit());
  EXPECT_TRUE(element.IsStartUp());
  element.Init();  // possible again; a second start-up is not
  EXPECT_EQ(element.inits, 2);
}

TEST_F(UIElementTest, TheDisableActionRunsWhenAnInitialisedElementIsSwitchedOff) {
  auto& element = MakeElement(true);
  int disabled = 0;
  element.SetOnDisableAction([&] { ++disabled; });
  // Switched off through the object, not through the element's SetActive, and the action still
  // runs.
  element.GetSceneObject().SetActive(false);
  EXPECT_EQ(disabled, 1);
}

TEST_F(UIElementTest, FullNamesCarryTheNamespaceBetweenPercentSigns) {
  auto& element = MakeElement(true);
  // Both percent signs stay when the namespace is empty. The first part is the object's name,
  // given in MakeElement.
  EXPECT_EQ(element.FullName(), "Element%%");
  element.SetItemNamespaceRaw("Shop");
  EXPECT_EQ(element.FullName(), "Element%Shop%");
  EXPECT_EQ(element.ItemNamespaceRaw(), "Shop");
}

TEST_F(UIElementTest, TheViewPositionOfATransitionOriginIsReadOnce) {
  auto& canvas = Platform::UI::RectTransform::CreateObject("Canvas");
  canvas.GetSceneObject().AddComponent<Platform::UI::Canvas>();
  auto& button = Platform::UI::RectTransform::CreateObject("Button", &canvas.GetSceneObject());
  // Positions are set as fractions of the screen so the test holds at any size. At 800 by 600 the
  // button starts at (200, 300), then moves to (400, 300), whose view position is 400/800 and
  // 300/600, or 0.5 each.
  const float width = static_cast<float>(Utility::Application::GetScreenWidth());
  const float height = static_cast<float>(Utility::Application::GetScreenHeight());
  button.SetPosition({width / 4, height / 2, 0.0f});
  UIElement::UXData uxData(&button);
  // This position is fixed by now, so later moves of the button don't change it. The view position
  // is fixed separately, at its own first reading, which is why the two end up describing
  // different places.
  EXPECT_EQ(uxData.InvokerWorldPos(), (Platform::UI::Vector2{width / 4, height / 2}));
  button.SetPosition({width / 2, height / 2, 0.0f});
  EXPECT_EQ(uxData.InvokerViewPos(), (Platform::UI::Vector2{0.5f, 0.5f}));  // read now
  button.SetPosition({0.0f, 0.0f, 0.0f});  // the invoker moved again
  EXPECT_EQ(uxData.InvokerViewPos(), (Platform::UI::Vector2{0.5f, 0.5f}));
  EXPECT_EQ(uxData.InvokerWorldPos(), (Platform::UI::Vector2{width / 4, height / 2}));
}

TEST_F(UIElementTest, ElementsMadeBeforeTheUIIsReadyWaitToBeStarted) {
  auto& early = SceneObject::Create("Early", rootUIPages)->AddComponent<CountingElement>();
  EXPECT_FALSE(early.IsStartUp());
  // Even a direct request is turned down, since this fixture hasn't initialised the UI. Such
  // elements are left for the handler's own initialisation to start.
  early.TrySelfInitialize();
  EXPECT_FALSE(early.IsStartUp());
}

}  // namespace
