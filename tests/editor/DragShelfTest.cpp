// The editor's drag and group shelves on the main editing page as the game
// builds it, driven by scripted mouse drags on the manual clock: pulling a
// card out of "Your Shelf", the one-shot callbacks, the locks a drag takes
// and gives back, the group levels and the way stations.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "editing/Blueprint.h"
#include "editing/Scene.h"
#include "editor/workspace/BlueprintShelfView.h"
#include "editor/workspace/DragShelf.h"
#include "editor/workspace/DragShelfUIElements.h"
#include "editor/workspace/GroupShelf.h"
#include "editor/workspace/InstanceHandler.h"
#include "editor/workspace/InstanceManager.h"
#include "editor/workspace/NavigationHandler.h"
#include "editor/workspace/WayStationPages.h"
#include "editor/workspace/WorldEditorAdvanced.h"
#include "foundation/support/LogCapture.h"
#include "platform/engine/World.h"
#include "platform/ui/Input.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Label.h"
#include "platform/ui/Palette.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScriptedInput.h"
#include "shell/input/InputHandler.h"
#include "shell/utility/Utility.h"
#include "shell/pages/UIHandler.h"
#include "support/AdvancedPageFixture.h"

using namespace EditorTest;

namespace {

namespace GI = TambleEngine::GraphicalInterface;
using Editor::DragShelf;
using Editor::GroupShelf;
using Editor::InstanceHandler;
using Editor::NavigationHandler;
using GI::Shelf;
using Item = std::shared_ptr<Shelf::BaseContent>;
using TAG = TambleEngine::Play::TagItem::TAG;
using Selection = TambleEngine::Play::TagItem::SelectionType;
using Platform::UI::ScriptedInput;
using Platform::UI::Vector2;

// Sends pointer events straight to the listeners of the shelf and its cards, then checks what the
// shared drag state, the locks, the card's place and the scene look like afterwards. The helpers
// mirror one gesture and are called in order: BeginSideways, MoveTo for each drag event, then
// Release. Callbacks, the dragged card and both locks are static, so they outlast a single shelf
// and have to be reset between tests. GroupShelfTest builds on this fixture and swaps the
// blueprints for a small fixed tree of groups. The closing tests build extra shelves and a way
// station beside the page.
class DragShelfTest : public AdvancedPageFixture {
protected:
  void SetUp() override {
    AdvancedPageFixture::SetUp();
    // A failed assertion in the base SetUp returns from that function alone, so without this check
    // the code below would run on a page that was never built.
    if (HasFatalFailure()) return;
    for (const char* name : {"Grass", "Rock"}) {
      auto& blueprint =
          project->Create<TambleEngine::Edit::Blueprint>(false, std::vector<TambleEngine::Play::Resource::Key>{});
      blueprint.SetName(name);
      // Both blueprints get the same tag and selection type and end up in one group, so opening
      // the group of "Grass" also puts "Rock" on display.
      blueprint.SetTag(TAG::ContentObject | TAG::Transformable | TAG::Instantiable);
      blueprint.SetSelectionType(Selection::Platform);
    }
    // The mouse stands in for a finger, as on the device.
    mouseWasPresent = Platform::UI::Input::MousePresent();
    // Switched before the input handler restarts, so that the handler starts up with no mouse
    // reported.
    Platform::UI::Input::SetMousePresent(false);
    GI::InputHandler::UnInitialize();
    GI::InputHandler::Initialize();
    shelf = page->groupShelfWorld.Get();
    ASSERT_NE(shelf, nullptr);
    OpenGroupOf("Grass");
  }
  void TearDown() override {
    if (pressed) ScriptedInput::ReleaseMouse();
    GI::InputHandler::UnInitialize();
    Platform::UI::Input::SetMousePresent(mouseWasPresent);
    // Both locks are static and would otherwise carry over into the next test when one stops in
    // the middle of a drag.
    NavigationHandler::LockedRaw(false);
    InstanceHandler::Locked(false);
    AdvancedPageFixture::TearDown();
  }

  // Redraws the shelf and opens the group that holds the blueprint's card.
  void OpenGroupOf(const std::string& name) {
    // The redraw comes first, so a card fetched before this call may no longer be the one on
    // display. Fetch it again afterwards.
    page->UpdateShelf();
    for (const Item& top : shelf->GetBaseContents()) {
      auto group = std::dynamic_pointer_cast<Shelf::GroupContent>(top);
      if (!group) continue;
      for (const Item& leaf : GroupShelf::GetAllContentsInContent(group)) {
        if (IsCard(leaf, name)) {
          shelf->DisplayGroup(group, false);
          Frames(3);
          return;
        }
      }
    }
    // FAIL leaves this helper but not the calling test, which goes on with whatever is on display.
    // Card then returns null, which is why tests assert on it.
    FAIL() << "no group holds " << name;
  }
  static bool IsCard(const Item& item, const std::string& name) {
    // Of gives null for an item that is no blueprint view, so groups and other content simply do
    // not match.
    const auto* blueprint = Editor::BlueprintShelfView::Of(item.get());
    return blueprint && blueprint->GetName() == name;
  }
  Item Card(const std::string& name) const {
    // Searches the cards now on display, not the whole shelf: a blueprint in a group that is not
    // open gives null.
    for (const Item& item : shelf->GalleryContents()) {
      if (IsCard(item, name)) return item;
    }
    return nullptr;
  }
  static Vector2 CentreOf(const Item& item) {
    auto& rect = Platform::UI::RectTransform::Of(item->GetBaseInterface()->GetSceneObject());
    return GI::Utility::RectSTCoordToScreenPos(rect, {0.5f, 0.5f});
  }
  Vector2 ShelfTop() const {
    auto& rect = Platform::UI::RectTransform::Of(shelf->GetSceneObject());
    return GI::Utility::RectSTCoordToScreenPos(rect, {0.5f, 1.0f});
  }

  GI::UIEventListener& ShelfListener() const {
    // The shelf's listener sits on the collider's object, not on the shelf's own, and must exist
    // because it is dereferenced unchecked.
    return *shelf->shelfCollider->GetSceneObject().GetComponent<GI::UIEventListener>();
  }
  static GI::UIEventListener& CardListener(const Item& item) {
    return *item->GetBaseInterface()->GetSceneObject().GetComponent<GI::UIEventListener>();
  }
  // The pointer comes onto the shelf or leaves it, as the dispatch reports it.
  void Hover(bool overShelf) const {
    if (overShelf) {
      // The first call fetches the event's handler and the second pair of parentheses runs it, so
      // the event arrives without going through the input dispatch.
      ShelfListener().PointerInside()();
    } else {
      ShelfListener().PointerOutside()();
    }
  }
  // A sideways drag of the card begins; the drag itself starts a frame later.
  void BeginSideways(const Item& item) {
    // The shelf must know that the pointer is over it, and that a sideways drag began, before the
    // card reports its own. The frame at the end lets the scheduled begin run.
    Hover(true);
    ShelfListener().BeginDragHorizontal()();
    CardListener(item).BeginDragHorizontal()();
    Frames(1);
  }
  // One drag event with the pointer over the shelf or away from it.
  void MoveTo(const Item& item, bool overShelf) const {
    // Hover goes first so that the drag event already finds the new pointer position.
    Hover(overShelf);
    CardListener(item).DragHorizontal()();
  }
  void Release(const Item& item) const {
    // The pointer-up comes last, as when a finger lifts after a drag. This gives the card the
    // chance to mistake the release for a tap, which the placing test relies on.
    CardListener(item).EndDragHorizontal()();
    ShelfListener().EndDragHorizontal()();
    CardListener(item).PointerUp()();
  }

  // Borrowed from the page, which keeps it alive; set in SetUp and not null once that has passed.
  GroupShelf* shelf = nullptr;
  bool mouseWasPresent = false;
  bool pressed = false;
  bool wasDragging = false;
};

// What a drag's path decides: the shelf's end-drag action and the
// end-dragging callbacks run only when the pointer left the shelf at some
// point, the failing-drag callbacks otherwise; the card always returns to
// its place in the list and the drag state ends.
TEST_F(DragShelfTest, WhereThePointerWentDecidesBetweenTheEndDragActionAndTheFailingDrag) {
  struct Case {
    const char* name;
    std::vector<bool> path;  // over the shelf at each drag event
    bool draggedOut;
  };
  const std::vector<Case> cases = {
      {"sideways on the shelf", {true, true, true}, false},
      {"out and released back over the shelf", {true, false, true}, true},
      {"out and released away", {true, false, false}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenGroupOf("Grass");
    const Item grass = Card("Grass");
    ASSERT_NE(grass, nullptr);
    // Noted before the drag, because dragging moves the card to another parent and its index in
    // the list is lost until it returns.
    const int index = grass->GetBaseInterface()->GetSceneObject().SiblingIndex();
    std::vector<std::string> ran;
    // Replaces the page's placing action, so that this test records the order of the calls and
    // puts nothing into the scene.
    shelf->SetEndDrag([&ran](const Item& item) { ran.push_back("end " + item->name); });
    DragShelf::RegisterOnEndDragging([&ran](const Item&) { ran.push_back("ended"); });
    DragShelf::RegisterOnFailingDrag([&ran] { ran.push_back("failed"); });
    BeginSideways(grass);
    ASSERT_EQ(DragShelf::DraggingInterface(), grass->GetBaseInterface());
    EXPECT_TRUE(DragShelf::IsDragging());
    EXPECT_EQ(grass->GetBaseInterface()->GetSceneObject().Parent(), &shelf->GetSceneObject()) << "drawn above the list";
    for (const bool over : c.path) MoveTo(grass, over);
    Release(grass);
    // One step outside is enough. The path on, off, on ends over the shelf and still gives "end"
    // followed by "ended", while on, on, on gives "failed" alone.
    const std::vector<std::string> expected =
        c.draggedOut ? std::vector<std::string>{"end " + grass->name, "ended"} : std::vector<std::string>{"failed"};
    EXPECT_EQ(ran, expected);
    EXPECT_EQ(DragShelf::DraggingInterface(), nullptr);
    EXPECT_EQ(grass->GetBaseInterface()->GetSceneObject().Parent(), shelf->ItemParent());
    EXPECT_EQ(grass->GetBaseInterface()->GetSceneObject().SiblingIndex(), index);
    // In each case one kind of callback has not run and is still registered. It refers to ran,
    // which dies with this pass of the loop, so it must be dropped here.
    DragShelf::ClearEvents();
    // The recording action refers to ran as well, so the page's own action is put back before ran
    // goes away.
    shelf->SetEndDrag([this](const Item& item) { page->PlaceNewContent(item); });
  }
}

// The page's own end-drag action places the dragged blueprint; a drop
// released on the shelf without leaving it places nothing, and the
// release that ends a drag is not also taken as a tap on the card.
TEST_F(DragShelfTest, TheEditingPagePlacesACardPulledOutOnceAndNothingForAFailedDrag) {
  Editor::ProjectHandler::GetMainScene(project);
  auto* scene = Editor::ProjectHandler::GetMainScene(project);
  ASSERT_NE(scene, nullptr);
  const std::size_t before = scene->GetInstanceList().size();
  Item grass = Card("Grass");
  BeginSideways(grass);
  MoveTo(grass, true);
  Release(grass);
  EXPECT_EQ(scene->GetInstanceList().size(), before);
  // The second attempt starts from a redrawn shelf and a newly fetched card, so nothing of the
  // failed drag is carried over.
  OpenGroupOf("Grass");
  grass = Card("Grass");
  BeginSideways(grass);
  MoveTo(grass, false);
  Release(grass);
  // Exactly one more: if the release also counted as a tap on the card, the blueprint would be
  // placed twice and the list would grow by two.
  EXPECT_EQ(scene->GetInstanceList().size(), before + 1);
}

// A person pulls a card up and aside out of the row into the level, so the
// pointer usually passes the vertical threshold first. "Your Shelf" is a row
// that does not scroll up and down: the upward drag must not take the shelf
// for a vertical scroll, which would turn the cards off and refuse the pull.
TEST_F(DragShelfTest, ACardPulledUpBeforeAsideLeavesARowThatDoesNotScrollAndIsPlaced) {
  auto* scene = Editor::ProjectHandler::GetMainScene(project);
  ASSERT_NE(scene, nullptr);
  // The case is meaningful for a row without vertical scrolling, so that is established first. A
  // shelf with no scroll view qualifies too.
  ASSERT_TRUE(shelf->ScrollView() == nullptr || !shelf->ScrollView()->Vertical());
  const std::size_t before = scene->GetInstanceList().size();
  const Item grass = Card("Grass");
  ASSERT_NE(grass, nullptr);
  Hover(true);
  // The shelf hears of the upward drag before the sideways one. Its state has to stay NONE, or the
  // card's drag would be refused.
  ShelfListener().BeginDragVertical()();
  EXPECT_EQ(GI::BaseShelf::GetCurrentDragState(), GI::BaseShelf::DragState::NONE);
  BeginSideways(grass);
  ASSERT_EQ(DragShelf::DraggingInterface(), grass->GetBaseInterface());
  MoveTo(grass, false);
  Release(grass);
  // The vertical drag ends after the card was let go, and this late event must neither place a
  // second instance nor bring the drag back.
  ShelfListener().EndDragVertical()();
  EXPECT_EQ(scene->GetInstanceList().size(), before + 1);
  EXPECT_EQ(DragShelf::DraggingInterface(), nullptr);
}

// The row is laid out once, when it is shown: a card must come back to its
// own slot after it was pulled out and let go elsewhere, and the bounce of a
// tap (which resets the card's graphic) must not move it to where the card
// stood before the row was laid out.
TEST_F(DragShelfTest, ACardKeepsItsSlotInTheRowAfterADragAndAfterATapsBounce) {
  const Item grass = Card("Grass");
  const Item rock = Card("Rock");
  ASSERT_NE(grass, nullptr);
  ASSERT_NE(rock, nullptr);
  const Vector2 grassSlot = CentreOf(grass);
  const Vector2 rockSlot = CentreOf(rock);
  // If both cards had the same position, finding one back in its slot would prove nothing about
  // the layout.
  ASSERT_GT(std::abs(grassSlot.x - rockSlot.x), 10.0f) << "the two cards share a slot from the start";

  BeginSideways(rock);
  ASSERT_EQ(DragShelf::DraggingInterface(), rock->GetBaseInterface());
  // The scripted mouse moves the card 150 across and 200 up, while the next call still reports the
  // pointer over the shelf. The card thus moves visibly, yet the drag counts as failed.
  ScriptedInput::MoveMouse({rockSlot.x + 150.0f, rockSlot.y + 200.0f});
  Frames(1);
  MoveTo(rock, true);
  // Without this check the comparison after the release would also pass for a card that never
  // moved.
  ASSERT_GT(std::abs(CentreOf(rock).y - rockSlot.y), 10.0f) << "the card did not follow the pointer";
  // Let go over the shelf: a failed drag, the card goes back.
  Release(rock);
  Frames(2);
  EXPECT_NEAR(CentreOf(rock).x, rockSlot.x, 0.5f);
  EXPECT_NEAR(CentreOf(rock).y, rockSlot.y, 0.5f);

  // Called directly in place of a tap. It must restore the position from the laid-out row, not one
  // remembered from before the layout.
  grass->GetBaseInterface()->ResetGraphicRoot();
  EXPECT_NEAR(CentreOf(grass).x, grassSlot.x, 0.5f);
  EXPECT_NEAR(CentreOf(grass).y, grassSlot.y, 0.5f);
}

TEST_F(DragShelfTest, OneCardAtATimeAndNoPressesWhileItIsDragged) {
  const Item grass = Card("Grass");
  const Item rock = Card("Rock");
  ASSERT_NE(rock, nullptr);
  int presses = 0;
  shelf->SetPointerUp([&presses](const Item&) { ++presses; });
  shelf->SetPointerDown([&presses](const Item&) { ++presses; });
  // The card's own action is emptied, so a press could reach nothing but the counting handlers of
  // the two shelves.
  rock->individualPointerUp = {};
  // A second shelf of another class shows that the refusal depends on the shared dragged card and
  // not on which shelf started the drag.
  auto& other = SceneObject::Create("OtherShelf")->AddComponent<Editor::DragShelfUIElements>();
  other.SetPointerUp([&presses](const Item&) { ++presses; });
  Frames(1);
  BeginSideways(grass);
  ASSERT_EQ(DragShelf::DraggingInterface(), grass->GetBaseInterface());
  // The second card's drag begins but does not take over.
  ShelfListener().BeginDragHorizontal()();
  CardListener(rock).BeginDragHorizontal()();
  Frames(1);
  EXPECT_EQ(DragShelf::DraggingInterface(), grass->GetBaseInterface());
  // Presses on the cards of this and of any other drag shelf do nothing.
  GI::BaseShelf::SetCurrentDragState(GI::BaseShelf::DragState::NONE);
  // With the drag state just set to NONE, that state cannot be what stops these presses. The card
  // still being dragged has to be the reason.
  shelf->OnPointerDown(rock);
  shelf->OnPointerUp(rock);
  other.OnPointerUp(rock);
  EXPECT_EQ(presses, 0);
  MoveTo(grass, false);
  Release(grass);
  EXPECT_EQ(DragShelf::DraggingInterface(), nullptr);
}

TEST_F(DragShelfTest, EveryOnDraggingCallbackRunsOnceAtTheStartOfOneDrag) {
  std::vector<int> ran;
  for (int i = 0; i < 3; ++i) DragShelf::RegisterOnDragging([&ran, i] { ran.push_back(i); });
  // Kept in a variable because the same delegate must be passed again to take it out. If the
  // removal failed, 99 would appear in the list.
  const GI::Utility::ActionDelegate dropped = [&ran] { ran.push_back(99); };
  DragShelf::RegisterOnDragging(dropped);
  DragShelf::UnRegisterOnDragging(dropped);
  const Item grass = Card("Grass");
  BeginSideways(grass);
  EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
  MoveTo(grass, false);
  Release(grass);
  OpenGroupOf("Grass");
  // Nothing is registered again before this second drag, so a callback that stayed behind would
  // add its number a second time.
  const Item again = Card("Grass");
  BeginSideways(again);
  MoveTo(again, false);
  Release(again);
  EXPECT_EQ(ran, (std::vector<int>{0, 1, 2})) << "one-shot: gone after the first drag";
}

TEST_F(DragShelfTest, ClearingTheShelvesEventsDropsTheDragCallbacks) {
  int calls = 0;
  DragShelf::RegisterOnDragging([&calls] { ++calls; });
  DragShelf::RegisterOnEndDragging([&calls](const Item&) { ++calls; });
  DragShelf::RegisterOnFailingDrag([&calls] { ++calls; });
  // Called on the base class, and it must still reach the callbacks registered through DragShelf.
  // Left in place, this drag would count 2: one at its start and one at its end outside the shelf.
  GI::BaseShelf::ClearEvents();
  const Item grass = Card("Grass");
  BeginSideways(grass);
  MoveTo(grass, false);
  Release(grass);
  EXPECT_EQ(calls, 0);
}

// The drag takes the selection lock and the camera's plain lock; its end
// unlocks the selection whatever it was before and gives the camera its
// earlier lock back. The same holds when the card vanishes mid-drag.
TEST_F(DragShelfTest, TheLocksADragTakesAreGivenBackWhateverHowItEnds) {
  struct Case {
    bool selectionLockedBefore;
    bool cameraLockedBefore;
    bool redrawnMidDrag;
  };
  for (const Case c : {Case{false, false, false}, Case{true, true, false}, Case{true, false, false},
                       Case{false, true, true}, Case{true, false, true}}) {
    SCOPED_TRACE(testing::Message() << c.selectionLockedBefore << c.cameraLockedBefore << c.redrawnMidDrag);
    OpenGroupOf("Grass");
    // Set after the shelf is redrawn and right before the drag, so these are the values the drag
    // finds when it takes the locks.
    InstanceHandler::Locked(c.selectionLockedBefore);
    NavigationHandler::LockedRaw(c.cameraLockedBefore);
    const Item grass = Card("Grass");
    BeginSideways(grass);
    EXPECT_TRUE(InstanceHandler::Locked());
    EXPECT_TRUE(NavigationHandler::LockedRaw());
    MoveTo(grass, false);
    if (c.redrawnMidDrag) {
      // No release is sent in this branch: the drag has to end by itself when its card is removed,
      // and the two frames give it time to do so.
      page->UpdateShelf();
      Frames(2);
    } else {
      Release(grass);
    }
    // For {true, false, false} the selection goes from locked to unlocked, while the camera goes
    // from free to locked and back to free. The selection's earlier value is not restored.
    EXPECT_FALSE(InstanceHandler::Locked());
    EXPECT_EQ(NavigationHandler::LockedRaw(), c.cameraLockedBefore);
    EXPECT_FALSE(DragShelf::IsDragging());
  }
}

TEST_F(DragShelfTest, ABeginScheduledForACardRedrawnMeanwhileDoesNothing) {
  const Item grass = Card("Grass");
  // The events of BeginSideways without its closing frame, which leaves the begin scheduled but
  // not yet run.
  Hover(true);
  ShelfListener().BeginDragHorizontal()();
  CardListener(grass).BeginDragHorizontal()();
  OpenGroupOf("Grass");  // the shelf is redrawn before the next frame
  // OpenGroupOf has let three frames pass, so the scheduled begin had its turn and must have taken
  // neither the card nor the lock.
  EXPECT_EQ(DragShelf::DraggingInterface(), nullptr);
  EXPECT_FALSE(InstanceHandler::Locked());
}

TEST_F(DragShelfTest, AShelfWithoutEndDragActionOnlyPutsTheCardBackAndRunsTheCallbacks) {
  SceneObject& canvas = *shelf->GetSceneObject().Parent();
  SceneObject& plainObject = Platform::UI::RectTransform::CreateObject("PlainShelf", &canvas).GetSceneObject();
  Platform::UI::RectTransform::Of(plainObject).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {600.0f, 200.0f});
  // Created as the first child, which is where the shelf's item parent is looked up below.
  Platform::UI::RectTransform::CreateObject("Items", &plainObject).Stretch();
  // Authored before it wakes, as a template would.
  plainObject.SetActive(false);
  auto& plain = plainObject.AddComponent<DragShelf>();
  plain.shelfCollider = &Platform::UI::RectTransform::Of(plainObject);
  plain.shelfParent = plainObject.Child(0);
  plainObject.SetActive(true);
  // Waking may already have initialised the shelf, so the check keeps Init from running twice.
  if (!plain.IsInit()) plain.Init();
  Frames(1);
  TambleEngine::Play::Blueprint* rock = nullptr;
  for (auto* blueprint : project->GetAllResources<TambleEngine::Play::Blueprint>()) {
    if (blueprint->GetName() == "Rock") rock = blueprint;
  }
  ASSERT_NE(rock, nullptr);
  plain.SetResources({std::make_shared<Editor::BlueprintShelfView>(*rock)}, "Plain");
  const Item card = plain.GetBaseContents().front();
  ASSERT_NE(card->GetBaseInterface(), nullptr);
  auto* scene = Editor::ProjectHandler::GetMainScene(project);
  const std::size_t before = scene->GetInstanceList().size();
  int ended = 0;
  DragShelf::RegisterOnEndDragging([&ended](const Item&) { ++ended; });
  auto& plainListener = *plain.shelfCollider->GetSceneObject().GetComponent<GI::UIEventListener>();
  // The helpers send their events to the page's shelf, so the same order of events is written out
  // here for the plain one.
  plainListener.PointerInside()();
  plainListener.BeginDragHorizontal()();
  CardListener(card).BeginDragHorizontal()();
  Frames(1);
  ASSERT_EQ(DragShelf::DraggingInterface(), card->GetBaseInterface());
  // Leaving the shelf makes this a real pull-out, so the end callback runs although no end-drag
  // action was set.
  plainListener.PointerOutside()();
  CardListener(card).DragHorizontal()();
  CardListener(card).EndDragHorizontal()();
  EXPECT_EQ(ended, 1);
  // Placing an instance is the work of the page's action. A shelf without one leaves the scene as
  // it was.
  EXPECT_EQ(scene->GetInstanceList().size(), before);
  EXPECT_EQ(card->GetBaseInterface()->GetSceneObject().Parent(), plain.ItemParent());
  EXPECT_FALSE(InstanceHandler::Locked());
}

// --- Group shelf ---

class NamedResource final : public Shelf::ResourceView {
public:
  explicit NamedResource(std::string resourceName) : name(std::move(resourceName)) {}
  // Returns a reference into this object, so the name is valid as long as the resource lives.
  const std::string& GetName() const override { return name; }
  const std::string& GetDisplayName() const override { return name; }
  std::int32_t GetTag() const override { return 1; }
  // The same value for each leaf, which gives a sort by priority no reason to change the order
  // written in the trees.
  int SortPrioIndex() const override { return 0; }
  std::string name;
};

Item Leaf(const std::string& name) {
  return std::make_shared<Shelf::ResourceContent>(std::make_shared<NamedResource>(name));
}

std::shared_ptr<Shelf::CategoryContent> Category(const std::string& name, Shelf::ContentList items) {
  return std::make_shared<Shelf::CategoryContent>(name, std::move(items));
}

std::shared_ptr<Shelf::GroupContent> Group(const std::string& name, int id,
                                           std::vector<std::shared_ptr<Shelf::CategoryContent>> categories) {
  auto group = std::make_shared<Shelf::GroupContent>(name, std::move(categories));
  // The ID is not part of the constructor. The tests tell which level is open by comparing it with
  // CurrentID, so the four groups carry different ones.
  group->SetGroupID(id);
  return group;
}

std::vector<std::string> Names(const Shelf::ContentList& items) {
  // Keeps the order of the items, so comparing the result checks the sequence as well as the
  // content.
  std::vector<std::string> names;
  for (const Item& item : items) names.push_back(item->name);
  return names;
}

class GroupShelfTest : public DragShelfTest {
protected:
  void SetUp() override {
    DragShelfTest::SetUp();
    if (HasFatalFailure()) return;
    // Trees: "Single" with one category; "Nested" with two, the second
    // holding the group "Inner"; and "Empty" without categories.
    inner = Group("Inner", 4, {Category("InnerOnly", {Leaf("c"), Leaf("d")})});
    single = Group("Single", 1, {Category("Only", {Leaf("a")})});
    nested = Group("Nested", 2, {Category("First", {Leaf("b")}), Category("Second", {inner, Leaf("e")})});
    empty = Group("Empty", 3, {});
    // The base SetUp has left the shelf filled and a blueprint group open. Clearing it first and
    // drawing once after all three groups are added gives a top level of just these trees.
    shelf->ClearShelf();
    for (const auto& group : {single, nested, empty}) shelf->AddShelf(group);
    shelf->DrawGraphics();
  }
  Item Shown(const std::string& name) const {
    // Looks at the level on display, so a card of another group or category gives null until that
    // level is opened.
    for (const Item& item : shelf->GalleryContents()) {
      if (item->name == name) return item;
    }
    return nullptr;
  }
  // A release on a card on display, as the card reports it.
  void Tap(const std::string& name) const {
    const Item item = Shown(name);
    // These assertions leave Tap but not the test, so a missing card shows up here by name and
    // then again in the checks that follow.
    ASSERT_NE(item, nullptr) << name;
    ASSERT_NE(item->GetButton(), nullptr);
    CardListener(item).PointerUp()();
  }
  bool BackShown() const { return shelf->backButton->GetSceneObject().ActiveSelf(); }
  std::string Title() const { return shelf->shelfNameText->Text(); }

  std::shared_ptr<Shelf::GroupContent> inner, single, nested, empty;
};

TEST_F(GroupShelfTest, TheTopLevelListsTheGroupsUnderTheShelfsName) {
  EXPECT_EQ(shelf->CurrentID(), GroupShelf::topGroupID);
  EXPECT_EQ(Names(shelf->GalleryContents()), (std::vector<std::string>{"Single", "Nested", "Empty"}));
  EXPECT_FALSE(BackShown());
  EXPECT_EQ(Title(), Editor::WorldEditorBase::shelfName);
}

TEST_F(GroupShelfTest, CategoryButtonsOnlyForMoreThanOneCategoryTheFirstShownAndHighlighted) {
  Tap("Single");
  EXPECT_EQ(shelf->CurrentID(), 1);
  // "Single" has one category, so a button to choose it would be pointless: the buttons stay away
  // and its leaf "a" is shown at once.
  EXPECT_TRUE(shelf->CategoryContents().empty());
  EXPECT_EQ(Names(shelf->GalleryContents()), (std::vector<std::string>{"a"}));
  EXPECT_TRUE(BackShown());
  EXPECT_EQ(Title(), "Single");
  // "Nested" is a card of the top level, so it cannot be tapped from inside "Single".
  shelf->BackGroup();
  Tap("Nested");
  ASSERT_EQ(shelf->CategoryContents().size(), 2u);
  EXPECT_EQ(shelf->CurrentCategory(), nested->categoryList[0]);
  EXPECT_TRUE(nested->categoryList[0]->GetButton()->GetHighlightIndicate());
  EXPECT_EQ(Names(shelf->GalleryContents()), (std::vector<std::string>{"b"}));
  // The second category's button shows its items, the nested group as a group card.
  CardListener(nested->categoryList[1]).PointerUp()();
  EXPECT_EQ(Names(shelf->GalleryContents()), (std::vector<std::string>{"Inner", "e"}));
  // The highlight moves with the choice. Checking both buttons catches one that is switched on
  // without the other going off.
  EXPECT_FALSE(nested->categoryList[0]->GetButton()->GetHighlightIndicate());
  EXPECT_TRUE(nested->categoryList[1]->GetButton()->GetHighlightIndicate());
}

TEST_F(GroupShelfTest, BackWalksToTheParentGroupAndFromTheFirstToTheTop) {
  Tap("Nested");
  // "Inner" lies in the second category, while opening "Nested" shows the first, so this has to
  // come before the tap.
  shelf->DisplayCategoryContent(nested->categoryList[1]);
  Tap("Inner");
  EXPECT_EQ(shelf->CurrentID(), 4);
  EXPECT_EQ(Names(shelf->GalleryContents()), (std::vector<std::string>{"c", "d"}));
  shelf->BackGroup();
  EXPECT_EQ(shelf->CurrentID(), 2) << "the parent, not the top";
  // One step back from "Inner" leaves one entry, the step that led into "Nested". Going back once
  // more uses it up and arrives at the top.
  EXPECT_EQ(shelf->History().size(), 1u);
  shelf->BackGroup();
  EXPECT_EQ(shelf->CurrentID(), GroupShelf::topGroupID);
  EXPECT_TRUE(shelf->History().empty());
}

TEST_F(GroupShelfTest, ARedrawInsideAGroupStartsAgainAtTheTopWithAnEmptyHistory) {
  Tap("Nested");
  // Redrawn from inside group 2. Were the history kept, the back button would lead to a level from
  // before the redraw.
  shelf->DrawGraphics();
  EXPECT_EQ(shelf->CurrentID(), GroupShelf::topGroupID);
  EXPECT_TRUE(shelf->History().empty());
  EXPECT_EQ(Names(shelf->GalleryContents()), (std::vector<std::string>{"Single", "Nested", "Empty"}));
}

TEST_F(GroupShelfTest, AGroupWithoutCategoriesShowsAnEmptyGalleryThatSaysSo) {
  auto& text =
      Platform::UI::Controls::CreateLabel(shelf->GetSceneObject(), "EmptyText", "", 20.0f, Platform::UI::Palette::Ink);
  // Set before the group is opened, since the message is shown while the empty gallery is
  // displayed.
  shelf->emptyDisplayText = &text;
  shelf->emptyDisplayMessage = "Nothing here yet";
  Tap("Empty");
  EXPECT_EQ(shelf->CurrentID(), 3);
  EXPECT_TRUE(shelf->GalleryContents().empty());
  EXPECT_TRUE(BackShown());
  EXPECT_TRUE(text.GetSceneObject().ActiveSelf());
  EXPECT_EQ(text.Text(), "Nothing here yet");
  shelf->BackGroup();
  // The top level has cards again, so the message must be hidden and not merely left with its old
  // text.
  EXPECT_FALSE(text.GetSceneObject().ActiveSelf());
}

TEST_F(GroupShelfTest, TheFlatDisplayListsEveryLeafOnceNestedGroupsInPlace) {
  shelf->UseGroups(false);
  EXPECT_EQ(shelf->CurrentID(), GroupShelf::unassignedID);
  // "Single" gives a and the first category of "Nested" gives b. In the second, "Inner" is
  // replaced by its own c and d at the point where it stands, before e.
  EXPECT_EQ(Names(shelf->GalleryContents()), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
  EXPECT_EQ(Names(shelf->GetBaseContents()), Names(shelf->GalleryContents()));
  EXPECT_EQ(Title(), "");
  EXPECT_EQ(shelf->ShelfName(), Editor::WorldEditorBase::shelfName) << "the stored name stays";
  TestSupport::LogCapture log;
  // With groups off there is no top level to show, so the call is refused with an error and not
  // silently ignored.
  shelf->DisplayTopGroup();
  EXPECT_TRUE(
      log.Contains("TambleEngine.GraphicalInterface.Editor.GroupShelf: Tried displaying top group but this "
                   "shelf is set to not use groups.",
                   TambleEngine::Debug::LogType::Error));
  shelf->UseGroups(true);
  EXPECT_EQ(shelf->CurrentID(), GroupShelf::topGroupID);
}

TEST_F(GroupShelfTest, TheBackButtonIsMarkedWhenNothingOnDisplayIsAndAPlainFillIsRefused) {
  // The open group has no cards, so there is nothing on display that could take the mark.
  Tap("Empty");
  Shelf::Indication mark;
  mark.indicate = true;
  shelf->SetIndication(mark);
  // No card was marked, hence 0, and the highlight goes to the back button instead, the way out of
  // this empty level.
  EXPECT_EQ(shelf->UpdateIndication(), 0);
  EXPECT_TRUE(shelf->backButton->GetHighlightIndicate());
  TestSupport::LogCapture log;
  shelf->SetBaseContents(Shelf::ContentList{Leaf("x")}, "Plain");
  // Still the three groups: the refused call must not have replaced them with the single leaf.
  EXPECT_EQ(shelf->GetBaseContents().size(), 3u);
  EXPECT_TRUE(
      log.Contains("TambleEngine.GraphicalInterface.Editor.GroupShelf: This method shouldn't ever be called "
                   "on this shelf.",
                   TambleEngine::Debug::LogType::Error));
}

// --- Dropping onto another shelf, and the way stations ---

TEST_F(DragShelfTest, ACardDroppedOnAnotherShelfMovesItsItemThereAndElsewhereComesBack) {
  SceneObject& canvas = *shelf->GetSceneObject().Parent();
  const auto makeShelf = [&canvas](const std::string& name, float y) -> Editor::DragShelfUIElements& {
    // The object becomes a child of the canvas, so the reference returned at the end stays valid
    // after the lambda has finished.
    SceneObject& object = Platform::UI::RectTransform::CreateObject(name, &canvas).GetSceneObject();
    Platform::UI::RectTransform::Of(object).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, y}, {600.0f, 120.0f});
    Platform::UI::RectTransform::CreateObject("Items", &object).Stretch();
    object.SetActive(false);
    auto& made = object.AddComponent<Editor::DragShelfUIElements>();
    made.shelfCollider = &Platform::UI::RectTransform::Of(object);
    made.shelfParent = object.Child(0);
    object.SetActive(true);
    if (!made.IsInit()) made.Init();
    return made;
  };
  // The shelves sit 200 apart and are 120 high, so they do not overlap.
  auto& from = makeShelf("LayerA", 100.0f);
  auto& to = makeShelf("LayerB", -100.0f);
  Frames(1);
  TestSupport::LogCapture log;
  // An action that does nothing, so any item that changes its list was moved by the shelves
  // themselves.
  from.SetEndDrag([](const Item&) {});
  from.SetBaseContents(Shelf::ContentList{Leaf("x"), Leaf("y")}, "A");
  // This kind of shelf accepts a plain list, which the group shelf refuses with an error.
  EXPECT_EQ(log.Count(TambleEngine::Debug::LogType::Error), 0u);
  const auto drag = [&](const Item& item, GI::BaseShelf* over) {
    auto& fromListener = *from.shelfCollider->GetSceneObject().GetComponent<GI::UIEventListener>();
    fromListener.PointerInside()();
    fromListener.BeginDragHorizontal()();
    CardListener(item).BeginDragHorizontal()();
    Frames(1);
    fromListener.PointerOutside()();
    // The pointer enters the target after leaving the source and before the drag ends, because the
    // drop looks for the shelf under the pointer at that moment. Null means a release away from
    // both shelves.
    if (over) over->shelfCollider->GetSceneObject().GetComponent<GI::UIEventListener>()->PointerInside()();
    CardListener(item).DragHorizontal()();
    CardListener(item).EndDragHorizontal()();
  };
  const Item y = from.GetBaseContents()[1];
  // With no shelf to receive it, y goes back to its old parent and the list keeps its order. The
  // same item can then be dragged again.
  drag(y, nullptr);
  EXPECT_EQ(Names(from.GetBaseContents()), (std::vector<std::string>{"x", "y"}));
  EXPECT_EQ(y->GetBaseInterface()->GetSceneObject().Parent(), from.ItemParent());
  drag(y, &to);
  // The item has to leave one list and enter the other: x stays alone and y is not listed twice.
  EXPECT_EQ(Names(from.GetBaseContents()), (std::vector<std::string>{"x"}));
  EXPECT_EQ(Names(to.GetBaseContents()), (std::vector<std::string>{"y"}));
  EXPECT_FALSE(DragShelf::IsDragging());
  EXPECT_FALSE(InstanceHandler::Locked());
}

TEST_F(DragShelfTest, TheAbortWayStationRoutesReportsAndFallsBackToTheEditingPage) {
  TestSupport::LogCapture log;
  auto& station = AddPage<Editor::AbortDummyUIObject>("AbortStation", nullptr);
  Frames(2);
  if (!station.IsInit()) station.Init();
  // The station was added without a target for failure, so its initialisation fills in the editing
  // page and logs that it did.
  EXPECT_EQ(station.reportFailUIObject.Get(), page);
  EXPECT_TRUE(
      log.Contains("AbortDummyUIObject: AbortStation had no set reportBack fail UIObject, could of been "
                   "intentional, setting default value.",
                   TambleEngine::Debug::LogType::Log));
  auto* other = Platform::Engine::World::FindComponent<TestSupport::TestPage>(true);
  ASSERT_NE(other, nullptr);
  // Given a page other than the failure target, so the result shows which of the two routes was
  // taken.
  station.reportSuccessUIObject = other;
  struct Case {
    State state;
    GI::UIObject* expected;
  };
  for (const Case c : {Case{State::SUCCESS, other}, Case{State::FAILED, page}, Case{State::ABORT, page}}) {
    // Each case sets out from the editing page, so the station is entered anew and not left over
    // from the case before.
    page->GoTo();
    Frames(2);
    int heard = 0;
    station.GoTo(std::make_shared<GI::ReportCallback>([&heard](State) { ++heard; }), nullptr);
    Frames(2);
    // Two of the cases expect to end on the editing page, where they also started. Without this
    // check they would pass even if the station had never opened.
    ASSERT_EQ(GI::UIObject::CurrentUIObject(), &station);
    // SUCCESS leads to the other page, while FAILED and ABORT both lead to the failure target. The
    // callback handed to GoTo stays uncalled in all three cases.
    station.ReportBack(c.state);
    Frames(3);
    EXPECT_EQ(GI::UIObject::CurrentUIObject(), c.expected) << static_cast<int>(c.state);
    EXPECT_EQ(heard, 0) << "the station's routing replaces the action";
  }
}

}  // namespace
