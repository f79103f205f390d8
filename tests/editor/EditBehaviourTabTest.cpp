// The behaviour page in the editor scene as the game builds it: the layer
// shelves and the project's other scripts, what saving writes where, the
// detour to the script page, and what reaches the stored project.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "editing/Behavior.h"
#include "editing/ScriptData.h"
#include "editor/tabs/EditBehaviourTab.h"
#include "editor/tabs/GetScriptDataTab.h"
#include "editor/tabs/ProjectResourceView.h"
#include "editor/workspace/DragShelfUIElements.h"
#include "foundation/support/LogCapture.h"
#include "shell/input/InputHandler.h"
#include "shell/input/UIEventListener.h"
#include "platform/engine/World.h"
#include "platform/ui/Controls.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "shell/pages/UIPage.h"
#include "support/AdvancedPageFixture.h"
#include "widgets/ShelfInterface.h"

using namespace EditorTest;

namespace {

namespace GI = TambleEngine::GraphicalInterface;
using Editor::DragShelfUIElements;
using Editor::EditBehaviourTab;
using GI::Shelf;
using Item = std::shared_ptr<Shelf::BaseContent>;
using State = GI::ReportCallback::ReportCallbackState;
using TambleEngine::Edit::Behavior;
using TambleEngine::Edit::ScriptData;
using TAG = TambleEngine::Play::TagItem::TAG;

class EditBehaviourTabTest : public AdvancedPageFixture {
protected:
  void SetUp() override {
    AdvancedPageFixture::SetUp();
    if (HasFatalFailure()) return;
    tab = Platform::Engine::World::FindComponent<EditBehaviourTab>(true);
    ASSERT_NE(tab, nullptr) << "the editor scene holds the behaviour page";
    scriptTab = &AddPage<Editor::GetScriptDataTab>("ScriptPage", nullptr);
    SceneObject& canvas = *Platform::Engine::World::FindComponent<GI::UIPage>(true)->GetSceneObject().Parent();
    scriptTab->nameInputField = &Platform::UI::Controls::CreateTextField(canvas, "ScriptName", "");
    tab->scriptDataTab = scriptTab;
    for (const auto* script : project->GetAllResources<TambleEngine::Play::ScriptData>()) {
      standardScripts.push_back(script->GetName());
    }
    Frames(2);
  }

  ScriptData& MakeScript(const std::string& name, TAG tag = TAG::ALL) {
    auto& script = project->Create<ScriptData>();
    script.SetName(name);
    script.SetTag(tag);
    return script;
  }
  // A behaviour whose layers carry these names, in order.
  Behavior& MakeBehaviour(const std::vector<std::string>& layerNames) {
    auto& behaviour = project->Create<Behavior>();
    behaviour.SetName("Walker");
    behaviour.SetTag(TAG::ALL);
    for (const std::string& name : layerNames) {
      Behavior::Layer& layer = behaviour.AddLayer();
      Behavior::AssignLayer(layer, true, true, false, name, "");
    }
    return behaviour;
  }
  static int Key(Behavior& behaviour, std::size_t position) { return behaviour.GetLayerDict()[position].first; }

  // Opens the page on the behaviour with a callback that notes each report.
  void OpenTab(Behavior& behaviour) {
    page->GoTo();
    Frames(3);
    tab->Set(&behaviour);
    tab->GoTo(std::make_shared<GI::ReportCallback>([this](State state) { heard.push_back(state); }), nullptr, nullptr);
    Frames(3);
    ASSERT_EQ(GI::UIObject::CurrentUIObject(), tab);
  }
  DragShelfUIElements& LayerShelf(std::size_t position) const { return *tab->LayerShelves().at(position).Get(); }
  // The project shelf's scripts but those every new project holds.
  std::vector<std::string> Offered() const {
    std::vector<std::string> names = Names(ProjectShelf());
    std::erase_if(names, [this](const std::string& name) {
      return std::find(standardScripts.begin(), standardScripts.end(), name) != standardScripts.end();
    });
    return names;
  }
  DragShelfUIElements& ProjectShelf() const { return *tab->projectScriptDataShelf.Get(); }
  static GI::ShelfInterface& Title(DragShelfUIElements& shelf) {
    return *shelf.GetSceneObject().GetComponentInChildren<GI::ShelfInterface>(true);
  }
  static std::vector<std::string> Names(const GI::BaseShelf& shelf) {
    std::vector<std::string> names;
    for (const Item& item : shelf.GetBaseContents()) {
      const TambleEngine::Play::Resource* resource = Editor::ProjectResourceView::Of(item.get());
      names.push_back(resource ? resource->GetName() : "?");
    }
    return names;
  }
  static std::vector<std::string> Names(const std::vector<ScriptData*>& scripts) {
    std::vector<std::string> names;
    for (const ScriptData* script : scripts) names.push_back(script ? script->GetName() : "?");
    return names;
  }
  static Item CardOf(const GI::BaseShelf& shelf, const std::string& name) {
    for (const Item& item : shelf.GetBaseContents()) {
      const TambleEngine::Play::Resource* resource = Editor::ProjectResourceView::Of(item.get());
      if (resource && resource->GetName() == name) return item;
    }
    return nullptr;
  }
  // As a drop of the card on the other shelf does.
  static void Move(GI::BaseShelf& from, const std::string& name, GI::BaseShelf& to) {
    const Item item = CardOf(from, name);
    ASSERT_NE(item, nullptr) << name;
    item->DestroyInterface(true);
    from.RemoveContent(item, true);
    to.AddContent(item, true);
  }
  std::string StoredProject() const {
    std::ifstream file(ProjectFile(project->GetReferenceName(), ".json"), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
  }

  EditBehaviourTab* tab = nullptr;
  Editor::GetScriptDataTab* scriptTab = nullptr;
  std::vector<State> heard;
  std::vector<std::string> standardScripts;
};

TEST_F(EditBehaviourTabTest, LayerShelvesAreNumberedInLayerOrderAndSavingWritesEachShelfToItsLayer) {
  Behavior& behaviour = MakeBehaviour({"Ground", "Water", "Sky"});
  ScriptData& walk = MakeScript("Walk");
  ScriptData& swim = MakeScript("Swim");
  ASSERT_TRUE(behaviour.AddScriptData(walk, Key(behaviour, 0)));
  ASSERT_TRUE(behaviour.AddScriptData(swim, Key(behaviour, 2)));
  OpenTab(behaviour);
  ASSERT_EQ(tab->LayerShelves().size(), 3u);
  EXPECT_EQ(LayerShelf(0).ShelfName(), "1 Ground");
  EXPECT_EQ(LayerShelf(1).ShelfName(), "2 Water");
  EXPECT_EQ(LayerShelf(2).ShelfName(), "3 Sky");
  EXPECT_EQ(Names(LayerShelf(0)), std::vector<std::string>{"Walk"});
  EXPECT_EQ(Names(LayerShelf(2)), std::vector<std::string>{"Swim"});
  EXPECT_EQ(Title(LayerShelf(1)).Name(), "Water");

  Move(LayerShelf(0), "Walk", LayerShelf(1));
  Move(LayerShelf(2), "Swim", ProjectShelf());
  Title(LayerShelf(2)).SetName("Clouds");
  Title(LayerShelf(2)).SetOpaque(false);
  Title(LayerShelf(0)).SetGeometry(false);
  tab->SaveCurrentBehavior();
  EXPECT_TRUE(behaviour.GetEditScriptDataList(Key(behaviour, 0)).empty());
  EXPECT_EQ(Names(behaviour.GetEditScriptDataList(Key(behaviour, 1))), std::vector<std::string>{"Walk"});
  EXPECT_TRUE(behaviour.GetEditScriptDataList(Key(behaviour, 2)).empty());
  const auto& layers = behaviour.GetLayerDict();
  EXPECT_EQ(layers[2].second->GetName(), "Clouds");
  EXPECT_FALSE(layers[2].second->GetOpaque());
  EXPECT_TRUE(layers[2].second->GetGeometry());
  EXPECT_FALSE(layers[0].second->GetGeometry());
  EXPECT_EQ(layers[0].second->GetName(), "Ground");
}

// More layers than the frame shows: every row is made, in the scrolled
// content, which grows past the frame so that the last rows can be reached.
TEST_F(EditBehaviourTabTest, RowsPastTheFrameAreInTheScrolledContent) {
  Behavior& behaviour = MakeBehaviour({"a", "b", "c", "d", "e"});
  OpenTab(behaviour);
  ASSERT_EQ(tab->LayerShelves().size(), 5u);
  auto* scroll = tab->layerContainer->GetComponent<Platform::UI::ScrollRect>();
  ASSERT_NE(scroll, nullptr);
  EXPECT_EQ(LayerShelf(4).GetSceneObject().Parent(), &scroll->Content()->GetSceneObject());
  EXPECT_EQ(LayerShelf(4).ShelfName(), "5 e");
  EXPECT_GT(scroll->Content()->SizeDelta().y,
            Platform::UI::RectTransform::Of(*tab->layerContainer.Get()).SizeDelta().y);
}

TEST_F(EditBehaviourTabTest, TheProjectShelfOffersOnlyScriptsNoLayerOfThisBehaviourUses) {
  Behavior& behaviour = MakeBehaviour({"Ground", "Water"});
  ScriptData& used = MakeScript("Used");
  MakeScript("Free");
  MakeScript("Partial", TAG::ContentObject);
  ASSERT_TRUE(behaviour.AddScriptData(used, Key(behaviour, 1)));
  OpenTab(behaviour);
  EXPECT_EQ(ProjectShelf().ShelfName(), EditBehaviourTab::projectShelfName);
  EXPECT_EQ(Offered(), std::vector<std::string>{"Free"});

  // A release on the project shelf adds the script to the base layer.
  tab->AddExistingScriptData(CardOf(ProjectShelf(), "Free"));
  EXPECT_EQ(Names(behaviour.GetEditScriptDataList(-1)), std::vector<std::string>{"Free"});
  EXPECT_EQ(Names(LayerShelf(0)), std::vector<std::string>{"Free"});
  EXPECT_TRUE(Offered().empty());
}

TEST_F(EditBehaviourTabTest, AScriptAddedToABehaviourWithoutItsBaseLayerIsRefusedAndTheShelvesStay) {
  Behavior& behaviour = MakeBehaviour({});
  MakeScript("Free");
  OpenTab(behaviour);
  TestSupport::LogCapture log;
  tab->AddExistingScriptData(CardOf(ProjectShelf(), "Free"));
  EXPECT_TRUE(log.Contains("TambleEngine.Edit.Behavior.AddScriptData: Unable to find layer (-1).",
                           TambleEngine::Debug::LogType::Error));
  EXPECT_TRUE(tab->LayerShelves().empty());
  EXPECT_EQ(Offered(), std::vector<std::string>{"Free"});
}

// Adding a layer rebuilds the shelves from the behaviour: what was moved or
// renamed on them until then is written in first, not dropped.
TEST_F(EditBehaviourTabTest, AddingALayerKeepsWhatWasMovedAndRenamedOnTheShelves) {
  Behavior& behaviour = MakeBehaviour({"Ground", "Water"});
  MakeScript("Free");
  OpenTab(behaviour);
  Move(ProjectShelf(), "Free", LayerShelf(1));
  Title(LayerShelf(0)).SetName("Floor");
  tab->AddNewLayer();
  ASSERT_EQ(tab->LayerShelves().size(), 3u);
  EXPECT_EQ(LayerShelf(0).ShelfName(), "1 Floor");
  EXPECT_EQ(LayerShelf(2).ShelfName(), "3 layer");
  EXPECT_EQ(Names(LayerShelf(1)), std::vector<std::string>{"Free"});
  EXPECT_TRUE(Offered().empty());
  EXPECT_EQ(behaviour.GetLayerDict().size(), 3u);
}

// Opening a script saves the behaviour first (a renamed layer included);
// whatever the script page reports, the player lands back on the behaviour
// page, whose own report then reaches the first caller once.
TEST_F(EditBehaviourTabTest, OpeningAScriptSavesFirstAndEveryReportOfTheScriptPageLeadsBack) {
  Behavior& behaviour = MakeBehaviour({"Ground"});
  ScriptData& walk = MakeScript("Walk");
  ASSERT_TRUE(behaviour.AddScriptData(walk, Key(behaviour, 0)));
  OpenTab(behaviour);
  for (const State state : {State::FAILED, State::ABORT, State::SUCCESS}) {
    SCOPED_TRACE(static_cast<int>(state));
    Title(LayerShelf(0)).SetName("Floor " + std::to_string(static_cast<int>(state)));
    tab->EditScriptData(CardOf(LayerShelf(0), "Walk"));
    EXPECT_EQ(behaviour.GetLayerDict()[0].second->GetName(), "Floor " + std::to_string(static_cast<int>(state)))
        << "saved before the script page opens";
    Frames(3);
    ASSERT_EQ(GI::UIObject::CurrentUIObject(), scriptTab);
    EXPECT_EQ(scriptTab->Get(), &walk);
    scriptTab->nameInputField->SetText("Walk");
    scriptTab->ReportBack(state);
    Frames(3);
    EXPECT_EQ(GI::UIObject::CurrentUIObject(), tab);
    EXPECT_TRUE(heard.empty());
  }
  tab->ReportBack(State::FAILED);
  EXPECT_EQ(heard, std::vector<State>{State::FAILED});
}

TEST_F(EditBehaviourTabTest, ANewScriptFromThePageIsNamelessUntilTheScriptPageFinishes) {
  Behavior& behaviour = MakeBehaviour({"Ground"});
  OpenTab(behaviour);
  struct Case {
    State state;
    std::vector<std::string> offered;
  };
  // The script made on entry stays in the project, named only when the page finished.
  for (const Case& c :
       {Case{State::FAILED, {"Nameless Script"}}, Case{State::SUCCESS, {"Nameless Script", "Jumper"}}}) {
    tab->AddNewScriptData();
    Frames(3);
    ASSERT_EQ(GI::UIObject::CurrentUIObject(), scriptTab);
    scriptTab->nameInputField->SetText("Jumper");
    scriptTab->ReportBack(c.state);
    Frames(3);
    ASSERT_EQ(GI::UIObject::CurrentUIObject(), tab);
    EXPECT_EQ(Offered(), c.offered) << static_cast<int>(c.state);
  }
}

// Only a finished edit reaches the stored project; a cancelled one leaves
// the stored files and the behaviour as they were.
TEST_F(EditBehaviourTabTest, ASuccessReportStoresTheProjectAndACancelLeavesItAlone) {
  Behavior& behaviour = MakeBehaviour({"Ground"});
  MakeScript("Free");
  ASSERT_TRUE(Editor::ProjectHandler::SaveAndStoreProject(project));
  OpenTab(behaviour);
  const std::string before = StoredProject();
  ASSERT_FALSE(before.empty());
  Move(ProjectShelf(), "Free", LayerShelf(0));
  tab->ReportBack(State::FAILED);
  EXPECT_EQ(StoredProject(), before);
  EXPECT_TRUE(behaviour.GetEditScriptDataList(-1).empty());

  OpenTab(behaviour);
  Move(ProjectShelf(), "Free", LayerShelf(0));
  tab->nameInputField->SetText("Runner");
  tab->ReportBack(State::SUCCESS);
  EXPECT_EQ(heard, (std::vector<State>{State::FAILED, State::SUCCESS}));
  EXPECT_EQ(behaviour.GetName(), "Runner");
  EXPECT_EQ(Names(behaviour.GetEditScriptDataList(-1)), std::vector<std::string>{"Free"});
  const std::string after = StoredProject();
  EXPECT_NE(after, before);
  EXPECT_NE(after.find("Runner"), std::string::npos);
}

// The real release takes the pointer off every shelf before the card's
// drag ends; the drop still goes to the shelf the card was last over, and a
// card last over no shelf comes back.
TEST_F(EditBehaviourTabTest, AScriptReleasedOverAnotherLayerMovesThereThoughTheReleaseClearsTheHover) {
  Behavior& behaviour = MakeBehaviour({"Ground", "Water"});
  ScriptData& walk = MakeScript("Walk");
  ASSERT_TRUE(behaviour.AddScriptData(walk, Key(behaviour, 0)));
  OpenTab(behaviour);
  // The drag follows the pointer of the input handler.
  GI::InputHandler::UnInitialize();
  GI::InputHandler::Initialize();
  const auto listener = [](GI::BaseShelf& shelf) -> GI::UIEventListener& {
    return *shelf.shelfCollider->GetSceneObject().GetComponent<GI::UIEventListener>();
  };
  const auto drag = [&](DragShelfUIElements& from, GI::BaseShelf* over) {
    const Item item = CardOf(from, "Walk");
    ASSERT_NE(item, nullptr);
    auto& card = *item->GetBaseInterface()->GetSceneObject().GetComponent<GI::UIEventListener>();
    listener(from).PointerInside()();
    listener(from).BeginDragHorizontal()();
    card.BeginDragHorizontal()();
    Frames(1);
    listener(from).PointerOutside()();
    if (over) listener(*over).PointerInside()();
    card.DragHorizontal()();
    // The release: off every shelf first, then the end of the card's drag.
    if (over) listener(*over).PointerOutside()();
    card.EndDragHorizontal()();
    Frames(1);
  };
  drag(LayerShelf(0), nullptr);
  EXPECT_EQ(Names(LayerShelf(0)), std::vector<std::string>{"Walk"}) << "dropped over no shelf: it comes back";
  drag(LayerShelf(0), &LayerShelf(1));
  EXPECT_TRUE(Names(LayerShelf(0)).empty());
  EXPECT_EQ(Names(LayerShelf(1)), std::vector<std::string>{"Walk"});
  EXPECT_FALSE(Editor::DragShelf::IsDragging());
  tab->SaveCurrentBehavior();
  EXPECT_EQ(Names(behaviour.GetEditScriptDataList(Key(behaviour, 1))), std::vector<std::string>{"Walk"});
  GI::InputHandler::UnInitialize();
}

}  // namespace
