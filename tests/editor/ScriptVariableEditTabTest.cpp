// The variable editor of a placed object in the editor scene as the game
// builds it: which values get an entry, what each entry shows, what a tap
// does by kind and tag (the colour-channel step, the slider's start and
// rounding, the text dialog), that only confirming writes, that every
// entry writes back into its own value, and the entry count per project.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editing/Behavior.h"
#include "foundation/BinaryCollectionArray.h"
#include "editing/Blueprint.h"
#include "editing/Scene.h"
#include "editing/ScriptData.h"
#include "editing/ScriptMetaData.h"
#include "editing/VariableMetaData.h"
#include "editor/workspace/InstanceManager.h"
#include "editor/workspace/ScriptVariableEditTab.h"
#include "editor/workspace/WorldEditorAdvanced.h"
#include "level/Instance.h"
#include "level/Scripting/VariableInstance.h"
#include "platform/engine/World.h"
#include "platform/ui/Controls.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextField.h"
#include "support/AdvancedPageFixture.h"
#include "widgets/InputScreen.h"
#include "widgets/InputVariableInterface.h"
#include "widgets/SliderInputScreen.h"

using namespace EditorTest;

namespace {

namespace GI = TambleEngine::GraphicalInterface;
using Editor::ScriptVariableEditTab;
using GI::InputVariableInterface;
using Item = std::shared_ptr<GI::Shelf::BaseContent>;
using TAG = TambleEngine::Play::TagItem::TAG;
using Value = TambleEngine::DataType::Scripting::ScriptVariable::HostValue;

// One script variable as a test declares it. Placed turns the name and identifier into the
// script's code and sets the rest on the variable's data afterwards. The defaults let a plain
// variable be written as two strings: {"on", "boolvariable"} has no tags, expose level 1 and an
// empty custom name.
struct Declared {
  Declared(std::string initialName, std::string initialIdentifier, std::vector<std::string> initialTags = {},
           int initialExposeLevel = 1, std::string initialCustomName = {})
      : name(std::move(initialName)),
        identifier(std::move(initialIdentifier)),
        tags(std::move(initialTags)),
        exposeLevel(initialExposeLevel),
        customName(std::move(initialCustomName)) {}
  std::string name;
  std::string identifier;
  std::vector<std::string> tags;
  int exposeLevel;
  std::string customName;
};

// The tests share one order of steps: Placed builds the object, Values sets its starting values,
// Enter opens the editor on it, a tap changes an entry, and ReportBack ends the visit with or
// without writing.
class ScriptVariableEditTabTest : public AdvancedPageFixture {
protected:
  void SetUp() override {
    AdvancedPageFixture::SetUp();
    // A fatal failure in the base SetUp returns only from that function, so it is checked here
    // before the page is used.
    if (HasFatalFailure()) return;
    world = page;
    variables = dynamic_cast<ScriptVariableEditTab*>(world->subPages.scriptVariable.Get());
    ASSERT_NE(variables, nullptr);
  }

  // A placed object whose behaviour has one script per list of declared variables.
  TambleEngine::Play::Instance& Placed(const std::vector<std::vector<Declared>>& scripts) {
    // The blueprint, its behaviour and the scripts are completed before the instance is made,
    // since the instance takes its variable list from them.
    auto& blueprint =
        project->Create<TambleEngine::Edit::Blueprint>(false, std::vector<TambleEngine::Play::Resource::Key>{});
    blueprint.SetName("Lamp");
    blueprint.SetTag(TAG::ContentObject | TAG::Transformable | TAG::Instantiable | TAG::Editable);
    auto& behavior = project->Create<TambleEngine::Edit::Behavior>();
    TambleEngine::BinaryCollectionArray none;
    // The behaviour starts with one layer whose key is -1, the same layer number that
    // AddScriptData gets for each script below.
    behavior.Deserialize(TambleEngine::Json::parse(R"({"layers": [{"key": "-1", "layerData": {}}]})"), none,
                         SerializeAttribute::Flag::Edit);
    // Numbering gives the scripts different names, Script0, Script1 and so on, even when two of
    // them declare the same variable.
    int number = 0;
    for (const auto& declared : scripts) {
      auto& script = project->Create<TambleEngine::Edit::ScriptData>();
      behavior.AddScriptData(script, -1);
      TambleEngine::Edit::ScriptMetaData::Variables exposed;
      for (const Declared& d : declared)
        exposed.push_back({d.name, std::make_shared<TambleEngine::Edit::VariableMetaData>(d.identifier)});
      // The code has to be set before GetVariable is called below, because it is the code that
      // declares the variables being looked up.
      script.SetCode(TambleEngine::Edit::ScriptMetaData("Script" + std::to_string(number++), false, false, exposed));
      for (const Declared& d : declared) {
        auto* data = script.GetVariable(d.name);
        EXPECT_NE(data, nullptr) << d.name;
        // ASSERT macros need a function that returns void, and this one returns a reference. A
        // missing variable is therefore reported with EXPECT and skipped.
        if (!data) continue;
        data->AddTag(d.tags);
        data->ExposeLevel(d.exposeLevel);
        data->SetCustomName(d.customName);
        // Every variable gets the range 0 to 10. The slider test depends on it when it divides a
        // chosen value by 10 to get the slider's position.
        data->SetBounds(0, 10);
        // The description follows from the name, so the variable "on" reads "About on". The
        // letter-by-letter test compares against these texts.
        data->SetDescription("About " + d.name);
      }
    }
    blueprint.SetResource(&behavior, typeid(TambleEngine::Play::Behavior));
    auto* scene = Editor::ProjectHandler::GetMainScene(project);
    auto* made = Editor::InstanceManager::CreateInstance(blueprint, 0.5f, 0.5f, *scene, true, 20,
                                                         Editor::InstanceEffectManager::EffectType::SMALL);
    EXPECT_NE(made, nullptr);
    return *made;
  }
  // Gives pointers to the instance's own variables, so SetValue on them changes the placed object
  // itself. The tests index the list in order of declaration, script after script.
  static std::vector<TambleEngine::DataType::Scripting::VariableInstance*> Values(TambleEngine::Play::Instance& i) {
    return i.GetVariableList()->GetList();
  }
  // The instance must be set before the page is entered, since the page fills its shelf for that
  // instance. The assertion at the end leaves only this helper, not the test that called it.
  void Enter(TambleEngine::Play::Instance& instance) {
    variables->Set(&instance);
    variables->GoTo();
    Frames(3);
    ASSERT_EQ(GI::UIObject::CurrentUIObject(), variables);
  }
  const GI::Shelf::ContentList& Entries() const { return variables->variableShelf->GetBaseContents(); }
  // Compares the declared name, not the custom name shown to the player. With duplicate names the
  // first entry wins, and an unknown name gives nullptr.
  Item EntryNamed(const std::string& name) const {
    for (const Item& item : Entries()) {
      if (item->name == name) return item;
    }
    return nullptr;
  }
  // The cast is dereferenced without a check, so the item must exist and its interface must be an
  // InputVariableInterface.
  static InputVariableInterface& Card(const Item& item) {
    return *dynamic_cast<InputVariableInterface*>(item->GetBaseInterface());
  }
  // Looks the open dialog up in the world, as the editor creates it on a tap. Callers check the
  // result for null before using it.
  static GI::SliderInputScreen* Slider() { return Platform::Engine::World::FindComponent<GI::SliderInputScreen>(); }
  static GI::InputScreen* TextDialog() { return Platform::Engine::World::FindComponent<GI::InputScreen>(); }

  Editor::WorldEditorAdvanced* world = nullptr;
  ScriptVariableEditTab* variables = nullptr;
};

TEST_F(ScriptVariableEditTabTest, OnlyExposedNumberTextAndOnOffValuesGetEntries) {
  // Four variables of one script that differ in kind and expose level. "hidden" has the same kind
  // as "channel" but level 0, so its absence below comes down to the level or the tag alone.
  auto& lamp = Placed({{{"channel", "numbervariable", {"ChannelABC"}},
                        {"hidden", "numbervariable", {}, 0},
                        {"label", "textvariable"},
                        {"on", "boolvariable"}}});
  Enter(lamp);
  // The names are gathered in shelf order, so the comparison also fixes that entries follow the
  // order of declaration.
  std::vector<std::string> names;
  for (const Item& item : Entries()) names.push_back(item->name);
  EXPECT_EQ(names, (std::vector<std::string>{"channel", "label", "on"}));
  EXPECT_EQ(variables->resourceNameText->Text(), "Lamp");
}

// A colour channel shows its letter in its colour and a tap steps to the next.
TEST_F(ScriptVariableEditTabTest, AChannelTapSteppedAndNormalised) {
  // The start value goes straight into the variable. The two letters are what the card shows
  // before and after one tap, and stored is the variable's value once the editor is confirmed.
  struct Case {
    float start;
    std::string shownBefore;
    float stored;
    std::string shownAfter;
  };
  // Letters count from A at 0, so 9 is J, and a tap there wraps to 0. Halves go to the even
  // number: 2.5 shows as 2, the letter C, while the tap makes 3.5, which becomes 4, the letter E.
  // Values outside 0 to 9, such as 12 and -3, show A and end at 0.
  for (const Case& c : {Case{9, "J", 0, "A"}, Case{2.5f, "C", 4, "E"}, Case{12, "A", 0, "A"}, Case{-3, "A", 0, "A"}}) {
    SCOPED_TRACE(c.start);
    auto& lamp = Placed({{{"channel", "numbervariable", {"ChannelABC"}}}});
    // Set before the editor opens, so that the entry is built from this value.
    Values(lamp)[0]->SetValue(c.start);
    Enter(lamp);
    const Item entry = EntryNamed("channel");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(Card(entry).ValueText(), "<size=50><b>" + c.shownBefore + "</b></size>");
    // The card may show C for 2.5, but the variable must still hold exactly 2.5 until the editor
    // is confirmed.
    EXPECT_FLOAT_EQ(Values(lamp)[0]->GetValue<float>().second, c.start) << "showing changes nothing";
    variables->OnClickVariable(entry);
    EXPECT_EQ(Card(entry).ValueText(), "<size=50><b>" + c.shownAfter + "</b></size>");
    variables->ReportBack(true);
    Frames(2);
    EXPECT_FLOAT_EQ(Values(lamp)[0]->GetValue<float>().second, c.stored);
    // The next case places another lamp and enters the editor again, so the loop returns to the
    // main page first.
    world->GoTo();
    Frames(2);
  }
}

TEST_F(ScriptVariableEditTabTest, AChannelAtNineShowsACyanAAfterATap) {
  auto& lamp = Placed({{{"channel", "numbervariable", {"ChannelABC"}}}});
  Values(lamp)[0]->SetValue(9.0f);
  Enter(lamp);
  auto& card = Card(EntryNamed("channel"));
  // An extra image is registered with the card, so that the colour the card gives its graphics can
  // be read back from it.
  auto& swatch = Platform::UI::Controls::CreateImage(card.GetSceneObject(), "Swatch");
  card.colorChangeGraphics.emplace_back(&swatch);
  // The tap takes 9 round to 0, so the colour expected below is the one that belongs to the letter
  // A.
  variables->OnClickVariable(EntryNamed("channel"));
  const Platform::UI::Color cyan{0, 1, 1, 1};
  EXPECT_EQ(swatch.GetColor().r, cyan.r);
  EXPECT_EQ(swatch.GetColor().g, cyan.g);
  EXPECT_EQ(swatch.GetColor().b, cyan.b);
}

TEST_F(ScriptVariableEditTabTest, NumbersOpenTheSliderRoundedForWholeNumbersAndShowTheirDecimals) {
  // shown is the card's text before the tap, sliderStart the value the slider opens at, chosen the
  // value dragged to, and stored the variable's value after both the slider and the editor are
  // confirmed.
  struct Case {
    std::vector<std::string> tags;
    float start;
    std::string shown;
    float sliderStart;
    float chosen;
    float stored;
  };
  // With ClampToInt a half goes to the even neighbour at both ends: 2.5 opens at 2 and 3.5 at 4, a
  // chosen 6.5 is stored as 6 and 7.5 as 8. Without the tag 3 is shown with its decimal and 4.2
  // stays 4.2.
  for (const Case& c : {Case{{"ClampToInt"}, 2.5f, "2", 2, 6.5f, 6}, Case{{"ClampToInt"}, 3.5f, "4", 4, 7.5f, 8},
                        Case{{}, 3, "3.0", 3, 4.2f, 4.2f}}) {
    SCOPED_TRACE(c.start);
    auto& lamp = Placed({{{"speed", "numbervariable", c.tags, 1, "Speed"}}});
    Values(lamp)[0]->SetValue(c.start);
    Enter(lamp);
    const Item entry = EntryNamed("speed");
    EXPECT_EQ(Card(entry).ValueText(), c.shown);
    variables->OnClickVariable(entry);
    GI::SliderInputScreen* slider = Slider();
    ASSERT_NE(slider, nullptr);
    EXPECT_FLOAT_EQ(slider->CurrentValue(), c.sliderStart);
    EXPECT_EQ(slider->infoTextRixo->Text(), "Input value for: <b>Speed</b>");
    // The slider reports a fraction of the range, not a value: with bounds 0 to 10, choosing 6.5
    // means passing 0.65.
    slider->OnSliderChanged(c.chosen / 10.0f);
    // This confirms the slider alone and hands the number to the entry. The variable changes
    // later, when ReportBack(true) confirms the whole editor.
    slider->Confirm();
    Frames(2);
    variables->ReportBack(true);
    Frames(2);
    // The tolerance is just over half a tenth, so a number rounded to one decimal passes while
    // neighbouring whole numbers stay apart.
    EXPECT_NEAR(Values(lamp)[0]->GetValue<float>().second, c.stored, 0.051f);
    world->GoTo();
    Frames(2);
  }
}

TEST_F(ScriptVariableEditTabTest, AnEmptyTextChangesNothingAndCancelLeavesEveryValue) {
  auto& lamp = Placed({{{"label", "textvariable"}, {"on", "boolvariable"}}});
  Values(lamp)[0]->SetValue(std::string("Hello"));
  Enter(lamp);
  variables->OnClickVariable(EntryNamed("label"));
  GI::InputScreen* dialog = TextDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->StartValue(), "Hello");
  // Confirming an empty field must act as if nothing was typed, so the card still reads "Hello"
  // below.
  dialog->input->SetText("");
  dialog->Confirm();
  Frames(2);
  EXPECT_EQ(Card(EntryNamed("label")).ValueText(), "Hello");
  // The second variable was not given a value and starts off, so one tap turns its card to "On".
  // That gives the cancel below a pending change to drop.
  variables->OnClickVariable(EntryNamed("on"));
  EXPECT_EQ(Card(EntryNamed("on")).ValueText(), "On");
  variables->ReportBack(false);
  Frames(2);
  EXPECT_EQ(Values(lamp)[0]->GetValue<std::string>().second, "Hello");
  EXPECT_FALSE(Values(lamp)[1]->GetValue<bool>().second);
}

TEST_F(ScriptVariableEditTabTest, TwoScriptsDeclaringOneNameKeepTheirOwnValues) {
  auto& lamp = Placed({{{"power", "boolvariable"}}, {{"power", "boolvariable"}}});
  ASSERT_EQ(Values(lamp).size(), 2u);
  // Both entries are named "power", so EntryNamed would find just the first. This test goes by
  // position instead.
  Enter(lamp);
  ASSERT_EQ(Entries().size(), 2u);
  variables->OnClickVariable(Entries()[1]);  // only the second script's value
  variables->ReportBack(true);
  Frames(2);
  EXPECT_FALSE(Values(lamp)[0]->GetValue<bool>().second);
  EXPECT_TRUE(Values(lamp)[1]->GetValue<bool>().second);
}

TEST_F(ScriptVariableEditTabTest, TheEntryCountIsKeptPerProject) {
  // The editor is entered twice on the same object with a return to the main page between, which
  // makes the count 2 for this project.
  auto& lamp = Placed({{{"on", "boolvariable"}}});
  Enter(lamp);
  world->GoTo();
  Frames(2);
  Enter(lamp);
  // Kept to ask for the first project's count again at the end, when the project member already
  // points to the second one.
  const TambleEngine::Edit::Project* first = project;
  EXPECT_EQ(ScriptVariableEditTab::GetEditorEnterCount(first), 2);
  world->GoTo();
  Frames(2);
  // Copied as text before the second project opens, because the wait below recognises the new
  // project by its different name.
  const std::string firstName = first->GetReferenceName();
  ASSERT_TRUE(Open(StoreProject(ProjectType::ADVANCED, "Second")));
  ASSERT_TRUE(FramesUntil(
      [&firstName] {
        auto* open = EditorManager::EditingProject();
        // Opening takes many frames, so the wait ends only when another project is being edited,
        // has finished loading, and its main page is the current one.
        return open && open->GetReferenceName() != firstName && open->LoadedAndPlayable() &&
               dynamic_cast<Editor::WorldEditorAdvanced*>(GI::UIObject::CurrentUIObject()) != nullptr;
      },
      600));
  // Placed and Enter work on the fixture's pointers, so project, world and variables must be
  // fetched again before either is called for the second project.
  project = EditorManager::EditingProject();
  world = dynamic_cast<Editor::WorldEditorAdvanced*>(GI::UIObject::CurrentUIObject());
  ASSERT_NE(world, nullptr);
  variables = dynamic_cast<ScriptVariableEditTab*>(world->subPages.scriptVariable.Get());
  ASSERT_NE(variables, nullptr);
  Enter(Placed({{{"on", "boolvariable"}}}));
  EXPECT_EQ(ScriptVariableEditTab::GetEditorEnterCount(project), 1);
  // Entering the editor in the second project leaves no count for the first, which had reached 2.
  EXPECT_EQ(ScriptVariableEditTab::GetEditorEnterCount(first), 0);
}

// The description runs letter by letter from the first tap of an entry; a
// second tap of the same entry does not start it again, another entry's does.
TEST_F(ScriptVariableEditTabTest, DescriptionsRunLetterByLetterAndRestartOnlyForAnotherEntry) {
  auto& lamp = Placed({{{"on", "boolvariable"}, {"label", "textvariable"}}});
  Enter(lamp);
  EXPECT_FALSE(variables->descriptionGraphics->ActiveSelf());
  variables->OnClickVariable(EntryNamed("on"));
  EXPECT_TRUE(variables->descriptionGraphics->ActiveSelf());
  // Long enough for the eight letters of "About on" to appear in full.
  Wait(0.2);
  EXPECT_EQ(variables->descriptionText->Text(), "About on");
  variables->OnClickVariable(EntryNamed("on"));
  EXPECT_EQ(variables->descriptionText->Text(), "About on") << "not started again";
  variables->OnClickVariable(EntryNamed("label"));
  // A tap on a text entry also opens its dialog, which is closed at once so that the description
  // can run on.
  if (auto* dialog = TextDialog()) dialog->Cancel();
  Frames(1);
  // After one frame the text must still be shorter than the eleven letters of "About label". The
  // full text is checked after a further wait.
  EXPECT_LT(variables->descriptionText->Text().size(), std::string("About label").size()) << "started again";
  Wait(0.3);
  EXPECT_EQ(variables->descriptionText->Text(), "About label");
  // Hiding the shelf hides its entries with it.
  variables->variableShelf->SetActive(false);
  EXPECT_FALSE(Card(EntryNamed("on")).GetActiveState());
}

// The variable editor drawn headless with a channel, a whole number, a
// text and an on/off entry, the description of the tapped one under them.
// A tapped entry's click bounce and the hiding of the entries behind a
// dialog once put a card back where it was made, on its neighbour, so that
// the next tap on the neighbour tapped both.
TEST_F(ScriptVariableEditTabTest, TappedEntriesStayWhereTheShelfLaidThemOutAlsoBehindADialog) {
  auto& lamp = Placed(
      {{{"channel", "numbervariable", {"ChannelABC"}}, {"speed", "numbervariable", {}}, {"on", "boolvariable"}}});
  Values(lamp)[0]->SetValue(2.0f);
  Values(lamp)[2]->SetValue(true);
  Enter(lamp);
  // Reads each card's horizontal position in shelf order. The same call is compared with the first
  // layout after each disturbance.
  const auto places = [this] {
    std::vector<float> x;
    for (const Item& item : Entries())
      x.push_back(Platform::UI::RectTransform::Of(item->GetBaseInterface()->GetSceneObject()).Position().x);
    return x;
  };
  const std::vector<float> laidOut = places();
  ASSERT_EQ(laidOut.size(), 3u);
  EXPECT_LT(laidOut[0], laidOut[1]);
  EXPECT_LT(laidOut[1], laidOut[2]);
  // The click goes through the card itself instead of OnClickVariable, so that the card's bounce
  // runs as it does for a real tap.
  Card(EntryNamed("channel")).TriggerClickEvent();
  Card(EntryNamed("on")).TriggerClickEvent();
  Wait(0.5);
  EXPECT_EQ(places(), laidOut) << "after the click bounce";
  Card(EntryNamed("speed")).TriggerClickEvent();
  Frames(3);
  GI::SliderInputScreen* slider = Slider();
  ASSERT_NE(slider, nullptr);
  // Cancelled so that the dialog changes no value; what matters here is that the cards were hidden
  // behind it and came back.
  slider->Cancel();
  Wait(0.5);
  EXPECT_EQ(places(), laidOut) << "after the dialog";
  variables->ReportBack(true);
  Frames(2);
  // One step takes the channel from 2 to 3 and one toggle turns on to off. Had a tap reached both
  // neighbours, these values would differ.
  EXPECT_FLOAT_EQ(Values(lamp)[0]->GetValue<float>().second, 3.0f) << "the channel stepped once";
  EXPECT_FALSE(Values(lamp)[2]->GetValue<bool>().second) << "on toggled once";
}

TEST_F(ScriptVariableEditTabTest, TheEditorAsDrawn) {
  auto& lamp = Placed({{{"channel", "numbervariable", {"ChannelABC"}, 1, "Colour"},
                        {"speed", "numbervariable", {"ClampToInt"}, 1, "Speed"},
                        {"label", "textvariable", {}, 1, "Sign"},
                        {"on", "boolvariable", {}, 1, "Lit"}}});
  // The pointers stay usable while the lamp exists, so the four starting values are set through
  // one list, in order of declaration.
  const auto values = Values(lamp);
  values[0]->SetValue(3.0f);
  values[1]->SetValue(6.0f);
  values[2]->SetValue(std::string("Hello"));
  values[3]->SetValue(true);
  Enter(lamp);
  variables->OnClickVariable(EntryNamed("on"));
  // The picture is taken once the bounce has settled and the whole description is written, since a
  // frame in between would differ from the reference.
  Wait(0.8);
  RenderTest::ExpectMatchesReference(UITest::RenderUI(), "ScriptVariableEditTab",
                                     RenderTest::SourceDir() / "tests/editor/reference");
}

}  // namespace
