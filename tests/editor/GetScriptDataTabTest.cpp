// The script page in the editor scene: naming a script, and that a script
// it made on entry stays in the project, named "Nameless Script", however
// the page is left.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "editing/ScriptData.h"
#include "editor/tabs/GetScriptDataTab.h"
#include "platform/engine/World.h"
#include "platform/ui/Controls.h"
#include "shell/pages/UIPage.h"
#include "support/AdvancedPageFixture.h"

using namespace EditorTest;

namespace {

namespace GI = TambleEngine::GraphicalInterface;
using Editor::GetScriptDataTab;
using State = GI::ReportCallback::ReportCallbackState;

// The fixture puts a script page beside the editor's own pages and drives it as a user would:
// choose a script or none, enter, type a name, report a result. Open performs the entry and
// returns the script being edited, and each test then ends the page through ReportBack. The checks
// compare three things after that: the script's name, the text field, and the project's resource
// list that Holds searches.
class GetScriptDataTabTest : public AdvancedPageFixture {
protected:
  void SetUp() override {
    AdvancedPageFixture::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so without this check the
    // lines below would use a half-built editor.
    if (HasFatalFailure()) return;
    tab = &AddPage<GetScriptDataTab>("ScriptPage", nullptr);
    SceneObject& canvas = *Platform::Engine::World::FindComponent<GI::UIPage>(true)->GetSceneObject().Parent();
    tab->nameInputField = &Platform::UI::Controls::CreateTextField(canvas, "Name", "");
    // Read before the page is ever entered, so Open has another page to go back to.
    home = GI::UIObject::CurrentUIObject();
    Frames(2);
  }
  bool Holds(const TambleEngine::Play::Resource* resource) const {
    const auto all = project->GetAllResources();
    return std::find(all.begin(), all.end(), resource) != all.end();
  }
  // Opens the page for the script (none: a new one) and returns what it edits.
  TambleEngine::Edit::ScriptData* Open(TambleEngine::Edit::ScriptData* script) {
    // The choice comes before the entry, because entering is what makes a new script when none is
    // set.
    tab->Set(script);
    // Going home first makes each call a real entry, also in loops where the script page was
    // opened before.
    home->GoTo();
    Frames(2);
    tab->GoTo(std::make_shared<GI::ReportCallback>(), nullptr, nullptr);
    Frames(3);
    // EXPECT rather than ASSERT, since gtest's ASSERT macros need a function that returns void.
    EXPECT_EQ(GI::UIObject::CurrentUIObject(), tab);
    return tab->Get();
  }

  GetScriptDataTab* tab = nullptr;
  GI::UIObject* home = nullptr;
};

TEST_F(GetScriptDataTabTest, ANewScriptKeepsTheTypedNameOnSuccess) {
  // The empty string checks that success takes the field as it stands, with no default name put in
  // its place.
  for (const std::string typed : {"Jumper", ""}) {
    TambleEngine::Edit::ScriptData* script = Open(nullptr);
    ASSERT_NE(script, nullptr);
    EXPECT_TRUE(Holds(script));
    EXPECT_EQ(tab->nameInputField->Text(), script->GetName());
    tab->nameInputField->SetText(typed);
    tab->ReportBack(State::SUCCESS);
    Frames(2);
    EXPECT_TRUE(Holds(script));
    EXPECT_EQ(script->GetName(), typed);
    tab->Set(nullptr);
  }
}

TEST_F(GetScriptDataTabTest, ACancelledNewScriptStaysNamelessAndAnExistingOneKeepsItsName) {
  for (const State state : {State::FAILED, State::ABORT}) {
    TambleEngine::Edit::ScriptData* made = Open(nullptr);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetName(), "Nameless Script");
    EXPECT_EQ(tab->nameInputField->Text(), "Nameless Script");
    tab->nameInputField->SetText("Typed");
    tab->ReportBack(state);
    Frames(2);
    EXPECT_TRUE(Holds(made)) << static_cast<int>(state);
    EXPECT_EQ(made->GetName(), "Nameless Script") << static_cast<int>(state);
    tab->Set(nullptr);
  }
  auto& existing = project->Create<TambleEngine::Edit::ScriptData>();
  // Entry alone replaces the empty name, so the later failure has to leave that default and not
  // bring back the empty string.
  existing.SetName("");
  Open(&existing);
  EXPECT_EQ(existing.GetName(), GetScriptDataTab::defaultScriptName) << "an empty name is filled in";
  tab->nameInputField->SetText("Typed");
  tab->ReportBack(State::FAILED);
  Frames(2);
  EXPECT_TRUE(Holds(&existing));
  EXPECT_EQ(existing.GetName(), GetScriptDataTab::defaultScriptName) << "only SUCCESS renames";
}

}  // namespace
