/*
 * Builds three editor pages in code and connects them to the resource library. Each page has two
 * halves, a card with the visible widgets under pagesRoot and a component under objectsRoot, and
 * the builders store widget pointers in the component's fields. Build makes the pages first, then
 * links the script page to the script-data page, and last wires the libraries it finds, since the
 * wiring needs finished pages. Clicks and the library hook reach the pages through handles that
 * are compared or tested at the time of the call.
 */
#include "editor/tabs/BlueprintEditTemplates.h"

#include <functional>

#include "editing/Blueprint.h"
#include "editing/ScriptData.h"
#include "editor/tabs/EditBlueprintTab.h"
#include "editor/tabs/EditScriptDataTab.h"
#include "editor/tabs/GetScriptDataTab.h"
#include "editor/workspace/EditorSceneTemplate.h"
#include "editor/workspace/GroupShelf.h"
#include "editor/workspace/ResourceLibrary.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Palette.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextField.h"
#include "widgets/DialogTemplates.h"
#include "widgets/EditorShelves.h"

namespace TambleEngine::GraphicalInterface::Editor::BlueprintEditTemplates {
namespace {

using Platform::Engine::SceneObject;
namespace UI = Platform::UI;

constexpr float shelfCardHeight = 240.0f;  // the shelf templates' card
constexpr float codeFontSize = 20.0f;

UI::RectTransform& Rect(SceneObject& object) { return UI::RectTransform::Of(object); }

// Hangs 24 units below the card's top edge, centred. The label is returned so that a page can keep
// it and fill in the text later, as the blueprint page does with its empty resource name.
UI::Label& Title(SceneObject& card, const char* name, const char* text, float width) {
  UI::Label& title = UI::Controls::CreateLabel(card, name, text, UI::Palette::kTitleSize, UI::Palette::Ink);
  title.SetAlignment(UI::HorizontalAlignment::Center, UI::VerticalAlignment::Middle);
  title.SetStyle(UI::FontStyle::Bold);
  Rect(title.GetSceneObject()).Place({0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -24.0f}, {width, 60.0f});
  return title;
}

// x is measured from the middle of the card's bottom edge, so -130 and 130 place a pair evenly
// about the centre.
ButtonInterface& Button(SceneObject& card, const char* name, const char* text, UI::Color color, float x) {
  ButtonInterface& button = DialogTemplates::BuildButton(card, name, text, color);
  Rect(button.GetSceneObject()).Place({0.5f, 0.0f}, {0.5f, 0.0f}, {x, 28.0f}, DialogTemplates::buttonSize);
  return button;
}

// The handle is tested when the click arrives, not when the button is built, so a click with no
// page behind it does nothing.
template <class Page>
void ReportOnClick(ButtonInterface& button, Page& page, UIObject::State state) {
  const Platform::Engine::Handle<Page> self(&page);
  button.SetOnClick([self, state] {
    if (self) self->ReportBack(state);
  });
}

// A shaded well with the shelf's name in its corner and the parent of its
// cards, scaled by `scale`, under it; the shelf of type T on the well.
template <class T>
T& BuildWell(SceneObject& parent, const char* name, UI::Vector2 offset, UI::Vector2 size, float scale) {
  UI::Image& well = UI::Controls::CreatePanel(parent, name, UI::Palette::PaperShade);
  UI::Controls::RoundCorners(well);
  SceneObject& wellObject = well.GetSceneObject();
  Rect(wellObject).Place({0.5f, 0.5f}, {0.5f, 0.5f}, offset, size);
  UI::Label& title = UI::Controls::CreateLabel(wellObject, "Name", "", UI::Palette::kSmallSize, UI::Palette::InkMuted);
  title.SetAlignment(UI::HorizontalAlignment::Left, UI::VerticalAlignment::Middle);
  Rect(title.GetSceneObject()).Place({0.0f, 1.0f}, {0.0f, 1.0f}, {16.0f, -4.0f}, {600.0f, 28.0f});
  UI::RectTransform& items = UI::RectTransform::CreateObject("Items", &wellObject);
  // The title takes 4 to 32 units below the well's top edge; the inset of 40 keeps the cards clear
  // of it.
  items.Stretch({16.0f, 12.0f}, {16.0f, 40.0f});
  // Only the card parent is scaled, so the title keeps its own size.
  items.SetLocalScale({scale, scale, 1.0f});
  // The component sits on the well itself, so the well's rectangle also serves as the shelf's
  // collider area.
  auto& shelf = wellObject.AddComponent<T>();
  shelf.shelfCollider = &Rect(wellObject);
  shelf.shelfParent = &items.GetSceneObject();
  shelf.shelfNameText = &title;
  return shelf;
}

// A group shelf whose cards are made full size and shrunk to the well.
GroupShelf& BuildGroupShelf(SceneObject& parent, UI::Vector2 offset, UI::Vector2 size) {
  // The 60 units taken off leave room for the title row and margins. A well 300 high gives (300 -
  // 60) / 240 = 1, so cards keep full size; one 180 high would give 0.5.
  GroupShelf& shelf = BuildWell<GroupShelf>(parent, "GroupShelf", offset, size, (size.y - 60.0f) / shelfCardHeight);
  SceneObject& wellObject = shelf.GetSceneObject();
  ButtonInterface& back = DialogTemplates::BuildButton(wellObject, "BackButton", "Back", UI::Palette::Accent);
  Rect(back.GetSceneObject()).Place({1.0f, 1.0f}, {1.0f, 1.0f}, {-10.0f, -4.0f}, {120.0f, 36.0f});
  // Starts hidden; the shelf receives the pointer and this code never shows the button again.
  back.GetSceneObject().SetActive(false);
  shelf.backButton = &back;
  UI::RectTransform& categories = UI::RectTransform::CreateObject("Categories", &wellObject);
  // The back button covers 10 to 130 units in from the right edge, so starting at 140 leaves a gap
  // of 10 between the two.
  categories.Place({1.0f, 1.0f}, {1.0f, 1.0f}, {-140.0f, -4.0f}, {300.0f, 36.0f});
  // Shrinks a card 240 high to 28, the height of the title label in the same row.
  categories.SetLocalScale({28.0f / shelfCardHeight, 28.0f / shelfCardHeight, 1.0f});
  shelf.categoryParent = &categories.GetSceneObject();
  return shelf;
}

ScriptVariableShelf& BuildVariableShelf(SceneObject& parent, UI::Vector2 offset, UI::Vector2 size) {
  // At this fixed scale a card 240 high becomes 192, which fits the 280 high well of the
  // script-data page. Unlike the group shelf, the scale does not follow the well's size.
  return BuildWell<ScriptVariableShelf>(parent, "VariableShelf", offset, size, 0.8f);
}

// The card and the component take their name from one constant, so the two halves cannot drift
// apart. The returned reference is to the component; the card is reachable only through the
// widgets stored in it.
EditBlueprintTab& BuildBlueprintPage(SceneObject& pagesRoot, SceneObject& objectsRoot) {
  constexpr const char* pageName = "EditBlueprintTab";
  SceneObject& card = EditorSceneTemplate::BuildCardPage(pagesRoot, pageName, {1120.0f, 620.0f});
  auto& page = SceneObject::Create(pageName, &objectsRoot)->AddComponent<EditBlueprintTab>();
  page.resourceNameText = &Title(card, "ResourceName", "", 900.0f);
  // The sheet on a paper frame at the left, the behaviour's name under it.
  UI::Image& frame = UI::Controls::CreatePanel(card, "TambleFrame", UI::Palette::PaperShade);
  UI::Controls::RoundCorners(frame);
  Rect(frame.GetSceneObject()).Place({0.0f, 0.5f}, {0.0f, 0.5f}, {40.0f, 40.0f}, {300.0f, 300.0f});
  UI::Image& sheet = UI::Controls::CreateImage(frame.GetSceneObject(), "CurrentTamble");
  // The picture is display only and must not catch pointer events.
  sheet.SetRaycastTarget(false);
  Rect(sheet.GetSceneObject()).Stretch({16.0f, 16.0f}, {16.0f, 16.0f});
  page.currentTambleImage = &sheet;
  UI::Label& behaviour =
      UI::Controls::CreateLabel(card, "CurrentBehaviour", "", UI::Palette::kBodySize, UI::Palette::AccentDark);
  behaviour.SetAlignment(UI::HorizontalAlignment::Center, UI::VerticalAlignment::Middle);
  behaviour.SetStyle(UI::FontStyle::Bold);
  // The frame reaches from 190 above the card's middle to 110 below it. This label covers 120 to
  // 160 below, which leaves a gap of 10.
  Rect(behaviour.GetSceneObject()).Place({0.0f, 0.5f}, {0.0f, 0.5f}, {40.0f, -140.0f}, {300.0f, 40.0f});
  page.currentBehaviourText = &behaviour;
  // On a card 1120 wide the frame ends 220 left of centre and this well begins 180 left of it, so
  // changing either width means checking the 40 units between them.
  page.groupShelf = &BuildGroupShelf(card, {170.0f, 40.0f}, {700.0f, 300.0f});
  // Required by the page, filled by none of its moves: kept out of sight.
  ScriptVariableShelf& variables = BuildVariableShelf(card, {170.0f, -160.0f}, {700.0f, 80.0f});
  variables.GetSceneObject().SetActive(false);
  page.scriptVariableShelf = &variables;
  // Save is handed to the page without a click action, while Done gets its action here and reports
  // SUCCESS.
  page.saveButton = &Button(card, "SaveButton", "Save", UI::Palette::Accent, -130.0f);
  ReportOnClick(Button(card, "DoneButton", "Done", UI::Palette::Success, 130.0f), page, UIObject::State::SUCCESS);
  return page;
}

// Shows the declared variables and offers the way on to the script page. That link, scriptPage, is
// not set here but in Build, once both pages exist.
EditScriptDataTab& BuildScriptDataPage(SceneObject& pagesRoot, SceneObject& objectsRoot) {
  constexpr const char* pageName = "EditScriptDataTab";
  SceneObject& card = EditorSceneTemplate::BuildCardPage(pagesRoot, pageName, {1080.0f, 560.0f});
  auto& page = SceneObject::Create(pageName, &objectsRoot)->AddComponent<EditScriptDataTab>();
  Title(card, "Title", "Script variables", 900.0f);
  UI::Label& hint = UI::Controls::CreateLabel(card, "Hint", "What each object of this script starts with",
                                              UI::Palette::kSmallSize, UI::Palette::InkMuted);
  hint.SetAlignment(UI::HorizontalAlignment::Center, UI::VerticalAlignment::Middle);
  Rect(hint.GetSceneObject()).Place({0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -84.0f}, {900.0f, 30.0f});
  // The well's top lies 160 above the card's middle and the hint's lower edge 166 above it, so
  // there is little room to grow upwards.
  page.scriptVariableShelf = &BuildVariableShelf(card, {0.0f, 20.0f}, {1000.0f, 280.0f});
  ButtonInterface& edit = Button(card, "EditScriptButton", "Edit script", UI::Palette::Accent, -130.0f);
  const Platform::Engine::Handle<EditScriptDataTab> self(&page);
  // Calls the page's own method instead of reporting a state, so this click does not go through
  // ReportBack as Done does.
  edit.SetOnClick([self] {
    if (self) self->EditScriptData();
  });
  ReportOnClick(Button(card, "DoneButton", "Done", UI::Palette::Success, 130.0f), page, UIObject::State::SUCCESS);
  return page;
}

GetScriptDataTab& BuildScriptPage(SceneObject& pagesRoot, SceneObject& objectsRoot) {
  constexpr const char* pageName = "GetScriptDataTab";
  SceneObject& card = EditorSceneTemplate::BuildCardPage(pagesRoot, pageName, {1180.0f, 680.0f});
  auto& page = SceneObject::Create(pageName, &objectsRoot)->AddComponent<GetScriptDataTab>();
  // The name field is the card's first text field: the page finds it so.
  UI::TextField& name = UI::Controls::CreateTextField(card, "NameInput", "Script name");
  Rect(name.GetSceneObject()).Place({0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -20.0f}, {700.0f, 60.0f});
  if (UI::Label* text = name.TextComponent()) {
    text->SetStyle(UI::FontStyle::Bold);
    text->SetAlignment(UI::HorizontalAlignment::Center, UI::VerticalAlignment::Middle);
  }
  page.nameInputField = &name;
  UI::TextField& code = UI::Controls::CreateTextField(card, "CodeInput", "-- Lua code");
  Rect(code.GetSceneObject()).Place({0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -96.0f}, {1100.0f, 420.0f});
  if (UI::Image* background = code.GetSceneObject().GetComponent<UI::Image>()) {
    background->SetColor(UI::Color{0.13f, 0.15f, 0.2f, 1.0f});
  }
  // Typed text and placeholder get the same font, size and alignment, so the hint stands where the
  // code will begin. The cast gives both list elements one type; a missing part, or one that is
  // not a label, fails the dynamic_cast and is skipped.
  for (UI::Graphic* part : {static_cast<UI::Graphic*>(code.TextComponent()), code.Placeholder()}) {
    auto* label = dynamic_cast<UI::Label*>(part);
    if (!label) continue;
    label->SetStyle(UI::FontStyle::Monospace);
    label->SetFontSize(codeFontSize);
    // Without wrapping, each line of code stays one line on screen.
    label->SetWordWrap(false);
    label->SetAlignment(UI::HorizontalAlignment::Left, UI::VerticalAlignment::Top);
  }
  // Light text for the dark background set above. The placeholder is left out and keeps its own
  // colour.
  if (UI::Label* text = code.TextComponent()) text->SetColor(UI::Color{0.9f, 0.93f, 0.85f, 1.0f});
  // Lets Enter insert a line break instead of submitting the field.
  code.SetLineType(UI::TextField::LineType::MultiLineNewline);
  page.codeInputField = &code;
  UI::Label& status = UI::Controls::CreateLabel(card, "CodeStatus", "", UI::Palette::kBodySize, UI::Palette::Danger);
  status.SetAlignment(UI::HorizontalAlignment::Left, UI::VerticalAlignment::Middle);
  Rect(status.GetSceneObject()).Place({0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 110.0f}, {1100.0f, 40.0f});
  page.codeStatusText = &status;
  page.checkButton = &Button(card, "CheckButton", "Check", UI::Palette::Accent, -250.0f);
  // Back reports FAILED and Save SUCCESS, so whoever receives the report can tell the two ways out
  // apart. Check reports neither and is only handed to the page.
  ReportOnClick(Button(card, "BackButton", "Back", UI::Palette::InkMuted, 0.0f), page, UIObject::State::FAILED);
  ReportOnClick(Button(card, "SaveButton", "Save", UI::Palette::Success, 250.0f), page, UIObject::State::SUCCESS);
  return page;
}

}  // namespace

Pages Build(SceneObject& pagesRoot, SceneObject& objectsRoot) {
  Pages pages;
  pages.blueprint = &BuildBlueprintPage(pagesRoot, objectsRoot);
  pages.scriptData = &BuildScriptDataPage(pagesRoot, objectsRoot);
  pages.script = &BuildScriptPage(pagesRoot, objectsRoot);
  pages.scriptData->scriptPage = pages.script;
  // Looks only at direct children that exist by now. A library added later or nested deeper has to
  // be passed to WireLibrary separately.
  for (std::size_t i = 0; i < objectsRoot.ChildCount(); ++i) {
    if (auto* library = objectsRoot.Child(i)->GetComponent<ResourceLibrary>()) WireLibrary(*library, pages);
  }
  return pages;
}

void WireLibrary(ResourceLibrary& library, const Pages& pages) {
  library.editPages.blueprintTab = pages.blueprint;
  library.editPages.scriptDataTab = pages.scriptData;
  const Platform::Engine::Handle<EditBlueprintTab> blueprintTab(pages.blueprint);
  const Platform::Engine::Handle<EditScriptDataTab> scriptDataTab(pages.scriptData);
  // The previous hook is copied into the capture before the assignment replaces it, which forms a
  // chain: tabs that are not ours fall through to it. Wiring the same library twice nests the
  // hooks, and the newest is asked first.
  library.editPages.setTabResource = [blueprintTab, scriptDataTab, others = library.editPages.setTabResource](
                                         UIObject& tab, Play::Resource& resource) {
    if (&tab == blueprintTab.Get()) {
      // A resource of another type makes the cast give null, and the page's Set then receives
      // null. The script-data branch works the same way.
      blueprintTab->Set(dynamic_cast<Edit::Blueprint*>(&resource));
    } else if (&tab == scriptDataTab.Get()) {
      scriptDataTab->Set(dynamic_cast<Edit::ScriptData*>(&resource));
    } else if (others) {
      others(tab, resource);
    }
  };
}

}  // namespace TambleEngine::GraphicalInterface::Editor::BlueprintEditTemplates
