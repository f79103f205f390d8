// The blueprint page and the script pages in the editor scene: swapping a
// blueprint's sheet and behaviour with saving, reverting and the question on
// leaving; the declared variables of a script; the way to the script page
// and back; and the code editor, from a typed source to a running script.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "editing/Behavior.h"
#include "editing/Blueprint.h"
#include "editing/ScriptData.h"
#include "editing/Tamble.h"
#include "editor/tabs/EditBlueprintTab.h"
#include "editor/tabs/EditScriptDataTab.h"
#include "editor/tabs/GetScriptDataTab.h"
#include "editor/tabs/ProjectResourceView.h"
#include "engine_objects/GameObject.h"
#include "level/Scripting/ScriptVariable.h"
#include "platform/engine/World.h"
#include "simulation/Scripting/Lua/Script.h"
#include "support/AdvancedPageFixture.h"
#include "widgets/ConfirmScreen.h"

using namespace EditorTest;

namespace {

namespace GI = TambleEngine::GraphicalInterface;
namespace Edit = TambleEngine::Edit;
using State = GI::ReportCallback::ReportCallbackState;
using TAG = TambleEngine::Play::TagItem::TAG;

// Walks the blueprint page and the two script pages as a player would: open a page, change
// something, leave or report back, answer a question if one appears, then look at what the project
// holds. The common fixture remembers the editing page as `home`, enters tabs with a callback that
// collects their results in `reports`, and answers dialogs. Two fixtures build on it, one with a
// blueprint and spare resources to swap in, the other with the data page and the script page it
// leads to. A page must be given its subject with `Set` before `Enter`. The changes of page take
// effect over several frames, so the helpers run some before checking.
class EditPagesFixture : public AdvancedPageFixture {
protected:
  void SetUp() override {
    AdvancedPageFixture::SetUp();
    if (HasFatalFailure()) return;
    home = GI::UIObject::CurrentUIObject();
  }

  // Compares addresses and never reads through `resource`, so it can also be asked about one that
  // has left the project.
  bool Holds(const TambleEngine::Play::Resource* resource) const {
    const auto all = project->GetAllResources();
    return std::find(all.begin(), all.end(), resource) != all.end();
  }
  // Enters the page from the editing page with a callback of its own that
  // counts the reports.
  void Enter(GI::UIObject& tab) {
    // Going home first makes each entry start from the same page, even if another tab was left
    // open.
    home->GoTo();
    Frames(2);
    // The callback adds to `reports` and nothing clears it, so a test that enters pages more than
    // once sees the results of them all, in order.
    tab.GoTo(std::make_shared<GI::ReportCallback>([this](State state) { reports.push_back(state); }), nullptr, nullptr);
    Frames(3);
    ASSERT_EQ(GI::UIObject::CurrentUIObject(), &tab);
  }
  void Leave() {
    home->GoTo();
    Frames(3);
  }
  // A dialog that is on its way out can still be found in the world, so those being destroyed are
  // left out of the count.
  static std::vector<GI::ConfirmScreen*> OpenDialogs() {
    std::vector<GI::ConfirmScreen*> open;
    for (auto* screen : Platform::Engine::World::FindComponents<GI::ConfirmScreen>()) {
      if (!screen->IsDestroying()) open.push_back(screen);
    }
    return open;
  }
  // Answers the only open dialog once it takes answers.
  static void Answer(bool confirm) {
    const auto open = OpenDialogs();
    // Exactly one is required: with none there is nothing to answer, and with two the answer could
    // go to the wrong question. A failure here returns from this helper alone, and the test goes
    // on.
    ASSERT_EQ(open.size(), 1u);
    Frames(30);
    if (confirm) {
      open.front()->Confirm();
    } else {
      open.front()->Cancel();
    }
    Frames(5);
  }

  GI::UIObject* home = nullptr;
  std::vector<State> reports;
};

// Gives each test a blueprint that has both a sheet and a behaviour, and one spare of each that
// fits it. The start resources are remembered as pointers, so a test can tell by identity whether
// a swap was kept or undone.
class EditBlueprintTabTest : public EditPagesFixture {
protected:
  void SetUp() override {
    EditPagesFixture::SetUp();
    if (HasFatalFailure()) return;
    tab = Platform::Engine::World::FindComponent<Editor::EditBlueprintTab>(true);
    ASSERT_NE(tab, nullptr) << "the editor scene holds the blueprint page";
    for (TambleEngine::Play::Blueprint* candidate : project->GetAllResources<TambleEngine::Play::Blueprint>()) {
      auto* edit = dynamic_cast<Edit::Blueprint*>(candidate);
      // Both slots must be filled with the editable kinds; a blueprint lacking either would leave
      // nothing to restore.
      if (edit && Sheet(*edit) && Behaviour(*edit)) {
        blueprint = edit;
        break;
      }
    }
    ASSERT_NE(blueprint, nullptr);
    startSheet = Sheet(*blueprint);
    startBehaviour = Behaviour(*blueprint);
    // The blueprint's own bits plus Editable, which is what the shelf asks of a resource. The
    // spares carry exactly this tag and are therefore offered.
    const TAG fitting =
        static_cast<TAG>(static_cast<std::int32_t>(blueprint->GetTag()) | static_cast<std::int32_t>(TAG::Editable));
    // Created without a picture, which a later test relies on when it expects the image to be
    // empty.
    otherSheet = &project->Create<Edit::Tamble>();
    otherSheet->SetTag(fitting);
    otherBehaviour = &project->Create<Edit::Behavior>();
    otherBehaviour->SetTag(fitting);
    // A name of its own lets a test recognise this behaviour in the page's text.
    otherBehaviour->SetDisplayName("Bouncer");
  }

  // Null when the slot is empty as well as when the resource is not the editable type, because
  // `dynamic_cast` passes a null pointer on.
  static Edit::Tamble* Sheet(const Edit::Blueprint& of) {
    return dynamic_cast<Edit::Tamble*>(of.GetResource<TambleEngine::Play::Tamble>());
  }
  static Edit::Behavior* Behaviour(const Edit::Blueprint& of) {
    return dynamic_cast<Edit::Behavior*>(of.GetResource<TambleEngine::Play::Behavior>());
  }
  // The shelf's card of the resource, else none.
  std::shared_ptr<GI::Shelf::BaseContent> CardOf(const TambleEngine::Play::Resource* resource) const {
    // The shelf has two levels, groups and the cards inside them. A card is matched by the
    // resource behind it and not by its name, since names may repeat.
    for (const auto& group : tab->groupShelf->GetBaseContents()) {
      for (const auto& card : Editor::GroupShelf::GetAllContentsInContent(group)) {
        if (Editor::ProjectResourceView::Of(card.get()) == resource) return card;
      }
    }
    return nullptr;
  }
  // Goes through the shelf's card like a player's choice, so a resource the shelf does not offer
  // fails here instead of being attached.
  void Attach(const TambleEngine::Play::Resource* resource) {
    const auto card = CardOf(resource);
    ASSERT_NE(card, nullptr);
    tab->AttachResource(card);
  }
  void Open() {
    // The blueprint has to be set before the page is entered, as the page fills its shelf and
    // texts from it.
    tab->Set(blueprint);
    Enter(*tab);
  }

  Editor::EditBlueprintTab* tab = nullptr;
  Edit::Blueprint* blueprint = nullptr;
  Edit::Tamble* startSheet = nullptr;
  Edit::Behavior* startBehaviour = nullptr;
  Edit::Tamble* otherSheet = nullptr;
  Edit::Behavior* otherBehaviour = nullptr;
};

TEST_F(EditBlueprintTabTest, TheShelfOffersOnlyResourcesCarryingEveryBitOfTheBlueprintsTag) {
  const std::int32_t tag = static_cast<std::int32_t>(blueprint->GetTag()) | static_cast<std::int32_t>(TAG::Editable);
  // One bit of the blueprint's own tag missing, and Editable missing.
  const std::int32_t ownBits =
      static_cast<std::int32_t>(blueprint->GetTag()) & ~static_cast<std::int32_t>(TAG::Editable);
  // With no bit of its own there would be none to take away below, and `lacking` would fit after
  // all.
  ASSERT_NE(ownBits, 0) << "the blueprint has a tag bit of its own";
  auto& lacking = project->Create<Edit::Tamble>();
  // `ownBits & -ownBits` keeps the lowest set bit: for 12, binary 1100, it gives 4, binary 0100.
  // So `lacking` misses a single bit, which tells a test for every bit from one for some shared
  // bit.
  lacking.SetTag(static_cast<TAG>(tag & ~(ownBits & -ownBits)));
  auto& notEditable = project->Create<Edit::Behavior>();
  // The opposite case: all of the blueprint's own bits are there and Editable alone is missing.
  notEditable.SetTag(static_cast<TAG>(tag & ~static_cast<std::int32_t>(TAG::Editable)));
  // The page is opened after the misfits exist, so their absence from the shelf is due to their
  // tags.
  Open();

  EXPECT_EQ(tab->groupShelf->ShelfName(), Editor::EditBlueprintTab::shelfTitle);
  std::vector<std::string> groups;
  for (const auto& group : tab->groupShelf->GetBaseContents()) groups.push_back(group->name);
  EXPECT_EQ(groups, (std::vector<std::string>{"Tambles", "Behaviour"}));
  EXPECT_NE(CardOf(otherSheet), nullptr);
  EXPECT_NE(CardOf(otherBehaviour), nullptr);
  EXPECT_EQ(CardOf(&lacking), nullptr);
  EXPECT_EQ(CardOf(&notEditable), nullptr);
  EXPECT_EQ(tab->resourceNameText->Text(), blueprint->GetDisplayName());
}

TEST_F(EditBlueprintTabTest, CancellingTheQuestionRestoresWhatThePageStartedWithNotTheSave) {
  Open();
  Attach(otherSheet);
  EXPECT_EQ(Sheet(*blueprint), otherSheet);
  EXPECT_EQ(tab->currentTambleImage->GetSprite(), nullptr) << "the new sheet has no picture yet";
  // Saves with the new sheet and the old behaviour. The behaviour attached next is then the one
  // difference from the save, and it is what raises the question on leaving.
  tab->saveButton->OnPointerUpEvent(false);
  Attach(otherBehaviour);
  EXPECT_EQ(Behaviour(*blueprint), otherBehaviour);
  EXPECT_EQ(tab->currentBehaviourText->Text(), "Bouncer");

  Leave();
  const auto open = OpenDialogs();
  ASSERT_EQ(open.size(), 1u) << "the behaviour differs from the last save";
  EXPECT_EQ(open.front()->infoText->Text(), "You have unsaved changes. \nDo you want to save your changes?");
  Answer(false);
  // The sheet goes back too, although it had been saved: cancelling returns to the state at
  // opening, not to the last save.
  EXPECT_EQ(Sheet(*blueprint), startSheet);
  EXPECT_EQ(Behaviour(*blueprint), startBehaviour);
}

TEST_F(EditBlueprintTabTest, ConfirmingKeepsTheSwapsAndSwappingBackAsksNothing) {
  Open();
  Attach(otherSheet);
  // Attaching the first sheet again makes the state equal to the saved one, so two swaps in a row
  // count as no change.
  Attach(startSheet);
  EXPECT_NE(tab->currentTambleImage->GetSprite(), nullptr) << "the image shows the sheet's picture";
  Leave();
  EXPECT_TRUE(OpenDialogs().empty()) << "back to the saved sheet";

  Open();
  Attach(otherBehaviour);
  Leave();
  Answer(true);
  EXPECT_EQ(Behaviour(*blueprint), otherBehaviour);
  // The sheet was not touched in this second visit, so confirming must leave it as it was.
  EXPECT_EQ(Sheet(*blueprint), startSheet);
}

// The page keeps pointers to the start resources: one removed from the
// project meanwhile must leave its slot empty, not point at nothing.
TEST_F(EditBlueprintTabTest, RevertingAfterTheStartSheetWasRemovedEmptiesTheSlot) {
  Open();
  Attach(otherSheet);
  // Removed while the blueprint holds the other sheet, so the page's remembered pointer is the one
  // that goes stale. Reverting has to notice this before it puts anything back.
  ASSERT_TRUE(startSheet->Remove(false));
  tab->RevertChanges();
  EXPECT_EQ(Sheet(*blueprint), nullptr);
  // The other slot is still restored; one missing resource does not stop the rest of the revert.
  EXPECT_EQ(Behaviour(*blueprint), startBehaviour);
}

// Finds the data page and the script page in the scene and makes sure they are linked, since
// several tests go from one to the other. `Shown` turns the variable shelf into plain strings to
// compare, and `Type` fills the code field without storing anything in the script.
class ScriptPagesTest : public EditPagesFixture {
protected:
  void SetUp() override {
    EditPagesFixture::SetUp();
    if (HasFatalFailure()) return;
    dataTab = Platform::Engine::World::FindComponent<Editor::EditScriptDataTab>(true);
    scriptTab = Platform::Engine::World::FindComponent<Editor::GetScriptDataTab>(true);
    ASSERT_NE(dataTab, nullptr);
    ASSERT_NE(scriptTab, nullptr);
    // The data page must lead to the very script page found here; otherwise the tests would watch
    // a page that is never opened.
    ASSERT_EQ(dataTab->scriptPage.Get(), scriptTab);
  }
  // The names and shown values of the variable shelf's entries, in order.
  std::vector<std::string> Shown() const {
    std::vector<std::string> shown;
    for (const auto& view : dataTab->CurrentScriptVariableList()) {
      std::string value;
      switch (view->Kind()) {
        // `std::to_string` writes a float with six decimals, so 3 becomes "3.000000". The expected
        // strings are built with the same call.
        case GI::Shelf::ScriptVariableView::ValueKind::Number: value = std::to_string(view->Number()); break;
        case GI::Shelf::ScriptVariableView::ValueKind::Text: value = view->Text(); break;
        case GI::Shelf::ScriptVariableView::ValueKind::OnOff: value = view->OnOff() ? "on" : "off"; break;
        // Another kind leaves the value empty, so the entry still appears, as "name=", and the
        // count stays right.
        default: break;
      }
      shown.push_back(view->GetName() + "=" + value);
    }
    return shown;
  }
  // Types the source into the script page's code field.
  void Type(const std::string& source) { scriptTab->codeInputField->SetText(source); }

  Editor::EditScriptDataTab* dataTab = nullptr;
  Editor::GetScriptDataTab* scriptTab = nullptr;
};

TEST_F(ScriptPagesTest, EveryDeclaredVariableIsListedInDeclarationOrderWhateverItsExposure) {
  auto& script = project->Create<Edit::ScriptData>();
  script.SetName("Walker");
  Edit::ScriptMetaData source;
  source.LoadFromSource(
      "--EXPOSE.As=numbervariable\nspeed = 3\n--EXPOSE.As=textvariable\nlabel = \"hi\"\n"
      "--EXPOSE.As=boolvariable\nfast = true\n--EXPOSE.As=numbervariable\njump = -1.5\n");
  script.SetCode(source);
  // The two levels differ, 0 and 3, to show that neither keeps a variable off this page.
  script.GetVariable("jump")->ExposeLevel(0);
  script.GetVariable("speed")->ExposeLevel(3);
  dataTab->Set(&script);
  Enter(*dataTab);
  // The numbers come first, then the text, then the switch: "jump" is declared last but is listed
  // right after "speed". Within the numbers the order of declaration holds.
  EXPECT_EQ(Shown(), (std::vector<std::string>{"speed=" + std::to_string(3.0f), "jump=" + std::to_string(-1.5f),
                                               "label=hi", "fast=on"}));
  EXPECT_EQ(dataTab->scriptVariableShelf->ShelfName(), "Walker: Variables");
  EXPECT_EQ(dataTab->scriptVariableShelf->GetBaseContents().size(), 4u);
}

TEST_F(ScriptPagesTest, TheScriptPageLeadsBackToTheDataPageWhichStillReportsToItsOpener) {
  auto& script = project->Create<Edit::ScriptData>();
  script.SetName("Walker");
  dataTab->Set(&script);
  Enter(*dataTab);
  // Whichever way the script page ends, success, failure or abort, the player lands on the data
  // page again.
  for (const State state : {State::FAILED, State::SUCCESS, State::ABORT}) {
    dataTab->EditScriptData();
    Frames(3);
    ASSERT_EQ(GI::UIObject::CurrentUIObject(), scriptTab);
    EXPECT_EQ(scriptTab->Get(), &script);
    scriptTab->ReportBack(state);
    Frames(3);
    EXPECT_EQ(GI::UIObject::CurrentUIObject(), dataTab) << static_cast<int>(state);
  }
  // The three results above went to the data page, not to the callback given to `Enter`. That
  // callback hears from the data page's own report alone, which is checked next.
  EXPECT_TRUE(reports.empty());
  dataTab->ReportBack(State::SUCCESS);
  Frames(3);
  EXPECT_EQ(reports, (std::vector<State>{State::SUCCESS}));
  EXPECT_TRUE(Holds(&script));
}

TEST_F(ScriptPagesTest, ATypedExposedNumberShowsWithItsDefaultAndTheRunningScriptSeesIt) {
  auto& script = project->Create<Edit::ScriptData>();
  script.SetName("Walker");
  scriptTab->Set(&script);
  Enter(*scriptTab);
  // The default is followed by a Lua comment, so reading the value must stop before it. `seen` is
  // a global set by `Update`, which makes the result of a run visible from outside.
  const std::string source =
      "--EXPOSE.As=numbervariable\nspeed = 7 -- tiles a second\nfunction Update()\n  seen = speed * 2\nend";
  Type(source);
  // No value means no error: the check returns one just for source that does not compile.
  EXPECT_FALSE(scriptTab->CheckCode().has_value());
  EXPECT_EQ(scriptTab->codeStatusText->Text(), Editor::GetScriptDataTab::compilesText);
  scriptTab->ReportBack(State::SUCCESS);
  Frames(3);
  EXPECT_EQ(script.GetCode()->code, source) << "the source is kept as typed";
  EXPECT_EQ(script.GetVariableValue<float>("speed"), 7.0f);

  dataTab->Set(&script);
  Enter(*dataTab);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"speed=" + std::to_string(7.0f)}));

  // The script as a level's object runs it.
  TambleEngine::Play::Blueprint* any = project->GetAllResources<TambleEngine::Play::Blueprint>().front();
  ASSERT_NE(any->GetGameObject(), nullptr);
  auto compiled = script.Compile(*any->GetGameObject());
  // The cast to the Lua script gives access to its variables; a null here would mean that
  // something else was compiled.
  auto* running = dynamic_cast<TambleEngine::DataType::Scripting::Lua::Script*>(compiled.get());
  ASSERT_NE(running, nullptr);
  EXPECT_FALSE(running->IsDisabled());
  EXPECT_EQ(running->GetVariable<float>("speed"), 7.0f);
  // One update sets `seen` to 7 * 2 = 14, which proves that the running script got the default and
  // not merely the page.
  running->RunUpdateFunction();
  EXPECT_EQ(running->GetVariable<float>("seen"), 14.0f);

  // Opening the page again shows the stored source; leaving empties the texts.
  scriptTab->Set(&script);
  Enter(*scriptTab);
  EXPECT_EQ(scriptTab->codeInputField->Text(), source);
  EXPECT_EQ(scriptTab->CurrentCode(), source);
  EXPECT_TRUE(scriptTab->codeStatusText->Text().empty());
  // Leaving with a failure clears the page's own copy of the code and workspace, while the source
  // stored in the script stays.
  scriptTab->ReportBack(State::FAILED);
  Frames(3);
  EXPECT_EQ(script.GetCode()->code, source);
  EXPECT_TRUE(scriptTab->CurrentCode().empty());
  EXPECT_TRUE(scriptTab->CurrentWorkspace().empty());
}

TEST_F(ScriptPagesTest, ASyntaxErrorShowsItsLineAndIsStoredOnlyOnceThePlayerKeepsIt) {
  auto& script = project->Create<Edit::ScriptData>();
  script.SetName("Walker");
  // A working source is stored first, so the test can tell whether the broken one has replaced it.
  const std::string working = "function Update()\nend";
  Edit::ScriptMetaData first;
  first.LoadFromSource(working);
  script.SetCode(first);
  scriptTab->Set(&script);
  Enter(*scriptTab);
  const std::string broken = "function Update()\n  x = = 1\nend";
  Type(broken);
  const auto error = scriptTab->CheckCode();
  ASSERT_TRUE(error.has_value());
  // The second `=` stands on the second line of the source, and lines are counted from 1.
  EXPECT_EQ(error->line, 2);
  // `rfind` with position 0 can match at the start alone, so this tests the prefix and leaves the
  // compiler's wording open.
  EXPECT_EQ(scriptTab->codeStatusText->Text().rfind("Line 2: ", 0), 0u) << scriptTab->codeStatusText->Text();

  // Saving asks first; declining stores nothing and stays on the page.
  scriptTab->ReportBack(State::SUCCESS);
  Frames(3);
  Answer(false);
  EXPECT_EQ(script.GetCode()->code, working);
  EXPECT_EQ(GI::UIObject::CurrentUIObject(), scriptTab);
  // Declining is not a result: the page stays open and its opener hears nothing until the second
  // attempt is confirmed.
  EXPECT_TRUE(reports.empty());

  scriptTab->ReportBack(State::SUCCESS);
  Frames(3);
  Answer(true);
  EXPECT_EQ(script.GetCode()->code, broken);
  EXPECT_EQ(reports, (std::vector<State>{State::SUCCESS}));

  // Stored, it is marked disabled on the page and play disables it.
  scriptTab->Set(&script);
  Enter(*scriptTab);
  // The opening text and the line follow each other without a check being asked for: the page
  // reports a stored broken source as soon as it is entered.
  EXPECT_EQ(
      scriptTab->codeStatusText->Text().rfind(std::string(Editor::GetScriptDataTab::disabledText) + "Line 2: ", 0), 0u)
      << scriptTab->codeStatusText->Text();
  TambleEngine::Play::Blueprint* any = project->GetAllResources<TambleEngine::Play::Blueprint>().front();
  auto compiled = script.Compile(*any->GetGameObject());
  // Compiling broken source still gives an object, marked disabled, so the level can carry on
  // without the script.
  EXPECT_TRUE(compiled->IsDisabled());
}

TEST_F(ScriptPagesTest, ACancelledNewScriptStaysNamelessWithoutTheTypedCode) {
  // Taken before the page is entered, as entering without a script adds one to the project.
  const std::size_t before = project->GetAllResources().size();
  scriptTab->Set(nullptr);
  Enter(*scriptTab);
  TambleEngine::Edit::ScriptData* made = scriptTab->Get();
  ASSERT_NE(made, nullptr);
  // What the new script holds from the start. The typed code is compared against this, not against
  // an empty text.
  const std::string stored = made->GetCode()->code;
  Type("--EXPOSE.As=numbervariable\nspeed = 1");
  scriptTab->ReportBack(State::FAILED);
  Frames(3);
  EXPECT_TRUE(Holds(made));
  // Cancelling drops the typed code but not the script itself, so the project keeps one resource
  // more than before.
  EXPECT_EQ(project->GetAllResources().size(), before + 1);
  EXPECT_EQ(made->GetName(), "Nameless Script");
  EXPECT_EQ(made->GetCode()->code, stored);
}

}  // namespace

namespace {

// The script page with a typed source and its check line, drawn headless and
// compared with tests/editor/reference/ScriptPageWithCode.png.
TEST_F(ScriptPagesTest, TheScriptPageWithCodeMatchesItsReference) {
  auto& script = project->Create<Edit::ScriptData>();
  script.SetName("Jumper");
  Edit::ScriptMetaData source;
  source.LoadFromSource(
      "--EXPOSE.As=numbervariable\n"
      "height = 6\n"
      "\n"
      "function Update()\n"
      "  if obj.grounded then\n"
      "    obj.yVelocity = height\n"
      "  end\n"
      "end");
  script.SetCode(source);
  scriptTab->Set(&script);
  Enter(*scriptTab);
  // The added function is left unfinished on purpose, so the check line has an error to show in
  // the picture. The text goes into the field alone; the script keeps its complete source.
  Type(script.GetCode()->code + "\n\nfunction OnCollision(\n");
  scriptTab->CheckCode();
  Wait(0.8);
  RenderTest::ExpectMatchesReference(UITest::RenderUI(), "ScriptPageWithCode",
                                     RenderTest::SourceDir() / "tests/editor/reference");
}

}  // namespace

namespace {

// The blueprint page with its sheet, its behaviour's name and the shelf of
// what fits, compared with tests/editor/reference/EditBlueprintTab.png.
TEST_F(EditBlueprintTabTest, ThePageMatchesItsReference) {
  Open();
  // Swapping the behaviour puts the fixed name "Bouncer" on the page, so that text does not depend
  // on what the sample blueprint came with.
  Attach(otherBehaviour);
  Wait(0.8);
  RenderTest::ExpectMatchesReference(UITest::RenderUI(), "EditBlueprintTab",
                                     RenderTest::SourceDir() / "tests/editor/reference");
}

}  // namespace

namespace {

// The script-data page with a variable of each kind, compared with
// tests/editor/reference/EditScriptDataTab.png.
TEST_F(ScriptPagesTest, TheDataPageMatchesItsReference) {
  auto& script = project->Create<Edit::ScriptData>();
  script.SetName("Walker");
  Edit::ScriptMetaData source;
  // One number, one text and one switch, so each way of showing a value appears in the picture.
  source.LoadFromSource(
      "--EXPOSE.As=numbervariable\nspeed = 3\n--EXPOSE.As=textvariable\nlabel = \"Hello\"\n"
      "--EXPOSE.As=boolvariable\nfast = true\n");
  script.SetCode(source);
  dataTab->Set(&script);
  Enter(*dataTab);
  Wait(0.8);
  RenderTest::ExpectMatchesReference(UITest::RenderUI(), "EditScriptDataTab",
                                     RenderTest::SourceDir() / "tests/editor/reference");
}

}  // namespace
