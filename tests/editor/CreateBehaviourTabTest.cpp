// Making a behaviour in the editor scene as the game builds it: the
// new-resource page hands the creation page an empty behaviour; back steps
// back one state at a time; a model's copy takes the new behaviour's place;
// and a cancelled creation leaves nothing behind in the project.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editing/Behavior.h"
#include "editing/Blueprint.h"
#include "editor/tabs/BehaviourTemplates.h"
#include "editor/tabs/CreateBehaviourTab.h"
#include "editor/tabs/EditBehaviourTab.h"
#include "editor/tabs/GetScriptDataTab.h"
#include "editor/tabs/NewResource.h"
#include "editor/tabs/ProjectResourceView.h"
#include "editor/tabs/SelectExistingBehaviour.h"
#include "editor/workspace/ResourceLibrary.h"
#include "shell/pages/UIPage.h"
#include "shell/widget_bases/ButtonInterface.h"
#include "foundation/support/LogCapture.h"
#include "platform/engine/World.h"
#include "support/AdvancedPageFixture.h"

using namespace EditorTest;

namespace {

namespace GI = TambleEngine::GraphicalInterface;
using Editor::CreateBehaviourTab;
using Editor::EditBehaviourTab;
using Editor::NewResource;
using Editor::SelectExistingBehaviour;
using GI::Shelf;
using Item = std::shared_ptr<Shelf::BaseContent>;
using Step = CreateBehaviourTab::State;
using TambleEngine::Edit::Behavior;
using TAG = TambleEngine::Play::TagItem::TAG;

// The fixture fetches four pages from the built scene and adds one behaviour, "Walker", as the
// model a test can copy. The helpers then drive the pages by their own methods: Start() opens a
// creation, PickModel() carries it on to the edited copy, and Behaviours() and Holds() read the
// project back to show what stayed in it.
class CreateBehaviourTabTest : public AdvancedPageFixture {
protected:
  void SetUp() override {
    AdvancedPageFixture::SetUp();
    // A fatal assertion in the base SetUp() ends only that function, so without this check the
    // lookups below would run on a scene that failed to build.
    if (HasFatalFailure()) return;
    newResource = Platform::Engine::World::FindComponent<NewResource>(true);
    creation = Platform::Engine::World::FindComponent<CreateBehaviourTab>(true);
    tab = Platform::Engine::World::FindComponent<EditBehaviourTab>(true);
    selection = Platform::Engine::World::FindComponent<SelectExistingBehaviour>(true);
    ASSERT_TRUE(newResource && creation && tab && selection) << "the editor scene holds the behaviour pages";
    ASSERT_EQ(newResource->behaviourCreation.Get(), creation);
    // These values are what later tests read back. TAG::ALL lets the model pass the list's tag
    // filter, the layer "Feet" turns up as the copy's shelf "1 Feet", and the display name and
    // description make up the text shown once the model is picked.
    model = &project->Create<Behavior>();
    model->SetName("Walker");
    model->SetDisplayName("Walking thing");
    model->SetDescription("Walks to the right.");
    model->SetTag(TAG::ALL);
    Behavior::AssignLayer(model->AddLayer(), true, true, false, "Feet", "");
    Frames(2);
    // Taken once the model exists, so "Walker" is part of the baseline. Comparing with it compares
    // pointers in order, so a behaviour swapped for another one fails the check even when the
    // count is the same.
    before = Behaviours();
  }

  std::vector<TambleEngine::Play::Behavior*> Behaviours() const {
    return project->GetAllResources<TambleEngine::Play::Behavior>();
  }
  // The search compares addresses, so it answers for this very object and not for another resource
  // that bears the same name.
  bool Holds(const TambleEngine::Play::Resource* resource) const {
    const auto all = project->GetAllResources();
    return std::find(all.begin(), all.end(), resource) != all.end();
  }
  static GI::UIObject* Current() { return GI::UIObject::CurrentUIObject(); }
  // The new-resource page's behaviour creation, on the creation page.
  Behavior* Start() {
    newResource->CreateBehaviour();
    Frames(3);
    // EXPECT rather than ASSERT, because a fatal assertion needs a function returning void. The
    // test therefore goes on after a failure here, and a caller that relies on the returned
    // pointer has to check it for null itself.
    EXPECT_EQ(Current(), creation);
    return creation->CurrentBehaviour();
  }
  // Finds a card by the resource name, not by the display name. Contents that stand for no
  // resource are skipped, and a null result means that the list does not offer such a behaviour,
  // which the filter test uses as its evidence.
  Item CardOf(const std::string& name) const {
    for (const Item& item : selection->resourceShelf->GetBaseContents()) {
      const TambleEngine::Play::Resource* resource = Editor::ProjectResourceView::Of(item.get());
      if (resource && resource->GetName() == name) return item;
    }
    return nullptr;
  }
  // From the creation page: the list of models, the pick, and its confirm.
  void PickModel() {
    creation->NewExistingBehaviour();
    Frames(3);
    ASSERT_EQ(Current(), selection);
    const Item card = CardOf("Walker");
    ASSERT_NE(card, nullptr);
    selection->SelectBehavior(card);
    Frames(2);
    // Picking a card only selects it. This report is what makes the creation copy the model and
    // move on to the behaviour page.
    selection->ReportBack(true);
    Frames(3);
  }

  NewResource* newResource = nullptr;
  CreateBehaviourTab* creation = nullptr;
  EditBehaviourTab* tab = nullptr;
  SelectExistingBehaviour* selection = nullptr;
  Behavior* model = nullptr;
  std::vector<TambleEngine::Play::Behavior*> before;
};

// Back from each state of the creation, as its table says.
TEST_F(CreateBehaviourTabTest, BackStepsBackOneStateAtATime) {
  struct Case {
    const char* name;
    std::function<void()> reach;
    Step state;
    const char* landsOn;
    Step after;
  };
  // The functions are only stored here. Each one runs inside the loop after Start() has opened a
  // new creation, so every row begins from BASE.
  const std::vector<Case> cases = {
      {"select existing", [this] { creation->NewExistingBehaviour(); }, Step::SELECTEXISTING, "CreateBehaviourTab",
       Step::BASE},
      {"edit behaviour", [this] { creation->NewEmptyBehaviour(); }, Step::EDITBEHAVIOR, "CreateBehaviourTab",
       Step::BASE},
      {"edit existing", [this] { PickModel(); }, Step::EDITBEHAVIOREXISTING, "SelectExistingBehaviour",
       Step::SELECTEXISTING},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Behavior* made = Start();
    ASSERT_NE(made, nullptr);
    c.reach();
    Frames(3);
    ASSERT_EQ(creation->CurrentState(), c.state);
    creation->BackOneStep();
    Frames(3);
    EXPECT_EQ(CurrentPage(), c.landsOn);
    EXPECT_EQ(creation->CurrentState(), c.after);
    EXPECT_TRUE(Holds(made)) << "still being made";
    // Back to the start, then out: the creation reports FAILED.
    while (creation->CurrentState() != Step::BASE) {
      creation->BackOneStep();
      Frames(3);
    }
    creation->BackOneStep();
    Frames(3);
    EXPECT_EQ(Current(), page) << "the editor returns to its main editing page";
    EXPECT_EQ(Behaviours(), before) << "nothing is left behind";
  }
}

TEST_F(CreateBehaviourTabTest, WithoutAnyOtherBehaviourThereIsNoModelToPick) {
  // Behaviours() returns its own vector, so removing entries from the project does not disturb the
  // loop. Remove(true) is tried only where Remove(false) returned false. The fixture's model goes
  // too, so this test uses neither it nor the baseline afterwards.
  for (TambleEngine::Play::Behavior* behaviour : Behaviours()) {
    if (!behaviour->Remove(false)) behaviour->Remove(true);
  }
  ASSERT_TRUE(Behaviours().empty());
  // The project now holds just the behaviour being made, and that one does not count as a model.
  Start();
  TestSupport::LogCapture log;
  creation->NewExistingBehaviour();
  Frames(3);
  EXPECT_TRUE(log.Contains(CreateBehaviourTab::noBehavioursText, TambleEngine::Debug::LogType::Log));
  EXPECT_EQ(Current(), creation);
  EXPECT_EQ(creation->CurrentState(), Step::BASE);
}

TEST_F(CreateBehaviourTabTest, AFailedReportOfTheModelListOnlyLogs) {
  Start();
  creation->NewExistingBehaviour();
  Frames(3);
  ASSERT_EQ(Current(), selection);
  TestSupport::LogCapture log;
  selection->ReportBack(false);
  Frames(3);
  EXPECT_TRUE(log.Contains(std::string(CreateBehaviourTab::className) + CreateBehaviourTab::falseReportText,
                           TambleEngine::Debug::LogType::Error));
  EXPECT_EQ(Current(), selection);
  EXPECT_EQ(creation->CurrentState(), Step::SELECTEXISTING);
  // The one extra entry is the behaviour that Start() began, which is still being made.
  EXPECT_EQ(Behaviours().size(), before.size() + 1) << "no copy was made";
}

// The copy of the model takes over the new behaviour's resource name and,
// once the behaviour page finished, its place in the project; any other
// ending takes both away again.
TEST_F(CreateBehaviourTabTest, AFinishedCopyOfAModelTakesThePlaceOfTheEmptyBehaviour) {
  Behavior* made = Start();
  ASSERT_NE(made, nullptr);
  PickModel();
  ASSERT_EQ(Current(), tab);
  Behavior* copy = tab->CurrentBehaviour();
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, model);
  EXPECT_EQ(copy->GetName(), NewResource::resourceNameAll);
  EXPECT_EQ(creation->CurrentState(), Step::EDITBEHAVIOREXISTING);
  // The single shelf shows that the model's layer came along with the copy: "Feet" from SetUp(),
  // with its number 1 in front.
  ASSERT_EQ(tab->LayerShelves().size(), 1u);
  EXPECT_EQ(tab->LayerShelves()[0]->ShelfName(), "1 Feet");
  tab->ReportBack(GI::UIObject::State::SUCCESS);
  Frames(3);
  EXPECT_EQ(Current(), page);
  EXPECT_TRUE(Holds(copy));
  EXPECT_FALSE(Holds(made)) << "the emptied start would stay as a stray behaviour";
  EXPECT_TRUE(Holds(model));
  // With n behaviours before, the empty start and the copy make n + 2 during the creation.
  // Finishing removes the start, which leaves n + 1.
  EXPECT_EQ(Behaviours().size(), before.size() + 1);
  EXPECT_EQ(creation->CurrentBehaviour(), nullptr);
}

TEST_F(CreateBehaviourTabTest, ACancelledCreationLeavesNothingInTheProject) {
  struct Case {
    const char* name;
    std::function<void()> reach;
  };
  const std::vector<Case> cases = {
      {"empty behaviour", [this] { creation->NewEmptyBehaviour(); }},
      {"copy of a model", [this] { PickModel(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start();
    c.reach();
    Frames(3);
    // Also catches a PickModel() that gave up early, since its own assertions do not end this
    // test.
    ASSERT_EQ(Current(), tab);
    tab->ReportBack(GI::UIObject::State::FAILED);
    Frames(3);
    EXPECT_EQ(Current(), page);
    EXPECT_EQ(Behaviours(), before);
  }
  // The counterpart to the loop: the same path with SUCCESS keeps the behaviour, so the removal
  // hangs on the report. It has to come last, because the behaviour it leaves would break the
  // comparison with the baseline in the rounds above.
  Start();
  creation->NewEmptyBehaviour();
  Frames(3);
  Behavior* kept = tab->CurrentBehaviour();
  tab->ReportBack(GI::UIObject::State::SUCCESS);
  Frames(3);
  EXPECT_TRUE(Holds(kept)) << "a finished empty behaviour stays";
}

TEST_F(CreateBehaviourTabTest, TheModelListShowsTheConfirmButtonOnlyOnceAModelIsPicked) {
  // Carries only one tag, while "Walker" has TAG::ALL, so the list must leave out the one and
  // offer the other.
  auto& partial = project->Create<Behavior>();
  partial.SetName("Partial");
  partial.SetTag(TAG::ContentObject);
  Start();
  creation->NewExistingBehaviour();
  Frames(3);
  ASSERT_EQ(Current(), selection);
  EXPECT_FALSE(selection->confirmButton->GetActiveState());
  EXPECT_EQ(selection->textBehaviorDescription->Text(), "");
  EXPECT_EQ(CardOf("Partial"), nullptr) << "lacks tag bits of the behaviour being made";
  EXPECT_EQ(CardOf(NewResource::resourceNameAll), nullptr) << "not a model of itself";
  selection->SelectBehavior(CardOf("Walker"));
  Frames(2);
  EXPECT_TRUE(selection->confirmButton->GetActiveState());
  // The text is built from the display name and, on the next line, the description; the resource
  // name "Walker" does not appear in it.
  EXPECT_EQ(selection->textBehaviorDescription->Text(), "DESCRIPTION: Walking thing\nWalks to the right.");
  EXPECT_EQ(selection->Get(), model);
}

// A script opened from the behaviour page of a creation shares the
// creation's callback: once back, the creation must still reach the
// new-resource page, or the empty behaviour would stay behind.
TEST_F(CreateBehaviourTabTest, AScriptOpenedDuringACreationLeavesTheCreationsReportIntact) {
  auto& scriptTab = AddPage<Editor::GetScriptDataTab>("ScriptPage", nullptr);
  // The page is added by this test, so the behaviour page has to be pointed at it before
  // AddNewScriptData() can open it.
  tab->scriptDataTab = &scriptTab;
  Frames(2);
  Behavior* made = Start();
  creation->NewEmptyBehaviour();
  Frames(3);
  // Both ways back run within one creation, so the second round also shows that the first left the
  // behaviour page usable.
  for (const bool reported : {true, false}) {
    tab->AddNewScriptData();
    Frames(3);
    ASSERT_EQ(Current(), &scriptTab);
    if (reported) {
      scriptTab.ReportBack(GI::UIObject::State::FAILED);
    } else {
      // Left without a report: the behaviour page's own report still goes out.
      tab->GoTo();
    }
    Frames(3);
    ASSERT_EQ(Current(), tab);
  }
  // The first step goes from the behaviour page to the creation page, the second leaves the
  // creation. Only the second needs the creation's callback, so it is the one that would fail had
  // the script page taken the callback over.
  creation->BackOneStep();
  Frames(3);
  ASSERT_EQ(Current(), creation);
  creation->BackOneStep();
  Frames(3);
  EXPECT_EQ(Current(), page);
  EXPECT_FALSE(Holds(made));
  EXPECT_EQ(Behaviours(), before) << "no behaviour is left behind";
}

// The behaviour page's own buttons: back steps back within a creation and
// otherwise leaves unsaved (FAILED); done finishes (SUCCESS).
TEST_F(CreateBehaviourTabTest, TheBehaviourPagesBackStepsBackInACreationAndElsewhereCancels) {
  const auto press = [this](const char* name) {
    SceneObject* button = tab->MyUIPage()->GetSceneObject().FindChild(std::string("Card/") + name);
    ASSERT_NE(button, nullptr) << name;
    // The first call fetches the button's handler and the second runs it, so the press takes the
    // path of a real click without any pointer input.
    button->GetComponent<GI::ButtonInterface>()->OnClick()();
    Frames(3);
  };
  Start();
  creation->NewEmptyBehaviour();
  Frames(3);
  ASSERT_EQ(Current(), tab);
  press("BackButton");
  EXPECT_EQ(Current(), creation);
  EXPECT_EQ(creation->CurrentState(), Step::BASE);

  std::vector<GI::ReportCallback::ReportCallbackState> heard;
  const auto open = [&] {
    // Returning to the main page first gives both rounds the same start. The behaviour is set
    // before the page opens, and the page gets a callback of its own here, so no creation is
    // involved.
    page->GoTo();
    Frames(3);
    tab->Set(model);
    tab->GoTo(std::make_shared<GI::ReportCallback>(
                  [&heard](GI::ReportCallback::ReportCallbackState state) { heard.push_back(state); }),
              nullptr, nullptr);
    Frames(3);
  };
  open();
  press("BackButton");
  open();
  press("DoneButton");
  // Comparing the whole list checks the order and also that each press reported exactly once.
  EXPECT_EQ(heard,
            (std::vector<GI::ReportCallback::ReportCallbackState>{GI::ReportCallback::ReportCallbackState::FAILED,
                                                                  GI::ReportCallback::ReportCallbackState::SUCCESS}));
}

// The library's edit button hands a behaviour to this page; the hook set
// for the other tabs still gets every other resource.
TEST_F(CreateBehaviourTabTest, TheLibraryOpensABehaviourHereAndKeepsItsOtherTabsHook) {
  auto& library = AddPage<Editor::ResourceLibrary>("Library", nullptr);
  std::vector<const TambleEngine::Play::Resource*> others;
  // The hook must be in place before WireLibrary() runs, since the wiring keeps it for the
  // resources it does not handle itself. Assigning it afterwards would overwrite the wiring.
  library.editPages.setTabResource = [&others](GI::UIObject&, TambleEngine::Play::Resource& resource) {
    others.push_back(&resource);
  };
  Editor::BehaviourTemplates::WireLibrary(library, *tab);
  EXPECT_EQ(library.editPages.behaviourTab.Get(), tab);
  library.editPages.setTabResource(*tab, *model);
  EXPECT_EQ(tab->CurrentBehaviour(), model);
  EXPECT_TRUE(others.empty());
  auto& blueprint =
      project->Create<TambleEngine::Edit::Blueprint>(false, std::vector<TambleEngine::Play::Resource::Key>{});
  // The page passed is the same as for the model, so it is the kind of resource that decides: the
  // blueprint goes to the earlier hook, and the behaviour page keeps the model.
  library.editPages.setTabResource(*tab, blueprint);
  EXPECT_EQ(others, std::vector<const TambleEngine::Play::Resource*>{&blueprint});
  EXPECT_EQ(tab->CurrentBehaviour(), model);
}

}  // namespace
