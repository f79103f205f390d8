// The event system with scripted input: press, release and click with its
// count, the drag sequence and its threshold, handlers on ancestors, a drag
// taken by an ancestor cancelling the click, hover, selection, touches.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/EventHandlers.h"
#include "support/UIFixture.h"

namespace {

using namespace Platform::UI;
using Platform::Engine::Component;
using Platform::Engine::SceneObject;
using UITest::UIFixture;

using Log = std::vector<std::string>;

// Writes "object:event" for every call it gets into a shared log.
class Recorder : public Component,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IInitializePotentialDragHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler,
                 public IScrollHandler,
                 public ISelectHandler,
                 public IDeselectHandler {
public:
  // The log is shared, not owned alone: all recorders of a test append to one vector, so the
  // entries keep the order of calls across objects.
  explicit Recorder(std::shared_ptr<Log> log) : log_(std::move(log)) {}
  int lastClickCount = 0;

  void OnPointerEnter(PointerEventData&) override { Write("enter"); }
  void OnPointerExit(PointerEventData&) override { Write("exit"); }
  void OnPointerDown(PointerEventData&) override { Write("down"); }
  void OnPointerUp(PointerEventData&) override { Write("up"); }
  // The count goes into the entry as well, so the second quick click on A logs "A:click2".
  void OnPointerClick(PointerEventData& data) override {
    lastClickCount = data.clickCount;
    Write("click" + std::to_string(data.clickCount));
  }
  void OnInitializePotentialDrag(PointerEventData&) override { Write("potential"); }
  void OnBeginDrag(PointerEventData&) override { Write("begin"); }
  void OnDrag(PointerEventData&) override { Write("drag"); }
  void OnEndDrag(PointerEventData&) override { Write("end"); }
  void OnScroll(PointerEventData&) override { Write("scroll"); }
  void OnSelect(BaseEventData&) override { Write("select"); }
  void OnDeselect(BaseEventData&) override { Write("deselect"); }

private:
  void Write(const std::string& what) { log_->push_back(GetSceneObject().Name() + ":" + what); }
  std::shared_ptr<Log> log_;
};

// Press, click and hover only: no drag handlers.
class Pressable : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
public:
  // With no drag interface here, a potential drag on such an object goes to an ancestor that has
  // one, while the press stays with the object itself.
  explicit Pressable(std::shared_ptr<Log> log) : log_(std::move(log)) {}
  void OnPointerDown(PointerEventData&) override { log_->push_back(GetSceneObject().Name() + ":down"); }
  void OnPointerUp(PointerEventData&) override { log_->push_back(GetSceneObject().Name() + ":up"); }
  void OnPointerClick(PointerEventData&) override { log_->push_back(GetSceneObject().Name() + ":click"); }

private:
  std::shared_ptr<Log> log_;
};

// Each test gets a fresh fixture from gtest, hence an empty log, one event system and one canvas.
// Tests queue scripted input, run it with a step, then compare what Take() returns.
class EventSystemTest : public UIFixture {
protected:
  void SetUp() override {
    UIFixture::SetUp();
    system_ = &MakeEventSystem();
    canvas_ = &MakeCanvas("Canvas");
  }

  // An image at (x, y) of 100 x 100 with a recorder.
  Recorder& Target(const std::string& name, Vector2 at, SceneObject* parent = nullptr) {
    // Without a parent the image goes straight on the canvas. Targets at x 0 and x 200 cover 0 to
    // 100 and 200 to 300, so (50, 50) hits the first and (250, 50) the second.
    Image& image = MakeImage(parent ? *parent : canvas_->GetSceneObject(), name, at, {100, 100});
    return image.GetSceneObject().AddComponent<Recorder>(log_);
  }

  // Empties the shared vector in place, since the components hold the same one. Each expectation
  // therefore sees only the calls since the last Take().
  Log Take() {
    Log taken = *log_;
    log_->clear();
    return taken;
  }

  std::shared_ptr<Log> log_ = std::make_shared<Log>();
  EventSystem* system_ = nullptr;
  Canvas* canvas_ = nullptr;
};

TEST_F(EventSystemTest, PressAndReleaseOnOneObjectClick) {
  // The pointer arrives and presses in one step, so the enter has to come before the down. The
  // exit waits until the pointer moves away, not for the release.
  Target("A", {0, 0});
  ScriptedInput::PressMouse({50, 50});
  Step();
  EXPECT_EQ(Take(), (Log{"A:enter", "A:down", "A:potential"}));
  ScriptedInput::ReleaseMouse();
  Step();
  EXPECT_EQ(Take(), (Log{"A:up", "A:click1"}));
  ScriptedInput::MoveMouse({500, 500});
  Step();
  EXPECT_EQ(Take(), (Log{"A:exit"}));
}

TEST_F(EventSystemTest, HandlersAreFoundOnTheNearestAncestor) {
  Recorder& parent = Target("Parent", {0, 0});
  // The child has no handler and covers the point clicked, so the events must climb from it to the
  // parent.
  MakeImage(parent.GetSceneObject(), "Child", {10, 10}, {20, 20});
  Click({20, 20});
  // Enter reaches every hovered object with a handler; the press goes to the parent.
  EXPECT_EQ(Take(), (Log{"Parent:enter", "Parent:down", "Parent:potential", "Parent:up", "Parent:click1"}));
}

TEST_F(EventSystemTest, ClickCountGrowsForQuickPressesOnTheSameObject) {
  Recorder& a = Target("A", {0, 0});
  Target("B", {200, 0});
  Click({50, 50});
  Click({50, 50});
  EXPECT_EQ(a.lastClickCount, 2);
  Click({50, 50});
  EXPECT_EQ(a.lastClickCount, 3);
  Step(30);  // half a second: too slow
  Click({50, 50});
  EXPECT_EQ(a.lastClickCount, 1);
  // A's last click counted 1, so a count that ignored B in between would read 2 at the end.
  Click({250, 50});  // another object in between starts again
  Click({50, 50});
  EXPECT_EQ(a.lastClickCount, 1);
}

TEST_F(EventSystemTest, ReleaseOverAnotherObjectIsNoClick) {
  // Pressable rather than Recorder: without drag handlers the 200 px move starts no drag, and the
  // log holds the press and release alone. The up goes to A, which took the press, although the
  // pointer is over B.
  Image& a = MakeImage(canvas_->GetSceneObject(), "A", {0, 0}, {100, 100});
  a.GetSceneObject().AddComponent<Pressable>(log_);
  Image& b = MakeImage(canvas_->GetSceneObject(), "B", {200, 0}, {100, 100});
  b.GetSceneObject().AddComponent<Pressable>(log_);
  ScriptedInput::PressMouse({50, 50});
  Step();
  ScriptedInput::MoveMouse({250, 50});
  Step();
  ScriptedInput::ReleaseMouse();
  Step();
  EXPECT_EQ(Take(), (Log{"A:down", "A:up"}));
}

TEST_F(EventSystemTest, DragBeginsPastTheThresholdAndEndsAtTheRelease) {
  Target("A", {0, 0});
  // Set here so that the distances below don't depend on the default.
  system_->SetPixelDragThreshold(10);
  ScriptedInput::PressMouse({50, 50});
  Step();
  Take();
  ScriptedInput::MoveMouse({55, 50});  // below the threshold: nothing
  Step();
  EXPECT_EQ(Take(), (Log{}));
  // The distance counts from the press, not from the last position: 62 - 50 = 12 passes the
  // threshold of 10, while the step from 55 is only 7.
  ScriptedInput::MoveMouse({62, 50});
  Step();
  EXPECT_EQ(Take(), (Log{"A:begin", "A:drag"}));
  Step();  // no movement, no drag step
  EXPECT_EQ(Take(), (Log{}));
  ScriptedInput::MoveMouse({300, 50});  // off the object: the drag goes on
  Step();
  EXPECT_EQ(Take(), (Log{"A:exit", "A:drag"}));
  // Back over A, so that the release lands on the object that was pressed; this step's own entries
  // are dropped.
  ScriptedInput::MoveMouse({60, 50});
  Step();
  Take();
  ScriptedInput::ReleaseMouse();
  Step();
  // The dragged object took the press itself, so the release on it still clicks.
  EXPECT_EQ(Take(), (Log{"A:up", "A:click1", "A:end"}));
}

// The item takes the press and the list takes the drag, so the two belong to different objects.
// When the drag begins, the item gets its up at once, between the list's begin and its first drag.
TEST_F(EventSystemTest, ADragTakenByAnAncestorReleasesThePressAndCancelsTheClick) {
  Recorder& list = Target("List", {0, 0});
  Image& item = MakeImage(list.GetSceneObject(), "Item", {10, 10}, {50, 50});
  item.GetSceneObject().AddComponent<Pressable>(log_);
  ScriptedInput::PressMouse({30, 30});
  Step();
  EXPECT_EQ(Take(), (Log{"List:enter", "Item:down", "List:potential"}));
  ScriptedInput::MoveMouse({30, 60});
  Step();
  EXPECT_EQ(Take(), (Log{"List:begin", "Item:up", "List:drag"}));
  // The release also moves the pointer back by 30 px, which gives one last drag before the end. It
  // is over the item again, yet no click follows, as the press was already given up.
  ScriptedInput::ReleaseMouse({30, 30});
  Step();
  EXPECT_EQ(Take(), (Log{"List:drag", "List:end"}));
}

TEST_F(EventSystemTest, TouchesEnterAtThePressAndLeaveAtTheRelease) {
  // Without this the mouse would be a further pointer with a hover of its own.
  Input::SetMousePresent(false);
  Target("A", {0, 0});
  Target("B", {200, 0});
  ScriptedInput::BeginTouch(0, {50, 50});
  ScriptedInput::BeginTouch(1, {250, 50});
  Step();
  EXPECT_EQ(Take(), (Log{"A:enter", "A:down", "A:potential", "B:enter", "B:down", "B:potential"}));
  // Touches are tracked apart: ending the second leaves the first pressed, so A logs nothing in
  // this step.
  ScriptedInput::EndTouch(1);
  Step();
  EXPECT_EQ(Take(), (Log{"B:up", "B:click1", "B:exit"}));
  ScriptedInput::EndTouch(0);
  Step();
  EXPECT_EQ(Take(), (Log{"A:up", "A:click1", "A:exit"}));
  // No touch and no mouse: nothing hovers.
  Step();
  EXPECT_EQ(Take(), (Log{}));
  EXPECT_FALSE(system_->IsPointerOverGameObject(0));
}

TEST_F(EventSystemTest, APressElsewhereDeselectsAndScrollGoesToTheHovered) {
  Recorder& a = Target("A", {0, 0});
  Target("B", {200, 0});
  // Selection calls the handler directly; no step is needed before the entry appears.
  system_->SetSelectedGameObject(&a.GetSceneObject());
  EXPECT_EQ(Take(), (Log{"A:select"}));
  EXPECT_EQ(system_->CurrentSelectedGameObject(), &a.GetSceneObject());
  Click({50, 50});  // pressing the selected object keeps it
  Take();
  EXPECT_EQ(system_->CurrentSelectedGameObject(), &a.GetSceneObject());
  ScriptedInput::PressMouse({250, 50});
  Step();
  // Deselected before the new press reaches anything.
  EXPECT_EQ(Take(), (Log{"A:exit", "B:enter", "A:deselect", "B:down", "B:potential"}));
  // The press clears the selection but does not select B, even though B's recorder handles select
  // events.
  EXPECT_EQ(system_->CurrentSelectedGameObject(), nullptr);
  ScriptedInput::ReleaseMouse();
  // Queued with the release, so one step delivers both, the scroll after the click.
  ScriptedInput::Scroll(1);
  Step();
  EXPECT_EQ(Take(), (Log{"B:up", "B:click1", "B:scroll"}));
  EXPECT_TRUE(system_->IsPointerOverGameObject());
}

TEST_F(EventSystemTest, OnlyTheCurrentEventSystemWorksAndHandlersMayDestroyObjects) {
  Recorder& a = Target("A", {0, 0});
  EventSystem& second = MakeEventSystem();
  EXPECT_EQ(EventSystem::Current(), &second);
  Click({50, 50});
  // The five are enter, down, potential, up and click; two working systems would double them.
  EXPECT_EQ(Take().size(), 5u);  // once, not twice
  // Disabling the newer system makes the first one current again, and the rest of the test runs on
  // it.
  second.SetEnabled(false);
  EXPECT_EQ(EventSystem::Current(), system_);

  // The object goes away between press and release, so the release must cope with a target that no
  // longer exists and call nobody.
  Platform::Engine::World::Destroy(&a.GetSceneObject());
  ScriptedInput::PressMouse({50, 50});
  Step();  // destroyed at the end of that frame
  Take();
  ScriptedInput::ReleaseMouse();
  Step();
  EXPECT_EQ(Take(), (Log{}));
}

}  // namespace
