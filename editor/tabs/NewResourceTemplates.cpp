/*
 * Builds the selection page and the new-resource page as two linked trees. The visible card and
 * its controls go under pagesRoot, while an object of the same name under objectsRoot carries the
 * page component, whose handles are set to the controls made here. Build makes the selection page
 * first, because the new-resource page's object is parented to it, and then links the two.
 */
#include "editor/tabs/NewResourceTemplates.h"

#include "editor/tabs/NewResource.h"
#include "editor/tabs/NewResourceSelection.h"
#include "editor/workspace/EditorSceneTemplate.h"
#include "editor/workspace/GroupShelf.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Palette.h"
#include "platform/ui/RectTransform.h"
#include "shell/input/CanvasEventCaller.h"
#include "shell/pages/UIPage.h"
#include "widgets/DialogTemplates.h"

namespace TambleEngine::GraphicalInterface::Editor::NewResourceTemplates {
namespace {

using Platform::Engine::SceneObject;
namespace UI = Platform::UI;

constexpr float cardHeight = 240.0f;  // the shelf templates' card

// A page's canvas: a shade over the editing page and a rounded card.
SceneObject& BuildCard(SceneObject& pagesRoot, const char* name, UI::Vector2 size, const char* titleText) {
  SceneObject& card = EditorSceneTemplate::BuildCardPage(pagesRoot, name, size);
  UI::Label& title = UI::Controls::CreateLabel(card, "Title", titleText, UI::Palette::kTitleSize, UI::Palette::Ink);
  title.SetAlignment(UI::HorizontalAlignment::Center, UI::VerticalAlignment::Middle);
  title.SetStyle(UI::FontStyle::Bold);
  // The title hangs 24 below the card's top edge and leaves 40 free on either side: a card 1080
  // wide gets a title 1000 wide.
  UI::RectTransform::Of(title.GetSceneObject())
      .Place({0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -24.0f}, {size.x - 80.0f, 60.0f});
  return card;
}

NewResourceSelection& BuildSelection(SceneObject& pagesRoot, SceneObject& objectsRoot) {
  constexpr const char* pageName = "NewResourceSelection";
  SceneObject& card = BuildCard(pagesRoot, pageName, {1080.0f, 560.0f}, "New object");
  auto& page = SceneObject::Create(pageName, &objectsRoot)->AddComponent<NewResourceSelection>();
  UI::Label& hint = UI::Controls::CreateLabel(card, "Hint", "Pick the object to start from", UI::Palette::kSmallSize,
                                              UI::Palette::InkMuted);
  hint.SetAlignment(UI::HorizontalAlignment::Center, UI::VerticalAlignment::Middle);
  // The title ends 24 + 60 = 84 below the top, which is where the hint begins.
  UI::RectTransform::Of(hint.GetSceneObject()).Place({0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -84.0f}, {900.0f, 30.0f});
  UI::Image& well = UI::Controls::CreatePanel(card, "ResourceShelf", UI::Palette::PaperShade);
  UI::Controls::RoundCorners(well);
  SceneObject& wellObject = well.GetSceneObject();
  // Centred on a card 560 high, the well runs from 150 to 410 below the top, clear of the hint,
  // which ends at 114.
  UI::RectTransform::Of(wellObject).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {1000.0f, 260.0f});
  UI::Label& name = UI::Controls::CreateLabel(wellObject, "Name", "", UI::Palette::kSmallSize, UI::Palette::InkMuted);
  name.SetAlignment(UI::HorizontalAlignment::Left, UI::VerticalAlignment::Middle);
  UI::RectTransform::Of(name.GetSceneObject()).Place({0.0f, 1.0f}, {0.0f, 1.0f}, {16.0f, -4.0f}, {400.0f, 28.0f});
  UI::RectTransform& items = UI::RectTransform::CreateObject("Items", &wellObject);
  // The insets of 12 and 40 leave 208 of the well's 260 in height, enough for a row of cards
  // shrunk from 240 to 200. The 40 is also what the back button's strip takes up: 4 of margin and
  // 36 of button.
  items.Stretch({16.0f, 12.0f}, {16.0f, 40.0f});
  // The cards are made full size; the row is shrunk to fit the well.
  const float scale = 200.0f / cardHeight;
  items.SetLocalScale({scale, scale, 1.0f});
  auto& shelf = wellObject.AddComponent<GroupShelf>();
  // The shelf's collider is the whole well, but its parent object is the inner, scaled row. Giving
  // it the well as parent would leave the cards at full size.
  shelf.shelfCollider = &UI::RectTransform::Of(wellObject);
  shelf.shelfParent = &items.GetSceneObject();
  shelf.shelfNameText = &name;
  ButtonInterface& groupBack = DialogTemplates::BuildButton(wellObject, "BackButton", "Back", UI::Palette::Accent);
  UI::RectTransform::Of(groupBack.GetSceneObject()).Place({1.0f, 1.0f}, {1.0f, 1.0f}, {-10.0f, -4.0f}, {120.0f, 36.0f});
  // The button is built inactive and handed to the shelf; nothing in this layout code activates
  // it.
  groupBack.GetSceneObject().SetActive(false);
  shelf.backButton = &groupBack;
  UI::RectTransform& categories = UI::RectTransform::CreateObject("Categories", &wellObject);
  // The back button covers the strip from 10 to 130 in from the right edge, so starting at 140
  // keeps a gap of 10 between the two.
  categories.Place({1.0f, 1.0f}, {1.0f, 1.0f}, {-140.0f, -4.0f}, {300.0f, 36.0f});
  // A card 240 high comes out 28 high here, which fits the 36 of the strip.
  categories.SetLocalScale({28.0f / cardHeight, 28.0f / cardHeight, 1.0f});
  shelf.categoryParent = &categories.GetSceneObject();
  page.resourceSelectionShelf = &shelf;
  ButtonInterface& close = DialogTemplates::BuildButton(card, "CloseButton", "Back", UI::Palette::InkMuted);
  UI::RectTransform::Of(close.GetSceneObject())
      .Place({0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 28.0f}, DialogTemplates::buttonSize);
  const Platform::Engine::Handle<NewResourceSelection> self(&page);
  // Leaving by this button reports FAILED, as no object was picked. The handle makes a late click
  // harmless if the page is gone.
  close.SetOnClick([self] {
    if (self) self->ReportBack(UIObject::State::FAILED);
  });
  return page;
}

// Under the selection page: going back out of it leads there.
NewResource& BuildNewResource(SceneObject& pagesRoot, SceneObject& objectsRoot) {
  constexpr const char* pageName = "NewResource";
  // The card's own title stays empty because InfoText, which the page can change, takes the same
  // place and size: 900 - 80 = 820 wide, 60 high and 24 below the top.
  SceneObject& card = BuildCard(pagesRoot, pageName, {900.0f, 300.0f}, "");
  auto& page = SceneObject::Create(pageName, &objectsRoot)->AddComponent<NewResource>();
  UI::Label& info = UI::Controls::CreateLabel(card, "InfoText", "", UI::Palette::kTitleSize, UI::Palette::Ink);
  info.SetAlignment(UI::HorizontalAlignment::Center, UI::VerticalAlignment::Middle);
  info.SetStyle(UI::FontStyle::Bold);
  UI::RectTransform::Of(info.GetSceneObject()).Place({0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -24.0f}, {820.0f, 60.0f});
  page.infoText = &info;
  UI::TextField& field = UI::Controls::CreateTextField(card, "ResourceNameInput", "Name");
  UI::RectTransform::Of(field.GetSceneObject()).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, -10.0f}, {700.0f, 64.0f});
  page.resourceNameInput = &field;
  return page;
}

}  // namespace

Pages Build(SceneObject& pagesRoot, SceneObject& objectsRoot) {
  Pages pages;
  pages.selection = &BuildSelection(pagesRoot, objectsRoot);
  // This needs the selection page to exist already, since its scene object is the parent passed
  // in.
  pages.newResource = &BuildNewResource(pagesRoot, pages.selection->GetSceneObject());
  // With the handle set, the selection page has no need to search the world for its partner.
  pages.selection->newResourcePage = pages.newResource;
  return pages;
}

}  // namespace TambleEngine::GraphicalInterface::Editor::NewResourceTemplates
