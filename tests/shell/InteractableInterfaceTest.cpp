// The interactable widget base: its listener found or made and registered,
// unregistered on destruction and registered again when a pooled widget is
// reused; the attention, locked and custom highlights with their pops and
// the two-frame rule; the page items' list.
#include <gtest/gtest.h>

#include "platform/engine/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GraphicRaycaster.h"
#include "shell/input/CanvasEventCaller.h"
#include "shell/widget_bases/InteractableInterface.h"
#include "shell/widget_bases/PageItemInterface.h"
#include "shell/support/WidgetFixture.h"

namespace {

using TambleEngine::GraphicalInterface::CanvasEventCaller;
using TambleEngine::GraphicalInterface::InteractableInterface;
using TambleEngine::GraphicalInterface::PageItemInterface;
using TambleEngine::GraphicalInterface::UIEventListener;
using Platform::UI::RectTransform;
using Platform::UI::Vector3;
using HighlightInfo = InteractableInterface::HighlightInfo;

// The fixture puts a canvas with its event caller on the panel and builds a widget with one
// highlight and one locked object as its children. StartUp and Init follow, then frames that carry
// the widget past the time in which minor changes are ignored. The tests switch highlights on and
// off and read the objects' active state and scale: a pop starts at scale zero and grows over
// later frames. The listener tests look at the link between widget and caller from both ends.
class InteractableInterfaceTest : public WidgetFixture {
protected:
  void SetUp() override {
    WidgetFixture::SetUp();
    SceneObject::Create("EventSystem")->AddComponent<Platform::UI::EventSystem>();
    panel->GetSceneObject().AddComponent<Platform::UI::Canvas>();
    panel->GetSceneObject().AddComponent<Platform::UI::GraphicRaycaster>();
    caller = &panel->GetSceneObject().AddComponent<CanvasEventCaller>();
    widget = &BuildWidget<InteractableInterface>();
    highlight = &RectTransform::CreateObject("Highlight", &widget->GetSceneObject());
    locked = &RectTransform::CreateObject("Locked", &widget->GetSceneObject());
    // The arrays are filled before StartUp and Init, so both run with the highlight objects in
    // place.
    widget->HighlightArray() = std::vector<InteractableInterface::RectHandle>{highlight};
    widget->LockedArray() = std::vector<InteractableInterface::RectHandle>{locked};
    widget->StartUp();
    widget->Init();
    // Three frames take the widget past the two-frame rule, so the first change in a test is
    // accepted even when it is not marked important.
    Frames(3);
  }

  CanvasEventCaller* caller = nullptr;
  InteractableInterface* widget = nullptr;
  RectTransform* highlight = nullptr;
  RectTransform* locked = nullptr;
};

TEST_F(InteractableInterfaceTest, TheListenerIsMadeOnceAndRegisteredWithTheCanvasCaller) {
  // The first call finds or makes the listener and later calls return the same one, also through
  // GetListener(). A second component on the object would mean that one was made again.
  UIEventListener& listener = widget->Listener();
  EXPECT_EQ(&widget->GetListener(), &listener);
  EXPECT_EQ(listener.GetCanvasEventCaller(), caller);
  EXPECT_EQ(widget->GetSceneObject().GetComponents<UIEventListener>().size(), 1u);
}

TEST_F(InteractableInterfaceTest, DestroyingUnregistersTheListenerFirst) {
  // The reference is taken before the destruction so that the listener's own side of the link can
  // be checked along with the caller's list and the static list.
  UIEventListener& listener = widget->Listener();
  ASSERT_TRUE(widget->DestroyInterface());
  EXPECT_EQ(listener.GetCanvasEventCaller(), nullptr);
  EXPECT_TRUE(caller->OwnedListenerList().empty());
  EXPECT_TRUE(UIEventListener::AllListenerList().empty());
}

TEST_F(InteractableInterfaceTest, AReusedWidgetRegistersItsListenerAgain) {
  UIEventListener& listener = widget->Listener();
  caller->RemoveListener(listener);  // as handing the widget back to its pool does
  // Asking for the listener is enough to register it again; a reused widget needs no separate step
  // for this.
  EXPECT_EQ(widget->Listener().GetCanvasEventCaller(), caller);
}

TEST_F(InteractableInterfaceTest, ANonImportantChangeWithinTwoFramesIsIgnored) {
  widget->SetHightlightIndicate(true, false);
  EXPECT_TRUE(widget->GetHighlightIndicate());
  EXPECT_TRUE(highlight->GetSceneObject().ActiveSelf());
  Frames(1);
  // One frame after the accepted change, the second argument decides: false leaves the highlight
  // on, while true in the next call gets through at once.
  widget->SetHightlightIndicate(false, false);
  EXPECT_TRUE(widget->GetHighlightIndicate());
  widget->SetHightlightIndicate(false, true);
  EXPECT_FALSE(widget->GetHighlightIndicate());
  EXPECT_FALSE(highlight->GetSceneObject().ActiveSelf());
  // Two frames after the last accepted change, a change that is not important is heard again, so
  // the rule covers less than two full frames.
  Frames(2);
  widget->SetHightlightIndicate(true, false);
  EXPECT_TRUE(widget->GetHighlightIndicate());
}

TEST_F(InteractableInterfaceTest, TheAttentionHighlightPopsOnceTheLockedOneEveryTime) {
  widget->SetHightlightIndicate(true, true);
  widget->SetHighlightLocked(true, true);
  // The scale is read before a frame has passed, so zero shows that a pop has begun. Thirty frames
  // then bring both objects to full size.
  EXPECT_EQ(highlight->LocalScale(), (Vector3{0, 0, 0}));
  Frames(30);
  EXPECT_EQ(highlight->LocalScale(), (Vector3{1, 1, 1}));
  EXPECT_EQ(locked->LocalScale(), (Vector3{1, 1, 1}));
  // The attention highlight compares the new state with the current one and leaves its scale alone
  // when nothing changes. The locked one starts its pop again even when it is already shown.
  widget->SetHightlightIndicate(true, true);
  widget->SetHighlightLocked(true, true);
  EXPECT_EQ(highlight->LocalScale(), (Vector3{1, 1, 1}));  // already on: no pop
  EXPECT_EQ(locked->LocalScale(), (Vector3{0, 0, 0}));     // pops again
}

TEST_F(InteractableInterfaceTest, WithoutAnimationHighlightsShowAtFullScale) {
  widget->SetAnimateHighlight(false);
  widget->SetHighlightLocked(true, true);
  EXPECT_EQ(locked->LocalScale(), (Vector3{1, 1, 1}));
  RectTransform& star = RectTransform::CreateObject("Star", &widget->GetSceneObject());
  HighlightInfo group;
  // The entry's second value is the scale to end at, here 2, 2, 1. Without animation the star has
  // it straight away, so full scale need not mean 1.
  group.objectList.emplace().push_back(HighlightInfo::HighlightObj{&star, {2, 2, 1}, {}});
  widget->CustomHighlightDict()["new"] = group;
  widget->SetCustomHighlightActive(true, "new", true);
  EXPECT_EQ(star.LocalScale(), (Vector3{2, 2, 1}));
}

TEST_F(InteractableInterfaceTest, CustomGroupsShowObjectsAndSwitchComponents) {
  RectTransform& star = RectTransform::CreateObject("Star", &widget->GetSceneObject());
  star.GetSceneObject().SetActive(false);
  auto& glow = widget->GetSceneObject().AddComponent<Platform::UI::Image>();
  glow.SetEnabled(false);
  HighlightInfo group;
  group.objectList.emplace();
  group.objectList->push_back(HighlightInfo::HighlightObj{&star, {1, 1, 1}, {}});
  // An entry may hold a component and no object. The component is then enabled and disabled in
  // place of an object being shown and hidden.
  group.objectList->push_back(HighlightInfo::HighlightObj{{}, {1, 1, 1}, &glow});
  widget->CustomHighlightDict()["new"] = group;
  // The key exists but has no group behind it. This is logged when used, whereas an unknown key is
  // passed over in silence.
  widget->CustomHighlightDict()["empty"] = std::nullopt;

  widget->SetCustomHighlightActive(true, "new", true);
  EXPECT_TRUE(star.GetSceneObject().ActiveSelf());
  EXPECT_EQ(star.LocalScale(), (Vector3{0, 0, 0}));  // popping in
  EXPECT_TRUE(glow.Enabled());
  Frames(20);
  EXPECT_EQ(star.LocalScale(), (Vector3{1, 1, 1}));
  widget->SetCustomHighlightActive(true, "missing", true);  // nothing
  // The log keeps growing during the test, so the silence for the unknown key has to be checked
  // before the empty group is used.
  EXPECT_EQ(LogText().find("Found null highlight"), std::string::npos);
  widget->SetCustomHighlightActive(true, "empty", true);
  EXPECT_NE(LogText().find("Widget%%: Found null highlight with keyword: empty"), std::string::npos);

  widget->SetAllCustomHighlightDeactive();
  EXPECT_FALSE(star.GetSceneObject().ActiveSelf());
  EXPECT_FALSE(glow.Enabled());
}

TEST_F(InteractableInterfaceTest, AnEmptyEntryIsLoggedAndTheRestOfTheGroupIsSet) {
  RectTransform& star = RectTransform::CreateObject("Star", &widget->GetSceneObject());
  star.GetSceneObject().SetActive(false);
  HighlightInfo group;
  group.objectList.emplace();
  // The empty entry comes first on purpose: the star after it is shown only if the loop goes on
  // past the gap.
  group.objectList->push_back(std::nullopt);
  group.objectList->push_back(HighlightInfo::HighlightObj{&star, {1, 1, 1}, {}});
  widget->CustomHighlightDict()["new"] = group;
  widget->SetCustomHighlightActive(true, "new", false);
  EXPECT_TRUE(star.GetSceneObject().ActiveSelf());
  EXPECT_NE(LogText().find("InteractableInterface+HighlightInfo: Found null highlight with keyword: new"),
            std::string::npos);
}

TEST_F(InteractableInterfaceTest, TheOnStartStatesApplyAtInitAndPageEntry) {
  // A second widget is needed because the fixture's own has already been through Init, and the
  // flag has to be set before that.
  InteractableInterface& other = BuildWidget<InteractableInterface>("Other");
  RectTransform& mark = RectTransform::CreateObject("Mark", &other.GetSceneObject());
  mark.GetSceneObject().SetActive(false);
  other.HighlightArray() = std::vector<InteractableInterface::RectHandle>{&mark};
  other.SetHighlightIndicateOnStart(true);
  other.StartUp();
  other.Init();
  EXPECT_TRUE(other.GetHighlightIndicate());
  // Init has just switched the highlight on, so the change must be marked important to be accepted
  // within the two frames.
  other.SetHightlightIndicate(false, true);
  // Lets the two-frame rule run out, so the state applied on page entry is not held back by the
  // change above.
  Frames(3);
  other.OnEnterPage(nullptr);
  EXPECT_TRUE(other.GetHighlightIndicate());
}

class PageItemInterfaceTest : public WidgetFixture {};

TEST_F(PageItemInterfaceTest, ItemsAreListedFromInitUntilUnload) {
  PageItemInterface& first = MakeWidget<PageItemInterface>("First");
  PageItemInterface& second = MakeWidget<PageItemInterface>("Second");
  ASSERT_EQ(PageItemInterface::AllPageItemInterfaces().size(), 2u);
  // Unload takes the item off the list; the second item shows below that destroying the object
  // does so as well, without a call to Unload.
  first.Unload();
  ASSERT_EQ(PageItemInterface::AllPageItemInterfaces().size(), 1u);
  EXPECT_EQ(PageItemInterface::AllPageItemInterfaces().front().Get(), &second);
  Platform::Engine::World::DestroyImmediate(&second.GetSceneObject());
  EXPECT_TRUE(PageItemInterface::AllPageItemInterfaces().empty());
}

}  // namespace
